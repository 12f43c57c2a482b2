// Archives as other tools and other projects write them: bytes in front of
// the archive, names in every encoding, ZIP64 records, overlapping members
// and methods the engine does not decode. Each case is a small archive
// built here and the one outcome it must have.
#include <gtest/gtest.h>

#include <cctype>

#include "platform/exceptions.h"
#include "support/decode_bit_writer.h"
#include "support/extract_outcome.h"
#include "tests/common/archive_builder.h"
#include "tests/common/scratch_dir.h"
#include "tests/zip/support/raised.h"
#include "zip/archive/member_support.h"
#include "zip/archive/zip_extractor.h"
#include "zip/decode/member_flags.h"

using namespace zip;
using zip::test::TBitWriter;
using test_support::ArchiveSpec;
using test_support::Bytes;
using ziptest::Extract;
using test_support::ExtraField;
using test_support::Le64;
using test_support::MemberSpec;
using ziptest::Raised;
using ziptest::StoredMember;

namespace {

struct TCase {
    const char* what;
    Bytes archive;
    std::string expected;
};

void PrintTo(const TCase& c, std::ostream* os) { *os << c.what; }

std::string CaseName(const testing::TestParamInfo<TCase>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (const char* c = info.param.what; *c; ++c) name += std::isalnum(uint8_t(*c)) ? *c : '_';
    return name;
}

Bytes Archive(std::vector<MemberSpec> members, ArchiveSpec plan = {}) {
    plan.members = std::move(members);
    return BuildArchive(plan);
}

// A directory no shift can explain, so that the scan rebuilds it.
ArchiveSpec Unreadable() {
    ArchiveSpec plan;
    plan.centralOffsetDelta = 1;
    plan.centralSizeDelta = 1;
    return plan;
}

const std::string kTwoFiles = "count 2; one=11111; two=22222";

// --- Bytes in front, data descriptors ---

std::vector<TCase> ShiftCases() {
    const auto one = StoredMember("one", "11111"), two = StoredMember("two", "22222");
    ArchiveSpec stub;
    stub.prefix = Bytes(100, 'S');
    ArchiveSpec unadjusted = stub;
    unadjusted.adjustOffsets = false;
    // A writer that forgot the first member's 16-byte data descriptor in
    // every later offset: the first member stands where its entry says,
    // the rest 16 bytes later.
    MemberSpec described = one;
    described.flags = kFlagDataDescriptor;
    described.data += std::string(16, 'D');
    described.compressedSize = described.uncompressedSize = 5;
    MemberSpec after = two;
    after.offsetField = 30 + 3 + uint32_t(described.data.size()) - 16;
    ArchiveSpec forgotten;
    forgotten.centralOffsetDelta = -16;
    // Found by the scan with nothing but its data descriptor to tell its
    // sizes: never reported extracted.
    MemberSpec streamed = {.name = "streamed", .data = "abc" + std::string(16, 'D'), .flags = kFlagDataDescriptor,
                           .crc = 0, .compressedSize = 0, .uncompressedSize = 0};
    return {
        {"stub in front, offsets adjusted", Archive({one, two}, stub), kTwoFiles},
        {"stub in front, offsets not adjusted", Archive({one, two}, unadjusted), kTwoFiles},
        {"descriptor left out of later offsets", Archive({described, after}, forgotten), kTwoFiles},
        {"descriptor member found by the scan", Archive({streamed, two}, Unreadable()),
         "unknown size streamed; count 0"},
        {"descriptor member with sizes found by the scan", Archive({described, two}, Unreadable()), kTwoFiles},
    };
}

// --- Names ---

// "мир.txt" in UTF-8, and in code page 866.
const std::string kUtf8Name = "\xD0\xBC\xD0\xB8\xD1\x80.txt";
const std::string kOemName = "\xAC\xA8\xE0.txt";
// The UTF-8 bytes read as code page 866: box drawings, which code page
// 1251 lacks, and a capital A.
const std::string kUtf8AsOem = "_____\xD0\x90.txt";

MemberSpec Named(const std::string& name, uint16_t host, std::string extra = {}) {
    MemberSpec m = StoredMember(name, "x");
    m.versionMadeBy = uint16_t(host << 8 | 30);
    m.centralExtra = std::move(extra);
    return m;
}

std::string UnicodePath(const std::string& storedName, const std::string& utf8) {
    Bytes crc;
    test_support::PutLe32(crc, ziptest::Crc(storedName));
    return ExtraField(0x7075, "\x01" + std::string(crc.begin(), crc.end()) + utf8);
}

std::vector<TCase> NameCases() {
    MemberSpec flagged = Named(kUtf8Name, 0);
    flagged.flags = kFlagUtf8Name;
    return {
        {"UTF-8 flag", Archive({flagged}), "count 1; " + kUtf8Name + "=x"},
        {"UTF-8 from Unix", Archive({Named(kUtf8Name, 3)}), "count 1; " + kUtf8Name + "=x"},
        {"UTF-8 from macOS", Archive({Named(kUtf8Name, 19)}), "count 1; " + kUtf8Name + "=x"},
        {"same bytes from DOS are OEM", Archive({Named(kUtf8Name, 0)}), "count 1; " + kUtf8AsOem + "=x"},
        {"OEM from Unix, not UTF-8", Archive({Named(kOemName, 3)}), "count 1; " + kUtf8Name + "=x"},
        // An overlong "/" is no UTF-8: read as OEM, a box drawing and a small pe.
        {"overlong UTF-8 from Unix", Archive({Named("a\xC0\xAF" "b", 3)}), "count 1; a_\xD0\xBF" "b=x"},
        {"Unicode path field", Archive({Named("x.txt", 0, UnicodePath("x.txt", kUtf8Name))}),
         "count 1; " + kUtf8Name + "=x"},
        {"Unicode path field of another name", Archive({Named("x.txt", 0, UnicodePath("y.txt", kUtf8Name))}),
         "count 1; x.txt=x"},
        {"Unicode path field after other fields",
         Archive({Named("x.txt", 11, ExtraField(0x5455, "\x01\0\0\0\0") + UnicodePath("x.txt", "d/" + kUtf8Name))}),
         "count 1; d/" + kUtf8Name + "=x"},
    };
}

// --- ZIP64 ---

MemberSpec Zip64Sizes(MemberSpec m) {
    const uint64_t size = m.data.size();
    m.compressedSize = m.uncompressedSize = 0xFFFFFFFF;
    m.centralExtra = ExtraField(0x0001, Le64(size) + Le64(size)) + m.centralExtra;
    m.localExtra = ExtraField(0x0001, Le64(size) + Le64(size)) + m.localExtra;
    return m;
}

std::vector<TCase> Zip64Cases() {
    const auto one = StoredMember("one", "11111"), two = StoredMember("two", "22222");
    ArchiveSpec zip64;
    zip64.zip64End = true;
    ArchiveSpec shifted = zip64;
    shifted.prefix = Bytes(64, 'S');
    shifted.adjustOffsets = false;
    MemberSpec farOffset = two;
    farOffset.offsetField = 0xFFFFFFFF;
    farOffset.centralExtra = ExtraField(0x0001, Le64(30 + 3 + 5));
    MemberSpec unknownId = Zip64Sizes(two);
    unknownId.centralExtra = ExtraField(0x9999, unknownId.centralExtra.substr(4));
    ArchiveSpec zip64Unreadable = Unreadable();
    return {
        {"end record and locator", Archive({one, two}, zip64), kTwoFiles},
        {"end record, bytes in front", Archive({one, two}, shifted), kTwoFiles},
        {"sizes in the extra field", Archive({one, Zip64Sizes(two)}), kTwoFiles},
        {"offset in the extra field", Archive({one, farOffset}), kTwoFiles},
        {"sizes in the local extra field, found by the scan", Archive({one, Zip64Sizes(two)}, zip64Unreadable),
         kTwoFiles},
        {"size markers and no extra field", Archive({one, unknownId}), "unknown size two; count 1; one=11111"},
    };
}

// --- Methods and encryptions the engine cannot decode ---

std::vector<TCase> UnsupportedCases() {
    const auto member = [](uint16_t method, uint16_t flags) {
        MemberSpec m = StoredMember("m", "data");
        m.method = method;
        m.flags = flags;
        return m;
    };
    const auto ok = StoredMember("ok", "ok");
    return {
        {"bzip2", Archive({member(12, 0), ok}), "unsupported m; count 1; ok=ok"},
        {"LZMA", Archive({member(14, 0), ok}), "unsupported m; count 1; ok=ok"},
        {"Deflate64", Archive({member(9, 0), ok}), "unsupported m; count 1; ok=ok"},
        {"PPMd", Archive({member(98, 0), ok}), "unsupported m; count 1; ok=ok"},
        {"AES", Archive({member(99, kFlagEncrypted), ok}), "unsupported m; count 1; ok=ok"},
        {"strong encryption", Archive({member(8, kFlagEncrypted | kFlagStrongEncryption), ok}),
         "unsupported m; count 1; ok=ok"},
    };
}

class RealWorldArchive : public testing::TestWithParam<TCase> {};

TEST_P(RealWorldArchive, HasItsOneOutcome) { EXPECT_EQ(Extract(GetParam().archive), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Shifts, RealWorldArchive, testing::ValuesIn(ShiftCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Names, RealWorldArchive, testing::ValuesIn(NameCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Zip64, RealWorldArchive, testing::ValuesIn(Zip64Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Unsupported, RealWorldArchive, testing::ValuesIn(UnsupportedCases()), CaseName);

TEST(RealWorldArchive, UnsupportedFeaturesAreNamed) {
    const auto named = [](uint16_t method, uint16_t flags) {
        TZipHeaderInfo m;
        m.CompressionMethod = method;
        m.Flags = flags;
        return UnsupportedFeature(m).value_or("supported");
    };
    EXPECT_EQ(named(12, 0), "method 12 (bzip2)");
    EXPECT_EQ(named(9, 0), "method 9 (Deflate64)");
    EXPECT_EQ(named(200, 0), "method 200");
    EXPECT_EQ(named(99, kFlagEncrypted), "AES encryption");
    EXPECT_EQ(named(8, kFlagEncrypted | kFlagStrongEncryption), "strong encryption");
    EXPECT_EQ(named(8, kFlagEncrypted), "supported");
    EXPECT_EQ(named(6, 0), "supported");
}

// --- Overlap ---

// A deflate stream of one dynamic block: a zero byte, then `matches`
// copies of 258 bytes from one back, two bits each.
std::vector<uint8_t> Kernel(int matches) {
    TBitWriter w;
    w.Bits(1, 1).Bits(2, 2).Bits(286 - 257, 5).Bits(2 - 1, 5).Bits(18 - 4, 4);
    // Code-length code: 18 one bit, 1 and 2 two bits each.
    for (const unsigned len : {0u, 0u, 1u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 2u, 0u, 2u}) w.Bits(len, 3);
    const auto zeros = [&](unsigned n) { w.Code(0, 1).Bits(n - 11, 7); };
    // Literals and lengths: 0 and 256 two bits, 285 one bit; distances 0
    // and 1 one bit each.
    w.Code(3, 2);
    zeros(138);
    zeros(117);
    w.Code(3, 2);
    zeros(28);
    w.Code(2, 2).Code(2, 2).Code(2, 2);
    w.Code(2, 2);  // the zero byte
    for (int i = 0; i < matches; ++i) w.Code(0, 1).Code(0, 1);
    w.Code(3, 2);  // end of block
    return w.AlignToByte().Data();
}

// Members whose data overlaps: each one's data quotes the next member's
// local header in a stored block and goes on with that member's data, so
// that all of them end in the same kernel.
TEST(RealWorldArchive, OverlappingMembersAreRefused) {
    constexpr int kMembers = 160;
    constexpr int kMatches = 26000;
    const std::vector<uint8_t> kernel = Kernel(kMatches);
    const uint64_t kernelOutput = 1 + 258ull * kMatches;
    const auto name = [](int i) {
        char text[8];
        std::snprintf(text, sizeof text, "%04d", i);
        return std::string(text);
    };
    const auto localHeader = [](const std::string& n) {
        Bytes h;
        test_support::PutLe32(h, 0x04034B50);
        test_support::PutLe16(h, 20);
        test_support::PutLe16(h, 0);
        test_support::PutLe16(h, 8);
        for (int k = 0; k < 4; ++k) test_support::PutLe32(h, 0);
        test_support::PutLe16(h, uint16_t(n.size()));
        test_support::PutLe16(h, 0);
        h.insert(h.end(), n.begin(), n.end());
        return h;
    };
    Bytes out;
    std::vector<uint32_t> offsets;
    for (int i = 0; i < kMembers; ++i) {
        offsets.push_back(uint32_t(out.size()));
        const Bytes header = localHeader(name(i));
        if (i > 0) {
            // The stored block quoting this header belongs to the previous member's data.
            out.push_back(0);
            test_support::PutLe16(out, uint16_t(header.size()));
            test_support::PutLe16(out, uint16_t(~header.size()));
            offsets.back() += 5;
        }
        out.insert(out.end(), header.begin(), header.end());
    }
    out.insert(out.end(), kernel.begin(), kernel.end());
    const uint32_t central = uint32_t(out.size());
    uint64_t declared = 0;
    for (int i = 0; i < kMembers; ++i) {
        const uint32_t dataStart = offsets[size_t(i)] + 34;
        const uint64_t size = kernelOutput + 39ull * uint64_t(kMembers - 1 - i);
        declared += size;
        test_support::PutLe32(out, 0x02014B50);
        test_support::PutLe16(out, 20);
        test_support::PutLe16(out, 20);
        test_support::PutLe16(out, 0);
        test_support::PutLe16(out, 8);
        test_support::PutLe32(out, 0);
        test_support::PutLe32(out, 0);
        test_support::PutLe32(out, central - dataStart);
        test_support::PutLe32(out, uint32_t(size));
        test_support::PutLe16(out, 4);
        for (int k = 0; k < 4; ++k) test_support::PutLe16(out, 0);
        test_support::PutLe32(out, 0);
        test_support::PutLe32(out, offsets[size_t(i)]);
        const std::string n = name(i);
        out.insert(out.end(), n.begin(), n.end());
    }
    const uint32_t centralSize = uint32_t(out.size()) - central;
    test_support::PutLe32(out, 0x06054B50);
    test_support::PutLe32(out, 0);
    test_support::PutLe16(out, kMembers);
    test_support::PutLe16(out, kMembers);
    test_support::PutLe32(out, centralSize);
    test_support::PutLe32(out, central);
    test_support::PutLe16(out, 0);
    EXPECT_LT(out.size(), 24u * 1024);
    EXPECT_GT(declared, 1ull << 30);

    test_support::ScratchDir dir;
    TZipExtractor zip;
    zip.SetZipName(dir.Write("bomb.zip", out));
    zip.SetDestDir(dir / "out");
    zip.DoAll = true;
    std::vector<int> started;
    zip.OnStartUnZip = [&](TZipExtractor&, int index, const std::string&, bool&) { started.push_back(index); };
    int badCrc = 0, lastPercent = 0;
    zip.OnBadCRC = [&](TZipExtractor&, uint32_t, uint32_t, int) { ++badCrc; };
    zip.OnFilePercentDone = [&](TZipExtractor&, int percent) { lastPercent = percent; };
    EXPECT_EQ(Raised<EBadZipFile>([&] { zip.UnZip(); }),
              "EBadZipFile: Invalid zip file with overlapped components (possible zip bomb)");
    // Only the first member, whose data holds all the others, was expanded,
    // to its full declared size (its CRC is not given).
    EXPECT_EQ(started, std::vector<int>{0});
    EXPECT_EQ(lastPercent, 100);
    EXPECT_EQ(badCrc, 1);
}

}  // namespace
