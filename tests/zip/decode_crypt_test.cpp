// CRC-32 and the traditional decryption, on known values and on real
// encrypted archives from several zip writers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/zip/support/decode_harness.h"
#include "zip/decode/crc32.h"
#include "zip/decode/crypt.h"

namespace zip::test {
namespace {

// Standard CRC-32 framing: the register starts as all ones and the result is inverted, so the
// empty string gives ~0xFFFFFFFF = 0. UpdateCrc itself applies neither step, which lets calls be
// chained.
uint32_t Crc(const std::string& s) {
    return ~UpdateCrc(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

TEST(DecodeCrc, KnownValuesAndEveryTailLength) {
    EXPECT_EQ(Crc(""), 0u);
    // 0xCBF43926 is the standard CRC-32 check value for "123456789".
    EXPECT_EQ(Crc("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    // The eight-byte steps must agree with the byte steps at every split.
    const std::string text = "The quick brown fox jumps over the lazy dog";
    // Every split from 0 to 43 bytes, including an empty first or second part.
    for (size_t split = 0; split <= text.size(); ++split) {
        const auto* p = reinterpret_cast<const uint8_t*>(text.data());
        // The register from the first call goes into the second call without inversion, and ~ is
        // applied once at the end. At split 0 the first call gets a length of 0 and must hand
        // 0xFFFFFFFF on unchanged.
        uint32_t crc = UpdateCrc(0xFFFFFFFFu, p, split);
        crc = UpdateCrc(crc, p + split, text.size() - split);
        EXPECT_EQ(~crc, 0x414FA339u) << split;
    }
}

// Long runs take the wide paths; each must agree with one table step per
// byte for every length, alignment and starting register.
TEST(DecodeCrc, LongRunsAgreeWithByteSteps) {
    // 600 pseudo-random bytes from a linear congruential step, each taking bits 16..23 of the
    // state.
    std::vector<uint8_t> data(600);
    uint32_t seed = 1;
    for (uint8_t& b : data) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    // A start of 0 or any other value works because UpdateCrc never inverts. Offsets 0..2 move the
    // start pointer off alignment, and lengths step by 1 up to 199, then by 37, up to what fits
    // after the offset.
    for (const uint32_t start : {0xFFFFFFFFu, 0u, 0x12345678u})
        for (size_t offset = 0; offset < 3; ++offset)
            for (size_t n = 0; n + offset <= data.size(); n += (n < 200 ? 1 : 37)) {
                // Reference result: one CrcStep per byte from the same starting register.
                uint32_t expected = start;
                for (size_t i = 0; i < n; ++i) expected = CrcStep(expected, data[offset + i]);
                ASSERT_EQ(UpdateCrc(start, data.data() + offset, n), expected) << n << " at " << offset;
            }
}

// The rearranged decryption step must agree with the textbook one (key
// byte, xor, update) from any state and for any byte.
TEST(DecodeCipher, RearrangedStepAgreesWithTheTextbookOne) {
    uint32_t seed = 7;
    // The comma operator advances seed and then returns seed ^ ((seed >> 15) * 2654435761), since
    // * binds tighter than ^.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed ^ (seed >> 15) * 2654435761u; };
    for (int round = 0; round < 2000; ++round) {
        TCipherKeys fast;
        for (uint32_t& w : fast.Word) w = next();
        // Both copies start from the same three random key words.
        TCipherKeys textbook = fast;
        for (int i = 0; i < 64; ++i) {
            // A random ciphertext byte.
            const uint8_t c = uint8_t(next() >> 8);
            // Textbook order: take the key byte from the current state, xor it with the
            // ciphertext, then update the keys with the recovered plaintext.
            const uint8_t plain = uint8_t(c ^ NextCipherByte(textbook));
            UpdateCipher(textbook, plain);
            // DecryptByte must give the same plaintext and leave all three key words equal. ASSERT
            // stops at the first divergence, since later bytes would all differ.
            ASSERT_EQ(DecryptByte(fast, c), plain) << round << ", byte " << i;
            ASSERT_EQ(fast.Word[0], textbook.Word[0]);
            ASSERT_EQ(fast.Word[1], textbook.Word[1]);
            ASSERT_EQ(fast.Word[2], textbook.Word[2]);
        }
    }
}

// With the data-descriptor flag, the expected check byte is bits 8..15 of dosDateTime. Otherwise
// it is the top byte of the CRC.
uint8_t ExpectedCheckByte(const TRawMember& raw) {
    return (raw.flags & kFlagDataDescriptor) ? uint8_t(raw.dosDateTime >> 8) : uint8_t(raw.crc >> 24);
}

// Decrypts only the member's 12-byte encryption header with the given password and returns the
// check byte found there.
uint8_t HeaderCheckByte(const TRawMember& raw, const std::string& password) {
    TMemoryArchive archive({raw.data});
    TDecodeState state;
    state.Member = MemberOf(raw);
    const uint8_t b = CheckEncryptionHeader(state, password, archive);
    // The header is consumed, so the member's compressed size must shrink by exactly 12. The
    // arithmetic is done in int64_t so it cannot wrap.
    EXPECT_EQ(state.Member.CompressedSize, int64_t(raw.compressedSize) - 12);
    return b;
}

// One encrypted archive with the password that opens every member.
struct TEncryptedCase {
    const char* archive;
    const char* password;
};

class DecodeEncrypted : public testing::TestWithParam<TEncryptedCase> {};

TEST_P(DecodeEncrypted, RightPasswordDecodesWrongOneIsCaught) {
    const TEncryptedCase& c = GetParam();
    for (const TRawMember& raw : ReadRawMembers(TestData(c.archive))) {
        // Every member of these archives must carry the encrypted flag.
        ASSERT_TRUE(raw.flags & kFlagEncrypted);
        EXPECT_EQ(HeaderCheckByte(raw, c.password), ExpectedCheckByte(raw));
        // With the right password the member decodes with no error, the full uncompressed size and
        // the stored CRC.
        const TDecodeOutcome out = DecodeRaw(raw, c.password);
        EXPECT_EQ(out.error, "");
        EXPECT_EQ(out.bytes.size(), raw.uncompressedSize);
        EXPECT_EQ(out.crc, raw.crc);

        // A wrong password passes the one-byte check now and then; the
        // decoded data must then fail its CRC.
        const std::string wrong = std::string(c.password) + "x";
        // A one-byte check lets roughly one wrong password in 256 through. Only then is the full
        // decode run, and its CRC must differ.
        if (HeaderCheckByte(raw, wrong) == ExpectedCheckByte(raw)) {
            EXPECT_NE(DecodeRaw(raw, wrong).crc, raw.crc);
        }
    }
}

// Each archive is paired with its password.
INSTANTIATE_TEST_SUITE_P(Archives, DecodeEncrypted,
                         testing::Values(TEncryptedCase{"john-samples/bsdtar_test.zip", "test"},
                                         TEncryptedCase{"john-samples/issue4300_123456.zip", "123456"},
                                         TEncryptedCase{"john-samples/winzip-zip2-testpassword.zip", "testpassword#"},
                                         TEncryptedCase{"john-samples/zip0_password.zip", "password"},
                                         TEncryptedCase{"john-samples/zip1_testpassword.zip", "testpassword#"},
                                         TEncryptedCase{"john-samples/zip_test.zip", "test"},
                                         TEncryptedCase{"puren-tonbo/aesop_linux_7z.old.zip", "password"},
                                         TEncryptedCase{"puren-tonbo/aesop_linux_7z.oldstored.zip", "password"},
                                         TEncryptedCase{"puren-tonbo/aesop_win_7z.old.zip", "password"},
                                         TEncryptedCase{"puren-tonbo/aesop_win_7z.oldstored.zip", "password"}));

// The first member of each archive must decode to the same reference text file.
TEST(DecodeEncrypted, DeflatedAndStoredGiveTheSamePlaintext) {
    const std::vector<uint8_t> expected = ReadFileBytes(TestData("puren-tonbo/expected/aesop.txt"));
    for (const char* archive : {"puren-tonbo/aesop_linux_7z.old.zip", "puren-tonbo/aesop_linux_7z.oldstored.zip"}) {
        const TRawMember raw = ReadRawMembers(TestData(archive)).at(0);
        EXPECT_EQ(DecodeRaw(raw, "password").bytes, expected) << archive;
    }
}

}  // namespace
}  // namespace zip::test
