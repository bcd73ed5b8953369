// quill24-sim: the recorder simulator on named pipes.
//
//   quill24-sim.exe [--quiet] [PATH]
//
// PATH defaults to \\.\pipe\quill24sim. Point the program at it with
// QUILL24_DEVICE=PATH; drive the simulator through PATH\CONTROL (see
// sim_control.h for its lines). It ends on the control line "quit" or on
// Ctrl+C.

#include "pipe_server_win32.h"
#include "sim_recorder.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

static sim::APipeServer* running = nullptr;

static BOOL WINAPI OnConsoleBreak(DWORD)
{
    if (running)
        running->RequestQuit();
    return TRUE;
}

int main(int argc, char** argv)
{
    std::string path = "\\\\.\\pipe\\quill24sim";
    bool quiet = false;
    bool pathGiven = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quiet") == 0) {
            quiet = true;
        } else if (argv[i][0] == '-' || pathGiven) {
            std::fprintf(stderr, "usage: quill24-sim.exe [--quiet] [PATH]\n");
            return 2;
        } else {
            path = argv[i];
            pathGiven = true;
        }
    }

    sim::ARecorder recorder;
    sim::APipeServer server(recorder, path);
    std::string error;
    if (!server.Start(error)) {
        std::fprintf(stderr, "quill24-sim: %s\n", error.c_str());
        return 1;
    }
    if (!quiet) {
        std::printf("quill24-sim: serving %s\\PIPE00, %s\\PIPE01 and %s\\CONTROL\n", path.c_str(), path.c_str(),
                    path.c_str());
        std::fflush(stdout);
    }
    running = &server;
    SetConsoleCtrlHandler(OnConsoleBreak, TRUE);
    server.WaitForQuit();
    SetConsoleCtrlHandler(OnConsoleBreak, FALSE);
    running = nullptr;
    server.Stop();
    return 0;
}
