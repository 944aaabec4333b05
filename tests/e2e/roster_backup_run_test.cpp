// The real program's backup around a save: made before the slot is compared with what was loaded,
// never in the roster's place, and a save that can go on without it when the player says so.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

constexpr int EDITED_SLOT = 1;
// Edits slot 2's rank to CPT (code 7) and confirms the save; what follows is the caller's.
const std::string EDIT_RANK_AND_SAVE = "A\n2\nR\n8\nE\nY\n";

// One thing that happened to a file of the watched folder.
struct FolderEvent {
    std::uint32_t mask = 0;
    std::string name;
};

// The changes and reads of the files of a folder, in the order they happened.
struct FolderWatch {
    int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    explicit FolderWatch(const std::filesystem::path& folder) {
        EXPECT_GE(::inotify_add_watch(fd, folder.c_str(), IN_ACCESS | IN_MODIFY | IN_CREATE | IN_MOVED_TO), 0);
    }
    ~FolderWatch() { ::close(fd); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    std::vector<FolderEvent> events() const {
        std::vector<FolderEvent> seen;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                seen.push_back({event->mask, event->len > 0 ? std::string(event->name) : std::string()});
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return seen;
    }
};

// A roster whose slot 2 holds rank WO2, so that the rank edit changes it. Rosters are compared
// whole but not printed: a difference would fill the log with noise.
struct BackupRun : ::testing::Test {
    TempFolder folder;
    std::string original = noiseRoster(71);

    void SetUp() override { setSlotByte(original, EDITED_SLOT, RANK_OFFSET, 2); }
    std::string saved() const {
        std::string bytes = original;
        setSlotByte(bytes, EDITED_SLOT, RANK_OFFSET, 7);
        return bytes;
    }
    // Whether the folder holds a temporary file of a backup, other than one named kept.
    bool holdsTemporaryBackup(const std::string& kept = "") const {
        for (const auto& entry : std::filesystem::directory_iterator(folder.dir)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".roster.dat.bak.") && name != kept)
                return true;
        }
        return false;
    }
};

std::size_t firstOf(const std::vector<FolderEvent>& events, std::uint32_t mask, const std::string& name,
                    std::size_t from = 0) {
    for (std::size_t i = from; i < events.size(); ++i)
        if ((events[i].mask & mask) != 0 && events[i].name == name)
            return i;
    return events.size();
}

}  // namespace

TEST_F(BackupRun, TheFirstSaveReadsTheSlotAfterTheBackupStandsAndJustBeforeItWrites) {
    writeFileBytes(folder / "roster.dat", original);
    FolderWatch watch(folder.dir);
    const BinaryRun run = runBinary(folder.dir, EDIT_RANK_AND_SAVE + "Q\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_TRUE(readFileBytes(folder / "roster.dat") == saved());

    // A write of the simulation's made while the backup is copied, flushed and renamed must be
    // seen by the comparison: the slot is read once the backup stands, and only then written.
    const std::vector<FolderEvent> events = watch.events();
    const std::size_t backupInPlace = firstOf(events, IN_MOVED_TO, "roster.dat.bak");
    const std::size_t slotWritten = firstOf(events, IN_MODIFY, "roster.dat");
    ASSERT_LT(backupInPlace, events.size());
    ASSERT_LT(slotWritten, events.size());
    const std::size_t slotRead = firstOf(events, IN_ACCESS, "roster.dat", backupInPlace);
    EXPECT_LT(slotRead, slotWritten);
}

TEST_F(BackupRun, ARosterLinkedToABackupNameIsSavedIntoAndNeverReplaced) {
    struct Case {
        const char* target;
        const char* extraAnswer;  // the answer to "Save without a backup?", when it is asked
        bool backupMade;
    };
    const Case cases[] = {
        {"roster.dat.bak", "Y\n", false},
        {"roster.dat.bak.3", "Y\n", false},
        {"roster.dat.bak.tmp", "", true},
        {".roster.dat.bak.tmp-A1b2C3", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        std::filesystem::remove_all(folder / "roster.dat.bak");
        std::filesystem::remove(folder / "roster.dat");
        writeFileBytes(folder / c.target, original);
        std::filesystem::create_symlink(c.target, folder / "roster.dat");

        const BinaryRun run = runBinary(folder.dir, EDIT_RANK_AND_SAVE + c.extraAnswer + "Q\n");
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(std::filesystem::is_symlink(folder / "roster.dat"));
        EXPECT_TRUE(readFileBytes(folder / c.target) == saved());
        if (c.backupMade) {
            EXPECT_TRUE(readFileBytes(folder / "roster.dat.bak") == original);
        }
        EXPECT_EQ(run.output.find("Save without a backup? (Y/N)") != std::string::npos, !c.backupMade);
        EXPECT_FALSE(holdsTemporaryBackup(c.target));
        std::filesystem::remove(folder / c.target);
    }
}

TEST_F(BackupRun, ABackupThatCannotBeWrittenIsToldAndThePlayerChoosesWhetherToSaveWithoutIt) {
    // What stands under the backup's name, and is no backup the save could replace.
    struct InTheWay {
        const char* kind;
        void (*make)(const std::filesystem::path& path);
        const char* told;
    };
    const InTheWay inTheWay[] = {
        {"a folder",
         [](const std::filesystem::path& path) { std::filesystem::create_directories(path / "in the way"); },
         "    roster.dat.bak could not be replaced (Is a directory).\n"},
        {"a link", [](const std::filesystem::path& path) { std::filesystem::create_symlink("varnok.dat", path); },
         "    roster.dat.bak could not be replaced (it is a symbolic link, not a backup).\n"},
        {"a FIFO", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "    roster.dat.bak could not be replaced (it is a FIFO, not a backup).\n"},
    };
    struct Case {
        const char* answer;
        bool saves;
    };
    for (const InTheWay& stranger : inTheWay)
        for (const Case& c : {Case{"N\n", false}, Case{"Y\n", true}}) {
            SCOPED_TRACE(std::string(stranger.kind) + ", " + c.answer);
            writeFileBytes(folder / "roster.dat", original);
            stranger.make(folder / "roster.dat.bak");
            const auto kind = std::filesystem::symlink_status(folder / "roster.dat.bak").type();
            // After N the editing loop is back, its edit kept until Q leaves it.
            const BinaryRun run = runBinary(folder.dir, EDIT_RANK_AND_SAVE + c.answer + (c.saves ? "Q\n" : "Q\nQ\n"));
            EXPECT_EQ(run.status, 0) << run.errors;
            const std::vector<std::string> dumps = screenDumps(run.output);
            const auto asked = std::find_if(dumps.begin(), dumps.end(), [&](const std::string& dump) {
                return dump.find(std::string(stranger.told) + "    Save without a backup? (Y/N)\n") !=
                       std::string::npos;
            });
            ASSERT_NE(asked, dumps.end()) << run.output;
            if (!c.saves) {
                ASSERT_NE(asked + 1, dumps.end());
                EXPECT_NE(asked[1].find("Name/Rank : CPT"), std::string::npos) << asked[1];
            }
            EXPECT_TRUE(readFileBytes(folder / "roster.dat") == (c.saves ? saved() : original));
            EXPECT_EQ(std::filesystem::symlink_status(folder / "roster.dat.bak").type(), kind);
            EXPECT_FALSE(holdsTemporaryBackup());
            std::filesystem::remove_all(folder / "roster.dat.bak");
        }
}
