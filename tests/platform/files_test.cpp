/*
 * Tests for the plat file layer, each run in a fresh scratch directory held by the FilesTest
 * fixture, where At builds paths inside it and Names lists its entries sorted. The tests check
 * that names match without regard to case while the spelling first written is kept. They also
 * check that attributes and DOS times survive handles, renames, copies and listings, and that
 * read-only bits and the sharing modes of open handles make other operations fail. Attribute
 * comparisons go through the kKept mask, so one expectation serves both the Windows build and the
 * others.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ascii.h"
#include "platform/path.h"
#include "tests/common/scratch_dir.h"

namespace plat {
namespace {

// Every attribute bit these tests set on files; it is used to show that a new file carries the
// archive bit and nothing else.
constexpr uint32_t kSettable = faReadOnly | faHidden | faSystem | faArchive;
// The bits that read back as set. Wine keeps the archive bit on every file.
#ifdef _WIN32
constexpr uint32_t kKept = faReadOnly | faHidden | faSystem | faDirectory;
#else
// Outside Windows every settable bit and the directory bit read back, so comparisons keep all of
// them.
constexpr uint32_t kKept = kSettable | faDirectory;
#endif

class FilesTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so every test starts with its own scratch
    // directory.
    test_support::ScratchDir dir_{test_support::Drives::Map};
    std::string At(const std::string& name) const { return dir_ / name; }

    // Sorted so that comparisons do not rely on the order ListDirectory returns; the default "*"
    // takes every entry.
    std::vector<std::string> Names(const std::string& pattern = "*") const {
        std::vector<std::string> names;
        for (const auto& e : ListDirectory(dir_.Path(), pattern)) names.push_back(e.name);
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FilesTest, DirectoriesAndFilesAreToldApart) {
    ASSERT_TRUE(CreateDir(At("Sub")));
    EXPECT_FALSE(CreateDir(At("sub")));  // exists already, in another case
    // CreateDir makes a single level, so a missing parent makes it fail; CreateDirectoryPath is
    // the call that builds whole chains.
    EXPECT_FALSE(CreateDir(At("no\\such\\parent")));
    ASSERT_TRUE(WriteWholeFile(At("Sub\\f.txt"), "x"));

    // Lookups ignore case and tell kinds apart: "SUB" is found as a directory but not as a file,
    // and the reverse holds for "F.TXT".
    EXPECT_TRUE(DirectoryExists(At("SUB")));
    EXPECT_FALSE(FileExists(At("SUB")));
    EXPECT_TRUE(FileExists(At("sub\\F.TXT")));
    EXPECT_FALSE(DirectoryExists(At("sub\\F.TXT")));
    EXPECT_FALSE(FileExists(At("missing")));

    EXPECT_FALSE(RemoveDir(At("Sub")));        // not empty
    EXPECT_FALSE(DeleteFile(At("Sub")));       // not a file
    EXPECT_FALSE(RemoveDir(At("Sub\\f.txt")));  // not a directory
    EXPECT_TRUE(DeleteFile(At("Sub\\f.txt")));
    EXPECT_TRUE(RemoveDir(At("Sub")));
    EXPECT_FALSE(DirectoryExists(At("Sub")));
}

TEST_F(FilesTest, CreateDirectoryPathMakesEveryMissingLevel) {
    // A trailing backslash is accepted and all three missing levels are made.
    EXPECT_TRUE(CreateDirectoryPath(At("a\\b\\c\\")));
    EXPECT_TRUE(DirectoryExists(At("a\\b\\c")));
    EXPECT_TRUE(CreateDirectoryPath(At("A\\B")));  // existing: left alone, still true
    ASSERT_TRUE(WriteWholeFile(At("file"), ""));
    // A plain file standing where a directory level should be makes the whole call fail.
    EXPECT_FALSE(CreateDirectoryPath(At("file\\x")));
}

TEST_F(FilesTest, WholeFilesKeepEveryByte) {
    // The length 8 is passed so the embedded NUL is kept; the bytes also carry a CR LF pair and
    // bytes above 0x7F, all of which must come back unchanged.
    const std::string bytes("a\0b\r\n\xFF\xE0z", 8);
    ASSERT_TRUE(WriteWholeFile(At("Data.BIN"), bytes));
    EXPECT_EQ(ReadWholeFile(At("data.bin")), bytes);
    ASSERT_TRUE(WriteWholeFile(At("DATA.bin"), "short"));  // truncates
    EXPECT_EQ(ReadWholeFile(At("Data.BIN")), "short");
    // Both writes used names in other cases, yet one entry remains, spelled "Data.BIN" as first
    // written.
    EXPECT_EQ(Names(), std::vector<std::string>{"Data.BIN"});
    // Reading a missing file gives a result that tests false, and writing fails when the parent
    // directory is absent.
    EXPECT_FALSE(ReadWholeFile(At("missing")));
    EXPECT_FALSE(WriteWholeFile(At("no\\dir\\f"), "x"));
}

TEST_F(FilesTest, AttributesReadBackAsSet) {
    ASSERT_TRUE(WriteWholeFile(At("f"), "x"));
    ASSERT_TRUE(CreateDir(At("d")));
    EXPECT_EQ(*GetAttributes(At("f")) & kSettable, uint32_t{faArchive});  // new files are marked for archiving
    EXPECT_TRUE(*GetAttributes(At("d")) & faDirectory);

    // Each combination, including no bits and all four, is set and read back through kKept.
    for (uint32_t attrs : {faReadOnly | faArchive, uint32_t{faHidden}, faHidden | faSystem, uint32_t{faArchive}, 0u,
                           faReadOnly | faHidden | faSystem | faArchive}) {
        ASSERT_TRUE(SetAttributes(At("f"), attrs)) << attrs;
        // Streaming attrs into the failure message names the combination that failed.
        EXPECT_EQ(*GetAttributes(At("f")) & kKept, attrs & kKept) << attrs;
    }
    ASSERT_TRUE(SetAttributes(At("d"), faHidden | faReadOnly));
    // Wine drops a folder's read-only bit, so only the others are compared.
    EXPECT_EQ(*GetAttributes(At("d")) & (faHidden | faSystem | faDirectory), faHidden | faDirectory);
    EXPECT_TRUE(WriteWholeFile(At("d\\inside"), "x"));  // a read-only folder still takes files
    // Both the getter and the setter report a missing file as failure.
    EXPECT_FALSE(GetAttributes(At("missing")));
    EXPECT_FALSE(SetAttributes(At("missing"), 0));
}

// Set through the handle that wrote the file: closing it must keep the time,
// and a read-only file must read back read-only with its other bits.
TEST_F(FilesTest, AnOpenFileTakesItsTimeAndAttributesAsByName) {
    for (uint32_t attrs : {faReadOnly | faHidden, uint32_t{faArchive}, 0u}) {
        // Each combination writes its own file, named from its number, so 0u gives "f0".
        const std::string name = At("f" + std::to_string(attrs));
        {
            FileHandle f = FileHandle::Open(name, FileHandle::Mode::CreateTruncate);
            ASSERT_TRUE(f.Valid());
            ASSERT_EQ(f.Write("data", 4), 4);
            // The time and attributes are set while the handle is still open for writing, before
            // the end of the scope closes it.
            EXPECT_TRUE(f.SetDosTime(0x3A215C00));
            EXPECT_TRUE(f.SetAttributes(attrs));
        }
        // Checked by name, after the handle has closed.
        EXPECT_EQ(GetFileDosTime(name), 0x3A215C00u) << attrs;
        EXPECT_EQ(*GetAttributes(name) & kKept, attrs & kKept) << attrs;
        EXPECT_EQ(ReadWholeFile(name), "data");
        ASSERT_TRUE(SetAttributes(name, 0));  // so the folder can be removed
    }
    // A default-constructed handle holds no file, so both setters report failure.
    FileHandle none;
    EXPECT_FALSE(none.SetDosTime(0x3A215C00));
    EXPECT_FALSE(none.SetAttributes(0));
}

TEST_F(FilesTest, ReadOnlyFilesRefuseDeletionAndWriting) {
    ASSERT_TRUE(WriteWholeFile(At("ro"), "keep"));
    ASSERT_TRUE(SetAttributes(At("ro"), faReadOnly));

    // Deletion is refused on every build; the write refusals below are checked only where
    // test_support says read-only blocks writing.
    EXPECT_FALSE(DeleteFile(At("ro")));
    if (test_support::ReadOnlyBlocksWriting()) {
        EXPECT_FALSE(WriteWholeFile(At("ro"), "new"));
        EXPECT_FALSE(FileHandle::Open(At("ro"), FileHandle::Mode::ReadWrite).Valid());
        EXPECT_FALSE(FileHandle::Open(At("ro"), FileHandle::Mode::CreateTruncate).Valid());
    }
    // Opening for reading is still allowed on a read-only file.
    EXPECT_TRUE(FileHandle::Open(At("ro"), FileHandle::Mode::Read).Valid());
    EXPECT_EQ(ReadWholeFile(At("ro")), "keep");

    // Clearing the bit is what lets the following delete succeed.
    ASSERT_TRUE(SetAttributes(At("ro"), 0));
    EXPECT_TRUE(DeleteFile(At("ro")));
}

TEST_F(FilesTest, RenameMovesButNeverReplaces) {
    ASSERT_TRUE(CreateDirectoryPath(At("from\\inner")));
    ASSERT_TRUE(WriteWholeFile(At("from\\inner\\f"), "data"));
    ASSERT_TRUE(SetAttributes(At("from\\inner\\f"), faReadOnly | faHidden));
    ASSERT_TRUE(SetFileDosTime(At("from\\inner\\f"), 0x3A215C00));
    ASSERT_TRUE(CreateDir(At("to")));

    // A read-only file still moves, and keeps its attributes and time.
    EXPECT_TRUE(RenameFile(At("FROM\\inner\\f"), At("to\\g")));
    EXPECT_EQ(ReadWholeFile(At("to\\g")), "data");
    // The read-only and hidden bits travel with the file.
    EXPECT_EQ(*GetAttributes(At("to\\g")) & kKept, faReadOnly | faHidden);
    EXPECT_EQ(GetFileDosTime(At("to\\g")), 0x3A215C00u);
    EXPECT_FALSE(FileExists(At("from\\inner\\f")));

    ASSERT_TRUE(WriteWholeFile(At("other"), "other"));
    // The target exists under another case, so the rename is refused and "to\\g" keeps its data.
    EXPECT_FALSE(RenameFile(At("other"), At("to\\G")));
    EXPECT_EQ(ReadWholeFile(At("to\\g")), "data");
    // A missing source also fails.
    EXPECT_FALSE(RenameFile(At("missing"), At("x")));

    EXPECT_TRUE(RenameFile(At("from"), At("moved")));  // directories with their contents
    // The subdirectory arrives under the new name.
    EXPECT_TRUE(DirectoryExists(At("moved\\inner")));
}

TEST_F(FilesTest, CopyCarriesContentsAttributesAndTime) {
    ASSERT_TRUE(WriteWholeFile(At("src"), std::string(200000, 'q')));
    ASSERT_TRUE(SetFileDosTime(At("src"), 0x2B3C4D4E));
    ASSERT_TRUE(SetAttributes(At("src"), faReadOnly | faArchive));

    // A third argument of true refuses an existing destination: dst is new here, so the copy goes
    // ahead, while the same call below fails once dst exists.
    ASSERT_TRUE(CopyFile(At("src"), At("dst"), true));
    EXPECT_EQ(ReadWholeFile(At("dst")), std::string(200000, 'q'));
    EXPECT_EQ(*GetAttributes(At("dst")) & kKept, (faReadOnly | faArchive) & kKept);
    EXPECT_EQ(GetFileDosTime(At("dst")), GetFileDosTime(At("src")));

    // The copy is read-only like its source, so it is not overwritten...
    if (test_support::ReadOnlyBlocksWriting()) {
        EXPECT_FALSE(CopyFile(At("src"), At("dst"), false));
    }
    // Clearing the copy's read-only bit makes it writable for the steps below.
    ASSERT_TRUE(SetAttributes(At("dst"), 0));
    // With the bit cleared, the true flag still refuses, since "DST" names the existing dst in
    // another case.
    EXPECT_FALSE(CopyFile(At("src"), At("DST"), true));
    ASSERT_TRUE(WriteWholeFile(At("dst"), "old"));
    EXPECT_TRUE(CopyFile(At("src"), At("DST"), false));  // ...until that is cleared
    // Only the size is compared: 200000 bytes replaced the three-byte "old".
    EXPECT_EQ(ReadWholeFile(At("dst"))->size(), 200000u);

    ASSERT_TRUE(CreateDir(At("dir")));
    EXPECT_FALSE(CopyFile(At("missing"), At("x"), false));
    // A directory is not copied as a file, and a missing destination parent also fails.
    EXPECT_FALSE(CopyFile(At("dir"), At("x"), false));
    EXPECT_FALSE(CopyFile(At("src"), At("no\\dir\\x"), false));
}

TEST_F(FilesTest, DosTimesRoundTripInTwoSecondSteps) {
    ASSERT_TRUE(WriteWholeFile(At("f"), ""));
    auto dos = [](int y, int mo, int d, int h, int mi, int s) {
        // Packs the fields as the DOS date and time word: years since 1980 from bit 25, month from
        // bit 21, day from 16, hour from 11, minute from 5, and seconds halved in the low five
        // bits. For dos(2000, 2, 29, 12, 30, 58) those places hold 20, 2, 29, 12, 30 and 29, so
        // odd seconds cannot be stored.
        return static_cast<uint32_t>((y - 1980) << 25 | mo << 21 | d << 16 | h << 11 | mi << 5 | s / 2);
    };
    // The cases span the lowest year to the highest that the seven-bit year field holds, and
    // include a leap day.
    for (uint32_t t : {dos(1980, 1, 1, 0, 0, 0), dos(2000, 2, 29, 12, 30, 58), dos(2024, 7, 15, 23, 59, 58),
                       dos(2107, 12, 31, 23, 59, 58), dos(1999, 12, 31, 1, 2, 4)}) {
        ASSERT_TRUE(SetFileDosTime(At("f"), t)) << std::hex << t;
        EXPECT_EQ(GetFileDosTime(At("f")), t) << std::hex << t;
        // The directory listing reports the same packed time as GetFileDosTime.
        ASSERT_EQ(ListDirectory(dir_.Path(), "f").size(), 1u);
        EXPECT_EQ(ListDirectory(dir_.Path(), "f")[0].dosTime, t);
    }
    // Each packs fields that name no real moment: month 13 or 0, day 0, hour 24, minute 60, and
    // the 29th of February in a year that is not a leap year.
    for (uint32_t bad : {dos(2001, 13, 1, 0, 0, 0), dos(2001, 0, 1, 0, 0, 0), dos(2001, 1, 0, 0, 0, 0),
                         dos(2001, 1, 1, 24, 0, 0), dos(2001, 1, 1, 0, 60, 0), dos(2001, 2, 29, 0, 0, 0)})
        EXPECT_FALSE(SetFileDosTime(At("f"), bad)) << std::hex << bad;
    // A name in another case sets the file's time and creates nothing.
    ASSERT_TRUE(SetFileDosTime(At("F"), dos(2010, 6, 1, 8, 0, 0)));
    EXPECT_EQ(GetFileDosTime(At("f")), dos(2010, 6, 1, 8, 0, 0));
    EXPECT_EQ(Names(), std::vector<std::string>{"f"});
    EXPECT_FALSE(SetFileDosTime(At("missing"), dos(2001, 1, 1, 0, 0, 0)));
    // A missing file's time tests false.
    EXPECT_FALSE(GetFileDosTime(At("missing")));
}

TEST_F(FilesTest, ListingReportsEveryEntryThatMatchesThePattern) {
    ASSERT_TRUE(WriteWholeFile(At("Prog1.PAS"), "12345"));
    ASSERT_TRUE(WriteWholeFile(At("prog2.pas"), "1"));
    ASSERT_TRUE(WriteWholeFile(At("notes"), ""));
    ASSERT_TRUE(WriteWholeFile(At("hidden.pas"), ""));
    ASSERT_TRUE(SetAttributes(At("hidden.pas"), faHidden | faSystem));
    ASSERT_TRUE(CreateDir(At("Samples.pas")));

    // Byte order puts upper-case initials first; the hidden system file and the directory are
    // listed like the others.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Prog1.PAS", "Samples.pas", "hidden.pas", "notes", "prog2.pas"}));
    // "*.*" also matches "notes", which has no dot.
    EXPECT_EQ(Names("*.*"), Names());
    // Extension matching ignores case and takes in the directory "Samples.pas".
    EXPECT_EQ(Names("*.PaS"), (std::vector<std::string>{"Prog1.PAS", "Samples.pas", "hidden.pas", "prog2.pas"}));
    // "?" stands for the one differing digit, so "notes" and "hidden.pas" are left out.
    EXPECT_EQ(Names("prog?.pas"), (std::vector<std::string>{"Prog1.PAS", "prog2.pas"}));
    EXPECT_EQ(Names("no*"), std::vector<std::string>{"notes"});

    // Entry fields are spot-checked for one file of each kind.
    for (const auto& e : ListDirectory(dir_.Path())) {
        if (e.name == "Prog1.PAS") {
            EXPECT_EQ(e.size, 5u);
        } else if (e.name == "Samples.pas") {
            EXPECT_TRUE(e.attrs & faDirectory);
        } else if (e.name == "hidden.pas") {
            EXPECT_EQ(e.attrs & (faHidden | faSystem), faHidden | faSystem);
        }
    }
    // A missing directory lists as empty instead of failing.
    EXPECT_TRUE(ListDirectory(At("missing")).empty());
}

TEST_F(FilesTest, HandlesReadWriteAndSeek) {
    FileHandle f = FileHandle::Open(At("f"), FileHandle::Mode::CreateTruncate);
    ASSERT_TRUE(f.Valid());
    EXPECT_EQ(f.Write("hello world", 11), 11);
    EXPECT_EQ(f.Size(), 11);
    // Seek returns the new position from the start: 11 - 5 = 6.
    EXPECT_EQ(f.Seek(-5, FileHandle::Origin::End), 6);
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 5);
    EXPECT_EQ(std::string(buf, 5), "world");
    // At the end of the file Read returns 0, not an error.
    EXPECT_EQ(f.Read(buf, sizeof buf), 0);
    EXPECT_EQ(f.Seek(2, FileHandle::Origin::Begin), 2);
    // Current adds to the position: 2 + 1 = 3, so "LO" overwrites the fourth and fifth bytes.
    EXPECT_EQ(f.Seek(1, FileHandle::Origin::Current), 3);
    EXPECT_EQ(f.Write("LO", 2), 2);

    FileHandle moved = std::move(f);
    // Moving leaves the source handle empty, and reading from it returns -1.
    EXPECT_FALSE(f.Valid());
    EXPECT_EQ(f.Read(buf, 1), -1);
    // Closed before the file is read back by name.
    moved.Close();
    EXPECT_EQ(ReadWholeFile(At("f")), "helLO world");

    FileHandle rw = FileHandle::Open(At("F"), FileHandle::Mode::ReadWrite);  // no truncation
    ASSERT_TRUE(rw.Valid());
    // Opening by "F" found the same file and kept its 11 bytes.
    EXPECT_EQ(rw.Size(), 11);
    EXPECT_FALSE(FileHandle::Open(At("missing"), FileHandle::Mode::ReadWrite).Valid());
    EXPECT_FALSE(FileHandle::Open(At("missing"), FileHandle::Mode::Read).Valid());
    ASSERT_TRUE(CreateDir(At("dir")));
    // A directory cannot be opened as a file.
    EXPECT_FALSE(FileHandle::Open(At("dir"), FileHandle::Mode::Read).Valid());
}

// A rewrite goes to a new file that takes the old one's place in one step;
// whatever stops it, the old file stays whole and nothing is left beside it.
TEST_F(FilesTest, AtomicRewritesReplaceWholeOrNotAtAll) {
    ASSERT_TRUE(WriteWholeFile(At("KV.INI"), "old"));
    ASSERT_TRUE(SetAttributes(At("KV.INI"), faHidden));
    // Rewritten through a name in another case.
    EXPECT_TRUE(WriteFileAtomically(At("kv.ini"), "new, and longer than before"));
    EXPECT_EQ(ReadWholeFile(At("KV.INI")), "new, and longer than before");
    // The hidden bit of the replaced file carries over to the new one.
    EXPECT_EQ(*GetAttributes(At("KV.INI")) & kKept, faHidden);
    // No temporary file remains, and the first spelling of the name is kept.
    EXPECT_EQ(Names(), std::vector<std::string>{"KV.INI"});
    // Neither the rewritten file nor the scratch directory is a link.
    EXPECT_FALSE(IsLink(At("KV.INI")));
    EXPECT_FALSE(IsLink(dir_.Path()));

    {
        // Held open without leave to delete, as another program may hold it.
        FileHandle guard = FileHandle::Open(At("KV.INI"), FileHandle::Mode::ReadDenyWrite);
        ASSERT_TRUE(guard.Valid());
        // The deny-write holder makes the rewrite fail, and the content checked below stays the
        // old one.
        EXPECT_FALSE(WriteFileAtomically(At("KV.INI"), "lost"));
    }
    ASSERT_TRUE(SetAttributes(At("KV.INI"), faReadOnly));
    // A read-only target is refused too.
    EXPECT_FALSE(WriteFileAtomically(At("KV.INI"), "lost"));
    ASSERT_TRUE(SetAttributes(At("KV.INI"), 0));
    EXPECT_EQ(ReadWholeFile(At("KV.INI")), "new, and longer than before");
    EXPECT_EQ(Names(), std::vector<std::string>{"KV.INI"});

    EXPECT_TRUE(WriteFileAtomically(At("fresh.ini"), "first"));
    EXPECT_EQ(ReadWholeFile(At("fresh.ini")), "first");
    ASSERT_TRUE(WriteWholeFile(At("other"), "other"));
    // Unlike RenameFile, RenameReplacing overwrites an existing target, and the source name is
    // gone afterwards.
    EXPECT_TRUE(RenameReplacing(At("other"), At("fresh.ini")));
    EXPECT_EQ(ReadWholeFile(At("fresh.ini")), "other");
    EXPECT_FALSE(FileExists(At("other")));
}

TEST_F(FilesTest, SharingModesDecideWhoElseMayWriteOrDelete) {
    ASSERT_TRUE(WriteWholeFile(At("f"), "data"));
    {
        FileHandle guard = FileHandle::Open(At("f"), FileHandle::Mode::ReadDenyWrite);
        ASSERT_TRUE(guard.Valid());
        // A deny-write holder shuts out writers, deleters and renamers, while readers still get
        // in.
        EXPECT_FALSE(FileHandle::Open(At("f"), FileHandle::Mode::ReadWrite).Valid());
        EXPECT_FALSE(WriteWholeFile(At("f"), "x"));
        EXPECT_FALSE(DeleteFile(At("f")));
        EXPECT_FALSE(RenameFile(At("f"), At("g")));
        EXPECT_TRUE(FileHandle::Open(At("f"), FileHandle::Mode::Read).Valid());
        EXPECT_EQ(ReadWholeFile(At("f")), "data");
    }
    {
        FileHandle writer = FileHandle::Open(At("f"), FileHandle::Mode::ReadWrite);
        ASSERT_TRUE(writer.Valid());
        // Sharing works both ways: an open writer makes a deny-write open fail, while a second
        // writer is allowed.
        EXPECT_FALSE(FileHandle::Open(At("f"), FileHandle::Mode::ReadDenyWrite).Valid());
        EXPECT_TRUE(FileHandle::Open(At("f"), FileHandle::Mode::ReadWrite).Valid());
    }
    {
        // A file being written is known by what it is, not only by the name it was opened with.
        FileHandle created = FileHandle::Open(At("new"), FileHandle::Mode::CreateTruncate);
        ASSERT_TRUE(created.Valid());
        EXPECT_FALSE(FileHandle::Open(At("NEW"), FileHandle::Mode::ReadDenyWrite).Valid());
        EXPECT_FALSE(DeleteFile(At("new")));
    }
    // Once every handle has gone out of scope, the operations refused earlier succeed.
    EXPECT_TRUE(DeleteFile(At("new")));
    EXPECT_TRUE(WriteWholeFile(At("f"), "free again"));
    EXPECT_TRUE(RenameFile(At("f"), At("g")));
}

TEST_F(FilesTest, RelativePathsFollowTheCurrentDirectory) {
    // The current directory is process-wide, so it is saved here and restored at the end.
    const std::string saved = GetCurrentDir();
    ASSERT_TRUE(CreateDir(At("cwd")));
    ASSERT_TRUE(SetCurrentDir(At("cwd")));
    EXPECT_TRUE(SameTextAscii(GetCurrentDir(), At("cwd")));
    // At("cwd")[0] is the path's first character, its drive letter.
    EXPECT_TRUE(SameTextAscii(GetDriveCurrentDir(At("cwd")[0]), At("cwd")));
    ASSERT_TRUE(WriteWholeFile("rel.txt", "x"));
    EXPECT_TRUE(FileExists(At("cwd\\rel.txt")));
    // ".." resolves against the new current directory, and the name matches in another case.
    EXPECT_TRUE(FileExists("..\\cwd\\REL.TXT"));
    EXPECT_FALSE(SetCurrentDir(At("missing")));
    // A failed change leaves the current directory where it was.
    EXPECT_TRUE(SameTextAscii(GetCurrentDir(), At("cwd")));
    SetCurrentDir(saved);
}

}  // namespace
}  // namespace plat
