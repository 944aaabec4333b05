// The real program with a pipe or a device in place of the exchange file: it must neither wait
// for the other end of the pipe nor read a device, and must still answer the keyboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/child_process.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

namespace {

// The refusal, as the export and the import screens show it.
const std::string REFUSAL_DUMP = dumpOf(
    {"", "", "Wingmen cannot be exchanged: vnokwing.dat is not a regular file.", "Please hit <Enter> to continue..."});

}  // namespace

TEST(ExchangeFileKindRun, APipeOrADeviceAsTheExchangeFileIsRefusedAndNothingWaits) {
    const std::vector<std::pair<std::string, std::function<void(const std::filesystem::path&)>>> kinds = {
        {"a pipe", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a link to a device",
         [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/null", path); }},
    };
    for (const auto& [kind, make] : kinds) {
        TempFolder folder;
        writeFileBytes(folder / "roster.dat", noiseRoster(5));
        make(folder / "vnokwing.dat");
        // The time limit only ends a program that hangs: a hang fails the test instead of the run.
        const std::string command = "cd '" + folder.dir.string() +
                                    "' && printf 'B\\n1\\nE\\n\\nB\\n1\\nI\\n\\nQ\\n' | " + HANG_LIMIT +
                                    "'" VARNOK_BINARY "' >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << kind;
        EXPECT_EQ(WEXITSTATUS(status), 0) << kind;
        EXPECT_EQ(readFileBytes(folder / "stderr.txt"), "") << kind;
        const std::vector<std::string> dumps = screenDumps(readFileBytes(folder / "stdout.txt"));
        ASSERT_EQ(dumps.size(), 10u) << kind;
        EXPECT_EQ(dumps[3], REFUSAL_DUMP) << kind;
        EXPECT_EQ(dumps[7], REFUSAL_DUMP) << kind;
        EXPECT_EQ(dumps[4], dumps[0]) << kind << ": the main menu again";
        EXPECT_FALSE(std::filesystem::is_regular_file(folder / "vnokwing.dat")) << kind;
    }
}

TEST(ExchangeFileKindRun, AGameFolderThatMayOnlyBeReadReachesTheMainMenuAndTheExchangeSaysWhy) {
    TempFolder folder;
    writeFileBytes(folder / "roster.dat", noiseRoster(5));
    namespace fs = std::filesystem;
    fs::permissions(folder / "roster.dat",
                    fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    fs::permissions(folder.dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Root may write in any folder: the editor runs as an unprivileged user then.
    std::string runAs;
    if (::geteuid() == 0) {
        if (std::system("setpriv --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no setpriv to run the editor as an unprivileged user";
        if (!unprivilegedUserReaches(folder.dir.string()))
            GTEST_SKIP() << "an unprivileged user cannot reach the temporary folder on this machine";
        const std::string id = std::to_string(UNPRIVILEGED_ID);
        runAs = "setpriv --reuid=" + id + " --regid=" + id + " --clear-groups ";
    }
    // The game folder may not be written, so the program's output goes to a folder of its own.
    TempFolder output;
    const std::string command = "cd '" + folder.dir.string() + "' && printf 'B\\n1\\nE\\n\\nQ\\n' | " + HANG_LIMIT +
                                runAs + "'" VARNOK_BINARY "' >'" + (output / "stdout.txt").string() + "' 2>'" +
                                (output / "stderr.txt").string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(readFileBytes(output / "stderr.txt"), "");
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::vector<std::string> dumps = screenDumps(readFileBytes(output / "stdout.txt"));
    ASSERT_EQ(dumps.size(), 6u);
    EXPECT_EQ(dumps[3], dumpOf({"", "", "Wingmen cannot be exchanged: vnokwing.dat could not be created:",
                                "Permission denied.", "Please hit <Enter> to continue..."}));
    EXPECT_EQ(dumps[4], dumps[0]) << "the main menu again";
    EXPECT_FALSE(fs::exists(folder / "vnokwing.dat"));
}
