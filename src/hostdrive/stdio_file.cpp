#include "stdio_file.h"

namespace {

// What the runtime itself answers for a move it refuses.
constexpr uint32_t kRefusedMove = 0xFFFFFFFFu;

}  // namespace

AStdioFile::AStdioFile(FILE* file, AOpenMode mode)
    : file_(file), readable_(mode != AOpenMode::kWrite), writable_(mode != AOpenMode::kRead)
{
}

// Each call reports its own outcome and then clears the stream's error and
// end flags: a runtime that keeps them fails the close for a request that
// was answered long ago, and the recorder would take a file it only read
// for a damaged one.

uint32_t AStdioFile::Read(uint8_t* data, uint32_t count)
{
    // The wrong direction is refused before the runtime sees it, so it
    // leaves the stream as it was.
    if (!readable_)
        return 0;
    Turn(kReading);
    const size_t n = std::fread(data, 1, count, file_);
    std::clearerr(file_);
    return uint32_t(n);
}

uint32_t AStdioFile::Write(const uint8_t* data, uint32_t count, bool& flushed)
{
    flushed = true;
    if (!writable_)
        return 0;
    Turn(kWriting);
    const size_t n = std::fwrite(data, 1, count, file_);
    flushed = std::fflush(file_) == 0;
    std::clearerr(file_);
    return uint32_t(n);
}

bool AStdioFile::Seek(int32_t offset, uint32_t origin, uint64_t& position, uint32_t& error)
{
    // The target is worked out before anything moves: asked for a place
    // before the start, a runtime may drop its buffer and move the file
    // before it refuses, and the next read would then come from wherever
    // its buffer ended.
    int64_t base = 0;
    if (origin == 1)
        base = TellStdio(file_);
    else if (origin == 2)
        base = LengthStdio(file_);
    const int64_t target = base + offset;
    if (base < 0 || target < 0) {
        error = kRefusedMove;
        return false;
    }
    const int result = SeekStdio(file_, target, SEEK_SET);
    std::clearerr(file_);
    if (result != 0) {
        error = uint32_t(result);
        return false;
    }
    last_ = kNone;
    position = uint64_t(TellStdio(file_));
    return true;
}

bool AStdioFile::Close()
{
    if (!file_)
        return true;
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

void AStdioFile::Turn(ADirection next)
{
    if (last_ != kNone && last_ != next)
        SeekStdio(file_, 0, SEEK_CUR);
    last_ = next;
}

const char* StdioMode(AOpenMode mode)
{
    switch (mode) {
    case AOpenMode::kRead: return "rb";
    case AOpenMode::kWrite: return "wb";
    case AOpenMode::kReadWrite: return "r+b";
    case AOpenMode::kCreateReadWrite: return "w+b";
    }
    return "rb";
}
