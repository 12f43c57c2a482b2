// Hostile archives, built here byte by byte, and the one safe outcome each
// must have: members skipped, CRC failures, a clear exception, or files that
// stay inside the destination. The sanitizer build watches for the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/exceptions.h"
#include "support/decode_bit_writer.h"
#include "support/extract_outcome.h"
#include "tests/common/archive_builder.h"
#include "tests/common/scratch_dir.h"
#include "zip/archive/zip_extractor.h"
#include "zip/decode/crc32.h"
#include "zip/decode/crypt.h"
#include "zip/decode/member_flags.h"

using namespace zip;
using zip::test::TBitWriter;
using test_support::ArchiveSpec;
using test_support::Bytes;
using test_support::MemberSpec;
using ziptest::Extract;
namespace fs = std::filesystem;

namespace {

uint32_t Crc(const std::string& data) {
    return ~UpdateCrc(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

MemberSpec Stored(const std::string& name, const std::string& data) {
    return {.name = name, .data = data, .crc = Crc(data)};
}

// A member whose data is a hand-made stream meant to decode to `plain`.
MemberSpec Packed(const std::string& name, uint16_t method, uint16_t flags, const std::vector<uint8_t>& stream,
                  const std::string& plain) {
    return {.name = name, .data = std::string(stream.begin(), stream.end()), .flags = flags, .method = method,
            .crc = Crc(plain), .uncompressedSize = int32_t(plain.size())};
}

Bytes Archive(const std::vector<MemberSpec>& members) {
    ArchiveSpec plan;
    plan.members = members;
    return BuildArchive(plan);
}

size_t Find(const Bytes& b, uint32_t signature, size_t from = 0) {
    for (size_t i = from; i + 4 <= b.size(); ++i)
        if ((b[i] | b[i + 1] << 8 | b[i + 2] << 16 | uint32_t(b[i + 3]) << 24) == signature) return i;
    ADD_FAILURE() << "no signature";
    return 0;
}
constexpr uint32_t kLocal = 0x04034B50, kCentral = 0x02014B50, kEnd = 0x06054B50;

void Put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, uint16_t(v));
    Put16(b, at + 2, uint16_t(v >> 16));
}

// The archive with one field changed: `record` is the signature of the
// record, `nth` which of them, `at` the field's offset in it.
Bytes Patched(Bytes b, uint32_t record, int nth, size_t at, uint32_t value, int width) {
    size_t pos = Find(b, record);
    while (nth-- > 0) pos = Find(b, record, pos + 1);
    width == 2 ? Put16(b, pos + at, uint16_t(value)) : Put32(b, pos + at, value);
    return b;
}

// --- Streams of the compression methods ---

constexpr uint16_t kShrink = 1, kReduce1 = 2, kImplode = 6, kDeflate = 8;

std::vector<uint8_t> Shrunk(std::initializer_list<std::pair<uint32_t, unsigned>> codes) {
    TBitWriter w;
    for (auto [code, size] : codes) w.Bits(code, size);
    return w.AlignToByte().Data();
}

// Every follower set empty, so that each value is a plain byte.
std::vector<uint8_t> Reduced(const std::string& values) {
    TBitWriter w;
    for (int i = 0; i < 256; ++i) w.Bits(0, 6);
    for (char v : values) w.Bits(uint8_t(v), 8);
    return w.AlignToByte().Data();
}

// Implode with 64 length and 64 distance codes of 6 bits each, no literal
// tree, 8K window; `body` writes the codes.
std::vector<uint8_t> Imploded(const std::function<void(TBitWriter&)>& body) {
    TBitWriter w;
    for (int tree = 0; tree < 2; ++tree) w.Bits(3, 8).Bits(0xF5, 8).Bits(0xF5, 8).Bits(0xF5, 8).Bits(0xF5, 8);
    body(w);
    return w.AlignToByte().Data();
}

// A dynamic deflate block whose code-length code has the given lengths for
// the symbols 16, 17, 18 and 0.
std::vector<uint8_t> DynamicHeader(std::initializer_list<unsigned> codeLengthLengths) {
    TBitWriter w;
    w.Bits(1, 1).Bits(2, 2).Bits(0, 5).Bits(0, 5).Bits(0, 4);
    for (unsigned len : codeLengthLengths) w.Bits(len, 3);
    w.Bits(0xFFFF, 16);
    return w.AlignToByte().Data();
}

std::vector<uint8_t> StoredBlock(const std::string& data, uint16_t nlen) {
    TBitWriter w;
    w.Bits(1, 1).Bits(0, 2).AlignToByte().Bits(uint32_t(data.size()), 16).Bits(nlen, 16);
    for (char c : data) w.Bits(uint8_t(c), 8);
    return w.Data();
}

// --- Running one archive ---

struct THostileCase {
    const char* what;
    Bytes archive;
    std::string expected;
};

void PrintTo(const THostileCase& c, std::ostream* os) { *os << c.what; }

// A member under a hostile name followed by an ordinary one.
THostileCase Named(const char* what, const std::string& name, const std::string& expected) {
    return {what, Archive({Stored(name, "x"), Stored("ok.txt", "ok")}), expected};
}

std::vector<THostileCase> PathCases() {
    return {
        Named("parent at the start", "../up.txt", "count 2; ok.txt=ok; up.txt=x"),
        Named("parent past the top", "a/../../../up.txt", "count 2; a/up.txt=x; ok.txt=ok"),
        Named("parent with backslashes", "..\\..\\up.txt", "count 2; ok.txt=ok; up.txt=x"),
        Named("parent in the middle", "a\\b\\..\\..\\..\\c\\up.txt", "count 2; a/b/c/up.txt=x; ok.txt=ok"),
        Named("leading slash", "/abs.txt", "count 2; abs.txt=x; ok.txt=ok"),
        Named("leading backslash", "\\abs.txt", "count 2; abs.txt=x; ok.txt=ok"),
        Named("drive and root", "C:\\d\\drive.txt", "count 2; d/drive.txt=x; ok.txt=ok"),
        Named("drive, slashes", "C:/drive.txt", "count 2; drive.txt=x; ok.txt=ok"),
        Named("drive-relative", "C:rel.txt", "count 2; ok.txt=ok; rel.txt=x"),
        // Appended to the destination as it stands this would name a
        // sibling folder ("out" + "d").
        Named("drive-relative folder", "C:d\\rel.txt", "count 2; d/rel.txt=x; ok.txt=ok"),
        Named("UNC share", "\\\\server\\share\\unc.txt", "count 2; ok.txt=ok; server/share/unc.txt=x"),
        Named("UNC share, slashes", "//server/share/unc.txt", "count 2; ok.txt=ok; server/share/unc.txt=x"),
        Named("dots and spaces read as parent", ".. /... /. ./f.txt", "count 2; f.txt=x; ok.txt=ok"),
        Named("trailing dots and spaces dropped", "dir. /f.txt. .", "count 2; dir/f.txt=x; ok.txt=ok"),
        Named("file name of dots", "a/...", "bad name a\\...; count 1; ok.txt=ok"),
        Named("file name of dots and spaces", ". .", "bad name . .; count 1; ok.txt=ok"),
        Named("file name \"..\"", "a/..", "bad name a\\..; count 1; ok.txt=ok"),
    };
}

std::vector<THostileCase> WindowsNameCases() {
    std::vector<THostileCase> cases;
    for (const char* device : {"CON", "nul.txt", "Aux", "prn.log", "COM1", "com9.tar.gz", "LPT1", "lpt9.x",
                               "CON.", "NUL ", "con .txt", "d/Com3/f.txt", "d/lpt2.dir/f.txt", "d/aux/"}) {
        std::string shown = device;
        std::replace(shown.begin(), shown.end(), '/', '\\');
        cases.push_back(Named("device", device, "bad name " + shown + "; count 1; ok.txt=ok"));
    }
    for (const char* plain : {"CONSOLE", "nul_", "COM0", "COM10", "LPT", "xcon", "aux_dir/f"}) {
        std::vector<std::string> files = {std::string(plain) + "=x", "ok.txt=ok"};
        std::sort(files.begin(), files.end());
        cases.push_back(Named("not a device", plain, "count 2; " + files[0] + "; " + files[1]));
    }
    // The name is split at the colon: "a.txt:" is the folder part.
    cases.push_back(Named("data stream", "a.txt:stream", "bad name a.txt:\\stream; count 1; ok.txt=ok"));
    cases.push_back(Named("data stream of a folder", "d/e:$DATA/f", "bad name d\\e:$DATA\\f; count 1; ok.txt=ok"));
    cases.push_back(Named("colon after a drive", "C:x:y.txt", "bad name C:x:\\y.txt; count 1; ok.txt=ok"));
    // Characters Windows refuses in any name, and the console devices. The
    // superscript ports (COM followed by one, two or three raised) cannot
    // arrive: code page 1251 has no superscript digits, so they become "_".
    for (const char* reserved : {"a<b", "a>b", "a|b", "a\"b", "what?", "*.txt", "tab\there", "bell\x07",
                                 "d\x1f/f", "CONIN$", "conout$.txt", "d/CONOUT$/f"}) {
        std::string shown = reserved;
        std::replace(shown.begin(), shown.end(), '/', '\\');
        cases.push_back(Named("reserved", reserved, "bad name " + shown + "; count 1; ok.txt=ok"));
    }
    return cases;
}

// The byte the password check of "password" ends on when it runs over these
// 12 bytes: a stored CRC with this high byte lets the check pass.
uint8_t CheckByteOver(const std::string& twelve) {
    TCipherKeys keys;
    InitDecryption(keys, "password");
    uint8_t plain = 0;
    for (char c : twelve) {
        plain = uint8_t(uint8_t(c) ^ NextCipherByte(keys));
        UpdateCipher(keys, plain);
    }
    return plain;
}

std::vector<THostileCase> RecordCases() {
    const Bytes two = Archive({Stored("one", "11111"), Stored("two", "22222")});
    MemberSpec shortHeader = Stored("enc", "abcde");
    shortHeader.flags = kFlagEncrypted;
    // The header runs on into the next local header's first 7 bytes.
    MemberSpec shortPassing = shortHeader;
    shortPassing.crc = uint32_t(CheckByteOver(std::string("abcdePK\3\4\x14\0\0", 12))) << 24;
    MemberSpec beyond = Stored("beyond", "abc");
    beyond.compressedSize = 100000;
    MemberSpec shorter = Stored("shorter", "0123456789");
    shorter.uncompressedSize = 4;
    MemberSpec longer = Stored("longer", "0123");
    longer.uncompressedSize = 4000;
    Bytes utf8 = Archive({Stored("\xFF\xFE" "bad\xC0\xAF" "name", "x")});
    utf8 = Patched(Patched(utf8, kLocal, 0, 6, kFlagUtf8Name, 2), kCentral, 0, 8, kFlagUtf8Name, 2);
    const Bytes innerArchive = Archive({Stored("two", "22222")});
    const std::string inner(innerArchive.begin(), innerArchive.begin() + std::ptrdiff_t(Find(innerArchive, kCentral)));
    Bytes lastDisk = two;
    Put16(lastDisk, Find(lastDisk, kEnd) + 4, 1);
    return {
        {"encryption header longer than the data", Archive({shortHeader, Stored("ok.txt", "ok")}),
         "wrong password enc; count 1; ok.txt=ok"},
        {"encryption header longer than the data, check passing", Archive({shortPassing, Stored("ok.txt", "ok")}),
         "wrong password enc; count 1; ok.txt=ok"},
        // Data running into the central directory overlaps it.
        {"compressed size past the end", Archive({Stored("ok.txt", "ok"), beyond}),
         "raised EBadZipFile; ok.txt=ok"},
        {"uncompressed size too small", Archive({shorter}), "bad crc 0; count 0"},
        {"uncompressed size too large", Archive({longer}), "count 1; longer=0123"},
        {"more entries counted than present", Patched(Patched(two, kEnd, 0, 8, 7, 2), kEnd, 0, 10, 7, 2),
         "raised EBadZipFile; one=11111; two=22222"},
        {"fewer entries counted than present", Patched(Patched(two, kEnd, 0, 8, 1, 2), kEnd, 0, 10, 1, 2),
         "count 1; one=11111"},
        {"directory offset past the end", Patched(two, kEnd, 0, 16, 1000000, 4), "count 2; one=11111; two=22222"},
        {"local name length past the data", Patched(two, kLocal, 0, 26, 60000, 2), "raised EBadZipFile"},
        {"local extra length into the next member", Patched(two, kLocal, 0, 28, 9, 2),
         "bad crc 0; raised EBadZipFile"},
        {"two entries share one member's data", Patched(two, kCentral, 1, 42, 0, 4), "raised EListError"},
        {"a member inside another's data", Patched(Archive({Stored("outer", inner), Stored("two", "22222")}),
                                                   kCentral, 1, 42, 30 + 5, 4),
         "raised EBadZipFile; outer=" + std::to_string(inner.size()) + " bytes"},
        {"member offset inside the directory", Patched(two, kCentral, 1, 42, uint32_t(Find(two, kCentral)), 4),
         "raised EBadZipFile; one=11111"},
        {"comment length past the end", Patched(two, kEnd, 0, 20, 5000, 2), "count 2; one=11111; two=22222"},
        {"name flagged UTF-8 that is not", utf8, "count 1; __bad/name=x"},
        {"empty name", Archive({Stored("", "x"), Stored("ok.txt", "ok")}), "bad name ; count 1; ok.txt=ok"},
        {"name starting with NUL", Archive({Stored(std::string("\0abc", 4), "x"), Stored("ok.txt", "ok")}),
         "bad name ; count 1; ok.txt=ok"},
        {"split set missing a segment", lastDisk, "raised EIncompleteZip"},
    };
}

std::vector<THostileCase> StreamCases() {
    const std::string window(16384 - 2, 'w');
    return {
        {"incomplete Huffman code", Archive({Packed("h", kDeflate, 0, DynamicHeader({1, 0, 0, 0}), "abc")}),
         "bad crc 0; count 0"},
        {"over-subscribed Huffman code", Archive({Packed("h", kDeflate, 0, DynamicHeader({1, 1, 1, 0}), "abc")}),
         "bad crc 0; count 0"},
        {"stored block with a wrong NLEN", Archive({Packed("s", kDeflate, 0, StoredBlock("abc", 0x1234), "abc")}),
         "bad crc 0; count 0"},
        {"stored block longer than its member", Archive({Packed("s", kDeflate, 0, StoredBlock("abcdef", 0xFFF9),
                                                                "abc")}),
         "bad crc 0; count 0"},
        // After A B 257 and a partial clear, 257 is defined again with
        // itself as its prefix: a chain without end.
        {"shrink chain longer than the stack",
         Archive({Packed("s", kShrink, 0,
                         Shrunk({{'A', 9}, {'B', 9}, {257, 9}, {256, 9}, {2, 9}, {'C', 9}, {257, 9}}),
                         "ABABCC")}),
         "bad crc 0; count 0"},
        {"shrink chain through undefined codes",
         Archive({Packed("s", kShrink, 0, Shrunk({{'A', 9}, {300, 9}, {258, 9}}), "AAAAA")}), "bad crc 0; count 0"},
        {"reduce copy from before the first byte",
         Archive({Packed("r", kReduce1, 0, Reduced("A\x90\x01\x02"), std::string("A\0\0A\0", 5))}),
         std::string("count 1; r=A\0\0A\0", 16)},
        // Two bytes before the window wraps, a copy runs across the wrap.
        {"reduce copy across the window's end",
         Archive({Packed("r", kReduce1, 0, Reduced(window + std::string("\x90\x05\x00", 3)), window + std::string(8, 'w'))}),
         "count 1; r=16390 bytes"},
        {"implode copy from before the first byte",
         Archive({Packed("i", kImplode, kFlagImplode8K, Imploded([](TBitWriter& w) {
                             w.Bits(1, 1).Bits('A', 8).Bits(0, 1).Bits(1, 7).Code(0, 6, true).Code(0, 6, true);
                         }),
                         std::string("A\0A", 3))}),
         std::string("count 1; i=A\0A", 14)},
        {"implode copy longer than the member",
         Archive({Packed("i", kImplode, kFlagImplode8K, Imploded([](TBitWriter& w) {
                             w.Bits(1, 1).Bits('A', 8).Bits(0, 1).Bits(0, 7).Code(0, 6, true).Code(40, 6, true);
                         }),
                         "AAA")}),
         "bad crc 0; count 0"},
    };
}

std::vector<std::string> Split(const std::string& outcome) {
    std::vector<std::string> parts;
    for (size_t start = 0; start <= outcome.size();) {
        const size_t end = std::min(outcome.find("; ", start), outcome.size());
        parts.push_back(outcome.substr(start, end - start));
        start = end + 2;
    }
    return parts;
}

class HostileArchive : public testing::TestWithParam<THostileCase> {};

TEST_P(HostileArchive, EndsSafely) { EXPECT_EQ(Extract(GetParam().archive), GetParam().expected); }

std::string CaseName(const testing::TestParamInfo<THostileCase>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (const char* c = info.param.what; *c; ++c) name += std::isalnum(uint8_t(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Paths, HostileArchive, testing::ValuesIn(PathCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(WindowsNames, HostileArchive, testing::ValuesIn(WindowsNameCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Records, HostileArchive, testing::ValuesIn(RecordCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Streams, HostileArchive, testing::ValuesIn(StreamCases()), CaseName);

// Any cut of an archive holding every kind of member extracts what is whole
// and fails the rest, or raises; nothing cut short stays, nothing lands
// outside.
TEST(HostileArchive, TruncatedAtEveryOffset) {
    const Bytes full = Archive({
        Stored("a/stored.txt", "stored data"),
        Packed("deflated", kDeflate, 0, StoredBlock("deflate", 0xFFF8), "deflate"),
        Packed("shrunk", kShrink, 0, Shrunk({{'A', 9}, {257, 9}}), "AAA"),
        Packed("reduced", kReduce1, 0, Reduced("ab"), "ab"),
    });
    ASSERT_EQ(Extract(full), "count 4; a/stored.txt=stored data; deflated=deflate; reduced=ab; shrunk=AAA");
    const std::vector<std::string> whole = Split(Extract(full));
    for (size_t cut = 0; cut < full.size(); ++cut) {
        const std::string outcome = Extract(Bytes(full.begin(), full.begin() + std::ptrdiff_t(cut)));
        // Every file left is whole, also the one being written when an
        // exception came.
        for (const std::string& part : Split(outcome))
            if (part.find('=') != std::string::npos) {
                EXPECT_NE(std::find(whole.begin(), whole.end(), part), whole.end()) << cut << ": " << outcome;
            }
    }
}

}  // namespace
