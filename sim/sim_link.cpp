/*
 * Joins a program to the simulated recorder without pipes between them. Write gathers chunks until
 * a request is whole, has the recorder answer it at once and queues the reply, which Read then
 * hands out piece by piece. Both hold Lock() throughout, and Read calls CloseDevice under it, so
 * Lock() has to admit the same thread twice.
 */
#include "sim_link.h"

#include <chrono>
#include <cstring>
#include <thread>

ASimLink::ASimLink(sim::ARecorder& recorder) : recorder_(recorder) {}

ASimLink::~ASimLink()
{
    Close();
    CloseDevice();
}

bool ASimLink::IsOpen()
{
    ALockGuard guard(Lock());
    return open_;
}

bool ASimLink::OpenDevice()
{
    ALockGuard guard(Lock());
    open_ = true;
    broken_ = false;
    stalled_ = false;
    assembler_.Reset();
    DropPending();
    recorder_.BeginConnection();
    return true;
}

void ASimLink::CloseDevice()
{
    ALockGuard guard(Lock());
    // Keeps a second close from logging another "closed".
    if (!open_)
        return;
    open_ = false;
    broken_ = false;
    stalled_ = false;
    DropPending();
    recorder_.Note("closed");
}

void ASimLink::DropPending()
{
    pending_.clear();
    readOffset_ = 0;
    delayMs_ = 0;
}

bool ASimLink::Write(const uint8_t* bytes, uint32_t length)
{
    ALockGuard guard(Lock());
    if (!open_ || broken_)
        return false;
    // The writer sees success; only a later Read shows that no answer comes.
    if (stalled_)
        return true;
    return WriteInChunks(bytes, length, kWriteChunkSize, [&](const uint8_t* chunk, uint32_t n) {
        if (stalled_ || !assembler_.Add(chunk, n))
            return true;
        recorder_.Answer(assembler_.Request().data(), assembler_.Request().size(), assembler_.Parts(), plan_);
        assembler_.Reset();
        // This request still counts as taken, but replies not yet read are lost and the next Read
        // or Write fails.
        if (plan_.closePipes) {
            broken_ = true;
            DropPending();
            return true;
        }
        if (plan_.stopReading) {
            stalled_ = true;
            DropPending();
            return true;
        }
        // What was read of earlier replies is gone from the pipe.
        pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(readOffset_));
        readOffset_ = 0;
        pending_.insert(pending_.end(), plan_.bytes.begin(), plan_.bytes.end());
        delayMs_ = plan_.delayMs;
        return true;
    });
}

bool ASimLink::Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, uint32_t& received)
{
    ALockGuard guard(Lock());
    received = 0;
    if (!open_ || broken_)
        return false;
    // The wait grows with the size asked for: 2048 bytes with a 1000 ms time-out make 1204 ms
    // before WaitLimit is applied.
    const uint64_t wait = WaitLimit(length / 10 + timeoutMs);
    if (stalled_) {
        WaitOutStall(uint32_t(wait));
        CloseDevice();
        return false;
    }
    if (readOffset_ == pending_.size() || delayMs_ > wait) {
        CloseDevice();
        return false;
    }
    if (delayMs_ > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
        delayMs_ = 0;
    }
    // A read never runs across the end of a 2048-byte block.
    const size_t blockEnd = (readOffset_ / sim::kBlockSize + 1) * sim::kBlockSize;
    // With 4096 bytes pending and 2000 read, the block ends at 2048, so a read of 512 gets 48 and
    // the next one starts the new block.
    const size_t available = std::min(blockEnd, pending_.size()) - readOffset_;
    const size_t n = std::min<size_t>(length, available);
    std::memcpy(buffer, pending_.data() + readOffset_, n);
    readOffset_ += n;
    received = uint32_t(n);
    return true;
}

// Sleeps out the full wait unless waits are shortened meanwhile; then a new, shorter deadline
// counts from that moment and applies only if it comes earlier.
void ASimLink::WaitOutStall(uint32_t waitMs)
{
    std::unique_lock<std::mutex> hold(wakeMutex_);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    woken_.wait_until(hold, deadline, [&] { return WaitsShortened(); });
    if (!WaitsShortened())
        return;
    const auto cut = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitLimit(waitMs));
    if (cut < deadline)
        deadline = cut;
    // The constant false makes further wake-ups harmless: only the deadline ends this wait.
    woken_.wait_until(hold, deadline, [] { return false; });
}

void ASimLink::WakeReader()
{
    // Uses wakeMutex_ and not Lock(), which the sleeping reader holds all the while. Holding it
    // also keeps a wake-up from slipping in between the reader's check and its sleep.
    std::lock_guard<std::mutex> hold(wakeMutex_);
    woken_.notify_all();
}
