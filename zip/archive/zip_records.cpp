#include "zip/archive/zip_records.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/codepage.h"
#include "zip/decode/crc32.h"
#include "zip/archive/helpers.h"
#include "zip/classlib/text.h"

namespace zip {

uint16_t GetLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t GetLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t GetLe64(const uint8_t* p) { return GetLe32(p) | uint64_t{GetLe32(p + 4)} << 32; }

bool SignatureAt(TStream& stream, uint64_t offset, uint32_t signature) {
    if (offset > uint64_t(INT64_MAX)) return false;
    stream.Seek(int64_t(offset), soFromBeginning);
    uint8_t bytes[4];
    return stream.Read(bytes, 4) == 4 && GetLe32(bytes) == signature;
}

namespace {

constexpr uint32_t kSizeMarker = 0xFFFFFFFF;  // "see the ZIP64 extra field"
constexpr uint16_t kDiskMarker = 0xFFFF;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint16_t kUnicodePathExtraId = 0x7075;
// Hosts of "version made by" whose zip tools write names in UTF-8.
constexpr uint8_t kHostUnix = 3, kHostMacOs = 19;

std::string ReadBytes(TStream& stream, size_t length, bool& ok) {
    std::string bytes(length, '\0');
    ok = stream.Read(bytes.data(), length) == length;
    return bytes;
}

uint32_t CrcOf(const std::string& s) {
    return ~UpdateCrc(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// One field of a ZIP64 extra block, taken when its 32-bit value is the
// marker and the block still holds it.
template <class T>
void TakeZip64Field(T& field, uint64_t marker, size_t width, const uint8_t*& p, const uint8_t* end) {
    if (field != marker || size_t(end - p) < width) return;
    field = static_cast<T>(width == 8 ? GetLe64(p) : GetLe32(p));
    p += width;
}

// The lead bytes of UTF-8 sequences: how many bytes follow, the value bits
// of the lead byte, and the smallest value the sequence may carry (smaller
// ones are overlong forms).
struct TUtf8Lead {
    uint8_t low, high;
    size_t more;
    uint8_t mask;
    uint32_t least;
};
constexpr TUtf8Lead kUtf8Leads[] = {
    {0xC2, 0xDF, 1, 0x1F, 0x80},
    {0xE0, 0xEF, 2, 0x0F, 0x800},
    {0xF0, 0xF4, 3, 0x07, 0x10000},
};

// Whether the bytes are well-formed UTF-8: no overlong forms, no
// surrogates, nothing past U+10FFFF.
bool IsValidUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const uint8_t* end = p + s.size();
    while (p < end) {
        const uint8_t lead = *p++;
        if (lead < 0x80) continue;
        const TUtf8Lead* kind = std::find_if(std::begin(kUtf8Leads), std::end(kUtf8Leads),
                                             [&](const TUtf8Lead& k) { return lead >= k.low && lead <= k.high; });
        if (kind == std::end(kUtf8Leads)) return false;
        size_t more = kind->more;
        uint32_t code = lead & kind->mask;
        const uint32_t least = kind->least;
        if (size_t(end - p) < more) return false;
        for (; more > 0; --more, ++p) {
            if ((*p & 0xC0) != 0x80) return false;
            code = code << 6 | (*p & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    }
    return true;
}

}  // namespace

std::string ConvertMemberName(std::string raw, uint16_t flags, uint16_t versionMadeBy) {
    const uint8_t host = uint8_t(versionMadeBy >> 8);
    const bool utf8 = (flags & kFlagUtf8Name) || ((host == kHostUnix || host == kHostMacOs) && IsValidUtf8(raw));
    std::string name = utf8 ? plat::Utf8ToCp1251(raw, '_') : plat::Cp866ToCp1251(raw);
    // Separators and the end of the name are looked for after decoding, so
    // that an over-long UTF-8 form of "/" or of a zero byte cannot hide one.
    const auto zero = name.find('\0');
    if (zero != std::string::npos) name.resize(zero);
    SlashesToBackslashes(name);
    return name;
}

void TZipHeaderInfo::Assign(const TZipHeaderInfo& source) {
    *this = source;
    if (source.FileCommentLength == 0) fileComment_.reset();
}

void TZipHeaderInfo::SetFileName(std::string_view name) {
    fullName_.replace(fileNameStart_, std::string::npos, name);
    FileNameLength = static_cast<uint16_t>(fullName_.size());
}

void TZipHeaderInfo::SetDirectory(std::string_view directory) {
    fullName_.replace(0, fileNameStart_, directory);
    fileNameStart_ = static_cast<uint32_t>(directory.size());
    FileNameLength = static_cast<uint16_t>(fullName_.size());
}

void TZipHeaderInfo::SetArchiveName(std::string name) {
    const auto cut = name.find_last_of("\\:");
    size_t start = cut == std::string::npos ? 0 : cut + 1;
    // A drive part "C:" becomes "C:\" like any other directory part.
    if (start > 0 && name[cut] == ':') name.insert(start++, 1, '\\');
    fullName_ = std::move(name);
    fileNameStart_ = static_cast<uint32_t>(start);
    FileNameLength = static_cast<uint16_t>(fullName_.size());
}

void TZipHeaderInfo::ReadExtraField(const std::string& extra, const std::string& rawName, bool central) {
    const bool sizesMarked = CompressedSize == kSizeMarker || UncompressedSize == kSizeMarker;
    bool zip64Read = false;
    const auto* p = reinterpret_cast<const uint8_t*>(extra.data());
    const uint8_t* end = p + extra.size();
    while (end - p >= 4) {
        const uint16_t id = GetLe16(p);
        const size_t size = std::min<size_t>(GetLe16(p + 2), size_t(end - p - 4));
        const uint8_t* data = p + 4;
        p = data + size;
        if (id == kZip64ExtraId) {
            // Only the fields whose 32-bit value is the marker are there,
            // in this order.
            const uint8_t* field = data;
            TakeZip64Field(UncompressedSize, kSizeMarker, 8, field, p);
            TakeZip64Field(CompressedSize, kSizeMarker, 8, field, p);
            if (central) {
                TakeZip64Field(LocalHeaderOffset, kSizeMarker, 8, field, p);
                TakeZip64Field(DiskNumberStart, kDiskMarker, 4, field, p);
            }
            zip64Read = true;
        } else if (id == kUnicodePathExtraId && size > 5 && data[0] == 1 && GetLe32(data + 1) == CrcOf(rawName)) {
            // Written beside an OEM name; an old tool that renamed the
            // member without knowing the field leaves a CRC that no longer
            // matches, and the stored name wins.
            std::string utf8(reinterpret_cast<const char*>(data + 5), size - 5);
            SetArchiveName(ConvertMemberName(std::move(utf8), kFlagUtf8Name));
        }
    }
    // Markers nobody replaced: the true sizes are not in the archive.
    if (sizesMarked && !zip64Read) SizesKnown = false;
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
    const std::string raw = ReadBytes(*stream, GetLe16(fixed + 28), ok);
    const std::string extra = ok ? ReadBytes(*stream, GetLe16(fixed + 30), ok) : std::string();
    if (!ok) {
        stream->Seek(start, soFromBeginning);
        return false;
    }
    stream->Skip(GetLe16(fixed + 32));
    VersionMadeBy = GetLe16(fixed + 4);
    VersionNeeded = GetLe16(fixed + 6);
    Flags = GetLe16(fixed + 8);
    SetArchiveName(ConvertMemberName(raw, Flags, VersionMadeBy));
    CompressionMethod = GetLe16(fixed + 10);
    DateTime = RepairDosDateTime(GetLe32(fixed + 12));
    Crc32 = GetLe32(fixed + 16);
    CompressedSize = GetLe32(fixed + 20);
    UncompressedSize = GetLe32(fixed + 24);
    ExtraFieldLength = GetLe16(fixed + 30);
    FileCommentLength = GetLe16(fixed + 32);
    DiskNumberStart = GetLe16(fixed + 34);
    InternalAttributes = GetLe16(fixed + 36);
    ExternalAttributes = GetLe32(fixed + 38);
    LocalHeaderOffset = GetLe32(fixed + 42);
    CentralEntryOffset = uint64_t(start);
    SizesKnown = true;
    ReadExtraField(extra, raw, true);
    return true;
}

bool TZipHeaderInfo::ReadLocalEntry(TStream& stream) {
    const int64_t start = stream.Position();
    uint8_t fixed[kLocalHeaderSize];
    bool ok = stream.Read(fixed, sizeof fixed) == sizeof fixed && GetLe32(fixed) == kLocalHeaderSignature;
    const std::string raw = ok ? ReadBytes(stream, GetLe16(fixed + 26), ok) : std::string();
    if (!ok) {
        stream.Seek(start, soFromBeginning);
        return false;
    }
    // The extra field is looked at but left for the caller to skip.
    const std::string extra = ReadBytes(stream, GetLe16(fixed + 28), ok);
    stream.Seek(start + int64_t(sizeof fixed + raw.size()), soFromBeginning);
    Flags = GetLe16(fixed + 6);
    SetArchiveName(ConvertMemberName(raw, Flags));
    VersionMadeBy = 0;
    VersionNeeded = GetLe16(fixed + 4);
    CompressionMethod = GetLe16(fixed + 8);
    DateTime = RepairDosDateTime(GetLe32(fixed + 10));
    Crc32 = GetLe32(fixed + 14);
    CompressedSize = GetLe32(fixed + 18);
    UncompressedSize = GetLe32(fixed + 22);
    ExtraFieldLength = GetLe16(fixed + 28);
    FileCommentLength = 0;
    DiskNumberStart = 0;
    InternalAttributes = 0;
    ExternalAttributes = 0;
    CentralEntryOffset = 0;
    LocalHeaderOffset = uint64_t(start);
    SizesKnown = true;
    ReadExtraField(extra, raw, false);
    return true;
}

void TEndCentral::Clear() { *this = TEndCentral{}; }

namespace {

// Reads `size` bytes at `offset` when they start with `signature`.
bool RecordAt(TStream& stream, uint64_t offset, uint32_t signature, uint8_t* record, size_t size) {
    if (offset > uint64_t(INT64_MAX)) return false;
    stream.Seek(int64_t(offset), soFromBeginning);
    return stream.Read(record, size) == size && GetLe32(record) == signature;
}

}  // namespace

bool TEndCentral::LocateEndRecord(TStream& stream) {
    const int64_t fileSize = stream.Size();
    if (fileSize < static_cast<int64_t>(kEndCentralSize)) return false;
    const auto window = static_cast<size_t>(std::min<int64_t>(fileSize, kEndCentralSize + kMaxCommentLength));
    std::vector<uint8_t> tail(window);
    const int64_t windowStart = fileSize - static_cast<int64_t>(window);
    stream.Seek(windowStart, soFromBeginning);
    if (stream.Read(tail.data(), window) != window) return false;
    // Backwards, so the record nearest the end of the file wins.
    for (size_t at = window - kEndCentralSize + 1; at-- > 0;) {
        const uint8_t* p = tail.data() + at;
        if (p[0] != 0x50 || GetLe32(p) != kEndCentralSignature) continue;
        ThisDisk = GetLe16(p + 4);
        CentralStartDisk = GetLe16(p + 6);
        EntriesThisDisk = GetLe16(p + 8);
        TotalEntries = GetLe16(p + 10);
        CentralSize = GetLe32(p + 12);
        CentralOffset = GetLe32(p + 16);
        CommentLength = GetLe16(p + 20);
        CommentOffset = uint64_t(fileSize) - CommentLength;
        CentralEnd = uint64_t(windowStart) + at;
        ReadZip64Record(stream);
        return true;
    }
    return false;
}

void TEndCentral::ReadZip64Record(TStream& stream) {
    uint8_t locator[kZip64LocatorSize];
    if (CentralEnd < kZip64LocatorSize ||
        !RecordAt(stream, CentralEnd - kZip64LocatorSize, kZip64LocatorSignature, locator, sizeof locator))
        return;
    // Where the locator says, or, in an archive with bytes in front of it,
    // just before the locator, where every writer puts it.
    uint8_t record[kZip64EndSize];
    uint64_t at = GetLe64(locator + 8);
    if (!RecordAt(stream, at, kZip64EndSignature, record, sizeof record)) {
        const uint64_t before = kZip64LocatorSize + kZip64EndSize;
        at = CentralEnd - before;
        if (CentralEnd < before || !RecordAt(stream, at, kZip64EndSignature, record, sizeof record)) return;
    }
    ThisDisk = GetLe32(record + 16);
    CentralStartDisk = GetLe32(record + 20);
    EntriesThisDisk = GetLe64(record + 24);
    TotalEntries = GetLe64(record + 32);
    CentralSize = GetLe64(record + 40);
    CentralOffset = GetLe64(record + 48);
    CentralEnd = at;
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

// Modes that never report equality put a later equal item after the others.
int LargerFirst(uint64_t listed, uint64_t added) { return added > listed ? 1 : -1; }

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
            return PercentOf64(int64_t(added.UncompressedSize), int64_t(added.CompressedSize)) -
                   PercentOf64(int64_t(listed.UncompressedSize), int64_t(listed.CompressedSize));
        case ByNone: break;
    }
    if (listed.DiskNumberStart != added.DiskNumberStart) return listed.DiskNumberStart < added.DiskNumberStart ? -1 : 1;
    if (listed.LocalHeaderOffset == added.LocalHeaderOffset) return 0;
    return listed.LocalHeaderOffset < added.LocalHeaderOffset ? -1 : 1;
}

}  // namespace zip
