#include "saves/wholefilewrite.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pulograd {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void Put(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// A folder of the test's own, with the umask a player commonly has.
class WholeFileWriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "pulograd-wholefile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
        keptMask = ::umask(022);
    }
    void TearDown() override {
        ::umask(keptMask);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::size_t Entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    fs::path folder;
    mode_t keptMask = 0;
};

// A link under the name is written through only when the caller says so; the file's access
// follows the caller's choice whatever the umask or the file before it allowed.
TEST_F(WholeFileWriteTest, LinksAndAccessAreTheCallersChoice) {
    struct Case {
        const char* what;
        LinkUse links;
        FileAccess access;
        bool nameIsLink;
        bool targetExists;
        mode_t targetMode;
        // What stands under the name afterwards, and what the link led to.
        bool nameStaysLink;
        std::string targetAfter;
        mode_t writtenMode;
    };
    const std::vector<Case> cases{
        {"a new private file", LinkUse::Replace, FileAccess::OwnerOnly, false, false, 0, false, "",
         0600},
        {"a public file made private", LinkUse::Replace, FileAccess::OwnerOnly, false, true, 0644,
         false, "", 0600},
        {"a planted link replaced", LinkUse::Replace, FileAccess::OwnerOnly, true, true, 0644,
         false, "old", 0600},
        {"a planted dangling link replaced", LinkUse::Replace, FileAccess::OwnerOnly, true, false,
         0, false, "", 0600},
        {"a new chosen file as the umask allows", LinkUse::Follow, FileAccess::AsBefore, false,
         false, 0, false, "", 0644},
        {"a chosen file keeps its access", LinkUse::Follow, FileAccess::AsBefore, false, true, 0640,
         false, "", 0640},
        {"a link to a chosen file followed", LinkUse::Follow, FileAccess::AsBefore, true, true,
         0604, true, "new", 0604},
        {"a dangling link followed to its target", LinkUse::Follow, FileAccess::AsBefore, true,
         false, 0, true, "new", 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path name = folder / "file";
        const fs::path target = folder / "target";
        fs::remove(name);
        fs::remove(target);
        const fs::path existing = c.nameIsLink ? target : name;
        if (c.targetExists) {
            Put(existing, "old");
            fs::permissions(existing, static_cast<fs::perms>(c.targetMode));
        }
        if (c.nameIsLink) {
            fs::create_symlink("target", name);
        }

        ASSERT_EQ(WriteWholeFile(name.string(), "new", c.links, c.access), WholeFileWrite::Written);

        EXPECT_EQ(fs::is_symlink(fs::symlink_status(name)), c.nameStaysLink);
        EXPECT_EQ(Contents(name), "new");
        const fs::path written = c.nameStaysLink ? target : name;
        EXPECT_EQ(ModeOf(written), c.writtenMode);
        if (c.nameIsLink) {
            EXPECT_EQ(fs::exists(target) ? Contents(target) : std::string(), c.targetAfter);
        }
        EXPECT_EQ(Entries(), c.nameIsLink && (c.targetExists || c.nameStaysLink) ? 2u : 1u);
    }
}

// The system's file-size limit cuts the write short (as a full disk would): the write says so,
// the file before it stays whole and the unfinished one is gone. The limit is set in a child, so
// that the test's own files stay free of it.
TEST_F(WholeFileWriteTest, AWriteCutShortIsReportedAndLeavesTheOldFileWhole) {
    const fs::path name = folder / "record";
    const std::string before(300, 'o');
    Put(name, before);
    const std::string after(4096, 'n');

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(100);
        }
        ::_exit(static_cast<int>(
            WriteWholeFile(name.string(), after, LinkUse::Replace, FileAccess::OwnerOnly)));
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    pid_t ended = 0;
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the writing child did not end";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(WholeFileWrite::CutShort));
    EXPECT_EQ(Contents(name), before);
    EXPECT_EQ(Entries(), 1u);
}

// Whoever reads the name while it is written again and again sees one whole version or the other,
// never a mixture or a part.
TEST_F(WholeFileWriteTest, AReaderSeesTheOldFileWholeUntilTheNewOneIsComplete) {
    const fs::path name = folder / "game";
    constexpr std::size_t Size = 1 << 20;
    const std::string first(Size, 'a');
    const std::string second(Size, 'b');
    Put(name, first);
    constexpr int Writes = 40;
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    std::thread writer([&] {
        for (int write = 0; write < Writes; ++write) {
            if (WriteWholeFile(name.string(), write % 2 == 0 ? second : first, LinkUse::Replace,
                               FileAccess::OwnerOnly) != WholeFileWrite::Written) {
                ++failures;
            }
        }
        done = true;
    });
    int reads = 0;
    int torn = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        const std::string seen = Contents(name);
        ++reads;
        if (seen != first && seen != second) {
            ++torn;
        }
    }
    writer.join();
    EXPECT_EQ(failures, 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(Contents(name), first);
    EXPECT_EQ(Entries(), 1u);
}

// A file the player may not write is not replaced when its access is to be kept.
TEST_F(WholeFileWriteTest, AReadOnlyChosenFileIsNotReplaced) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the system lets its administrator write every file";
    }
    const fs::path name = folder / "game";
    Put(name, "old");
    fs::permissions(name, fs::perms::owner_read);
    EXPECT_EQ(WriteWholeFile(name.string(), "new", LinkUse::Follow, FileAccess::AsBefore),
              WholeFileWrite::NotCreated);
    EXPECT_EQ(Contents(name), "old");
    EXPECT_EQ(Entries(), 1u);
}

// Only the leftovers of interrupted writes of that one name go, and only those old enough.
TEST_F(WholeFileWriteTest, LeftoversOfInterruptedWritesAreSweptAway) {
    const fs::path name = folder / "last.pgd";
    Put(name, "kept");
    const std::vector<std::pair<std::string, bool>> beside{
        {"last.pgd.a1B2c3", true},   {"last.pgd.zzzzzz", true},   {"last.pgd.dice", false},
        {"last.pgd.a1B2c", false},   {"last.pgd.a1B2c3d", false}, {"last.pgd.a1-2c3", false},
        {"other.pgd.a1B2c3", false}, {"last.pgdxa1B2c3", false},
    };
    for (const auto& [file, swept] : beside) {
        Put(folder / file, "part");
    }
    fs::create_directory(folder / "last.pgd.folder");

    RemoveWriteLeftovers(name.string(), 3600);
    EXPECT_EQ(Entries(), beside.size() + 2) << "a young leftover may be another write under way";

    RemoveWriteLeftovers(name.string(), 0);
    for (const auto& [file, swept] : beside) {
        EXPECT_EQ(fs::exists(folder / file), !swept) << file;
    }
    EXPECT_TRUE(fs::is_directory(folder / "last.pgd.folder"));
    EXPECT_EQ(Contents(name), "kept");
}

} // namespace
} // namespace pulograd
