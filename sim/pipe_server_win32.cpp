/*
 * Runs a recorder behind named pipes, with one thread for the data pipes, one that listens for
 * control clients and one more for each such client. The data thread gathers messages until they
 * make up a request, lets the recorder plan the answer and writes it out in blocks; the client
 * threads pass lines to RunControlLine and send back its answers. Their pipe waits also watch
 * quit_, so setting that one event ends them, and Stop then joins the threads.
 */
#include "pipe_server_win32.h"

#include "sim_control.h"

#include <algorithm>

namespace sim {

// The event is manual-reset: once set it stays set, so each thread sees it however late it looks.
APipeServer::APipeServer(ARecorder& recorder, const std::string& path)
    : recorder_(recorder), path_(path), quit_(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
}

APipeServer::~APipeServer()
{
    Stop();
}

APipeServer::APair APipeServer::CreatePair(bool first)
{
    APair pair;
    pair.reply = std::make_unique<APipeEnd>(path_ + "\\PIPE00", first, quit_.Get());
    pair.request = std::make_unique<APipeEnd>(path_ + "\\PIPE01", first, quit_.Get());
    return pair;
}

static std::string CreateError(const std::string& name)
{
    return "cannot create " + name + " (error " + std::to_string(GetLastError()) +
           "); is another simulator serving this path?";
}

bool APipeServer::Start(std::string& error)
{
    if (!quit_) {
        error = "cannot create an event";
        return false;
    }
    APair pair = CreatePair(true);
    if (!pair.reply->Valid() || !pair.request->Valid()) {
        error = CreateError(path_ + "\\PIPE0x");
        return false;
    }
    // The control pipe comes last: once a client can open it, the data
    // pipes exist.
    auto control = std::make_unique<APipeEnd>(path_ + "\\CONTROL", true, quit_.Get());
    if (!control->Valid()) {
        error = CreateError(path_ + "\\CONTROL");
        return false;
    }
    // No thread starts until all three pipes exist, so a Start that returns false leaves nothing
    // to join.
    data_ = std::thread([this, p = std::move(pair)]() mutable { ServeData(std::move(p)); });
    control_ = std::thread([this, c = std::move(control)]() mutable { ServeControl(std::move(c)); });
    return true;
}

void APipeServer::WaitForQuit()
{
    WaitForSingleObject(quit_.Get(), INFINITE);
}

void APipeServer::RequestQuit()
{
    if (quit_)
        SetEvent(quit_.Get());
}

void APipeServer::Stop()
{
    if (quit_)
        SetEvent(quit_.Get());
    if (data_.joinable())
        data_.join();
    if (control_.joinable())
        control_.join();
    // Only the control thread adds to clients_, so the list no longer changes once that thread has
    // been joined.
    for (std::thread& t : clients_)
        if (t.joinable())
            t.join();
    clients_.clear();
}

void APipeServer::ServeData(APair pair)
{
    for (;;) {
        if (!pair.reply->Connect() || !pair.request->Connect())
            return;
        recorder_.BeginConnection();
        // A program that reconnects right after closing finds the next
        // pair listening while this one is taken down.
        APair next = CreatePair(false);
        const bool goOn = ServeSession(pair);
        pair.reply->Disconnect();
        pair.request->Disconnect();
        recorder_.Note("closed");
        if (!goOn || !next.reply->Valid() || !next.request->Valid())
            return;
        pair = std::move(next);
    }
}

bool APipeServer::ServeSession(APair& pair)
{
    ARequestAssembler assembler;
    AReplyPlan plan;
    std::vector<uint8_t> message;
    for (;;) {
        // A failed read does not say why; a look at quit_ without waiting tells quit (false) from
        // a program that has gone (true).
        if (!pair.request->ReadMessage(message))
            return WaitForSingleObject(quit_.Get(), 0) != WAIT_OBJECT_0;
        if (!assembler.Add(message.data(), message.size()))
            continue;
        recorder_.Answer(assembler.Request().data(), assembler.Request().size(), assembler.Parts(), plan);
        assembler.Reset();
        if (plan.delayMs > 0 && !Pause(plan.delayMs, quit_.Get()))
            return false;
        if (plan.closePipes)
            return true;
        if (plan.stopReading)
            return WaitUntilProgramGone(pair);
        // With blocks of 2048 bytes a 5000-byte reply goes out as 2048, 2048 and 904; an empty one
        // writes nothing.
        for (size_t at = 0; at < plan.bytes.size(); at += kBlockSize) {
            const size_t n = std::min(kBlockSize, plan.bytes.size() - at);
            if (!pair.reply->WriteMessage(plan.bytes.data() + at, n))
                return WaitForSingleObject(quit_.Get(), 0) != WAIT_OBJECT_0;
        }
    }
}

bool APipeServer::WaitUntilProgramGone(APair& pair)
{
    // Either end tells: the request pipe may still hold what was never
    // read.
    constexpr uint32_t kLookMs = 20;
    while (pair.reply->ClientThere() && pair.request->ClientThere())
        if (!Pause(kLookMs, quit_.Get()))
            return false;
    return true;
}

void APipeServer::ServeControl(std::unique_ptr<APipeEnd> listening)
{
    while (listening->Valid() && listening->Connect()) {
        // The next instance is made before this client is served, so another can connect
        // meanwhile.
        auto next = std::make_unique<APipeEnd>(path_ + "\\CONTROL", false, quit_.Get());
        clients_.emplace_back([this, p = std::move(listening)]() mutable { ServeControlClient(std::move(p)); });
        listening = std::move(next);
    }
}

void APipeServer::ServeControlClient(std::unique_ptr<APipeEnd> pipe)
{
    // A message holds one line or several; one without a line end is a
    // whole line too.
    std::vector<uint8_t> message;
    while (pipe->ReadMessage(message)) {
        const std::string text(message.begin(), message.end());
        for (size_t start = 0; start < text.size();) {
            // Without a line end find gives npos, which min turns into the size of the text. A
            // line end at the very end of the message adds no empty line.
            const size_t end = std::min(text.find('\n', start), text.size());
            const std::string line = text.substr(start, end - start);
            start = end + 1;
            bool quit = false;
            const std::string answer = RunControlLine(recorder_, line, quit) + "\n";
            pipe->WriteMessage(reinterpret_cast<const uint8_t*>(answer.data()), answer.size());
            if (quit) {
                // Only the event is set here: Stop joins this very thread, so calling it would
                // wait for itself. The answer goes out first, since quit can abort a pending
                // write; further lines in the message are dropped.
                SetEvent(quit_.Get());
                return;
            }
        }
    }
}

} // namespace sim
