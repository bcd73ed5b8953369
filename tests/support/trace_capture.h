#pragma once
// Collects DebugPrint lines while alive.

#include "debug_print.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class TraceCapture {
public:
    TraceCapture()
    {
        std::lock_guard<std::mutex> hold(Mutex());
        Lines().clear();
        SetDebugSink(&TraceCapture::Sink);
    }
    ~TraceCapture() { SetDebugSink(nullptr); }

    std::vector<std::string> Take() const
    {
        std::lock_guard<std::mutex> hold(Mutex());
        return Lines();
    }

    bool Contains(const std::string& line) const
    {
        std::lock_guard<std::mutex> hold(Mutex());
        for (const auto& l : Lines())
            if (l == line)
                return true;
        return false;
    }

    // Waits (bounded) until the line has been traced.
    bool WaitFor(const std::string& line, std::chrono::milliseconds limit) const
    {
        std::unique_lock<std::mutex> hold(Mutex());
        return Changed().wait_for(hold, limit, [&] {
            for (const auto& l : Lines())
                if (l == line)
                    return true;
            return false;
        });
    }

private:
    // Notifies under the mutex, so a waiter that has seen the line knows the
    // tracing thread is done with the condition variable.
    static void Sink(const char* line)
    {
        std::lock_guard<std::mutex> hold(Mutex());
        Lines().emplace_back(line);
        Changed().notify_all();
    }
    static std::mutex& Mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::condition_variable& Changed()
    {
        static std::condition_variable c;
        return c;
    }
};
