#include "thread.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Trampoline {
    int (*entry)(void*);
    void* argument;
};

void* ThreadStart(void* parameter)
{
    Trampoline t = *static_cast<Trampoline*>(parameter);
    delete static_cast<Trampoline*>(parameter);
    // The exit code has no reader on POSIX: nothing joins these threads.
    t.entry(t.argument);
    return nullptr;
}

thread_local int32_t tPriorityIndex = 2;

// Linux thread priorities under the normal scheduler are nice values; an
// unprivileged process can only lower them, so raising is best effort.
const int kNiceValues[5] = {10, 5, 0, -5, -10};

}  // namespace

bool PlatformStartThread(int (*entry)(void*), void* argument)
{
    auto* t = new Trampoline{entry, argument};
    pthread_t thread;
    if (pthread_create(&thread, nullptr, &ThreadStart, t) != 0) {
        delete t;
        return false;
    }
    pthread_detach(thread);
    return true;
}

void PlatformSetPriorityIndex(int32_t index)
{
    tPriorityIndex = index;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceValues[index]);
}

int32_t PlatformPriorityIndex()
{
    return tPriorityIndex;
}

uint32_t CurrentThreadId()
{
    return static_cast<uint32_t>(gettid());
}
