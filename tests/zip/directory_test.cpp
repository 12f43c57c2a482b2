/*
 * Exercises how the extractor loads an archive's central directory and how it behaves when that
 * load fails. Each test builds archive bytes, writes them to a scratch file through Opened and
 * calls OpenArchive; until then Count stays 0. The checks cover name conversion, date repair, the
 * search for the end record, the incomplete-file modes and their handler, rebuilding the member
 * list by scanning local headers, sort orders and reloading after the file changes. They also load
 * damaged archives, which may end only in the engine's own exceptions.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/exceptions.h"
#include "tests/common/archive_builder.h"
#include "tests/common/scratch_dir.h"
#include "tests/zip/support/raised.h"
#include "zip/archive/zip_extractor.h"

using namespace zip;
using ziptest::Raised;
using test_support::ArchiveSpec;
using test_support::Bytes;
using test_support::MemberSpec;

namespace {

// Full names in the order the component presents them, so a sort mode shows in the result.
std::vector<std::string> Names(TZipExtractor& z) {
    std::vector<std::string> names;
    for (int i = 0; i < z.Count(); ++i) names.push_back(z.EntryFullName(i));
    return names;
}

// Opens `bytes` saved as `fileName` and returns the component.
struct Opened {
    // Declared before zip, so the scratch folder and its file are destroyed after the component
    // that uses them.
    test_support::ScratchDir dir;
    TZipExtractor zip;
    Opened(const Bytes& bytes, const std::string& fileName = "a.zip", TZipSortMode mode = ByNone,
           TIncompleteZipMode incomplete = izAssumeMulti) {
        zip.SetZipName(dir.Write(fileName, bytes));
        zip.SortMode = mode;
        zip.IncompleteZipMode = incomplete;
    }
};

// Returns the first offset at or after `from` where the little-endian 32-bit value equals
// `signature`, or npos if there is none. The last byte is cast before its shift because a byte of
// 0x80 or more, shifted 24 places as an int, would reach the sign bit.
size_t Find(const Bytes& b, uint32_t signature, size_t from = 0) {
    for (size_t i = from; i + 4 <= b.size(); ++i)
        if ((b[i] | b[i + 1] << 8 | b[i + 2] << 16 | static_cast<uint32_t>(b[i + 3]) << 24) == signature) return i;
    return std::string::npos;
}

}  // namespace

TEST(Directory, LoadsMembersWithConvertedNames) {
    ArchiveSpec plan;
    plan.members = {
        {.name = "dir/"},
        {.name = "a/b/c.txt", .data = "hello"},
        {.name = "C:x.txt"},
        {.name = "back\\slash.txt"},
        {.name = "\x8F\x90\x88\x82\x85\x92.txt"},                                // OEM (866) text
        {.name = "\xD0\x9F\xD1\x80\xD0\xB8\xE2\x82\xAC\xE2\x98\x83/x", .flags = 0x0800},  // UTF-8
        {.name = "up\xC0\xAF\xC0\x80hidden", .flags = 0x0800},  // over-long "/" and zero
        {.name = std::string("nul\0tail", 8)},
    };
    Opened o(BuildArchive(plan));
    EXPECT_EQ(o.zip.Count(), 0);  // nothing is read before an operation opens the archive
    o.zip.OpenArchive();
    ASSERT_EQ(o.zip.Count(), 8);
    // Forward slashes become backslashes and the name splits after its last backslash. A drive
    // gets a backslash inserted, and conversion from the OEM code page or from UTF-8 changes the
    // bytes themselves. The over-long sequences act as a separator and as an end of name, and the
    // embedded NUL also ends its name, so "hidden" and "tail" are dropped.
    const struct { const char* directory; const char* fileName; } expected[] = {
        {"dir\\", ""},
        {"a\\b\\", "c.txt"},
        {"C:\\", "x.txt"},
        {"back\\", "slash.txt"},
        {"", "\xCF\xD0\xC8\xC2\xC5\xD2.txt"},
        {"\xCF\xF0\xE8\x88_\\", "x"},
        {"up\\", ""},
        {"", "nul"},
    };
    for (int i = 0; i < 8; ++i) {
        const TZipHeaderInfo& m = o.zip.Member(i);
        EXPECT_EQ(m.Directory(), expected[i].directory) << i;
        EXPECT_EQ(m.FileName(), expected[i].fileName) << i;
        // The length counts the converted name: "C:x.txt" is 7 bytes in the archive but 8 once the
        // backslash is added.
        EXPECT_EQ(m.FileNameLength, m.Directory().size() + m.FileName().size());
        // EntryName gives only the part after the directory.
        EXPECT_EQ(o.zip.EntryName(i), expected[i].fileName);
    }
    const TZipHeaderInfo& c = o.zip.Member(1);
    EXPECT_EQ(c.CompressionMethod, 0);
    EXPECT_EQ(c.CompressedSize, 5);
    EXPECT_EQ(c.UncompressedSize, 5);
    EXPECT_EQ(c.ExternalAttributes, 0x20u);
    // Member 1's local header follows member 0's: a 30-byte fixed header plus the 4-byte name
    // "dir/", with no data between them.
    EXPECT_EQ(c.LocalHeaderOffset, 30 + 4);
    // In a DOS date-time the date fills the high 16 bits and the time the low 16.
    EXPECT_EQ(c.DateTime, 0x5A8C6000u);
    EXPECT_GT(c.CentralEntryOffset, 0);
    EXPECT_EQ(o.zip.MultiDiskMode(), mdNone);
    EXPECT_FALSE(o.zip.RebuiltByScanning());
}

TEST(Directory, SettingEitherPartOfANameKeepsTheOther) {
    TZipHeaderInfo m;
    m.SetArchiveName("a\\b.txt");
    // The new directory is longer than the old one, yet "b.txt" survives.
    m.SetDirectory("longer\\dir\\");
    EXPECT_EQ(m.FullName(), "longer\\dir\\b.txt");
    m.SetFileName("c");
    m.SetDirectory(m.FileName());  // a part of the name itself
    EXPECT_EQ(m.Directory(), "c");
    EXPECT_EQ(m.FileName(), "c");
    // Both parts read "c", so the directory was taken from the file name before anything was
    // overwritten. FullName is "cc" because no separator is added, which gives a length of 2.
    EXPECT_EQ(m.FileNameLength, 2);

    // A copy takes a cached comment only when the entry says it has one.
    m.SetFileComment("note");
    TZipHeaderInfo copy;
    copy.Assign(m);
    // FileCommentLength is still 0, so Assign leaves the cached comment behind.
    EXPECT_EQ(copy.FileComment(), nullptr);
    m.FileCommentLength = 4;
    copy.Assign(m);
    ASSERT_NE(copy.FileComment(), nullptr);
    EXPECT_EQ(*copy.FileComment(), "note");
    EXPECT_EQ(copy.FullName(), "cc");
}

TEST(Directory, RepairsDateTimesAsRead) {
    ArchiveSpec plan;
    // Seconds are stored halved in the low 5 bits, and the month sits in bits 5 to 8 of the date
    // half. So 0x1F (62 seconds) is repaired to 0x1D, and month 0 in 0x5A0C becomes 1 in 0x5A2C.
    plan.members = {{.name = "a", .dosTime = 0x5A8C601F}, {.name = "b", .dosTime = 0x5A0C6000}};
    Opened o(BuildArchive(plan));
    o.zip.OpenArchive();
    EXPECT_EQ(o.zip.Member(0).DateTime, 0x5A8C601Du);  // 62 s -> 58 s
    EXPECT_EQ(o.zip.Member(1).DateTime, 0x5A2C6000u);  // month 0 -> 1
}

TEST(Directory, EndRecordSearch) {
    // The nearer of two end records wins: a fake empty one in the comment.
    ArchiveSpec plan;
    plan.members = {{.name = "a"}, {.name = "b"}};
    // A fake end record: the signature followed by zeros up to the 22 bytes of the fixed record,
    // so it counts no members.
    Bytes fake;
    test_support::PutLe32(fake, 0x06054B50);
    fake.resize(22, 0);
    plan.comment = std::string(fake.begin(), fake.end());
    {
        Opened o(BuildArchive(plan));
        o.zip.OpenArchive();
        // Count 0 shows that the record in the comment was taken instead of the real one before
        // it.
        EXPECT_EQ(o.zip.Count(), 0);
    }
    // The longest comment the format allows; anything beyond it after the
    // record hides the record.
    plan.comment = std::string(65535, 'c');
    {
        Opened o(BuildArchive(plan));
        o.zip.OpenArchive();
        // Found 65,557 bytes before the end of the file: the 22-byte record plus the full comment.
        EXPECT_EQ(o.zip.Count(), 2);
        EXPECT_EQ(o.zip.ArchiveComment(), plan.comment);
    }
    plan.trailer = {'t'};
    {
        Opened o(BuildArchive(plan));
        EXPECT_EQ(Raised<EIncompleteZip>([&] { o.zip.OpenArchive(); }), "EIncompleteZip: Incomplete Zip File");
        // A failed open forgets the archive's name.
        EXPECT_EQ(o.zip.ZipName(), "");
    }
}

TEST(Directory, CommentsAreReadOnDemand) {
    ArchiveSpec plan;
    plan.members = {{.name = "a", .comment = "first"}, {.name = "b"}};
    plan.comment = "archive comment";
    Opened o(BuildArchive(plan));
    o.zip.OpenArchive();
    // The archive is closed before any comment is asked for. The load cached no member comment;
    // EntryComment fetches it and then caches it.
    o.zip.CloseArchive();
    EXPECT_EQ(o.zip.Member(0).FileComment(), nullptr);
    EXPECT_EQ(o.zip.EntryComment(0), "first");
    ASSERT_NE(o.zip.Member(0).FileComment(), nullptr);
    EXPECT_EQ(*o.zip.Member(0).FileComment(), "first");
    // A member without a comment gives an empty string.
    EXPECT_EQ(o.zip.EntryComment(1), "");
    EXPECT_EQ(o.zip.ArchiveComment(), "archive comment");
}

TEST(Directory, EmptyArchiveNeedsNoCentralDirectory) {
    ArchiveSpec plan;
    plan.centralOffsetDelta = 1000;  // points nowhere; never looked at
    Opened o(BuildArchive(plan));
    o.zip.OpenArchive();
    EXPECT_EQ(o.zip.Count(), 0);
    EXPECT_FALSE(o.zip.RebuiltByScanning());
}

TEST(Directory, IncompleteModes) {
    // 21 bytes, one short of the fixed end record, so no end record can fit in the file.
    const Bytes tiny(21, 'z');
    {
        // The default mode, izAssumeMulti, raises EIncompleteZip and keeps no name and no members.
        Opened o(tiny);
        EXPECT_EQ(Raised<EIncompleteZip>([&] { o.zip.OpenArchive(); }), "EIncompleteZip: Incomplete Zip File");
        EXPECT_EQ(o.zip.ZipName(), "");
        EXPECT_EQ(o.zip.Count(), 0);
    }
    {
        // izAssumeBad reports the same file as not a zip file.
        Opened o(tiny, "a.zip", ByNone, izAssumeBad);
        EXPECT_EQ(Raised<EBadZipFile>([&] { o.zip.OpenArchive(); }), "EBadZipFile: Not a valid zip file!");
        EXPECT_EQ(o.zip.ZipName(), "");
    }
    {
        // The handler may change the mode; a scan then finds the members.
        ArchiveSpec plan;
        plan.members = {{.name = "a", .data = "1"}, {.name = "b", .data = "22"}};
        Bytes bytes = BuildArchive(plan);
        // Cutting at the end record's signature keeps the local headers and the central directory
        // but drops the end record.
        bytes.resize(Find(bytes, 0x06054B50));
        Opened o(bytes);
        int fired = 0;
        // The handler runs once and may rewrite the mode passed by reference; the new mode stays
        // on the component.
        o.zip.OnInCompleteZip = [&](TZipExtractor&, TIncompleteZipMode& mode) {
            ++fired;
            mode = izAssumeBad;
        };
        o.zip.OpenArchive();
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(o.zip.IncompleteZipMode, izAssumeBad);
        EXPECT_TRUE(o.zip.RebuiltByScanning());
        EXPECT_EQ(Names(o.zip), (std::vector<std::string>{"a", "b"}));
    }
}

TEST(Directory, WrongCentralOffsetRebuildsFromLocalHeaders) {
    // A fake local header early in the stub is seen from byte 0 but not by
    // the scan of an ".EXE", which starts at byte 14000.
    ArchiveSpec stub;
    stub.members = {{.name = "stub-fake"}};
    Bytes prefix = BuildArchive(stub);
    // Cut before the stub's central entry, which keeps its local header and data, then padded with
    // zeros to 15,000 bytes.
    prefix.resize(Find(prefix, 0x02014B50));
    prefix.resize(15000, 0);
    ArchiveSpec plan;
    plan.prefix = prefix;
    plan.adjustOffsets = false;
    plan.centralOffsetDelta = 3;
    plan.centralSizeDelta = 1;  // no shift explains the offset
    plan.members = {{.name = "one.txt", .data = "abc", .comment = "c1"},
                    {.name = "two.txt", .data = "defg", .flags = 0x0008}};
    plan.members[1].data += std::string(16, 'D');  // the data descriptor the scan skips
    plan.members[1].compressedSize = 4;
    const Bytes bytes = BuildArchive(plan);
    {
        Opened o(bytes, "setup.EXE");
        o.zip.OpenArchive();
        EXPECT_TRUE(o.zip.RebuiltByScanning());
        EXPECT_EQ(Names(o.zip), (std::vector<std::string>{"one.txt", "two.txt"}));
        EXPECT_EQ(o.zip.Member(0).LocalHeaderOffset, 15000);
        // The version stays 0 here; compare the rebuild below, which keeps the 20 from a central
        // entry.
        EXPECT_EQ(o.zip.Member(0).VersionMadeBy, 0);
        // The size is the 4 recorded, not the 20 bytes that follow the header.
        EXPECT_EQ(o.zip.Member(1).CompressedSize, 4);
    }
    {
        Opened o(bytes, "setup.zip");
        o.zip.OpenArchive();
        // Under a .zip name the component lists the stub's member.
        EXPECT_EQ(Names(o.zip), (std::vector<std::string>{"stub-fake"}));
    }
}

TEST(Directory, ALongScanLetsTheWindowsWorkUnderTheBusyCursor) {
    ArchiveSpec plan;
    // 25,000 zero bytes before the member give the scan a long stretch to pass over.
    plan.prefix = Bytes(25000, 0);
    plan.members = {{.name = "a"}};
    plan.centralOffsetDelta = 1;
    plan.centralSizeDelta = 1;  // no shift explains the offset
    const Bytes bytes = BuildArchive(plan);
    for (const bool processMessages : {true, false}) {
        Opened o(bytes);
        std::vector<std::string> calls;
        o.zip.DoProcessMessages = processMessages;
        o.zip.ProcessMessages = [&] { calls.push_back("messages"); };
        o.zip.SetBusyCursor = [&](bool busy) { calls.push_back(busy ? "busy" : "normal"); };
        o.zip.OpenArchive();
        EXPECT_EQ(o.zip.Count(), 1);
        // One pause for every 10,240 bytes passed over.
        const std::vector<std::string> expected =
            processMessages ? std::vector<std::string>{"busy", "messages", "messages", "normal"}
                            : std::vector<std::string>{"busy", "normal"};
        // 25,000 / 10,240 is 2.44, which gives two pauses. The busy cursor is set and restored
        // whether or not messages are processed.
        EXPECT_EQ(calls, expected);
    }
}

TEST(Directory, RebuildKeepsCentralDetailsOfMembersItFinds) {
    ArchiveSpec plan;
    plan.members = {{.name = "a", .data = "x", .comment = "kept"}};
    plan.centralOffsetDelta = 1;
    plan.centralSizeDelta = 1;  // no shift explains the offset
    Opened o(BuildArchive(plan));
    o.zip.OpenArchive();
    EXPECT_TRUE(o.zip.RebuiltByScanning());
    ASSERT_EQ(o.zip.Count(), 1);
    EXPECT_EQ(o.zip.Member(0).VersionMadeBy, 20);  // from the central entry
    // The attributes and the comment also come from the central entry, since a local header
    // carries neither.
    EXPECT_EQ(o.zip.Member(0).ExternalAttributes, 0x20u);
    EXPECT_EQ(o.zip.EntryComment(0), "kept");
}

TEST(Directory, NoLocalHeaderAnywhereIsNotAZipFile) {
    ArchiveSpec plan;
    plan.members = {{.name = "a"}};
    plan.centralOffsetDelta = 7;
    plan.centralSizeDelta = 1;  // no shift explains the offset
    Bytes bytes = BuildArchive(plan);
    bytes[0] = 'X';  // the only local header signature is gone
    Opened o(bytes);
    // With no local header to scan from, the rebuild fails and the name is cleared.
    EXPECT_EQ(Raised<EBadZipFile>([&] { o.zip.OpenArchive(); }), "EBadZipFile: Not a valid zip file!");
    EXPECT_EQ(o.zip.ZipName(), "");
}

TEST(Directory, TwoEntriesForOneLocalHeaderAreRefused) {
    ArchiveSpec plan;
    plan.members = {{.name = "a"}, {.name = "b"}};
    Bytes bytes = BuildArchive(plan);
    // Finds the second central entry by restarting the search one byte after the first.
    const size_t second = Find(bytes, 0x02014B50, Find(bytes, 0x02014B50) + 1);
    // Bytes 42 to 45 of a central entry hold the offset of its local header; 0 is the first
    // member's.
    for (int k = 0; k < 4; ++k) bytes[second + 42 + k] = 0;  // same offset as the first
    Opened o(bytes);
    EXPECT_EQ(Raised<EListError>([&] { o.zip.OpenArchive(); }), "EListError: Duplicate Object index");
}

// A ZIP64 archive holds more members than the classic record can count and
// a plain list can take.
TEST(Directory, MoreThan65535MembersLoad) {
    ArchiveSpec plan;
    // 70,000 is past 65,535, the most that the classic end record's 16-bit count can hold.
    plan.members.assign(70000, MemberSpec{.name = "n"});
    plan.zip64End = true;
    Opened o(BuildArchive(plan));
    o.zip.OpenArchive();
    EXPECT_EQ(o.zip.Count(), 70000);
    EXPECT_EQ(o.zip.UnreadEntries(), 0u);
}

TEST(Directory, QueriesOutOfRange) {
    ArchiveSpec plan;
    plan.members = {{.name = "a"}, {.name = "b"}};
    Opened o(BuildArchive(plan));
    o.zip.OpenArchive();
    // Valid indexes run from 0 to Count() - 1, and the message names the index that was asked for.
    EXPECT_EQ(Raised<EListError>([&] { o.zip.EntryName(2); }), "EListError: Index 2 is out of range");
    EXPECT_EQ(Raised<EListError>([&] { o.zip.EntryFullName(-1); }), "EListError: Index -1 is out of range");
    EXPECT_EQ(Raised<EListError>([&] { o.zip.EntryComment(5); }), "EListError: Index 5 is out of range");
}

TEST(Directory, SortModesOrderTheMemberView) {
    ArchiveSpec plan;
    auto member = [](std::string name, size_t packed, size_t size, uint32_t date) {
        // The date goes in the high half with a time of 0. compressedSize then overrides the
        // packed size the builder would record.
        MemberSpec m{.name = std::move(name), .data = std::string(size, 'x'), .dosTime = date << 16};
        m.compressedSize = static_cast<int32_t>(packed);
        return m;
    };
    // Date 0x5A8C is 2025-04-12, 0x5A8D the day after; 0x5A5F is February
    // 31st, which is no date.
    plan.members = {
        member("b\\Zed.txt", 10, 40, 0x5A8C),  // rate 25
        member("a\\alpha.txt", 30, 40, 0x5A8D),  // rate 75
        member("B\\beta.txt", 20, 40, 0x5A8C),  // rate 50
        member("a\\Alpha.TXT", 30, 40, 0x5A5F),  // rate 75
    };
    // Ties break differently by mode. Names compare without regard to case, and equal names put
    // the later member first; ByRate does the same for its two at 75. ByCompressedSize keeps
    // physical order for its two of 30, and ByUnCompressedSize, with all sizes at 40, keeps the
    // whole physical order. Sizes and rates run largest first.
    const struct { TZipSortMode mode; std::vector<std::string> order; } cases[] = {
        {ByNone, {"b\\Zed.txt", "a\\alpha.txt", "B\\beta.txt", "a\\Alpha.TXT"}},
        // Equal names: the later one first.
        {ByName, {"a\\Alpha.TXT", "a\\alpha.txt", "B\\beta.txt", "b\\Zed.txt"}},
        {ByFileName, {"a\\Alpha.TXT", "a\\alpha.txt", "B\\beta.txt", "b\\Zed.txt"}},
        {ByDirectoryName, {"a\\Alpha.TXT", "a\\alpha.txt", "B\\beta.txt", "b\\Zed.txt"}},
        // Newest first; equal dates keep their physical order; no date is oldest.
        {ByDate, {"a\\alpha.txt", "b\\Zed.txt", "B\\beta.txt", "a\\Alpha.TXT"}},
        {ByCompressedSize, {"a\\alpha.txt", "a\\Alpha.TXT", "B\\beta.txt", "b\\Zed.txt"}},
        {ByUnCompressedSize, {"b\\Zed.txt", "a\\alpha.txt", "B\\beta.txt", "a\\Alpha.TXT"}},
        {ByRate, {"a\\Alpha.TXT", "a\\alpha.txt", "B\\beta.txt", "b\\Zed.txt"}},
    };
    for (const auto& c : cases) {
        Opened o(BuildArchive(plan), "a.zip", c.mode);
        o.zip.OpenArchive();
        EXPECT_EQ(Names(o.zip), c.order) << "mode " << c.mode;
        // Sort(ByNone) restores the physical order after any other mode.
        o.zip.Sort(ByNone);
        EXPECT_EQ(Names(o.zip), cases[0].order);
    }
}

TEST(Directory, ReloadsWhenTheArchiveChanges) {
    ArchiveSpec plan;
    plan.members = {{.name = "old"}};
    test_support::ScratchDir dir;
    const std::string name = dir.Write("z.zip", BuildArchive(plan));
    const auto host = std::filesystem::path(dir.Host()) / "z.zip";
    TZipExtractor zip;
    zip.SetZipName(name);
    zip.OpenArchive();
    zip.CloseArchive();
    EXPECT_EQ(Names(zip), std::vector<std::string>{"old"});

    plan.members = {{.name = "new1"}, {.name = "new2"}};
    dir.Write("z.zip", BuildArchive(plan));
    // Setting the time back an hour makes it differ from the first load's, even if both writes
    // fell within one tick of the file clock.
    std::filesystem::last_write_time(host, std::filesystem::last_write_time(host) - std::chrono::hours(1));
    EXPECT_EQ(zip.Count(), 1);  // nothing is read until the archive is opened
    zip.OpenArchive();
    EXPECT_EQ(Names(zip), (std::vector<std::string>{"new1", "new2"}));

    // A different name drops the directory; the same name in other case does not.
    zip.SetZipName(name + "X");
    // A different name drops the members at once, before any open.
    EXPECT_EQ(zip.Count(), 0);
    zip.SetZipName(name);
    zip.OpenArchive();
    EXPECT_EQ(zip.Count(), 2);
    zip.SetZipName(dir / "Z.ZIP");
    // Z.ZIP matches z.zip without regard to case, so the loaded directory stays.
    EXPECT_EQ(zip.Count(), 2);
}

TEST(Directory, ResetForgetsEverything) {
    ArchiveSpec plan;
    plan.members = {{.name = "a"}};
    plan.comment = std::string(1, 'c');
    Opened o(BuildArchive(plan));
    o.zip.OpenArchive();
    o.zip.ResetArchive();
    EXPECT_EQ(o.zip.Count(), 0);
    EXPECT_EQ(o.zip.ZipName(), "");
    EXPECT_EQ(o.zip.ArchiveComment(), "");
}

TEST(Directory, DamagedArchivesFailOnlyWithEngineExceptions) {
    // Truncations, and bytes of the directory's tail set to 0xFF, of real
    // archives: a load either succeeds or raises an engine error. Every
    // offset of the tail is tried, where the directory lies.
    test_support::ScratchDir dir;
    for (const char* name : {"go-archive-zip/test.zip", "libarchive/test_read_format_zip_msdos.zip", "libzip/encrypt.zip"}) {
        std::ifstream in(std::string(ZOLT_TESTDATA) + "/zip/" + name, std::ios::binary);
        const Bytes original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(original.empty()) << name;
        std::vector<Bytes> damaged;
        // The last 250 bytes hold the end record and, in small archives, the directory. Before
        // that point cuts are made every 61 bytes, and within it at every byte. A file of 250
        // bytes or fewer has a tail of 0 and is cut at every length.
        const size_t tail = original.size() > 250 ? original.size() - 250 : 0;
        for (size_t n = 0; n < original.size(); n += n < tail ? 61 : 1)
            damaged.emplace_back(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(n));
        for (size_t at = tail; at < original.size(); ++at) {
            damaged.push_back(original);
            damaged.back()[at] = 0xFF;
        }
        for (const Bytes& bytes : damaged) {
            TZipExtractor zip;
            // Odd sizes use izAssumeBad and even ones izAssumeMulti, so both incomplete modes meet
            // damage.
            zip.IncompleteZipMode = bytes.size() % 2 ? izAssumeBad : izAssumeMulti;
            zip.SetZipName(dir.Write("d.zip", bytes));
            // Only the engine's Exception is caught; any other type escapes and fails the test.
            try {
                zip.OpenArchive();
                // Comments are read on demand, so these calls reach damaged bytes that the load
                // alone did not touch.
                for (int i = 0; i < zip.Count(); ++i) zip.EntryComment(i);
                zip.ArchiveComment();
            } catch (const Exception&) {
            }
        }
    }
}
