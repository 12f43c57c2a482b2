// How decoded data reaches the output: chunking, progress, the size limit,
// unsupported methods, the end of the archive and spanned disks.
#include <gtest/gtest.h>

#include "tests/zip/support/decode_bit_writer.h"
#include "tests/zip/support/decode_harness.h"

namespace zip::test {
namespace {

// ZIP method numbers from the format: 0 keeps the bytes as they are, 8 is deflate.
constexpr uint16_t kStored = 0, kDeflate = 8;

// Test bytes that vary by position: i * 7 wraps every 256 bytes, and the i / 251 term adds one
// more every 251 bytes, so byte 256 comes out as 1 where byte 0 is 0.
std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 7 + i / 251);
    return v;
}

// A deflate stream of stored blocks (at most 65535 bytes each).
std::vector<uint8_t> DeflateStored(const std::vector<uint8_t>& data) {
    TBitWriter w;
    size_t at = 0;
    // Each pass writes one block: the final bit (set only when the block reaches the end of the
    // data), block type 00, padding to a byte, LEN and its ones' complement NLEN, then the raw
    // bytes. The do-while gives empty data one empty final block. 150,000 bytes become blocks of
    // 65,535, 65,535 and 18,930.
    do {
        const size_t n = std::min<size_t>(data.size() - at, 65535);
        w.Bits(at + n == data.size(), 1).Bits(0, 2).AlignToByte().Bits(uint32_t(n), 16).Bits(uint32_t(~n & 0xFFFF), 16);
        for (size_t i = 0; i < n; ++i) w.Bits(data[at + i], 8);
        at += n;
    } while (at < data.size());
    return w.Data();
}

TEST(DecodeOutput, WrittenInChunksOf16000WithProgress) {
    // Whole chunks go to the output in one write, the last short one on
    // its own (stored data all at once); the progress still comes per chunk.
    struct TCase {
        size_t size;
        std::vector<size_t> writes;  // of deflate
        std::vector<int> percents;
    };
    // Percents round to the nearest whole number: 16,000 of 32,001 is 49.998, shown as 50. Deflate
    // writes gather up to eight whole chunks, so 300,000 bytes, which are 18 whole chunks and a
    // 12,000-byte tail, go out as 128,000, 128,000, 32,000 and 12,000.
    const TCase cases[] = {
        {0, {}, {}},
        {16000, {16000}, {100}},
        {32001, {32000, 1}, {50, 100, 100}},
        {100000, {96000, 4000}, {16, 32, 48, 64, 80, 96, 100}},
        // Past the eight chunks that inflate's window holds before it slides.
        {300000,
         {128000, 128000, 32000, 12000},
         {5, 11, 16, 21, 27, 32, 37, 43, 48, 53, 59, 64, 69, 75, 80, 85, 91, 96, 100}},
    };
    for (uint16_t method : {kStored, kDeflate}) {
        for (const TCase& c : cases) {
            const std::vector<uint8_t> data = Pattern(c.size);
            const auto out = DecodeStream(method, 0, method == kStored ? data : DeflateStored(data), uint32_t(c.size));
            EXPECT_EQ(out.bytes, data) << method << " " << c.size;
            std::vector<size_t> storedWrites;
            // Stored output moves in blocks of kStoredBlockSize with a short last one. For size 0
            // the loop never runs and no write is expected.
            for (size_t at = 0; at < c.size; at += kStoredBlockSize)
                storedWrites.push_back(std::min(kStoredBlockSize, c.size - at));
            EXPECT_EQ(out.writes, method == kStored ? storedWrites : c.writes) << method << " " << c.size;
            EXPECT_EQ(out.filePercents, c.percents) << method << " " << c.size;
            // The CRC-32 of no bytes is 0.
            if (c.size == 0) {
                EXPECT_EQ(out.crc, 0u);
            }
        }
    }
}

TEST(DecodeOutput, OutputPastTheRecordedSizeStopsAtThatFlush) {
    const std::vector<uint8_t> data = Pattern(40000);
    for (uint16_t method : {kStored, kDeflate}) {
        // The recorded size is one byte short of the data. The first two 16,000-byte chunks fit
        // and are kept. The third would bring the total to 40,000, past 39,999, so the error comes
        // there and none of its bytes reach the output.
        const auto out = DecodeStream(method, 0, method == kStored ? data : DeflateStored(data), 39999);
        EXPECT_EQ(out.error, "EBiggerThanUncompressed") << method;
        EXPECT_EQ(out.errorMessage, "File is larger than uncompressed size!") << method;
        EXPECT_EQ(out.bytes, std::vector<uint8_t>(data.begin(), data.begin() + 32000)) << method;
        EXPECT_EQ(out.filePercents, (std::vector<int>{40, 80})) << method;
    }
}

