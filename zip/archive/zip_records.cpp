#include "zip/archive/zip_records.h"

#include <algorithm>
#include <vector>

#include "platform/codepage.h"
#include "zip/archive/helpers.h"
#include "zip/classlib/text.h"

namespace zip {

uint16_t GetLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t GetLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

namespace {

std::string ReadName(TStream& stream, size_t length, bool& ok) {
    std::string name(length, '\0');
    ok = stream.Read(name.data(), length) == length;
    return name;
}

}  // namespace

std::string ConvertMemberName(std::string raw, uint16_t flags) {
    // Current zip tools mark UTF-8 names; everything else is OEM text.
    std::string name = flags & kFlagUtf8Name ? plat::Utf8ToCp1251(raw, '_') : plat::Cp866ToCp1251(raw);
    // Separators and the end of the name are looked for after decoding, so
    // that an over-long UTF-8 form of "/" or of a zero byte cannot hide one.
    const auto zero = name.find('\0');
    if (zero != std::string::npos) name.resize(zero);
    SlashesToBackslashes(name);
    return name;
}

void TZipHeaderInfo::Assign(const TZipHeaderInfo& source) {
    const std::optional<std::string> comment =
        source.FileCommentLength != 0 ? source.fileComment_ : std::nullopt;
    *this = source;
    fileComment_ = comment;
}

void TZipHeaderInfo::SetFileName(const std::string& name) {
    fileName_ = name;
    FileNameLength = static_cast<uint16_t>(directory_.size() + fileName_.size());
}

void TZipHeaderInfo::SetDirectory(const std::string& directory) {
    directory_ = directory;
    FileNameLength = static_cast<uint16_t>(directory_.size() + fileName_.size());
}

void TZipHeaderInfo::SetArchiveName(std::string name) {
    const auto cut = name.find_last_of("\\:");
    std::string directory = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
    // A drive part "C:" becomes "C:\" like any other directory part.
    if (!directory.empty() && directory.back() != '\\') directory += '\\';
    SetDirectory(directory);
    SetFileName(cut == std::string::npos ? name : name.substr(cut + 1));
}

bool TZipHeaderInfo::ReadCentralEntry(TStream& from, const TNextDiskProc& nextDisk) {
    TStream* stream = &from;
    const int64_t start = stream->Position();
    uint8_t fixed[kCentralEntrySize];
    size_t got = stream->Read(fixed, sizeof fixed);
    const bool entryBegun = got >= 4 && GetLe32(fixed) == kCentralEntrySignature;
    if (nextDisk && (got == 0 || (got < sizeof fixed && entryBegun))) {
        stream = &nextDisk(*this);
        got += stream->Read(fixed + got, sizeof fixed - got);
    }
    if (got < sizeof fixed || GetLe32(fixed) != kCentralEntrySignature) {
        stream->Seek(start, soFromBeginning);
        return false;
    }
    bool ok = false;
    const std::string raw = ReadName(*stream, GetLe16(fixed + 28), ok);
    if (!ok) {
        stream->Seek(start, soFromBeginning);
        return false;
    }
    const uint16_t flags = GetLe16(fixed + 8);
    SetArchiveName(ConvertMemberName(raw, flags));
    stream->Skip(GetLe16(fixed + 30) + GetLe16(fixed + 32));
    VersionMadeBy = GetLe16(fixed + 4);
    VersionNeeded = GetLe16(fixed + 6);
    Flags = flags;
    CompressionMethod = GetLe16(fixed + 10);
    DateTime = RepairDosDateTime(GetLe32(fixed + 12));
    Crc32 = GetLe32(fixed + 16);
    CompressedSize = static_cast<int32_t>(GetLe32(fixed + 20));
    UncompressedSize = static_cast<int32_t>(GetLe32(fixed + 24));
    ExtraFieldLength = GetLe16(fixed + 30);
    FileCommentLength = GetLe16(fixed + 32);
    DiskNumberStart = GetLe16(fixed + 34);
    InternalAttributes = GetLe16(fixed + 36);
    ExternalAttributes = GetLe32(fixed + 38);
    LocalHeaderOffset = static_cast<int32_t>(GetLe32(fixed + 42));
    CentralEntryOffset = static_cast<int32_t>(start);
    return true;
}

bool TZipHeaderInfo::ReadLocalEntry(TStream& stream) {
    const int64_t start = stream.Position();
    uint8_t fixed[kLocalHeaderSize];
    bool ok = stream.Read(fixed, sizeof fixed) == sizeof fixed && GetLe32(fixed) == kLocalHeaderSignature;
    const std::string raw = ok ? ReadName(stream, GetLe16(fixed + 26), ok) : std::string();
    if (!ok) {
        stream.Seek(start, soFromBeginning);
        return false;
    }
    Flags = GetLe16(fixed + 6);
    SetArchiveName(ConvertMemberName(raw, Flags));
    VersionMadeBy = 0;
    VersionNeeded = GetLe16(fixed + 4);
    CompressionMethod = GetLe16(fixed + 8);
    DateTime = RepairDosDateTime(GetLe32(fixed + 10));
    Crc32 = GetLe32(fixed + 14);
    CompressedSize = static_cast<int32_t>(GetLe32(fixed + 18));
    UncompressedSize = static_cast<int32_t>(GetLe32(fixed + 22));
    ExtraFieldLength = GetLe16(fixed + 28);
    FileCommentLength = 0;
    DiskNumberStart = 0;
    InternalAttributes = 0;
    ExternalAttributes = 0;
    CentralEntryOffset = 0;
    LocalHeaderOffset = static_cast<int32_t>(start);
    return true;
}

void TEndCentral::Clear() { *this = TEndCentral{}; }

bool TEndCentral::LocateEndRecord(TStream& stream) {
    constexpr int64_t kWindowLimit = 65528;
    const int64_t fileSize = stream.Size();
    if (fileSize < static_cast<int64_t>(kEndCentralSize)) return false;
    const auto window = static_cast<size_t>(std::min(fileSize, kWindowLimit));
    std::vector<uint8_t> tail(window);
    stream.Seek(fileSize - static_cast<int64_t>(window), soFromBeginning);
    if (stream.Read(tail.data(), window) != window) return false;
    // Backwards, so the record nearest the end of the file wins.
    for (size_t at = window - kEndCentralSize + 1; at-- > 0;) {
        const uint8_t* p = tail.data() + at;
        if (p[0] != 0x50 || GetLe32(p) != kEndCentralSignature) continue;
        ThisDisk = GetLe16(p + 4);
        CentralStartDisk = GetLe16(p + 6);
        EntriesThisDisk = GetLe16(p + 8);
        TotalEntries = GetLe16(p + 10);
        CentralSize = static_cast<int32_t>(GetLe32(p + 12));
        CentralOffset = static_cast<int32_t>(GetLe32(p + 16));
        CommentLength = GetLe16(p + 20);
        CommentOffset = static_cast<int32_t>(fileSize - CommentLength);
        return true;
    }
    return false;
}

namespace {

// The member's date-time as a comparable value; 0 when it is no real date.
uint32_t DateKey(uint32_t dosDateTime) {
    const uint32_t time = dosDateTime & 0xFFFF;
    const uint32_t date = dosDateTime >> 16;
    const uint32_t year = (date >> 9) + 1980, month = (date >> 5) & 0x0F, day = date & 0x1F;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    static constexpr uint32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool dateOk = month >= 1 && month <= 12 && day >= 1 &&
                        day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    const bool timeOk = (time >> 11) < 24 && ((time >> 5) & 0x3F) < 60 && (time & 0x1F) * 2 < 60;
    return dateOk && timeOk ? dosDateTime : 0;
}

int Sign(long long v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Modes that never report equality put a later equal item after the others.
int LargerFirst(long long listed, long long added) { return added > listed ? 1 : -1; }

}  // namespace

int CompareMembers(TZipSortMode mode, const TZipHeaderInfo& listed, const TZipHeaderInfo& added) {
    switch (mode) {
        case ByName: return CompareText(listed.FullName(), added.FullName());
        case ByFileName: return CompareText(listed.FileName(), added.FileName());
        case ByDirectoryName: return CompareText(listed.Directory(), added.Directory());
        case ByDate: return LargerFirst(DateKey(listed.DateTime), DateKey(added.DateTime));
        case ByCompressedSize: return LargerFirst(listed.CompressedSize, added.CompressedSize);
        case ByUnCompressedSize: return LargerFirst(listed.UncompressedSize, added.UncompressedSize);
        case ByRate:
            return PercentOf(added.UncompressedSize, added.CompressedSize) -
                   PercentOf(listed.UncompressedSize, listed.CompressedSize);
        case ByNone: break;
    }
    if (listed.DiskNumberStart != added.DiskNumberStart)
        return Sign(static_cast<long long>(listed.DiskNumberStart) - added.DiskNumberStart);
    return Sign(static_cast<long long>(listed.LocalHeaderOffset) - added.LocalHeaderOffset);
}

}  // namespace zip
