#pragma once
// Work done in a child process of its own, so that a wait for it can be given up at any moment,
// however the work itself waits: the child is killed, and nothing of it is left behind.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

#include "base/checked_file.h"

namespace varnok {

// A child process at work, the reading end of the pipe it reports through, and what it has
// reported so far. Movable; a child still running when it goes is killed and reaped.
struct ChildTask {
    pid_t pid = -1;
    CheckedFile reports;
    std::string received;
    bool ended = false;

    ChildTask() = default;
    ChildTask(ChildTask&& other) noexcept;
    ChildTask& operator=(ChildTask&& other) noexcept;
    ChildTask(const ChildTask&) = delete;
    ChildTask& operator=(const ChildTask&) = delete;
    ~ChildTask();
};

// Runs work in a child process; what it writes to the file it is given reaches received. The
// child leaves through _exit once work returns or throws: it runs no destructors and no exit
// handlers of the program, and it dies with the program. A fork that fails is a failure.
ChildTask startChildTask(const std::function<void(const CheckedFile& toParent)>& work);
// Takes in what the child reports within wait (less when it ends sooner); true once it has ended.
bool awaitChildTask(ChildTask& task, std::chrono::milliseconds wait);
// Kills the child now and reaps it.
void stopChildTask(ChildTask& task);

}  // namespace varnok