TEST(DecodeOutput, StoredDataMovesInBlocksOfChunks) {
    // 336,123 bytes: two whole stored blocks, then 80,123 bytes that go out in one last write.
    const size_t size = 2 * kStoredBlockSize + 5 * kChunkSize + 123;
    const std::vector<uint8_t> data = Pattern(size);
    const auto out = DecodeStream(kStored, 0, data, uint32_t(size));
    EXPECT_EQ(out.bytes, data);
    EXPECT_EQ(out.writes, (std::vector<size_t>{kStoredBlockSize, kStoredBlockSize, 5 * kChunkSize + 123}));
    // One progress step per chunk, the short one included: 21 whole chunks of 16,000 plus the
    // 123-byte tail make 22.
    EXPECT_EQ(out.filePercents.size(), size / kChunkSize + 1);
    EXPECT_EQ(out.filePercents.front(), 5);  // 16,000 of 336,123
    EXPECT_EQ(out.filePercents.back(), 100);
}

TEST(DecodeOutput, UnsupportedMethodsLeaveTheOutputEmpty) {
    for (uint16_t method : {7, 9, 14, 99}) {
        // A method the decoder does not know raises nothing; it reports one message and writes no
        // bytes, so the CRC stays 0.
        const auto out = DecodeStream(method, 0, Pattern(100), 100);
        EXPECT_EQ(out.error, "");
        EXPECT_TRUE(out.bytes.empty());
        EXPECT_EQ(out.crc, 0u);
        EXPECT_EQ(out.messages, std::vector<std::string>{"Zip Error: Unknown Compression Method"}) << method;
    }
}

TDecodeRequest Request(uint16_t method, const std::vector<uint8_t>& compressed, uint32_t size) {
    TDecodeRequest r;
    r.member.CompressionMethod = method;
    r.member.CompressedSize = int64_t(compressed.size());
    r.member.UncompressedSize = size;
    return r;
}

TEST(DecodeOutput, DataRunsOnToTheNextDisk) {
    const std::vector<uint8_t> data = Pattern(50000);
    for (uint16_t method : {kStored, kDeflate}) {
        const std::vector<uint8_t> compressed = method == kStored ? data : DeflateStored(data);
        // Byte 20,000 lies inside the second 16,000-byte chunk of input, so the first disk ends
        // partway through a refill.
        const size_t split = 20000;
        TDecodeRequest r = Request(method, compressed, uint32_t(data.size()));
        r.disks = {{compressed.begin(), compressed.begin() + split}, {compressed.begin() + split, compressed.end()}};
        const auto out = Decode(r);
        EXPECT_EQ(out.error, "") << method;
        EXPECT_EQ(out.bytes, data) << method;
        EXPECT_EQ(out.diskSwitches, 1) << method;
        // The disk ends inside the second chunk: the chunks stay as they are.
        EXPECT_EQ(out.filePercents, (std::vector<int>{32, 64, 96, 100})) << method;

        // Without a next disk to go to, the short archive is fatal.
        r.canSwitchDisks = false;
        EXPECT_EQ(Decode(r).error, "EFatalUnzipError") << method;
        // Only the first disk is left now, so even with switching allowed the data ends early.
        r.disks.pop_back();
        r.canSwitchDisks = true;
        const auto cut = Decode(r);
        EXPECT_EQ(cut.error, "EFatalUnzipError") << method;
        EXPECT_EQ(cut.errorMessage, "Premature end of file reached") << method;
    }
}

TEST(DecodeOutput, CompressedInputYieldsToMessagesBeforeEachRefill) {
    const std::vector<uint8_t> data = Pattern(40000);
    const std::vector<uint8_t> compressed = DeflateStored(data);  // three 16000-byte chunks
    TDecodeRequest r = Request(kDeflate, compressed, uint32_t(data.size()));
    r.disks = {compressed};
    // The input is 40,005 bytes (the stored block's 5 header bytes plus the data), read as 16,000,
    // 16,000 and 8,005, with one pump before each of the three reads.
    EXPECT_EQ(Decode(r).messagePumps, 3);
    r.doProcessMessages = false;
    EXPECT_EQ(Decode(r).messagePumps, 0);

    TDecodeRequest stored = Request(kStored, data, uint32_t(data.size()));
    stored.disks = {data};
    // A stored member holding the same data pumps no messages at all.
    EXPECT_EQ(Decode(stored).messagePumps, 0);
}

}  // namespace
}  // namespace zip::test
