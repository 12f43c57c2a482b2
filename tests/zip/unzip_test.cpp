// Extraction with TZipExtractor::UnZip over small archives built here.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/files.h"
#include "tests/common/archive_builder.h"
#include "tests/common/scratch_dir.h"
#include "tests/zip/support/raised.h"
#include "zip/archive/zip_extractor.h"
#include "zip/decode/crc32.h"
#include "zip/decode/crypt.h"

using namespace zip;
using ziptest::Raised;
using test_support::ArchiveSpec;
using test_support::Bytes;
using test_support::MemberSpec;

namespace {

// All-ones preset and complemented result, the same value the members' CRC field holds.
uint32_t Crc(const std::string& data) {
    return ~UpdateCrc(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

// A stored member with a correct CRC.
MemberSpec Stored(const std::string& name, const std::string& data) {
    // Sizes stay at -1, so both follow the data's length.
    return {.name = name, .data = data, .crc = Crc(data)};
}

// A stored member encrypted with the traditional cipher.
MemberSpec Encrypted(const std::string& name, const std::string& plain, const std::string& password) {
    // The twelve-byte header is eleven filler bytes followed by the CRC's top byte; the
    // wrong-password test relies on that last byte as the check byte.
    const uint32_t crc = Crc(plain);
    TCipherKeys keys;
    InitDecryption(keys, password);
    std::string data;
    // Each plain byte is XORed with the current keystream byte, and the keys then advance on the
    // plain byte, not the cipher byte, so decrypting with the same password walks the same key
    // states.
    for (const char c : std::string(11, 'h') + char(crc >> 24) + plain) {
        const uint8_t p = uint8_t(c);
        data += char(p ^ NextCipherByte(keys));
        UpdateCipher(keys, p);
    }
    // The stored data is twelve bytes longer than the text, so only the uncompressed size is set
    // from the text, while the compressed size follows data.
    return {.name = name, .data = data, .flags = kFlagEncrypted, .crc = crc,
            .uncompressedSize = int32_t(plain.size())};
}

// An archive in a scratch folder, a component set to extract it into the
// folder's "out", and every event written down in order.
struct Extraction {
    // Owns the scratch folder, so the archive and everything extracted go away with the
    // Extraction.
    test_support::ScratchDir dir;
    TZipExtractor zip;
    std::vector<std::string> events;

    // Default plan: no prefix and offsets counted from the file's start.
    explicit Extraction(const std::vector<MemberSpec>& members) {
        ArchiveSpec plan;
        plan.members = members;
        zip.SetZipName(dir.Write("a.zip", BuildArchive(plan)));
        zip.SetDestDir(Out());
        zip.DoAll = true;
    }
    // The folder without a trailing backslash; Out(name) adds one before the name.
    std::string Out() const { return dir / "out"; }
    std::string Out(const std::string& name) const { return Out() + '\\' + name; }

    void RecordEvents() {
        // Every handler reaches this object through log, so events land in this Extraction's list
        // in the order they fire.
        auto log = [this](std::string text) { events.push_back(std::move(text)); };
        // The stop flag is left as passed, so recording never changes the outcome.
        zip.OnStartUnZipInfo = [log](TZipExtractor&, int n, int64_t bytes, bool&) {
            log("StartUnZipInfo " + std::to_string(n) + " " + std::to_string(bytes));
        };
        zip.OnFilePercentDone = [log](TZipExtractor&, int p) { log("FilePercent " + std::to_string(p)); };
        zip.OnTotalPercentDone = [log](TZipExtractor&, int p) { log("TotalPercent " + std::to_string(p)); };
        // The skip flag is likewise left untouched.
        zip.OnStartUnZip = [log](TZipExtractor&, int i, const std::string&, bool&) {
            log("StartUnZip " + std::to_string(i));
        };
        zip.OnEndUnZip = [log](TZipExtractor&, int i, const std::string&) { log("EndUnZip " + std::to_string(i)); };
        zip.OnSkippingFile = [log](TZipExtractor&, TSkipReason r, const std::string& name, int i) {
            log("SkippingFile " + std::to_string(r) + " " + name + " " + std::to_string(i));
        };
        zip.OnBadCRC = [log](TZipExtractor&, uint32_t, uint32_t, int i) { log("BadCRC " + std::to_string(i)); };
        zip.OnBadPassword = [log](TZipExtractor&, int i, std::string&) { log("BadPassword " + std::to_string(i)); };
        zip.OnPromptForOverwrite = [log](TZipExtractor&, bool&, int i, std::string&) {
            log("PromptForOverwrite " + std::to_string(i));
        };
    }
};

// An empty optional for a file that cannot be read, so comparing it with a string fails for a
// missing file.
std::optional<std::string> Contents(const std::string& path) { return plat::ReadWholeFile(path); }

}  // namespace

// Includes an empty member and one of 40000 bytes, more than one 16000-byte chunk, as the progress
// test shows.
TEST(UnZip, ExtractsEveryMemberWithItsContents) {
    const std::string big(40000, 'x');
    Extraction e({Stored("a.txt", "alpha"), Stored("empty", ""), Stored("big.bin", big)});
    EXPECT_EQ(e.zip.UnZip(), 3);
    EXPECT_EQ(Contents(e.Out("a.txt")), "alpha");
    EXPECT_EQ(Contents(e.Out("empty")), "");
    EXPECT_EQ(Contents(e.Out("big.bin")), big);
}

TEST(UnZip, EventsComeInOrderForEachOutcome) {
    struct Case {
        const char* what;
        MemberSpec member;
        std::function<void(Extraction&)> setUp;
        int result;
        std::vector<std::string> events;
    };
    // The data stays intact; only the stored CRC differs, in its lowest bit.
    MemberSpec badCrc = Stored("m", "data");
    badCrc.crc ^= 1;
    // "StartUnZipInfo 1 4" means one selected member of 4 bytes. A member skipped from
    // OnStartUnZip still counts toward the result, while a bad CRC, a bad password or a refused
    // overwrite gives 0. Progress events come before the CRC verdict.
    const Case cases[] = {
        {"normal", Stored("m", "data"), nullptr, 1,
         {"StartUnZipInfo 1 4", "StartUnZip 0", "FilePercent 100", "TotalPercent 100", "EndUnZip 0"}},
        {"skipped by OnStartUnZip", Stored("m", "data"),
         [](Extraction& e) {
             // Replaces the recording handler, so this case logs its own line and no end event
             // follows.
             e.zip.OnStartUnZip = [&e](TZipExtractor&, int, const std::string&, bool& skip) {
                 e.events.push_back("StartUnZip (skip)");
                 skip = true;
             };
         },
         1, {"StartUnZipInfo 1 4", "StartUnZip (skip)"}},
        {"bad CRC", badCrc, nullptr, 0,
         {"StartUnZipInfo 1 4", "StartUnZip 0", "FilePercent 100", "TotalPercent 100", "BadCRC 0"}},
        {"bad password", Encrypted("m", "data", "right"),
         [](Extraction& e) { e.zip.Password = "wrong"; }, 0,
         {"StartUnZipInfo 1 4", "BadPassword 0", "SkippingFile 0 m 0"}},
        {"existing file, Never", Stored("m", "data"),
         [](Extraction& e) {
             e.zip.OverwriteMode = Never;
             // The target exists before UnZip runs, so Never has something to refuse.
             plat::CreateDirectoryPath(e.Out());
             plat::WriteWholeFile(e.Out("m"), "old");
         },
         0, {"StartUnZipInfo 1 4", "SkippingFile 1 m 0"}},
    };
    // A fresh archive and folder for each case; RecordEvents runs first so setUp can replace any
    // of its handlers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction e({c.member});
        e.RecordEvents();
        if (c.setUp) c.setUp(e);
        EXPECT_EQ(e.zip.UnZip(), c.result);
        EXPECT_EQ(e.events, c.events);
    }
}

// Members of 40000 and 10000 bytes, 50000 in all, read in 16000-byte chunks. 16000 bytes of a is
// 40% of the file and 32% of the run, 32000 gives 80 and 64, and the last 8000 gives 100 and 80. b
// then finishes in one chunk at 100 and 100.
TEST(UnZip, ProgressFollowsEveryChunkAndTheWholeRun) {
    Extraction e({Stored("a", std::string(40000, 'a')), Stored("b", std::string(10000, 'b'))});
    e.RecordEvents();
    // With start and end handlers cleared, only the info and progress lines remain.
    e.zip.OnStartUnZip = nullptr;
    e.zip.OnEndUnZip = nullptr;
    e.zip.UnZip();
    EXPECT_EQ(e.events, (std::vector<std::string>{"StartUnZipInfo 2 50000", "FilePercent 40", "TotalPercent 32",
                                                  "FilePercent 80", "TotalPercent 64", "FilePercent 100",
                                                  "TotalPercent 80", "FilePercent 100", "TotalPercent 100"}));
}

TEST(UnZip, SelectionByPatterns) {
    struct Case {
        std::vector<std::string> patterns;
        bool recreateDirs;
        int selected;
        std::vector<std::string> written;
        size_t entries;  // in the destination
    };
    // With DoAll off the patterns decide, so an empty list selects nothing and UnZip returns 0.
    const Case cases[] = {
        {{}, false, 0, {}, 0},
        {{"*.txt"}, false, 2, {"top.txt", "a.TXT"}, 2},  // case-insensitive, directory part seen
        {{"sub/*.txt"}, false, 0, {}, 0},                 // member paths use backslashes
        {{"sub\\*", "*.bin"}, false, 2, {"a.TXT", "x.bin"}, 2},
        {{"*"}, true, 4, {"top.txt", "sub\\a.TXT", "x.bin"}, 3},  // the directory entry counts too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.patterns));
        // The same four members every time, one of them the directory entry "sub/".
        Extraction e({Stored("top.txt", "t"), Stored("sub/", ""), Stored("sub/a.TXT", "a"), Stored("x.bin", "x")});
        e.zip.DoAll = false;
        e.zip.FilesList = c.patterns;
        e.zip.RecreateDirs = c.recreateDirs;
        int info = -1;
        // Also checks that the count given to OnStartUnZipInfo equals what UnZip returns.
        e.zip.OnStartUnZipInfo = [&](TZipExtractor&, int n, int64_t, bool&) { info = n; };
        EXPECT_EQ(e.zip.UnZip(), c.selected);
        EXPECT_EQ(info, c.selected);
        for (const std::string& name : c.written) EXPECT_TRUE(plat::FileExists(e.Out(name))) << name;
        // Counts only the top level of "out": without RecreateDirs a.TXT lands there directly, and
        // with it "sub" is a single entry.
        EXPECT_EQ(plat::ListDirectory(e.Out()).size(), c.entries);
    }
}

// A stop from OnStartUnZipInfo still returns the selected count, yet nothing is written.
TEST(UnZip, StopNowExtractsNothing) {
    Extraction e({Stored("a", "1")});
    e.zip.OnStartUnZipInfo = [](TZipExtractor&, int, int64_t, bool& stop) { stop = true; };
    EXPECT_EQ(e.zip.UnZip(), 1);
    EXPECT_FALSE(plat::FileExists(e.Out("a")));
}

TEST(UnZip, DestinationPathsStayBelowDestDir) {
    struct Case {
        const char* member;
        bool recreateDirs;
        const char* rootDir;
        const char* expected;  // below the destination
    };
    // Every case ends below "out": leading slashes, drive letters and ".." parts are dropped
    // rather than resolved, "." parts vanish, and without RecreateDirs only the file name is kept.
    const Case cases[] = {
        {"a/b/c.txt", true, "", "a\\b\\c.txt"},
        {"a/b/c.txt", true, "A", "b\\c.txt"},  // RootDir compared without regard to case
        {"a/b/c.txt", false, "", "c.txt"},
        {"/abs/x.txt", true, "", "abs\\x.txt"},
        {"X:/d/x.txt", true, "", "d\\x.txt"},
        {"../../evil.txt", true, "", "evil.txt"},
        {"a/../../b/./x.txt", true, "", "a\\b\\x.txt"},
        {"/../x.txt", true, "", "x.txt"},
        {"../../evil.txt", false, "", "evil.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        Extraction e({Stored(c.member, "data")});
        e.zip.RecreateDirs = c.recreateDirs;
        // RootDir removes a leading folder from member paths; "A" matches "a".
        e.zip.SetRootDir(c.rootDir);
        std::string reported;
        // The name reported at the end is the full path written.
        e.zip.OnEndUnZip = [&](TZipExtractor&, int, const std::string& name) { reported = name; };
        EXPECT_EQ(e.zip.UnZip(), 1);
        EXPECT_EQ(reported, e.Out(c.expected));
        EXPECT_EQ(Contents(e.Out(c.expected)), "data");
        // dir / "" ends in a backslash, so this lists the scratch folder itself.
        EXPECT_EQ(plat::ListDirectory(e.dir / "").size(), 2u);  // a.zip and out, nothing climbed out
    }
}

// A directory entry is created with no data: the info reports 0 bytes, and no progress or EndUnZip
// follows StartUnZip.
TEST(UnZip, DirectoryEntriesAreCreatedWithoutEndEvent) {
    Extraction e({Stored("d/e/", "")});
    e.zip.RecreateDirs = true;
    e.RecordEvents();
    EXPECT_EQ(e.zip.UnZip(), 1);
    EXPECT_TRUE(plat::DirectoryExists(e.Out("d\\e")));
    EXPECT_EQ(e.events, (std::vector<std::string>{"StartUnZipInfo 1 0", "StartUnZip 0"}));
}

TEST(UnZip, OverwriteModes) {
    struct Case {
        const char* what;
        TUZOverwriteMode mode;
        std::function<void(TZipExtractor&)> setUp;
        int result;
        const char* contents;
    };
    // Shared by all cases and only written by the "dialog says Yes" case, then checked once after
    // the loop.
    std::string asked;
    const Case cases[] = {
        {"Always", Always, nullptr, 1, "new"},
        {"Never", Never, nullptr, 0, "old"},
        {"Prompt, no dialog", Prompt, nullptr, 0, "old"},
        {"Prompt, dialog says Yes", Prompt,
         [&](TZipExtractor& z) {
             z.YesNoDialog = [&](const std::string& text, const std::string& caption) {
                 asked = text + "|" + caption;
                 return true;
             };
         },
         1, "new"},
        {"Prompt, handler says No", Prompt,
         [](TZipExtractor& z) { z.OnPromptForOverwrite = [](TZipExtractor&, bool&, int, std::string&) {}; }, 0,
         "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction e({Stored("m.txt", "new")});
        // The old file is written before each run, so every mode meets an existing target.
        plat::CreateDirectoryPath(e.Out());
        plat::WriteWholeFile(e.Out("m.txt"), "old");
        e.zip.OverwriteMode = c.mode;
        if (c.setUp) c.setUp(e.zip);
        EXPECT_EQ(e.zip.UnZip(), c.result);
        EXPECT_EQ(Contents(e.Out("m.txt")), c.contents);
    }
    // The question names the member by its file name, with "File Exists Alert" as the caption.
    EXPECT_EQ(asked, "Replace existing file m.txt?|File Exists Alert");
}

TEST(UnZip, PromptHandlerMayRedirectTheMember) {
    Extraction e({Stored("m.txt", "new")});
    plat::CreateDirectoryPath(e.Out());
    plat::WriteWholeFile(e.Out("m.txt"), "old");
    // Setting overwrite together with a new path sends the member there and leaves the old file
    // untouched.
    e.zip.OnPromptForOverwrite = [&](TZipExtractor&, bool& overwrite, int, std::string& name) {
        overwrite = true;
        name = e.Out("other.txt");
    };
    std::string reported;
    e.zip.OnEndUnZip = [&](TZipExtractor&, int, const std::string& name) { reported = name; };
    EXPECT_EQ(e.zip.UnZip(), 1);
    EXPECT_EQ(reported, e.Out("other.txt"));
    EXPECT_EQ(Contents(e.Out("other.txt")), "new");
    EXPECT_EQ(Contents(e.Out("m.txt")), "old");
}

// Both members share a password: the handler is asked once, for the first, and its answer stays in
// Password for the second.
TEST(UnZip, NewPasswordFromHandlerRetriesAndIsKept) {
    Extraction e({Encrypted("one", "first secret", "right"), Encrypted("two", "second secret", "right")});
    e.zip.Password = "wrong";
    int asked = 0;
    e.zip.OnBadPassword = [&](TZipExtractor&, int, std::string& password) {
        ++asked;
        password = "right";
    };
    EXPECT_EQ(e.zip.UnZip(), 2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(e.zip.Password, "right");
    EXPECT_EQ(Contents(e.Out("one")), "first secret");
    EXPECT_EQ(Contents(e.Out("two")), "second secret");
}

TEST(UnZip, BadCrcDeletesTheFile) {
    MemberSpec bad = Stored("bad", "data");
    // The data is intact; only the stored CRC differs, in its top bit.
    bad.crc ^= 0x80000000u;
    Extraction e({bad, Stored("good", "fine")});
    uint32_t computed = 0, stored = 0;
    // The handler gets the computed value first, then the stored one.
    e.zip.OnBadCRC = [&](TZipExtractor&, uint32_t calc, uint32_t st, int) { computed = calc, stored = st; };
    // The failing member is deleted and not counted, and the next one still extracts.
    EXPECT_EQ(e.zip.UnZip(), 1);
    EXPECT_EQ(computed, Crc("data"));
    EXPECT_EQ(stored, Crc("data") ^ 0x80000000u);
    EXPECT_FALSE(plat::FileExists(e.Out("bad")));
    EXPECT_TRUE(plat::FileExists(e.Out("good")));
}

TEST(UnZip, DecodingFailures) {
    // Stored data longer than its declared size: caught, then the CRC fails.
    MemberSpec longer = Stored("longer", "0123456789");
    longer.uncompressedSize = 5;
    Extraction bigger({longer});
    int badCrc = 0;
    bigger.zip.OnBadCRC = [&](TZipExtractor&, uint32_t, uint32_t, int) { ++badCrc; };
    EXPECT_EQ(bigger.zip.UnZip(), 0);
    EXPECT_EQ(badCrc, 1);

    // Data running on past the end of the archive, as a directory rebuilt by
    // the scan has it: nothing is left of the member.
    MemberSpec cut = Stored("cut", "abc");
    // Both sizes run far past the archive's end.
    cut.compressedSize = 100000;
    cut.uncompressedSize = 100000;
    ArchiveSpec plan;
    plan.members = {cut};
    // Both deltas of 1 make the end record point one byte past the real directory start, so the
    // directory cannot be read where stated; the test expects it to be rebuilt by scanning.
    plan.centralOffsetDelta = plan.centralSizeDelta = 1;
    test_support::ScratchDir dir;
    TZipExtractor premature;
    premature.SetZipName(dir.Write("a.zip", BuildArchive(plan)));
    premature.SetDestDir(dir / "out");
    premature.DoAll = true;
    EXPECT_EQ(Raised<EFatalUnzipError>([&] { premature.UnZip(); }),
              "EFatalUnzipError: Premature end of file reached");
    EXPECT_TRUE(premature.RebuiltByScanning());
    EXPECT_FALSE(plat::FileExists(dir / "out\\cut"));  // not whole: deleted

    // An unknown method is said plainly and writes nothing, whatever its CRC.
    Extraction unknown({{.name = "zero", .data = "xyz", .method = 7, .crc = 0, .uncompressedSize = 3},
                        {.name = "nonzero", .data = "xyz", .method = 99, .crc = 1, .uncompressedSize = 3}});
    std::vector<std::string> shown;
    unknown.zip.MessageDialog = [&](const std::string& text, const std::string& caption) {
        shown.push_back(text + "|" + caption);
    };
    std::vector<TSkipReason> reasons;
    unknown.zip.OnSkippingFile = [&](TZipExtractor&, TSkipReason r, const std::string&, int) { reasons.push_back(r); };
    EXPECT_EQ(unknown.zip.UnZip(), 0);
    EXPECT_EQ(shown, (std::vector<std::string>(2, "Unknown Compression Method|Zip Error")));
    EXPECT_EQ(reasons, (std::vector<TSkipReason>(2, srUnsupported)));
    EXPECT_FALSE(plat::FileExists(unknown.Out("zero")));
    EXPECT_FALSE(plat::FileExists(unknown.Out("nonzero")));
}

TEST(UnZip, DateAndAttributesOfTheMember) {
    MemberSpec m = Stored("ro.txt", "r");
    // Set explicitly so the value read back from the written file can be compared against it.
    m.dosTime = 0x5A8C6000;
    m.externalAttributes = plat::faReadOnly | plat::faArchive;
    Extraction e({m, Stored("plain.txt", "p")});
    EXPECT_EQ(e.zip.UnZip(), 2);
    EXPECT_EQ(plat::GetFileDosTime(e.Out("ro.txt")), 0x5A8C6000u);
    EXPECT_TRUE(*plat::GetAttributes(e.Out("ro.txt")) & plat::faReadOnly);
    EXPECT_FALSE(*plat::GetAttributes(e.Out("plain.txt")) & plat::faReadOnly);
    plat::SetAttributes(e.Out("ro.txt"), plat::faArchive);  // so the folder can be removed
}

// A read-only member that fails its check is deleted, and the retry with
// the right password can write it again: its attributes come only with a
// good CRC.
TEST(UnZip, ReadOnlyMemberFailingItsCheckIsDeletedAndRetried) {
    MemberSpec m = Encrypted("ro.txt", "secret", "right");
    m.externalAttributes = plat::faReadOnly | plat::faArchive;
    // A wrong password whose header check passes by chance, so that only
    // the CRC can tell.
    std::string wrong;
    // Tries "w0", "w1" and so on until the last of the twelve decrypted header bytes equals the
    // CRC's top byte, which is where Encrypted placed the check byte.
    for (int n = 0; wrong.empty(); ++n) {
        // Fresh keys for every candidate, so each trial starts from that password alone.
        TCipherKeys keys;
        InitDecryption(keys, "w" + std::to_string(n));
        uint8_t last = 0;
        for (int i = 0; i < 12; ++i) last = DecryptByte(keys, uint8_t(m.data[size_t(i)]));
        if (last == uint8_t(m.crc >> 24)) wrong = "w" + std::to_string(n);
    }
    MemberSpec bad = m;
    bad.name = "bad.txt";
    bad.crc ^= 1;  // the check byte stays
    Extraction e({m, bad});
    e.zip.Password = wrong;
    int asked = 0;
    // Only the call for ro.txt supplies a new password; the one for bad.txt leaves it, so bad.txt
    // is skipped.
    e.zip.OnBadPassword = [&](TZipExtractor&, int index, std::string& password) {
        ++asked;
        if (index == 0) password = "right";
    };
    // ro.txt fails its CRC under the wrong password, is deleted and retried with "right". bad.txt
    // fails under any password, so the handler is asked twice and one member counts.
    EXPECT_EQ(e.zip.UnZip(), 1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Contents(e.Out("ro.txt")), "secret");
    EXPECT_TRUE(*plat::GetAttributes(e.Out("ro.txt")) & plat::faReadOnly);
    EXPECT_FALSE(plat::FileExists(e.Out("bad.txt")));
    plat::SetAttributes(e.Out("ro.txt"), plat::faArchive);  // so the folder can be removed
}

// The folder of a member is made whenever it is missing, also when a
// handler took away the one made for the member before: looked for first,
// or, where nothing waits for it, once the file cannot be made, which then
// leaves no write failure behind.
TEST(UnZip, FolderMovedAwayByAHandlerIsMadeAgain) {
    for (const TUZOverwriteMode mode : {Prompt, Always}) {
        Extraction e({Stored("d/one.txt", "1"), Stored("d/two.txt", "2"), Stored("d/e/three.txt", "3"),
                      Stored("d/four.txt", "4"), Stored("d/five.txt", "5")});
        e.zip.RecreateDirs = true;
        e.zip.OverwriteMode = mode;
        std::vector<std::string> moved;
        // After each member the handler reads and deletes it and removes d\e. Except after
        // d/four.txt, it also removes d, so the next member usually finds its folder gone.
        e.zip.OnEndUnZip = [&](TZipExtractor&, int index, const std::string& path) {
            moved.push_back(*plat::ReadWholeFile(path));
            plat::DeleteFile(path);
            plat::RemoveDir(e.Out("d\\e"));
            if (index != 3) plat::RemoveDir(e.Out("d"));
        };
        // Resets the platform's write-failure flag so the check below sees only this run.
        plat::ClearWriteFailure();
        EXPECT_EQ(e.zip.UnZip(), 5) << mode;
        EXPECT_EQ(moved, (std::vector<std::string>{"1", "2", "3", "4", "5"})) << mode;
        EXPECT_FALSE(plat::LastWriteFailure()) << mode;
    }
}

TEST(UnZip, SpannedMembersFollowTheDisks) {
    // One stored member whose data runs from the first segment into the
    // second; the central directory and end record on the second.
    const std::string data(30000, 'd');
    ArchiveSpec plan;
    plan.members = {Stored("span.bin", data)};
    Bytes whole = BuildArchive(plan);
    // A cut at 10000 falls inside the data, which spans bytes 38 to 30038 of the whole archive.
    const size_t cut = 10000;
    Bytes first(whole.begin(), whole.begin() + cut), second(whole.begin() + cut, whole.end());
    // The plan has no comment, so the end record is exactly the last 22 bytes.
    const size_t end = second.size() - 22;
    second[end + 4] = 1;  // this disk
    second[end + 6] = 1;  // the central directory's disk
    // 30 header bytes plus the 8-byte name plus 30000 data bytes put the directory at 30038. Less
    // the 10000 bytes on the first segment, it starts at 20038 on the second.
    const uint32_t centralOffset = uint32_t(30 + 8 + data.size() - cut);
    second[end + 16] = uint8_t(centralOffset);
    second[end + 17] = uint8_t(centralOffset >> 8);
    second[end + 18] = uint8_t(centralOffset >> 16);
    second[end + 19] = uint8_t(centralOffset >> 24);
    test_support::ScratchDir dir;
    // Written under the name the missing-segment message below expects for the first disk.
    dir.Write("set.001", first);
    TZipExtractor zip;
    zip.SetZipName(dir.Write("set.002", second));
    zip.SetDestDir(dir / "out");
    zip.DoAll = true;
    std::vector<int> asked;
    // The handler only records the disk asked for and lets PromptForDisk find the segment.
    zip.OnGetNextDisk = [&](TZipExtractor& z, int disk, std::string& name) {
        asked.push_back(disk);
        z.PromptForDisk(disk, name);
    };
    EXPECT_EQ(zip.UnZip(), 1);
    EXPECT_EQ(plat::ReadWholeFile(dir / "out\\span.bin"), data);
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));  // the member's first disk, then where its data goes on

    // Without the first segment nobody is asked: the segment is missing.
    plat::DeleteFile(dir / "set.001");
    TZipExtractor missing;
    missing.SetZipName(dir / "set.002");
    missing.SetDestDir(dir / "out2");
    missing.DoAll = true;
    EXPECT_EQ(Raised<EIncompleteZip>([&] { missing.UnZip(); }),
              "EIncompleteZip: Missing segment " + dir / "set.001");
}

TEST(Settings, DefaultsAndSetters) {
    TZipExtractor zip;
    EXPECT_EQ(TZipExtractor::ThisVersion, 217);
    EXPECT_EQ(zip.OverwriteMode, Prompt);
    EXPECT_FALSE(zip.RecreateDirs);
    EXPECT_FALSE(zip.DoAll);
    EXPECT_TRUE(zip.RetainAttributes);
    EXPECT_TRUE(zip.DoProcessMessages);
    EXPECT_TRUE(zip.VerifyDiskLabels);
    EXPECT_TRUE(zip.Password.empty());

    // DestDir loses its trailing backslash, a non-empty RootDir gains one, and an empty RootDir
    // stays empty.
    zip.SetDestDir("C:\\out\\");
    EXPECT_EQ(zip.DestDir(), "C:\\out");
    zip.SetRootDir("a\\b");
    EXPECT_EQ(zip.RootDir(), "a\\b\\");
    zip.SetRootDir("");
    EXPECT_EQ(zip.RootDir(), "");
}

TEST(Settings, DialogsForZipNameAndDestDir) {
    test_support::ScratchDir dir;
    TZipExtractor zip;
    // A "?" as the name asks for a file through OpenFileDialog; with none set, the call counts as
    // cancelled and ZipName stays empty.
    EXPECT_EQ(Raised<EUserCanceled>([&] { zip.SetZipName(dir / "?"); }),
              "EUserCanceled: User canceled setting zip file name.");
    EXPECT_EQ(zip.ZipName(), "");
    EXPECT_EQ(Raised<EUserCanceled>([&] { zip.SetDestDir("?"); }),
              "EUserCanceled: User canceled Set Desination Directory");

    std::string opened;
    // The title, filter and starting folder are joined with "|" here, so one string shows all
    // three.
    zip.OpenFileDialog = [&](const std::string& title, const std::string& filter, const std::string& initial) {
        opened = title + "|" + filter + "|" + initial;
        return std::optional<std::string>(dir / "chosen.zip");
    };
    zip.SetZipName(dir / "?");
    EXPECT_EQ(zip.ZipName(), dir / "chosen.zip");
    EXPECT_EQ(opened, "Open a Zip File|Zip Files (*.ZIP)|*.zip|SFX Files (*.EXE)|*.exe|Jar Files (*.JAR)|*.jar|"
                      "All Files (*.*)|*.*|" + (dir / "").substr(0, (dir / "").size() - 1));
    zip.SetZipName("Q:\\no\\such\\dir\\?");
    // For a folder that does not exist, the dialog starts at "C:\".
    EXPECT_EQ(opened.substr(opened.rfind('|') + 1), "C:\\");

    std::string start;
    zip.ChooseDirectoryDialog = [&](const std::string& from) {
        start = from;
        return std::optional<std::string>(dir / "dest\\");
    };
    // A real DestDir is set first; the later "?" opens the chooser from it without the trailing
    // backslash, and the chosen "dest\" comes back with the backslash stripped.
    zip.SetDestDir(dir / "");
    zip.SetDestDir("?");
    EXPECT_EQ(start, (dir / "").substr(0, (dir / "").size() - 1));
    EXPECT_EQ(zip.DestDir(), dir / "dest");
}
