#include "base/failure.h"

#include <cerrno>
#include <cstring>

namespace varnok {

void failIo(int code, const std::string& what) { throw IoFailure(code, what); }

void failWithErrno(const std::string& operation, const std::string& path) {
    int error = errno;
    if (error == 0)
        failIo(WRITE_INCOMPLETE, operation + " " + path);
    failIo(error, "cannot " + operation + " " + path + " (" + std::strerror(error) + ")");
}

std::string failureLine(const IoFailure& failure) {
    return "Runtime error " + std::to_string(failure.code) + ": " + failure.what();
}

} // namespace varnok
