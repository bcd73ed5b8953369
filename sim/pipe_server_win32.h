#pragma once
// Serves the simulated recorder on named pipes the program opens as if
// they were the USB driver's: <path>\PIPE00 carries replies (written in
// messages of at most 2048 bytes, as a bulk pipe delivers them),
// <path>\PIPE01 carries requests, and <path>\CONTROL takes control lines.
// After the program closes its pipes (or a fault closes them) the next
// connection is accepted.

#include "pipe_io_win32.h"
#include "sim_recorder.h"

#include <windows.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace sim {

class APipeServer {
public:
    APipeServer(ARecorder& recorder, const std::string& path);
    ~APipeServer();
    APipeServer(const APipeServer&) = delete;
    APipeServer& operator=(const APipeServer&) = delete;

    // Creates the pipes and starts serving; false (with the reason) when
    // they cannot be created, for example because another simulator
    // serves the path.
    bool Start(std::string& error);
    // Returns once a control line or Stop asked the server to end.
    void WaitForQuit();
    // Asks the server to end (safe from any thread).
    void RequestQuit();
    void Stop();

private:
    struct APair {
        std::unique_ptr<APipeEnd> reply;
        std::unique_ptr<APipeEnd> request;
    };

    APair CreatePair(bool first);
    void ServeData(APair pair);
    // Answers requests until the program goes; false on quit.
    bool ServeSession(APair& pair);
    // Reads and answers nothing until the program has closed its pipes;
    // false on quit.
    bool WaitUntilProgramGone(APair& pair);
    void ServeControl(std::unique_ptr<APipeEnd> listening);
    void ServeControlClient(std::unique_ptr<APipeEnd> pipe);

    ARecorder& recorder_;
    const std::string path_;
    AKernelHandle quit_;
    std::thread data_;
    std::thread control_;
    std::vector<std::thread> clients_;
};

} // namespace sim
