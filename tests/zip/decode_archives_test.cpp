// Every member of the real legacy and deflate archives decodes to its
// recorded size and CRC, and to the known plaintext where one exists.
#include <gtest/gtest.h>

#include <set>

#include "tests/zip/support/decode_harness.h"

namespace zip::test {
namespace {

class DecodeArchive : public testing::TestWithParam<const char*> {};

TEST_P(DecodeArchive, EveryMemberMatchesItsCrcAndSize) {
    const std::vector<TRawMember> members = ReadRawMembers(TestData(GetParam()));
    ASSERT_FALSE(members.empty());
    for (const TRawMember& raw : members) {
        if (raw.method == 7) continue;  // tokenized: unsupported, checked elsewhere
        SCOPED_TRACE(raw.name + " method " + std::to_string(raw.method));
        const TDecodeOutcome out = DecodeRaw(raw);
        EXPECT_EQ(out.error, "");
        EXPECT_EQ(out.bytes.size(), raw.uncompressedSize);
        EXPECT_EQ(out.crc, raw.crc);
    }
}

INSTANTIATE_TEST_SUITE_P(Legacy, DecodeArchive,
                         testing::Values("commons-compress/SHRUNK.ZIP", "commons-compress/imploding-4Kdict-2trees.zip",
                                         "commons-compress/imploding-8Kdict-3trees.zip",
                                         "commons-compress/lorem-ipsum-implode.zip",
                                         "commons-compress/moby-imploded.zip", "defacto2-archive/HWIMPODE.ZIP",
                                         "defacto2-archive/HWREDUCE.ZIP", "defacto2-archive/HWSHRINK.ZIP",
                                         "defacto2-archive/example-i.zip", "defacto2-archive/example-r.zip",
                                         "defacto2-archive/example-s.zip", "pkzip-dos/IMPLODE.ZIP",
                                         "pkzip-dos/PKZ110.ZIP", "pkzip-dos/PKZ110EI.ZIP", "pkzip-dos/PKZ110ES.ZIP",
                                         "pkzip-dos/PKZ80A1.ZIP", "pkzip-dos/PKZ80B1.ZIP", "pkzip-dos/PKZ80B2.ZIP",
                                         "pkzip-dos/PKZ80B3.ZIP", "pkzip-dos/PKZ80B4.ZIP",
                                         "rust-zip-legacy/implode.zip", "rust-zip-legacy/reduce.zip",
                                         "rust-zip-legacy/shrink.zip"));

INSTANTIATE_TEST_SUITE_P(Deflate, DecodeArchive,
                         testing::Values("pkzip-dos/PKZ204EF.ZIP", "pkzip-dos/PKZ204EN.ZIP", "pkzip-dos/PKZ204ES.ZIP",
                                         "pkzip-dos/PKZ204EX.ZIP", "rust-zip-edge/data_descriptor.zip",
                                         "commons-compress/test-winzip.zip"));

// Plaintexts on disk, so that a decoder that is merely self-consistent with
// a wrong CRC table could not pass.
struct TPlaintextCase {
    const char* archive;
    const char* member;
    const char* plaintext;
};

class DecodePlaintext : public testing::TestWithParam<TPlaintextCase> {};

TEST_P(DecodePlaintext, MatchesTheKnownText) {
    const TPlaintextCase& c = GetParam();
    const TDecodeOutcome out = DecodeRaw(ReadRawMember(TestData(c.archive), c.member));
    EXPECT_EQ(out.bytes, ReadFileBytes(TestData(c.plaintext)));
}

INSTANTIATE_TEST_SUITE_P(
    Legacy, DecodePlaintext,
    testing::Values(TPlaintextCase{"defacto2-archive/HWSHRINK.ZIP", "TESTDAT3.TXT", "defacto2-archive/expected/TESTDAT3.TXT"},
                    TPlaintextCase{"defacto2-archive/HWREDUCE.ZIP", "TESTDAT1.TXT", "defacto2-archive/expected/TESTDAT1.TXT"},
                    TPlaintextCase{"defacto2-archive/HWIMPODE.ZIP", "TESTDAT2.TXT", "defacto2-archive/expected/TESTDAT2.TXT"},
                    TPlaintextCase{"rust-zip-legacy/reduce.zip", "first.txt", "rust-zip-legacy/expected/first.txt"},
                    TPlaintextCase{"rust-zip-legacy/implode.zip", "first.txt", "rust-zip-legacy/expected/first.txt"}));

}  // namespace
}  // namespace zip::test

namespace zip::test {
namespace {

// Stored and deflated members from many zip writers: every one that Info-ZIP
// tests as OK (per the fixtures' manifest) must decode to its CRC. Left out:
// archives whose layout this small reader cannot follow (offset prefixes,
// ZIP64), archives whose local and central records disagree, and members
// larger than they declare, which the size limit stops by design. The count
// guards against skipping everything.
TEST(DecodeManyWriters, StoredAndDeflatedMembersMatchTheirCrc) {
    const std::vector<uint8_t> manifest = ReadFileBytes(TestData("manifest.tsv"));
    std::set<std::pair<std::string, std::string>> testedOk;
    std::set<std::string> archives;
    std::string line;
    for (size_t i = 0; i <= manifest.size(); ++i) {
        if (i < manifest.size() && manifest[i] != '\n') {
            line += char(manifest[i]);
            continue;
        }
        std::vector<std::string> cols(1);
        for (char c : line) {
            if (c == '\t')
                cols.emplace_back();
            else
                cols.back().push_back(c);
        }
        line.clear();
        if (cols.size() >= 7 && (cols[2] == "0" || cols[2] == "8") && cols[6] == "OK" &&
            cols[0].find("split/") == std::string::npos && cols[0].find("incons-") == std::string::npos &&
            cols[0].find("size_exceeds_declared") == std::string::npos) {
            archives.insert(cols[0]);
            testedOk.insert({cols[0], cols[1]});
        }
    }

    int decoded = 0;
    for (const std::string& archive : archives) {
        std::vector<TRawMember> members;
        try {
            members = ReadRawMembers(TestData(archive));
        } catch (const std::exception&) {
            continue;
        }
        for (const TRawMember& raw : members) {
            if ((raw.method != 0 && raw.method != 8) || (raw.flags & kFlagEncrypted) ||
                !testedOk.count({archive, raw.name}))
                continue;
            const TDecodeOutcome out = DecodeRaw(raw);
            EXPECT_EQ(out.error, "") << archive << " " << raw.name;
            EXPECT_EQ(out.crc, raw.crc) << archive << " " << raw.name;
            ++decoded;
        }
    }
    EXPECT_GT(decoded, 200);
}

}  // namespace
}  // namespace zip::test
