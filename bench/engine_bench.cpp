// Throughput of the engine's hot paths next to zlib and libdeflate, on the
// deflate streams of a real archive. Benchmark only: never part of the
// product.
//
//   engine_bench ARCHIVE [ROUNDS]
//   engine_bench ARCHIVE ROUNDS PASSWORD
//
// Prints "name MB/s" lines (medians over the rounds, per CPU second): inflate with CRC of
// the output (engine, zlib streaming in 16,000-byte pieces, libdeflate whole
// buffer), CRC-32 (engine, zlib, libdeflate, one table lookup per byte) and
// the traditional decryption (engine), all per MB of output except the
// decryption, which counts input. With a password, only the encrypted
// deflated members: the engine's inflate decrypting as it goes (an
// encrypted extraction without the file system) and the decryption alone,
// both per MB of output.
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "zip/decode/crc32.h"
#include "zip/decode/crypt.h"
#include "zip/decode/decode_context.h"
#include "zip/decode/member_flags.h"

namespace {

struct Member {
    std::vector<uint8_t> data;  // the raw deflate stream, behind the encryption header if encrypted
    uint32_t size = 0;          // uncompressed
    uint32_t crc = 0;
    bool encrypted = false;
};

uint32_t Le16(const uint8_t* p) { return p[0] | p[1] << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

// The deflated members, encrypted or not as asked, read through the central
// directory.
std::vector<Member> DeflatedMembers(const std::string& path, bool encrypted) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> zip((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (zip.size() < 22) throw std::runtime_error("not an archive: " + path);
    size_t end = zip.size() - 22;
    while (Le32(&zip[end]) != 0x06054b50) {
        if (end == 0) throw std::runtime_error("no end record: " + path);
        --end;
    }
    std::vector<Member> members;
    size_t p = Le32(&zip[end + 16]);
    for (uint32_t n = Le16(&zip[end + 10]); n > 0; --n) {
        const uint8_t* c = &zip[p];
        const uint32_t flags = Le16(c + 8), method = Le16(c + 10);
        const uint32_t packed = Le32(c + 20), local = Le32(c + 42);
        if (method == 8 && bool(flags & 1) == encrypted) {
            const uint8_t* h = &zip[local];
            const uint8_t* d = h + 30 + Le16(h + 26) + Le16(h + 28);
            members.push_back({std::vector<uint8_t>(d, d + packed), Le32(c + 24), Le32(c + 16), encrypted});
        }
        p += 46 + Le16(c + 28) + Le16(c + 30) + Le16(c + 32);
    }
    return members;
}

// The process's CPU time: on a shared machine, time spent waiting for a
// core would otherwise count against whichever code happened to run then.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Median CPU seconds of `rounds` runs of each function, the runs
// interleaved (one of each per round) so that a busy spell of the machine
// falls on all of them alike.
std::vector<double> InterleavedMedians(int rounds, const std::vector<std::function<void()>>& fns) {
    std::vector<std::vector<double>> t(fns.size());
    for (int r = 0; r < rounds; ++r) {
        for (size_t i = 0; i < fns.size(); ++i) {
            const double start = CpuSeconds();
            fns[i]();
            t[i].push_back(CpuSeconds() - start);
        }
    }
    std::vector<double> medians;
    for (auto& runs : t) {
        std::sort(runs.begin(), runs.end());
        medians.push_back(runs[runs.size() / 2]);
    }
    return medians;
}
double MedianSeconds(int rounds, const std::function<void()>& fn) { return InterleavedMedians(rounds, {fn})[0]; }

void Report(const char* name, double bytes, double seconds) { std::printf("%s %.1f\n", name, bytes / seconds / 1e6); }

class MemorySource : public zip::TDecodeSource {
public:
    explicit MemorySource(const std::vector<uint8_t>& d) : d_(d) {}
    size_t Read(uint8_t* buffer, size_t n) override {
        n = std::min(n, d_.size() - pos_);
        std::memcpy(buffer, d_.data() + pos_, n);
        pos_ += n;
        return n;
    }
    bool SwitchToNextDisk() override { return false; }

private:
    const std::vector<uint8_t>& d_;
    size_t pos_ = 0;
};

class NullSink : public zip::TDecodeSink {
public:
    void Write(const uint8_t*, size_t) override {}
};

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("wrong result from ") + what);
}

void EngineInflate(zip::TDecodeContext& ctx, const std::vector<Member>& members, const std::string& password = {}) {
    for (const Member& m : members) {
        MemorySource source(m.data);
        NullSink sink;
        zip::TDecodeState state;
        state.Member.CompressionMethod = 8;
        state.Member.CompressedSize = int64_t(m.data.size());
        state.Member.UncompressedSize = m.size;
        if (m.encrypted) {
            state.Member.Flags = zip::kFlagEncrypted;
            zip::CheckEncryptionHeader(state, password, source);
        }
        ctx.Archive = &source;
        ctx.Output = &sink;
        ctx.State = &state;
        zip::ResetForMember(ctx);
        zip::ExpandMember(ctx);
        Check(~state.Crc == m.crc, "the engine");
    }
}

// As a streaming extractor works: 16,000 bytes in, 16,000 out, CRC as it goes.
void ZlibInflate(const std::vector<Member>& members) {
    static uint8_t out[16000];
    for (const Member& m : members) {
        z_stream z{};
        inflateInit2(&z, -MAX_WBITS);
        uLong crc = crc32(0, nullptr, 0);
        size_t fed = 0;
        int rc = Z_OK;
        while (rc == Z_OK) {
            if (z.avail_in == 0) {
                const size_t n = std::min<size_t>(16000, m.data.size() - fed);
                z.next_in = const_cast<Bytef*>(m.data.data() + fed);
                z.avail_in = uInt(n);
                fed += n;
            }
            z.next_out = out;
            z.avail_out = sizeof out;
            rc = inflate(&z, Z_NO_FLUSH);
            crc = crc32(crc, out, uInt(sizeof out - z.avail_out));
        }
        inflateEnd(&z);
        Check(rc == Z_STREAM_END && crc == m.crc, "zlib");
    }
}

void LibdeflateInflate(libdeflate_decompressor* d, const std::vector<Member>& members, std::vector<uint8_t>& out) {
    for (const Member& m : members) {
        size_t got = 0;
        const auto rc = libdeflate_deflate_decompress(d, m.data.data(), m.data.size(), out.data(), m.size, &got);
        Check(rc == LIBDEFLATE_SUCCESS && libdeflate_crc32(0, out.data(), got) == m.crc, "libdeflate");
    }
}

uint32_t ByteTableCrc(uint32_t crc, const uint8_t* p, size_t n) {
    while (n--) crc = zip::CrcStep(crc, *p++);
    return crc;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc < 2) {
        std::fputs("usage: engine_bench ARCHIVE [ROUNDS [PASSWORD]]\n", stderr);
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool encrypted = argc > 3;
    const std::vector<Member> members = DeflatedMembers(argv[1], encrypted);
    double total = 0;
    uint32_t largest = 0;
    for (const Member& m : members) {
        total += m.size;
        largest = std::max(largest, m.size);
    }
    if (members.empty()) throw std::runtime_error("no deflated members");

    auto ctx = std::make_unique<zip::TDecodeContext>();
    if (encrypted) {
        // The cipher alone over the same input: the floor, since its chain
        // of dependent steps cannot be shortened by decoding faster.
        std::vector<uint8_t> scratch;
        const auto decryptOnly = [&] {
            for (const Member& m : members) {
                scratch.assign(m.data.begin(), m.data.end());
                zip::TCipherKeys keys;
                zip::InitDecryption(keys, argv[3]);
                zip::DecryptBuffer(keys, scratch.data(), scratch.size());
            }
        };
        const auto t = InterleavedMedians(rounds, {[&] { EngineInflate(*ctx, members, argv[3]); }, decryptOnly});
        Report("inflate_encrypted_engine", total, t[0]);
        Report("decrypt_only", total, t[1]);
        return 0;
    }
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    std::vector<uint8_t> out(largest);
    const auto t = InterleavedMedians(rounds, {[&] { EngineInflate(*ctx, members); }, [&] { ZlibInflate(members); },
                                          [&] { LibdeflateInflate(d, members, out); }});
    Report("inflate_engine", total, t[0]);
    Report("inflate_zlib", total, t[1]);
    Report("inflate_libdeflate", total, t[2]);
    libdeflate_free_decompressor(d);

    // CRC and decryption over 16,000-byte chunks of 64 MB, the engine's unit.
    std::vector<uint8_t> block(16000);
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 131 + (i >> 7));
    constexpr int kChunks = 4000;
    const double bytes = double(kChunks) * double(block.size());
    uint32_t sink = 0;
    const auto crcOver = [&](auto fn) {
        return [&, fn] {
            uint32_t c = 0xFFFFFFFFu;
            for (int i = 0; i < kChunks; ++i) c = fn(c, block.data(), block.size());
            sink ^= c;
        };
    };
    Report("crc_engine", bytes, MedianSeconds(rounds, crcOver(zip::UpdateCrc)));
    Report("crc_zlib", bytes, MedianSeconds(rounds, crcOver([](uint32_t c, const uint8_t* p, size_t n) {
               return uint32_t(crc32(c, p, uInt(n)));
           })));
    Report("crc_libdeflate", bytes, MedianSeconds(rounds, crcOver([](uint32_t c, const uint8_t* p, size_t n) {
               return libdeflate_crc32(c, p, n);
           })));
    Report("crc_bytetable", bytes, MedianSeconds(rounds, crcOver(ByteTableCrc)));
    Report("decrypt_engine", bytes, MedianSeconds(rounds, [&] {
               zip::TCipherKeys keys;
               zip::InitDecryption(keys, "benchmark");
               for (int i = 0; i < kChunks; ++i) zip::DecryptBuffer(keys, block.data(), block.size());
               sink ^= keys.Word[2];
           }));
    std::fprintf(stderr, "(%u)\n", sink & 1);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "engine_bench: %s\n", e.what());
    return 1;
}
