#pragma once
// Work run in a child process, so that a test may squeeze its memory and limits or watch how much
// memory it takes without touching the test run.
#include <functional>
#include <string>

// Runs work in a child process and hands back what it said; an IoFailure is said as
// "IoFailure <code>", an end by a signal as "child ended by a signal".
std::string inChild(const std::function<std::string()>& work);

// What a shell command wrote on standard output (and standard error, where it says 2>&1).
std::string commandOutput(const std::string& command);

// The most memory the process has had resident so far, in kilobytes.
long residentPeakKb();

// The user tests run as when they must not be root, who may read and write anything.
inline constexpr unsigned UNPRIVILEGED_ID = 65534;

// Whether that user can reach path: a chroot whose own root folder is private lets no other user
// reach any folder, and a test that needs one must then be skipped.
bool unprivilegedUserReaches(const std::string& path);
