#pragma once
// Another program's lock on a file, held from a separate open file description.
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

// Another program's exclusive lock on roster.dat, through an open file of its own; a thread of its
// own may do some work under it and then give it up.
struct ForeignLock {
    int fd = -1;
    std::thread holder;
    std::atomic<bool> released{false};

    explicit ForeignLock(const std::filesystem::path& roster) : fd(::open(roster.c_str(), O_RDWR | O_CLOEXEC)) {
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    // Lets a while pass for the editor to start waiting, does work, then lets the file go.
    void releaseLater(std::function<void()> work) {
        holder = std::thread([this, work = std::move(work)] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            work();
            released = true;
            ::close(fd);
        });
    }
    ~ForeignLock() {
        if (holder.joinable())
            holder.join();
        else
            ::close(fd);
    }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;
};
