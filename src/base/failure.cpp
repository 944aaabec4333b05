/*
 * Turns a failed operation into a thrown IoFailure, each helper ending in failIo, and words the
 * closing line from the code and text that exception carries.
 */
#include "base/failure.h"

#include <cerrno>
#include <cstring>

namespace varnok {

void failIo(int code, const std::string& what) { throw IoFailure(code, what); }

void failWithError(int error, const std::string& operation, const std::string& path) {
    // Neither value has a system message, so strerror is skipped and the code becomes 101.
    if (error == 0 || error == WRITE_TOOK_NOTHING)
        failIo(WRITE_INCOMPLETE, operation + " " + path);
    failIo(error, "cannot " + operation + " " + path + " (" + std::strerror(error) + ")");
}

void failWithErrno(const std::string& operation, const std::string& path) { failWithError(errno, operation, path); }

std::string failureLine(const IoFailure& failure) {
    return "Runtime error " + std::to_string(failure.code) + ": " + failure.what();
}

}  // namespace varnok
