/*
 * Tests the fault hooks of the POSIX file layer: locking a path, failing the nth file operation,
 * and cutting the nth write short. It checks that the file functions report these faults and leave
 * no partial results. WriteFileAtomically gets most attention: it writes a .~new file beside the
 * target and renames it over, falls back to rewriting in place when that side file cannot be made,
 * and records the cause of a failure for LastWriteFailure. The hooks are process-wide, so tests
 * reset them and TearDown clears faults and locks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/files.h"
#include "platform/posix/test_hooks.h"
#include "tests/common/scratch_dir.h"

namespace plat::posix {
namespace {

class FileFaultsTest : public ::testing::Test {
protected:
    void TearDown() override {
        ResetFileFaults();
        UnlockAllPaths();
    }
    test_support::ScratchDir dir_{test_support::Drives::Map};
};

TEST_F(FileFaultsTest, ALockedFileCanBeReadButNotReplaced) {
    ASSERT_TRUE(WriteWholeFile(dir_ / "Locked.dat", "old"));
    ASSERT_TRUE(WriteWholeFile(dir_ / "new", "new"));
    // Locks match paths ignoring case, as the differently spelled UnlockPath below also shows.
    LockPath("c:\\WORK\\locked.DAT");

    EXPECT_FALSE(DeleteFile(dir_ / "Locked.dat"));
    EXPECT_FALSE(RenameFile(dir_ / "Locked.dat", dir_ / "x"));
    EXPECT_FALSE(WriteWholeFile(dir_ / "Locked.dat", "x"));
    // Copying onto the locked file fails like a write, while opening it read-only, reading it and
    // copying from it still succeed.
    EXPECT_FALSE(CopyFile(dir_ / "new", dir_ / "Locked.dat", false));
    EXPECT_FALSE(FileHandle::Open(dir_ / "Locked.dat", FileHandle::Mode::ReadWrite).Valid());
    EXPECT_TRUE(FileHandle::Open(dir_ / "Locked.dat", FileHandle::Mode::Read).Valid());
    EXPECT_EQ(ReadWholeFile(dir_ / "Locked.dat"), "old");
    EXPECT_TRUE(CopyFile(dir_ / "Locked.dat", dir_ / "copy", false));

    UnlockPath(dir_ / "LOCKED.dat");
    EXPECT_TRUE(DeleteFile(dir_ / "Locked.dat"));
}

// A few operations of every kind, each result checked as a careful caller would.
bool SmallJob(const test_support::ScratchDir& dir) {
    // Adding or removing a call here changes the count of 14 that
    // EveryOperationCanBeMadeToFailInTurn asserts.
    if (!CreateDirectoryPath(dir / "a\\b") || !WriteWholeFile(dir / "a\\b\\f", "payload")) return false;
    FileHandle h = FileHandle::Open(dir / "a\\b\\f", FileHandle::Mode::ReadWrite);
    char buf[7];
    // The file holds payload, 7 bytes. Seeking to its end gives 7, appending + makes 8, and the
    // read from offset 0 takes back the first 7.
    if (!h.Valid() || h.Seek(0, FileHandle::Origin::End) != 7 || h.Write("+", 1) != 1 ||
        h.Seek(0, FileHandle::Origin::Begin) != 0 || h.Read(buf, 7) != 7 || h.Size() != 8)
        return false;
    h.Close();
    // After the rename the scratch directory holds a and g, hence the listing size of 2.
    return CopyFile(dir / "a\\b\\f", dir / "g", false) && SetAttributes(dir / "g", faReadOnly) &&
           GetAttributes(dir / "g").has_value() && ListDirectory(dir.Path()).size() == 2 &&
           RenameFile(dir / "g", dir / "a\\g") && FileExists(dir / "a\\g");
}

TEST_F(FileFaultsTest, EveryOperationCanBeMadeToFailInTurn) {
    ResetFileFaults();
    ASSERT_TRUE(SmallJob(dir_));
    const uint64_t ops = FileOpCount();
    ASSERT_EQ(ops, 14u);  // one per call

    // Each run gets a fresh directory so leftovers of an earlier run cannot hide a fault. A
    // failing job must also stop without running more operations than a clean pass.
    for (uint64_t n = 1; n <= ops; ++n) {
        test_support::ScratchDir fresh{test_support::Drives::Map};
        ResetFileFaults();
        FailFileOpAt(n);
        EXPECT_FALSE(SmallJob(fresh)) << "operation " << n << " failed unnoticed";
        EXPECT_LE(FileOpCount(), ops);
    }
    test_support::ScratchDir fresh{test_support::Drives::Map};
    ResetFileFaults();
    // Failing an operation past the last one changes nothing, so the job succeeds.
    FailFileOpAt(ops + 1);
    EXPECT_TRUE(SmallJob(fresh));
}

TEST_F(FileFaultsTest, AShortWriteLeavesTheRestUnwritten) {
    ResetFileFaults();
    // The second write stores only 2 of its 4 bytes and reports 2, so the file reads 123456
    // followed by 9, and three writes are counted.
    ShortWriteAt(2);
    FileHandle h = FileHandle::Open(dir_ / "f", FileHandle::Mode::CreateTruncate);
    EXPECT_EQ(h.Write("1234", 4), 4);
    EXPECT_EQ(h.Write("5678", 4), 2);
    EXPECT_EQ(h.Write("9", 1), 1);
    h.Close();
    EXPECT_EQ(ReadWholeFile(dir_ / "f"), "1234569");
    EXPECT_EQ(FileWriteCount(), 3u);

    ResetFileFaults();
    ShortWriteAt(1);
    // A cut write makes both whole-file writing and copying fail.
    EXPECT_FALSE(WriteWholeFile(dir_ / "g", "abcdef"));
    ShortWriteAt(2);
    EXPECT_FALSE(CopyFile(dir_ / "f", dir_ / "copy", false));
    EXPECT_FALSE(FileExists(dir_ / "copy"));  // no half copy is left behind
}

// A rewrite that fails leaves the old file whole, and the failure record
// says why: a full disk, a file the program may not write, or another fault.
TEST_F(FileFaultsTest, AnAtomicRewriteKeepsTheOldFileAndTellsWhyItFailed) {
    const std::string file = dir_ / "KV.INI";
    const std::string fresh = file + ".~new";
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::optional<WriteFault> fault;   // nullopt: nothing written, nothing recorded
        std::string faultPath;
    };
    // When the side file's write is cut, the fault names .~new. Locking .~new forces the in-place
    // rewrite, whose cut write names the file itself. A rename failing at the sixth counted
    // operation, or a locked or read-only original, fails with no write fault recorded.
    const Case cases[] = {
        {"full disk", [] { ShortWriteAt(1); }, WriteFault::DiskFull, fresh},
        // No new file beside it: rewritten in place, whose short write puts the old bytes back.
        {"no new file, then a full disk", [&] { LockPath(fresh); ShortWriteAt(1); }, WriteFault::DiskFull, file},
        {"rename fails", [] { FailFileOpAt(6); }, std::nullopt, ""},
        {"old file in use", [&] { LockPath(file); }, std::nullopt, ""},
        {"old file read-only", [&] { SetAttributes(file, faReadOnly); }, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a hidden file holding the old text, with faults and the last
        // failure cleared before it is spoiled.
        ASSERT_TRUE(WriteWholeFile(file, "old contents"));
        ASSERT_TRUE(SetAttributes(file, faHidden));
        ResetFileFaults();
        ClearWriteFailure();
        c.spoil();
        EXPECT_FALSE(WriteFileAtomically(file, "new contents"));
        // Locks and faults are lifted before reading back, so the checks below see the disk
        // itself.
        UnlockAllPaths();
        ResetFileFaults();
        EXPECT_EQ(ReadWholeFile(file), "old contents");
        EXPECT_FALSE(FileExists(fresh));
        const auto failure = LastWriteFailure();
        EXPECT_EQ(failure.has_value(), c.fault.has_value());
        if (failure && c.fault) {
            EXPECT_EQ(failure->fault, *c.fault);
            EXPECT_EQ(failure->path, c.faultPath);
        }
        // Clearing the attributes lets the next case's setup rewrite the file, even after the
        // read-only case.
        SetAttributes(file, 0);
    }
    ASSERT_TRUE(SetAttributes(file, faHidden));
    EXPECT_TRUE(WriteFileAtomically(file, "new contents"));
    EXPECT_EQ(ReadWholeFile(file), "new contents");
    // A successful rewrite keeps the hidden attribute of the file it replaces.
    EXPECT_EQ(GetAttributes(file), uint32_t{faHidden});
    // A target that does not exist yet is simply created.
    EXPECT_TRUE(WriteFileAtomically(dir_ / "fresh.ini", "first"));
    EXPECT_EQ(ReadWholeFile(dir_ / "fresh.ini"), "first");
}

// A student may change a settings file under Program Files but not add one
// beside it: the rewrite then happens in place and keeps the file's attributes.
TEST_F(FileFaultsTest, AFileInADirectoryThatRefusesNewFilesIsRewrittenInPlace) {
    const std::string file = dir_ / "KV.INI";
    ASSERT_TRUE(WriteWholeFile(file, "old contents, longer than the new"));
    ASSERT_TRUE(SetAttributes(file, faHidden));
    // Locking the side-file name is how these tests make a directory refuse new files.
    LockPath(file + ".~new");
    EXPECT_TRUE(WriteFileAtomically(file, "new contents"));
    // The in-place rewrite truncates, so no tail of the longer old text remains.
    EXPECT_EQ(ReadWholeFile(file), "new contents");
    EXPECT_EQ(GetAttributes(file), uint32_t{faHidden});
    // With no existing file there is nothing to rewrite in place, so the write fails and creates
    // nothing.
    LockPath(dir_ / "absent.ini.~new");
    EXPECT_FALSE(WriteFileAtomically(dir_ / "absent.ini", "x"));
    EXPECT_FALSE(FileExists(dir_ / "absent.ini"));
}

}  // namespace
}  // namespace plat::posix
