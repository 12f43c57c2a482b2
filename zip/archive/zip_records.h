// The in-memory catalogue records of one archive: a member, the end of
// central directory record, and the sorted member list.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zip/decode/member_flags.h"
#include "zip/classlib/object_list.h"
#include "zip/classlib/stream.h"

namespace zip {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kCentralEntrySignature = 0x02014B50;
constexpr uint32_t kEndCentralSignature = 0x06054B50;
constexpr uint32_t kZip64EndSignature = 0x06064B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralEntrySize = 46;
constexpr size_t kEndCentralSize = 22;
constexpr size_t kZip64EndSize = 56;
constexpr size_t kZip64LocatorSize = 20;
// The longest comment the format allows, and so how far from the end of
// the file the end record can lie.
constexpr size_t kMaxCommentLength = 65535;


uint16_t GetLe16(const uint8_t* p);
uint32_t GetLe32(const uint8_t* p);
uint64_t GetLe64(const uint8_t* p);

// Whether the 4 bytes at `offset` are the signature; the stream is left
// after them.
bool SignatureAt(TStream& stream, uint64_t offset, uint32_t signature);

class TZipHeaderInfo;
// Called when a central entry runs on past the end of its disk: switches to
// the next disk and returns the stream to go on reading from.
using TNextDiskProc = std::function<TStream&(TZipHeaderInfo& record)>;

// One member.
class TZipHeaderInfo : public TObject {
public:
    const char* ClassName() const override { return "TZipHeaderInfo"; }
    void Assign(const TZipHeaderInfo& source);

    // Reads the central entry at the stream's position. On failure the
    // stream is put back where it stood.
    bool ReadCentralEntry(TStream& stream, const TNextDiskProc& nextDisk = nullptr);
    // Reads the local header at the stream's position and leaves the stream
    // after its name. On failure the stream is put back.
    bool ReadLocalEntry(TStream& stream);

    std::string_view FileName() const { return std::string_view(fullName_).substr(fileNameStart_); }
    std::string_view Directory() const { return std::string_view(fullName_).substr(0, fileNameStart_); }
    // Directory + FileName.
    const std::string& FullName() const { return fullName_; }
    void SetFileName(std::string_view name);
    void SetDirectory(std::string_view directory);
    // Splits a raw archive name into Directory and FileName, converting it
    // to the program's code page.
    void SetArchiveName(std::string raw);
    // The cached comment; null until it is read.
    const std::string* FileComment() const { return fileComment_.get(); }
    void SetFileComment(std::string comment) { fileComment_ = std::make_shared<const std::string>(std::move(comment)); }

    bool IsEncrypted() const { return Flags & kFlagEncrypted; }
    bool HasDataDescriptor() const { return Flags & kFlagDataDescriptor; }
    bool HasFileComment() const { return FileCommentLength != 0; }

    // Declared widest first, so that a record of which an archive may hold
    // millions carries no padding.
    // Sizes and offsets are unsigned and 64-bit: a ZIP64 extra field
    // replaces their 32-bit markers.
    uint64_t CompressedSize = 0;
    uint64_t UncompressedSize = 0;
    uint64_t LocalHeaderOffset = 0;
    uint64_t CentralEntryOffset = 0;
    uint32_t DateTime = 0;  // DOS time low, date high, repaired
    uint32_t Crc32 = 0xFFFFFFFF;
    uint32_t DiskNumberStart = 0;
    uint32_t ExternalAttributes = 0x20;
    uint16_t VersionMadeBy = 20;
    uint16_t VersionNeeded = 20;
    uint16_t Flags = 0;
    uint16_t CompressionMethod = 8;
    uint16_t FileNameLength = 0;  // length(Directory) + length(FileName)
    uint16_t ExtraFieldLength = 0;
    uint16_t FileCommentLength = 0;
    uint16_t InternalAttributes = 1;
    bool Selected = false;
    // False when the stored sizes are placeholders with no true value found
    // for them: such a member can never be extracted whole.
    bool SizesKnown = true;

private:
    // Takes what the extra field says: ZIP64 sizes and offset, and Info-ZIP's
    // Unicode path when it belongs to the stored name.
    void ReadExtraField(const std::string& extra, const std::string& rawName, bool central);

    // One string for both parts: a member's path is mostly wanted whole, and
    // one allocation per member is half the memory of two.
    std::string fullName_;
    uint32_t fileNameStart_ = 0;
    // Shared by copies: a comment is only ever replaced whole.
    std::shared_ptr<const std::string> fileComment_;
};

// Converts a raw member name: '/' becomes '\\' and the name's code page
// becomes the program's. The name is UTF-8 when flagged so, or when it is
// valid UTF-8 written on Unix or macOS (the host byte of "version made by"),
// where every current tool writes UTF-8 without saying so; otherwise it is
// OEM text.
std::string ConvertMemberName(std::string raw, uint16_t flags, uint16_t versionMadeBy = 0);

// The end of central directory record.
class TEndCentral : public TObject {
public:
    TEndCentral() = default;  // cleared
    const char* ClassName() const override { return "TEndCentral"; }
    void Clear();
    void Assign(const TEndCentral& source) { *this = source; }
    // Finds the record nearest the end of the stream, within the reach of
    // the longest comment, and the ZIP64 end record its locator points to;
    // the ZIP64 record's values replace the classic ones.
    bool LocateEndRecord(TStream& stream);
    bool HasComment() const { return CommentLength != 0; }

    uint32_t Signature = kEndCentralSignature;
    uint32_t ThisDisk = 0;
    uint32_t CentralStartDisk = 0;
    uint64_t EntriesThisDisk = 0;
    uint64_t TotalEntries = 0;
    uint64_t CentralSize = 0;
    uint64_t CentralOffset = 0;
    uint16_t CommentLength = 0;
    std::optional<std::string> Comment;  // cached on demand
    uint64_t CommentOffset = 0;          // file size minus CommentLength
    // Where the central directory really ends: the ZIP64 end record when
    // there is one, else the classic record.
    uint64_t CentralEnd = 0;

private:
    // Takes the values of the ZIP64 end record when a locator precedes the
    // classic record.
    void ReadZip64Record(TStream& stream);
};

enum TZipSortMode {
    ByName,
    ByFileName,
    ByDirectoryName,
    ByDate,
    ByCompressedSize,
    ByUnCompressedSize,
    ByRate,
    ByNone,
};

// <0, 0, >0: where `added` goes among members ordered by `mode`. ByNone
// orders by disk and then by local header offset.
int CompareMembers(TZipSortMode mode, const TZipHeaderInfo& listed, const TZipHeaderInfo& added);

// Members ordered by a sort mode; an item is its own key.
template <class Slot>
class TSortedZip : public TSortedObjectList<Slot> {
public:
    using typename TSortedObjectList<Slot>::TKey;

    // A ZIP64 archive may hold far more than the 65,520 members a plain
    // list can take.
    static constexpr int kMemberLimit = 0x7FFFFFF0;

    explicit TSortedZip(TDuplicates duplicates) : TSortedObjectList<Slot>(duplicates, kMemberLimit) {}
    const char* ClassName() const override { return "TSortedZip"; }
    int Compare(TKey listed, TKey key) const override { return CompareMembers(SortMode, *listed, *key); }
    TZipHeaderInfo& Member(int index) const { return *this->Item(index); }

    TZipSortMode SortMode = ByNone;
};
// The directory's members, which it owns, and a view of them in another order.
using TZipMembers = TSortedZip<std::unique_ptr<TZipHeaderInfo>>;
using TZipMemberView = TSortedZip<TZipHeaderInfo*>;

}  // namespace zip
