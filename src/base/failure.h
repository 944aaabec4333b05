#pragma once
// How an input/output failure ends the program: one exception carrying the failure code.
#include <stdexcept>
#include <string>

namespace varnok {

constexpr int READ_PAST_END = 100;     // a read reached the end of a file before its bytes
constexpr int WRITE_INCOMPLETE = 101;  // a write could not be completed
constexpr int INTERRUPTED_STATUS = 130;
// What the file operations give for a write that took no bytes, where a system call gives no error
// number: never one of the system's own.
constexpr int WRITE_TOOK_NOTHING = -1;

// An input/output failure: the program stops with "Runtime error <code>: <what>" and exit status code.
struct IoFailure : std::runtime_error {
    int code;
    IoFailure(int failureCode, const std::string& what) : std::runtime_error(what), code(failureCode) {}
};

// A write to standard output found its reader gone (EPIPE): a command then ends as a pipeline's
// writer does, by SIGPIPE, where any other failure ends it with its message.
struct StandardOutputGone : IoFailure {
    using IoFailure::IoFailure;
};

// The player pressed Ctrl-C: the program ends at once, nothing saved.
struct Interrupted {};

[[noreturn]] void failIo(int code, const std::string& what);
// Fails with the system's error number for an operation on path ("open", "read"...): error, or
// errno as the call that failed just left it.
[[noreturn]] void failWithError(int error, const std::string& operation, const std::string& path);
[[noreturn]] void failWithErrno(const std::string& operation, const std::string& path);
// The line shown when a failure ends the program.
std::string failureLine(const IoFailure& failure);

}  // namespace varnok
