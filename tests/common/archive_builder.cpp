/*
 * Builds ZIP archives for tests in two ways. BuildArchive writes every local header, central entry
 * and end record (a ZIP64 one when asked) straight from a spec, so a test can store wrong sizes,
 * offsets, counts and markers. The native-only BuildPackage stages the members beside the archive
 * and runs the zip tool with the package password; DamageLastMember and RenameMember then patch
 * that archive's bytes in place. PutLe16 and PutLe32 write every number little-endian, and Noise
 * gives repeatable bytes that do not compress.
 */
#include "tests/common/archive_builder.h"

#ifndef _WIN32
#include <gtest/gtest.h>

#include <cstdlib>

#include "build_settings.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/posix/drive_map.h"
#endif

namespace test_support {

// Low byte first: 0x1234 is written as 34 12.
void PutLe16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(Bytes& b, uint32_t v) {
    PutLe16(b, static_cast<uint16_t>(v));
    PutLe16(b, static_cast<uint16_t>(v >> 16));
}

namespace {

void PutText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// A size of -1 stands for the data's length; any other value is written as given, even when it
// disagrees with the data.
uint32_t CompressedSize(const MemberSpec& m) {
    return m.compressedSize >= 0 ? static_cast<uint32_t>(m.compressedSize) : static_cast<uint32_t>(m.data.size());
}

uint32_t UncompressedSize(const MemberSpec& m) {
    return m.uncompressedSize >= 0 ? static_cast<uint32_t>(m.uncompressedSize) : static_cast<uint32_t>(m.data.size());
}

// The fields a local header and a central entry share, flags to name length.
void PutSharedFields(Bytes& out, const MemberSpec& m) {
    PutLe16(out, m.flags);
    PutLe16(out, m.method);
    PutLe32(out, m.dosTime);
    PutLe32(out, m.crc);
    PutLe32(out, CompressedSize(m));
    PutLe32(out, UncompressedSize(m));
    PutLe16(out, static_cast<uint16_t>(m.name.size()));
}

}  // namespace

std::string Le64(uint64_t v) {
    std::string s;
    for (int i = 0; i < 8; ++i) s += static_cast<char>(v >> (8 * i));
    return s;
}

std::string ExtraField(uint16_t id, const std::string& data) {
    Bytes b;
    PutLe16(b, id);
    PutLe16(b, static_cast<uint16_t>(data.size()));
    return std::string(b.begin(), b.end()) + data;
}

Bytes BuildArchive(const ArchiveSpec& plan) {
    Bytes out = plan.prefix;
    // With adjustOffsets off, the prefix's length is subtracted from every stored offset: with a
    // 100-byte prefix the first local header is stored as offset 0, not 100.
    const uint32_t base = plan.adjustOffsets ? 0 : static_cast<uint32_t>(plan.prefix.size());
    std::vector<uint32_t> offsets;
    for (const MemberSpec& m : plan.members) {
        offsets.push_back(static_cast<uint32_t>(out.size()) - base);
        PutLe32(out, 0x04034B50);
        // Version needed to extract: 20, that is 2.0.
        PutLe16(out, 20);
        PutSharedFields(out, m);
        PutLe16(out, static_cast<uint16_t>(m.localExtra.size()));
        PutText(out, m.name);
        PutText(out, m.localExtra);
        PutText(out, m.data);
    }
    const uint32_t centralStart = static_cast<uint32_t>(out.size()) - base;
    for (size_t i = 0; i < plan.members.size(); ++i) {
        const MemberSpec& m = plan.members[i];
        PutLe32(out, 0x02014B50);
        PutLe16(out, m.versionMadeBy);
        PutLe16(out, 20);
        PutSharedFields(out, m);
        PutLe16(out, static_cast<uint16_t>(m.centralExtra.size()));
        PutLe16(out, static_cast<uint16_t>(m.comment.size()));
        PutLe16(out, m.disk);
        PutLe16(out, 0);
        PutLe32(out, m.externalAttributes);
        // The sentinel 0xFFFFFFFE selects the real offset recorded above; any other value is
        // stored unchanged.
        PutLe32(out, m.offsetField == 0xFFFFFFFE ? offsets[i] : m.offsetField);
        PutText(out, m.name);
        PutText(out, m.centralExtra);
        PutText(out, m.comment);
    }
    const uint32_t centralSize = static_cast<uint32_t>(out.size()) - base - centralStart;
    // With a ZIP64 end, the classic record holds only the 0xFFFF marker and the real count lives
    // in the ZIP64 record.
    const uint16_t entries = plan.zip64End ? 0xFFFF : static_cast<uint16_t>(plan.members.size());
    if (plan.zip64End) {
        const uint32_t record = static_cast<uint32_t>(out.size()) - base;
        PutLe32(out, 0x06064B50);
        // 44 is the record's size after its signature and this size field; 45 is version 4.5, both
        // for made-by and needed.
        PutText(out, Le64(44));
        PutLe16(out, 45);
        PutLe16(out, 45);
        PutLe32(out, 0);
        PutLe32(out, 0);
        PutText(out, Le64(plan.members.size()));
        PutText(out, Le64(plan.members.size()));
        // The deltas change both the ZIP64 and the classic values, so a test can give a reader
        // wrong ones either way.
        PutText(out, Le64(uint64_t(centralSize + plan.centralSizeDelta)));
        PutText(out, Le64(uint64_t(centralStart + plan.centralOffsetDelta)));
        // The locator gives disk 0, the ZIP64 record's offset and a total of one disk.
        PutLe32(out, 0x07064B50);
        PutLe32(out, 0);
        PutText(out, Le64(record));
        PutLe32(out, 1);
    }
    PutLe32(out, 0x06054B50);
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe16(out, entries);
    PutLe16(out, entries);
    PutLe32(out, plan.zip64End ? 0xFFFFFFFF : static_cast<uint32_t>(centralSize + plan.centralSizeDelta));
    PutLe32(out, plan.zip64End ? 0xFFFFFFFF : static_cast<uint32_t>(centralStart + plan.centralOffsetDelta));
    PutLe16(out, static_cast<uint16_t>(plan.comment.size()));
    PutText(out, plan.comment);
    // The trailer follows the comment, so the stored comment length does not cover it.
    out.insert(out.end(), plan.trailer.begin(), plan.trailer.end());
    return out;
}

#ifndef _WIN32

namespace {

std::string HostPath(const std::string& winPath) {
    const auto host = plat::posix::HostPathOf(winPath);
    EXPECT_TRUE(host) << winPath;
    // If the path has no host path the test is marked failed, but a placeholder is returned so the
    // command can still be built.
    return host.value_or("/nonexistent");
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string ZipName(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

}  // namespace

void BuildPackage(const std::string& archivePath, const std::vector<PackageMember>& members) {
    // Members are staged in a folder beside the archive and removed with rm only after zip
    // succeeds.
    const std::string source = plat::ExtractFileDir(archivePath) + "\\package-source";
    std::string names;
    for (const PackageMember& m : members) {
        const std::string path = source + "\\" + m.name;
        // A trailing backslash makes a directory entry: only the folder is made, with no content
        // and no time set.
        if (m.name.back() == '\\') {
            ASSERT_TRUE(plat::CreateDirectoryPath(plat::ExcludeTrailingBackslash(path)));
        } else {
            ASSERT_TRUE(plat::CreateDirectoryPath(plat::ExtractFileDir(path)));
            ASSERT_TRUE(plat::WriteWholeFile(path, m.content));
            ASSERT_TRUE(plat::SetFileDosTime(path, m.dosTime ? m.dosTime : kMemberTime));
        }
        // The command runs from inside the source folder, so zip stores these relative names with
        // forward slashes.
        names += " " + Quoted(ZipName(m.name));
    }
    // The old archive is deleted first, since zip would otherwise update it and keep earlier
    // members.
    plat::DeleteFile(archivePath);
    const std::string sourceHost = Quoted(HostPath(source));
    // -X leaves out extra file attributes, -q silences output, and -P encrypts with the package
    // password.
    const std::string command = "cd " + sourceHost + " && zip -q -X -P " + ZOLT_PACKAGE_PASSWORD + " " +
                                Quoted(HostPath(archivePath)) + names + " && rm -rf " + sourceHost;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void DamageLastMember(const std::string& archivePath) {
    auto bytes = plat::ReadWholeFile(archivePath);
    ASSERT_TRUE(bytes && bytes->size() > 22);
    // The central directory's offset, from the end record.
    const auto* end = reinterpret_cast<const unsigned char*>(bytes->data() + bytes->size() - 22);
    // The end record is expected in the last 22 bytes, which holds only when the archive has no
    // comment; bytes 16 to 19 hold the central directory offset.
    const uint32_t central = end[16] | end[17] << 8 | end[18] << 16 | static_cast<uint32_t>(end[19]) << 24;
    // Well inside the last member's data, before its data descriptor.
    ASSERT_GT(central, 200u);
    // XORs the 60 bytes from 120 to 61 before the central directory; the check above keeps the
    // subtraction from wrapping.
    for (uint32_t i = central - 120; i < central - 60; ++i) (*bytes)[i] = static_cast<char>((*bytes)[i] ^ 0x5A);
    ASSERT_TRUE(plat::WriteWholeFile(archivePath, *bytes));
}

void RenameMember(const std::string& archivePath, const std::string& given, const std::string& name) {
    const std::string placeholder = ZipName(given);
    ASSERT_EQ(placeholder.size(), name.size());
    auto bytes = plat::ReadWholeFile(archivePath);
    ASSERT_TRUE(bytes);
    int replaced = 0;
    // Replacing a name with one of the same length keeps every offset valid; each search starts
    // past the previous match.
    for (auto at = bytes->find(placeholder); at != std::string::npos; at = bytes->find(placeholder, at + 1), ++replaced)
        bytes->replace(at, name.size(), name);
    // Exactly two matches are expected, the local header and the central entry; a name that also
    // appears in the data makes the count differ.
    ASSERT_EQ(replaced, 2) << placeholder;
    ASSERT_TRUE(plat::WriteWholeFile(archivePath, *bytes));
}

#endif

// A linear congruential step; each output byte is the top byte of the state. With seed 0 the first
// state is 12345, so the first byte is 0.
std::string Noise(std::size_t n, uint32_t seed) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245 + 12345;
        s += static_cast<char>(seed >> 24);
    }
    return s;
}

}  // namespace test_support
