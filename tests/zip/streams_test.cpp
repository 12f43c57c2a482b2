/*
 * Tests the buffered stream layer: how TS_BufferStream fills and flushes its buffer over a memory
 * stream, and how pending bytes show up in position and size. It also covers seek rules, putback,
 * and which requests bypass the buffer. TRecordingStream sits underneath to record the size of
 * each request that reaches the stream below. The remaining tests cover the file stream's open
 * errors, the built-in stream message table, and small helpers for percentages, string slicing,
 * DOS date repair and directory creation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/exceptions.h"
#include "tests/common/archive_builder.h"
#include "tests/common/scratch_dir.h"
#include "zip/archive/helpers.h"
#include "zip/classlib/buffer_stream.h"
#include "zip/classlib/string_resource.h"

using namespace zip;

namespace {

// Each byte is i*7 mod 256, so nearby positions hold different values and a read from the wrong
// offset shows up.
std::vector<uint8_t> Sequence(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7);
    return v;
}

}  // namespace

TEST(BufferStream, PendingOutputCountsInPositionAndSizeAndReachesTheFileOnDestruction) {
    test_support::ScratchDir dir;
    const std::string name = dir / "out.bin";
    const auto data = Sequence(100);
    {
        TLFNFileStream out(name, TFileOpenMode::Create);
        EXPECT_EQ(out.Write(data.data(), data.size()), 100u);
        EXPECT_EQ(out.State(), TS_BufferStream::Writing);
        EXPECT_EQ(out.LogicalSize(), 100);
        EXPECT_EQ(out.Position(), 100);
        EXPECT_EQ(out.Size(), 100);
        // The 100 bytes are still only in the buffer: the file on disk is empty until the stream
        // is destroyed.
        EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(dir.Host()) / "out.bin"), 0u);
    }
    TLFNFileStream in(name, TFileOpenMode::Read);
    std::vector<uint8_t> back(200);
    // Asking for 200 bytes returns 100, the whole file.
    EXPECT_EQ(in.Read(back.data(), back.size()), 100u);
    back.resize(100);
    EXPECT_EQ(back, data);
}

TEST(BufferStream, SeekFromEndIgnoresTheSignOfTheOffset) {
    TMemoryStream memory(Sequence(20000));
    TS_BufferStream s(memory);
    // Both -10 and 10 land 10 bytes before the end, 20000 - 10 = 19990.
    EXPECT_EQ(s.Seek(-10, soFromEnd), 19990);
    EXPECT_EQ(s.Seek(10, soFromEnd), 19990);
    EXPECT_EQ(s.Seek(0, soFromEnd), 20000);
    EXPECT_EQ(s.Seek(5, soFromBeginning), 5);
    EXPECT_EQ(s.Seek(7, soFromCurrent), 12);
}

TEST(BufferStream, SeekToTheCurrentPositionKeepsTheReadAheadAndOtherSeeksRefill) {
    const auto data = Sequence(20000);
    TMemoryStream memory(data);
    TS_BufferStream s(memory);
    int fills = 0;
    s.OnFillBuffer = [&](TS_BufferStream&) { ++fills; };
    uint8_t b[4];
    ASSERT_EQ(s.Read(b, 4), 4u);
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(s.Position(), 4);
    // Seeking to the position the stream is already at keeps the buffered bytes, so the next read
    // needs no fill.
    EXPECT_EQ(s.Seek(4, soFromBeginning), 4);
    ASSERT_EQ(s.Read(b, 1), 1u);
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(b[0], data[4]);

    // Any other seek drops the read-ahead, and the next read fills the buffer again.
    s.Seek(15000, soFromBeginning);
    ASSERT_EQ(s.Read(b, 2), 2u);
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(b[0], data[15000]);
    EXPECT_EQ(b[1], data[15001]);
}

TEST(BufferStream, ReadsAcrossBufferBoundariesAndStopsShortAtTheEnd) {
    // Three full buffers plus 5 bytes make the read cross every boundary and end on a partial
    // buffer.
    const auto data = Sequence(3 * TS_BufferStream::kBufferSize + 5);
    TMemoryStream memory(data);
    TS_BufferStream s(memory);
    std::vector<uint8_t> back(data.size() + 100);
    EXPECT_EQ(s.Read(back.data(), back.size()), data.size());
    back.resize(data.size());
    EXPECT_EQ(back, data);
    // At the end a read returns 0, and the stream is back in the Idle state.
    EXPECT_EQ(s.Read(back.data(), 1), 0u);
    EXPECT_EQ(s.State(), TS_BufferStream::Idle);
}

TEST(BufferStream, PutBackNeedsBytesAlreadyRead) {
    TMemoryStream memory(Sequence(10));
    TS_BufferStream s(memory);
    // Nothing has been read yet, so there is no byte to put back.
    EXPECT_THROW(s.PutBack(1), EStreamError);
    uint8_t b[2];
    s.Read(b, 2);
    s.PutBack(0xAB);
    // After the putback the position is 1, so the next two bytes are 0xAB and then the original
    // byte 2.
    s.Read(b, 2);
    EXPECT_EQ(b[0], 0xAB);
    EXPECT_EQ(b[1], Sequence(10)[2]);
    s.Seek(5, soFromBeginning);
    try {
        // After the seek, putback fails with the overflow message, even though 5 bytes precede the
        // position.
        s.PutBack(1);
        FAIL();
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message(), "Putback overflow");
        EXPECT_STREQ(e.ClassName(), "EStreamError");
    }
}

TEST(BufferStream, AnUnknownOriginRaisesTheTableMessage) {
    TMemoryStream memory;
    TS_BufferStream s(memory);
    try {
        // 5 is not a known origin; the error is a plain Exception whose text includes the number.
        s.Seek(0, 5);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid seek origin (5)");
        EXPECT_STREQ(e.ClassName(), "Exception");
    }
}

TEST(BufferStream, WritingAfterReadingLandsAtTheLogicalPosition) {
    TMemoryStream memory(Sequence(50));
    {
        TS_BufferStream s(memory);
        uint8_t b[10];
        s.Read(b, 10);
        const uint8_t patch[3] = {1, 2, 3};
        // The patch goes to logical position 10, not to the end of the 8192-byte read-ahead.
        s.Write(patch, 3);
        EXPECT_EQ(s.Position(), 13);
        // The buffered write has to reach memory before reading resumes, or the read would return
        // stale bytes.
        s.Read(b, 1);  // turns back to reading: the patch is flushed first
        EXPECT_EQ(b[0], Sequence(50)[13]);
    }
    EXPECT_EQ(memory.Bytes()[10], 1);
    EXPECT_EQ(memory.Bytes()[12], 3);
    // The patch overwrites bytes 10 to 12 in place, so the size stays 50.
    EXPECT_EQ(memory.Bytes().size(), 50u);
}

// Records the size of every request that reaches it, and may take only
// part of a write.
struct TRecordingStream : TMemoryStream {
    using TMemoryStream::TMemoryStream;
    std::vector<size_t> writes, reads;
    // SIZE_MAX means every write is taken whole; a smaller value makes the stream below take only
    // part.
    size_t writeLimit = SIZE_MAX;
    size_t Write(const void* b, size_t n) override {
        writes.push_back(n);
        // The size the stream below took is returned, not the size asked for.
        return TMemoryStream::Write(b, std::min(n, writeLimit));
    }
    size_t Read(void* b, size_t n) override {
        reads.push_back(n);
        return TMemoryStream::Read(b, n);
    }
};

TEST(BufferStream, SmallWritesGatherIntoBufferSizedPiecesAndLargeOnesGoThroughWhole) {
    TRecordingStream below;
    const std::vector<uint8_t> data = Sequence(60000);
    int flushes = 0;
    {
        TS_BufferStream s(below);
        s.OnFlushBuffer = [&](TS_BufferStream&) { ++flushes; };
        size_t at = 0;
        // With an 8192-byte buffer, 100 bytes wait and the first 16000 tops the buffer up to one
        // 8192 write, leaving 7908 pending. The next 16000 adds 284 to flush 8192, then sends
        // 15716 whole. 8192 goes as is. 3 bytes wait, 19705 tops them up to 8192 and sends the
        // other 11516.
        for (const size_t n : {100u, 16000u, 16000u, 8192u, 3u, 19705u}) {
            EXPECT_EQ(s.Write(data.data() + at, n), n);
            at += n;
        }
        ASSERT_EQ(at, data.size());
    }
    EXPECT_EQ(below.Bytes(), data);
    // A write that finds bytes pending tops the buffer up first; what is
    // left of it then goes through whole if it is a buffer's worth.
    EXPECT_EQ(below.writes, (std::vector<size_t>{8192, 8192, 15716, 8192, 8192, 11516}));
    // The flush hook is expected to fire six times, as many times as there were writes to the
    // stream below.
    EXPECT_EQ(flushes, 6);
}

TEST(BufferStream, AWriteGoingThroughWholeCountsOnlyWhatTheStreamBelowTook) {
    TRecordingStream below;
    below.writeLimit = 10000;
    TS_BufferStream s(below);
    const std::vector<uint8_t> data = Sequence(30000);
    // 30000 bytes with nothing pending go through whole; the stream below takes 10000, and that is
    // the count reported.
    EXPECT_EQ(s.Write(data.data(), data.size()), 10000u);
}

TEST(BufferStream, ALargeReadGoesThroughWholeAfterTheReadAhead) {
    const std::vector<uint8_t> data = Sequence(100000);
    TRecordingStream below(data);
    TS_BufferStream s(below);
    std::vector<uint8_t> back(data.size());
    ASSERT_EQ(s.Read(back.data(), 10), 10u);
    ASSERT_EQ(s.Read(back.data() + 10, 50000), 50000u);
    ASSERT_EQ(s.Read(back.data() + 50010, 100), 100u);
    ASSERT_EQ(s.Read(back.data() + 50110, 60000), data.size() - 50110);
    EXPECT_EQ(back, data);
    // The read-ahead is used up first; the rest of a large request arrives
    // in one read, and small ones refill the buffer.
    const size_t rest = 50000 - (TS_BufferStream::kBufferSize - 10);
    // Taking kBufferSize as 8192: reading 10 fills one buffer. Reading 50000 uses the other 8182
    // bytes and asks for 41818 in one read. Reading 100 fills the buffer again. Reading 60000 uses
    // the 8092 bytes left and asks for the rest, getting only what the data still holds.
    EXPECT_EQ(below.reads, (std::vector<size_t>{TS_BufferStream::kBufferSize, rest, TS_BufferStream::kBufferSize,
                                                60000 - (TS_BufferStream::kBufferSize - 100)}));
    EXPECT_EQ(s.Position(), int64_t(data.size()));
}

TEST(BufferStream, AFailedFlushMakesSeekRaise) {
    // A stream that accepts nothing.
    struct Full : TMemoryStream {
        size_t Write(const void*, size_t) override { return 0; }
    } full;
    TS_BufferStream s(full);
    const uint8_t b[4] = {};
    // The write only buffers the 4 bytes, so it succeeds; the seek must flush them, and the flush
    // fails.
    s.Write(b, 4);
    EXPECT_THROW(s.Seek(0, soFromBeginning), EStreamError);
}

TEST(FileStream, OpeningAMissingFileRaises) {
    test_support::ScratchDir dir;
    // A missing file gives EFOpenError, while creating a file in directories that do not exist
    // gives EFCreateError.
    EXPECT_THROW(TLFNFileStream(dir / "missing.zip", TFileOpenMode::ReadDenyWrite), EFOpenError);
    EXPECT_THROW(TLFNFileStream(dir / "no\\such\\dir.bin", TFileOpenMode::Create), EFCreateError);
}

TEST(MessageTable, StreamTableHasTheSevenMessagesIn180Bytes) {
    // The serialized table for the seven messages is 180 bytes. Ids 1 to 7 return their texts, ids
    // 0 and 8 return an empty string, and the table name is matched without regard to case.
    EXPECT_EQ(BuildStringTable(StreamMessages()).size(), 180u);
    TS_StringResource table("S_Stream");
    for (const EngineMessage& m : StreamMessages()) EXPECT_EQ(table.GetString(m.id), m.text);
    EXPECT_EQ(table.GetString(8), "");
    EXPECT_EQ(table.GetString(0), "");
    EXPECT_EQ(LoadEngineString("s_stream", 1), "Seek error");
    EXPECT_EQ(LoadEngineString("S_Stream", 6), "Seek past end of resource stream");
}

TEST(MessageTable, AMissingTableRaises) {
    try {
        // Constructing a table with an unknown name throws at once, with the name in the message.
        TS_StringResource table("S_Nothing");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No such string resource: S_Nothing");
    }
}

TEST(Helpers, PercentageRoundsHalvesToEven) {
    const struct { int64_t total, done; int percent; } cases[] = {
        {0, 5, 0}, {-3, 1, 0}, {3, 1, 33}, {8, 1, 12}, {8, 3, 38}, {200, 1, 0}, {200, 3, 2},
        {5, 7, 100}, {1, 1, 100}, {0x7FFFFFFF, 0x40000000, 50},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PercentOf64(c.total, c.done), c.percent) << c.total << " " << c.done;
        EXPECT_EQ(PercentOf(static_cast<int32_t>(c.total), static_cast<int32_t>(c.done)), c.percent);
    }
    // 2^40 does not fit in 32 bits, so only the 64-bit version is checked here.
    EXPECT_EQ(PercentOf64(int64_t{1} << 40, int64_t{1} << 39), 50);
}

TEST(Helpers, TakeLeftAndRight) {
    // A count beyond the length returns the whole string.
    EXPECT_EQ(TakeRight("abc", 5), "abc");
    EXPECT_EQ(TakeRight("abcdef", 3), "def");
    EXPECT_EQ(TakeLeft("abc", 0), "");
    EXPECT_EQ(TakeLeft("abcdef", 2), "ab");
    EXPECT_EQ(TakeLeft("ab", 9), "ab");
}

TEST(Helpers, DateTimeRepairClampsOnlyWhatIsOutOfRange) {
    auto dos = [](unsigned y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s2) {
        // Packs a DOS date and time: year minus 1980 from bit 25, month from 21, day from 16, hour
        // from 11, minute from 5, and seconds halved in the low 5 bits.
        return static_cast<uint32_t>((y - 1980) << 25 | mo << 21 | d << 16 | h << 11 | mi << 5 | s2);
    };
    const struct { uint32_t in, out; } cases[] = {
        {dos(2024, 2, 29, 23, 59, 29), dos(2024, 2, 29, 23, 59, 29)},  // valid: unchanged
        {dos(2024, 5, 6, 7, 8, 31), dos(2024, 5, 6, 7, 8, 29)},        // 62 s -> 58 s
        {dos(2024, 0, 6, 7, 8, 0), dos(2024, 1, 6, 7, 8, 0)},          // month 0 -> 1
        {dos(2024, 13, 0, 31, 63, 0), dos(2024, 12, 1, 24, 59, 0)},
        {dos(2107, 1, 1, 0, 0, 0), dos(2099, 1, 1, 0, 0, 0)},
        {0, dos(1980, 1, 1, 0, 0, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(RepairDosDateTime(c.in), c.out) << std::hex << c.in;
}

TEST(Helpers, CreateDirectoryPathMakesEveryMissingParent) {
    test_support::ScratchDir dir;
    // Paths use backslashes, and a trailing separator is allowed.
    CreateDirectoryPath(dir / "a\\b\\c\\");
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(dir.Host()) / "a" / "b" / "c"));
    // Running it again on a path that already exists must not throw.
    CreateDirectoryPath(dir / "a\\b");  // exists: nothing happens
}
