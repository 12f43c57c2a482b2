// The in-memory catalogue records of one archive: a member, the end of
// central directory record, and the sorted member list.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zip/decode/member_flags.h"
#include "zip/classlib/object_list.h"
#include "zip/classlib/stream.h"

namespace zip {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kCentralEntrySignature = 0x02014B50;
constexpr uint32_t kEndCentralSignature = 0x06054B50;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralEntrySize = 46;
constexpr size_t kEndCentralSize = 22;


uint16_t GetLe16(const uint8_t* p);
uint32_t GetLe32(const uint8_t* p);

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

    const std::string& FileName() const { return fileName_; }
    const std::string& Directory() const { return directory_; }
    std::string FullName() const { return directory_ + fileName_; }
    void SetFileName(const std::string& name);
    void SetDirectory(const std::string& directory);
    // Splits a raw archive name into Directory and FileName, converting it
    // to the program's code page.
    void SetArchiveName(std::string raw);
    const std::optional<std::string>& FileComment() const { return fileComment_; }
    void SetFileComment(std::string comment) { fileComment_ = std::move(comment); }

    bool IsEncrypted() const { return Flags & kFlagEncrypted; }
    bool HasDataDescriptor() const { return Flags & kFlagDataDescriptor; }
    bool HasFileComment() const { return FileCommentLength != 0; }

    uint16_t VersionMadeBy = 20;
    uint16_t VersionNeeded = 20;
    uint16_t Flags = 0;
    uint16_t CompressionMethod = 8;
    uint32_t DateTime = 0;  // DOS time low, date high, repaired
    uint32_t Crc32 = 0xFFFFFFFF;
    int32_t CompressedSize = 0;
    int32_t UncompressedSize = 0;
    uint16_t FileNameLength = 0;  // length(Directory) + length(FileName)
    uint16_t ExtraFieldLength = 0;
    uint16_t FileCommentLength = 0;
    uint16_t DiskNumberStart = 0;
    uint16_t InternalAttributes = 1;
    uint32_t ExternalAttributes = 0x20;
    int32_t LocalHeaderOffset = 0;
    int32_t CentralEntryOffset = 0;
    bool Selected = false;
    // False when the stored sizes are placeholders with no true value found
    // for them: such a member can never be extracted whole.
    bool SizesKnown = true;

private:
    std::string fileName_;
    std::string directory_;
    std::optional<std::string> fileComment_;
};

// Converts a raw member name: '/' becomes '\', then the OEM code page
// becomes the program's, or UTF-8 does when the name is flagged as UTF-8.
std::string ConvertMemberName(std::string raw, uint16_t flags);

// The end of central directory record.
class TEndCentral : public TObject {
public:
    TEndCentral() = default;  // cleared
    const char* ClassName() const override { return "TEndCentral"; }
    void Clear();
    void Assign(const TEndCentral& source) { *this = source; }
    // Finds the record nearest the end of the stream, within its last
    // 65,528 bytes.
    bool LocateEndRecord(TStream& stream);
    bool HasComment() const { return CommentLength != 0; }

    uint32_t Signature = kEndCentralSignature;
    uint16_t ThisDisk = 0;
    uint16_t CentralStartDisk = 0;
    uint16_t EntriesThisDisk = 0;
    uint16_t TotalEntries = 0;
    int32_t CentralSize = 0;
    int32_t CentralOffset = 0;
    uint16_t CommentLength = 0;
    std::optional<std::string> Comment;  // cached on demand
    int32_t CommentOffset = 0;           // file size minus CommentLength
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

    explicit TSortedZip(TDuplicates duplicates) : TSortedObjectList<Slot>(duplicates) {}
    const char* ClassName() const override { return "TSortedZip"; }
    int Compare(TKey listed, TKey key) const override { return CompareMembers(SortMode, *listed, *key); }
    TZipHeaderInfo& Member(int index) const { return *this->Item(index); }

    TZipSortMode SortMode = ByNone;
};
// The directory's members, which it owns, and a view of them in another order.
using TZipMembers = TSortedZip<std::unique_ptr<TZipHeaderInfo>>;
using TZipMemberView = TSortedZip<TZipHeaderInfo*>;

}  // namespace zip
