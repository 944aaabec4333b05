#pragma once
// The real program run in line mode: typed lines in through a pipe, screen dumps and the failure
// line out through two more.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// What the real program wrote and how it ended.
struct BinaryRun {
    std::string output;  // standard output: the screen dumps
    std::string errors;  // standard error: a failure or usage line
    int status = -1;     // the exit status, or -1 when a signal ended it
    int signal = 0;      // the signal that ended it, if one did
};

// The locale the program runs in unless a test names another: the scripts type UTF-8.
inline constexpr const char* DEFAULT_LOCALE = "LC_ALL=C.UTF-8";

// The start of a shell command that ends the program as hung after a while: a while that is
// generous, for a sanitizer build on a busy machine can take many seconds just to end.
inline constexpr const char* HANG_LIMIT = "timeout 120 ";

// Runs the built program in folder with arguments, input on its standard input (then closed),
// and its standard output and error on pipes; waits for it to end. environment holds NAME=value
// entries set for it (DEFAULT_LOCALE unless they name LC_ALL themselves).
BinaryRun runBinary(const std::filesystem::path& folder, const std::string& input,
                    const std::vector<std::string>& arguments = {}, const std::vector<std::string>& environment = {});

// Runs the built program as runBinary does, as the user (and group) numbered user: for what root
// alone may do anyway, such as writing a read-only file. The test process must be root.
BinaryRun runBinaryAs(unsigned user, const std::filesystem::path& folder, const std::string& input,
                      const std::vector<std::string>& arguments = {}, const std::vector<std::string>& environment = {});

// How the program starts with SIGPIPE: at its default, or ignored, as some shells hand it on.
enum class Sigpipe { byDefault, ignored };

// Runs the built program in folder as runBinary does, but with its standard output a pipe whose
// reader has gone before it starts, so that its first write there finds none.
BinaryRun runBinaryWithoutReader(const std::filesystem::path& folder, const std::string& input,
                                 const std::vector<std::string>& arguments, Sigpipe sigpipe);

// Runs the built program in folder with arguments as runBinary does, but with its standard input
// held open until it ends: start is written, then `endless` over and over for as long as the
// program takes it (nothing more when it is empty). A program still running after limit is killed
// (the run's signal says so), so that one waiting for more input fails the test rather than hangs.
BinaryRun runBinaryOnOpenInput(const std::filesystem::path& folder, const std::string& start,
                               const std::string& endless, const std::vector<std::string>& arguments,
                               std::chrono::seconds limit);

// Runs the built program in folder with arguments, as runBinary does (with no input unless given),
// started by the command wrapper (such as strace and its options), which is found on PATH.
BinaryRun runBinaryWrapped(const std::filesystem::path& folder, const std::vector<std::string>& wrapper,
                           const std::vector<std::string>& arguments, const std::string& input = "");

// Runs the built program in folder through the shell, in DEFAULT_LOCALE, with arguments (words of
// the shell), its standard descriptors given by redirection, which comes after those of the run's
// own output and errors (for example "<&-" for a closed input, ">&-" for a closed output,
// "</dev/null"); for what a pipe cannot show.
BinaryRun runBinaryRedirected(const std::filesystem::path& folder, const std::string& redirection,
                              const std::string& arguments = "");

// Runs line, a command line of bash, in folder and DEFAULT_LOCALE, its standard output and error
// those of the run; "$VARNOK" in it names the built program: for pipes and process substitution,
// as a script writes them.
BinaryRun runBashLine(const std::filesystem::path& folder, const std::string& line);

// The screen dumps of a run's output, in order, each without its separator line.
std::vector<std::string> screenDumps(const std::string& output);
// A dump of 25 rows from its first rows; the rest are empty.
std::string dumpOf(const std::vector<std::string>& rows);
// The same dump as the program writes it, followed by its separator line.
std::string separatedDumpOf(const std::vector<std::string>& rows);
