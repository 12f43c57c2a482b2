// The archive directory of TZipExtractor: finding, loading, rebuilding,
// sorting and querying the members.
#include <algorithm>
#include <cstdint>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/system.h"
#include "platform/exceptions.h"
#include "zip/archive/helpers.h"
#include "zip/classlib/text.h"
#include "zip/archive/zip_extractor.h"

namespace zip {
namespace {

// A self-extracting program's own code comes first; no archive starts inside it.
constexpr int64_t kSfxScanStart = 14000;
// ProcessMessages runs once every 10240 scanned bytes that start no match, so a long scan does not
// freeze the window.
constexpr size_t kMessageInterval = 10240;

// Shows the busy cursor while alive.
class BusyCursor {
public:
    // Holds a reference to the callback, so the std::function must outlive the guard; an empty
    // callback makes the guard do nothing.
    explicit BusyCursor(const std::function<void(bool)>& set) : set_(set) {
        if (set_) set_(true);
    }
    ~BusyCursor() {
        if (set_) set_(false);
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    const std::function<void(bool)>& set_;
};

// Offsets beyond INT64_MAX are clamped before the seek. The result is cut to what Read delivered,
// so a short read gives a shorter string, not one padded with zeros.
std::string ReadBytesAt(TStream& stream, uint64_t offset, size_t count) {
    std::string bytes(count, '\0');
    stream.Seek(int64_t(std::min<uint64_t>(offset, INT64_MAX)), soFromBeginning);
    bytes.resize(stream.Read(bytes.data(), count));
    return bytes;
}

}  // namespace

TZipExtractor::TZipExtractor() {
    // The default disk callback is PromptForDisk, which finds a split segment by name or asks the
    // user for a removable disk.
    OnGetNextDisk = [](TZipExtractor& sender, int disk, std::string& fileName) {
        sender.PromptForDisk(disk, fileName);
    };
}

TZipExtractor::~TZipExtractor() { ResetArchive(); }

void TZipExtractor::OpenArchive() {
    Archive();
    // The directory is reloaded only when none is loaded or the file's DOS time differs from the
    // one recorded at the last load.
    if (!physical_ || plat::GetFileDosTime(zipName_) != archiveDateTime_) LoadDirectory();
}

TStream& TZipExtractor::Archive() {
    // Opened on first use and reused until a reset, or until CloseArchive when KeepZipOpen is off.
    if (!archive_) archive_ = std::make_unique<TLFNFileStream>(zipName_, TFileOpenMode::ReadDenyWrite);
    return *archive_;
}

void TZipExtractor::CloseArchive() {
    if (!KeepZipOpen) archive_.reset();
}

// Forgets everything about the current archive, including its name; the load failure paths call it
// before they throw.
void TZipExtractor::ResetArchive() {
    archive_.reset();
    DropDirectory();
    endCentral_.Clear();
    rebuilt_ = false;
    archiveDateTime_.reset();
    multiDiskMode_ = mdNone;
    zipName_.clear();
}

void TZipExtractor::DropDirectory() {
    view_.reset();
    physical_.reset();
}

void TZipExtractor::RecordArchiveDateTime() { archiveDateTime_ = plat::GetFileDosTime(zipName_); }

void TZipExtractor::LoadDirectory() {
    // The time is recorded first so OpenArchive can later notice a change. Fields from an earlier
    // load are cleared.
    RecordArchiveDateTime();
    DropDirectory();
    rebuilt_ = false;
    shift_ = 0;
    unreadEntries_ = 0;
    endCentral_.Clear();
    if (endCentral_.LocateEndRecord(Archive())) {
        // currentDisk_ is one below the number SwitchToDisk takes, hence the -1 here and the +2
        // used to reach the next disk.
        currentDisk_ = OneBasedDisk(endCentral_.ThisDisk) - 1;
        lastDiskName_ = zipName_;
        multiDiskMode_ = DiskModeOfArchive();
        if (endCentral_.TotalEntries != 0) {
            if (multiDiskMode_ != mdNone && endCentral_.CentralStartDisk != uint32_t(currentDisk_))
                SwitchToDisk(OneBasedDisk(endCentral_.CentralStartDisk));
            if (!FindCentralDirectory()) RebuildOrFail();
        }
    } else {
        // With no end record, the callback may change the mode. Assuming a multi-disk set gives up
        // with EIncompleteZip; any other mode scans for local headers instead.
        TIncompleteZipMode mode = IncompleteZipMode;
        if (OnInCompleteZip) OnInCompleteZip(*this, mode);
        IncompleteZipMode = mode;
        if (mode == izAssumeMulti) {
            ResetArchive();
            throw EIncompleteZip("Incomplete Zip File");
        }
        RebuildOrFail();
    }
    // A rebuilt directory already holds the scanned members, and ReadCentralDirectory then only
    // updates them.
    if (!rebuilt_) physical_ = std::make_unique<TZipMembers>(dupError);
    ReadCentralDirectory();
    // On a multi-disk set, the archive comment is read now from the end record's disk, because a
    // later ArchiveComment reads from whatever disk is current.
    if (endCentral_.ThisDisk != 0 && endCentral_.HasComment()) {
        if (endCentral_.ThisDisk != uint32_t(currentDisk_)) SwitchToDisk(OneBasedDisk(endCentral_.ThisDisk));
        endCentral_.Comment = ReadBytesAt(Archive(), endCentral_.CommentOffset, endCentral_.CommentLength);
    }
    currentDisk_ = OneBasedDisk(endCentral_.ThisDisk) - 1;
    Sort(SortMode);
}

TMultiDiskMode TZipExtractor::DiskModeOfArchive() {
    const TEndCentral& end = endCentral_;
    if (end.ThisDisk == 0) return mdNone;
    // A removable drive means the disks are swapped in one drive. The root is the name's first
    // three characters, upper-cased, so "a:\set.zip" gives "A:\".
    const bool removable = zipName_.size() >= 2 && zipName_[1] == ':' &&
                           plat::GetDriveType(plat::AsciiUpper(TakeLeft(zipName_, 3))) == plat::DriveType::Removable;
    if (removable) return mdRemovableDisks;
    // A file whose end record names a later disk but that holds the whole
    // central directory and the members it names, with no first segment
    // beside it, is read as one file: some writers number the only disk
    // wrongly. Without its members it is a split set missing a segment.
    const bool wholeDirectory = end.CentralStartDisk == end.ThisDisk && end.EntriesThisDisk == end.TotalEntries;
    std::string first = zipName_;
    // Builds the name of segment 1 by the split naming rules, so "set.zip" gives "set.001", or
    // "set.z01" when only that file exists.
    PromptForSplitSegment(1, first);
    if (!wholeDirectory || plat::FileExists(first)) return mdSplitFiles;
    // A single-file reading is accepted only when the first central entry points at a real local
    // header.
    if (end.TotalEntries == 0 || FirstMemberIsHere()) return mdNone;
    throw EIncompleteZip("Missing segment " + first);
}

bool TZipExtractor::FirstMemberIsHere() {
    TStream& stream = Archive();
    uint8_t entry[kCentralEntrySize];
    if (!SignatureAt(stream, endCentral_.CentralOffset, kCentralEntrySignature)) return false;
    stream.Seek(-4, soFromCurrent);
    // Offset 42 of the fixed central entry holds the member's local header offset.
    return stream.Read(entry, sizeof entry) == sizeof entry &&
           SignatureAt(stream, GetLe32(entry + 42), kLocalHeaderSignature);
}

bool TZipExtractor::FindCentralDirectory() {
    TStream& stream = Archive();
    const TEndCentral& end = endCentral_;
    if (SignatureAt(stream, end.CentralOffset, kCentralEntrySignature)) {
        // Steps back over the signature so ReadCentralDirectory starts at the entry's first byte.
        stream.Seek(-4, soFromCurrent);
        return true;
    }
    // Bytes put in front of the archive without adjusting its offsets (a
    // self-extractor's stub): the central directory really starts its size
    // before the record that follows it, and every offset is off by as much.
    if (multiDiskMode_ != mdNone || end.CentralSize > end.CentralEnd) return false;
    // For example, CentralEnd 1100, CentralSize 100 and a stated offset of 900 give a real start
    // of 1000 and shift_ 100.
    const uint64_t realStart = end.CentralEnd - end.CentralSize;
    if (!SignatureAt(stream, realStart, kCentralEntrySignature)) return false;
    shift_ = realStart - end.CentralOffset;  // modulo 2^64: the shift may be negative
    stream.Seek(int64_t(realStart), soFromBeginning);
    return true;
}

void TZipExtractor::RebuildOrFail() {
    bool rebuilt = false;
    {
        // The busy cursor is restored when the guard's scope ends, before any failure is thrown.
        BusyCursor busy(SetBusyCursor);
        rebuilt = RebuildDirectory();
    }
    if (!rebuilt) {
        ResetArchive();
        throw EBadZipFile("Not a valid zip file!");
    }
}

void TZipExtractor::ReadCentralDirectory() {
    TNextDiskProc nextDisk;
    if (multiDiskMode_ != mdNone && !rebuilt_) {
        // Called by the entry reader for the next disk: with a zero-based currentDisk_ of 1, disk
        // 3 is opened.
        nextDisk = [this](TZipHeaderInfo&) -> TStream& {
            SwitchToDisk(currentDisk_ + 2);
            return Archive();
        };
    }
    uint64_t read = 0;
    for (; read < endCentral_.TotalEntries; ++read) {
        auto record = std::make_unique<TZipHeaderInfo>();
        // A failed read leaves the stream where it was, so no later entry
        // could be read either.
        if (!record->ReadCentralEntry(Archive(), nextDisk)) break;
        // shift_ is zero unless FindCentralDirectory found bytes in front of the archive.
        record->LocalHeaderOffset += shift_;
        if (rebuilt_) {
            int index = 0;
            // In a rebuilt directory, a central entry only refreshes the matching scanned member
            // and keeps its scanned local offset. Entries with no match add nothing.
            if (physical_->Find(record.get(), index)) {
                TZipHeaderInfo& found = physical_->Member(index);
                const uint64_t offset = found.LocalHeaderOffset;
                found.Assign(*record);
                found.LocalHeaderOffset = offset;
            }
            continue;
        }
        TZipHeaderInfo& added = physical_->Member(physical_->Add(std::move(record)));
        // On a multi-disk set, each member comment is read while this entry's disk is open.
        if (endCentral_.ThisDisk != 0 && added.HasFileComment()) added.SetFileComment(ReadMemberComment(added));
    }
    // A rebuilt directory's members came from the scan; only a read one can
    // have lost entries.
    if (!rebuilt_) unreadEntries_ = endCentral_.TotalEntries - read;
}

bool TZipExtractor::RebuildDirectory() {
    rebuilt_ = true;
    DropDirectory();
    TStream& stream = Archive();
    // An .EXE file is scanned from byte 14000; any other file from its start.
    stream.Seek(plat::SameTextAscii(plat::ExtractFileExt(zipName_), ".EXE") ? kSfxScanStart : 0, soFromBeginning);
    static constexpr uint8_t kSignature[4] = {0x50, 0x4B, 0x03, 0x04};
    size_t matched = 0;
    size_t counted = 0;
    // Reads byte by byte until all 4 signature bytes appear in a row; reaching the end of the file
    // first makes the rebuild fail.
    while (matched < 4) {
        uint8_t byte = 0;
        if (stream.Read(&byte, 1) != 1) return false;
        if (matched > 0 && byte == kSignature[matched]) {
            ++matched;
            continue;
        }
        // A byte that breaks the sequence may itself begin a signature.
        matched = byte == 0x50 ? 1 : 0;
        if (matched == 0 && ++counted % kMessageInterval == 0 && DoProcessMessages && ProcessMessages)
            ProcessMessages();
    }
    // Moves back to the signature's first byte so ReadLocalEntry reads the whole header.
    stream.Seek(-4, soFromCurrent);
    physical_ = std::make_unique<TZipMembers>(dupError);
    for (;;) {
        auto record = std::make_unique<TZipHeaderInfo>();
        if (!record->ReadLocalEntry(stream)) break;
        // The sizes of such a member follow its data, where the scan cannot
        // find them.
        if (record->HasDataDescriptor() && record->CompressedSize == 0) record->SizesKnown = false;
        const TZipHeaderInfo& added = physical_->Member(physical_->Add(std::move(record)));
        // For example, position 130, 5000 compressed bytes, 4 extra-field bytes and a data
        // descriptor give a next seek to 5150.
        uint64_t next = uint64_t(stream.Position()) + added.CompressedSize + added.ExtraFieldLength;
        if (added.HasDataDescriptor()) next += 16;
        // Sizes too large for a seek end the scan instead of wrapping the offset.
        if (next > uint64_t(INT64_MAX)) break;
        stream.Seek(int64_t(next), soFromBeginning);
    }
    endCentral_.ThisDisk = 0;
    currentDisk_ = 0;
    // Central entries are then read from where the scan stopped, to update the scanned members.
    endCentral_.CentralOffset = uint64_t(stream.Position());
    endCentral_.TotalEntries = uint64_t(physical_->Count());
    return true;
}

void TZipExtractor::Sort(TZipSortMode mode) {
    view_.reset();
    if (physical_ && mode != ByNone) {
        // The view accepts duplicates and is filled from the physical list. With ByNone there is
        // no view, and indexes follow the physical order.
        view_ = std::make_unique<TZipMemberView>(dupAccept);
        view_->SortMode = mode;
        for (int i = 0; i < physical_->Count(); ++i) view_->Add(physical_->Item(i));
    }
    SortMode = mode;
}

int TZipExtractor::Count() const { return physical_ ? physical_->Count() : 0; }

void TZipExtractor::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) throw EListError(FormatInt("Index %d is out of range", index));
}

TZipHeaderInfo& TZipExtractor::Member(int index) const {
    CheckIndex(index);
    // Index i is the i-th member in SortMode order whenever a sorted view exists.
    return view_ ? view_->Member(index) : physical_->Member(index);
}

std::string TZipExtractor::EntryName(int index) const { return std::string(Member(index).FileName()); }

std::string TZipExtractor::EntryFullName(int index) const { return Member(index).FullName(); }

std::string TZipExtractor::EntryComment(int index) {
    if (!Member(index).HasFileComment()) return {};
    // A comment already read is returned from the cache; otherwise it is read from the central
    // entry and cached.
    if (Member(index).FileComment()) return *Member(index).FileComment();
    OpenArchive();
    // Opening may have reloaded a changed archive.
    TZipHeaderInfo& member = Member(index);
    std::string comment = member.HasFileComment() ? ReadMemberComment(member) : std::string();
    CloseArchive();
    member.SetFileComment(comment);
    return comment;
}

std::string TZipExtractor::ReadMemberComment(const TZipHeaderInfo& member) {
    TStream& stream = Archive();
    // The stream position is restored afterwards, so ReadCentralDirectory can call this in the
    // middle of its loop.
    const int64_t resume = stream.Position();
    uint8_t fixed[kCentralEntrySize];
    std::string comment;
    stream.Seek(int64_t(member.CentralEntryOffset), soFromBeginning);
    if (stream.Read(fixed, sizeof fixed) == sizeof fixed) {
        // The lengths as stored: a converted name may be shorter.
        stream.Seek(GetLe16(fixed + 28) + GetLe16(fixed + 30), soFromCurrent);
        comment.resize(member.FileCommentLength);
        comment.resize(stream.Read(comment.data(), comment.size()));
    }
    stream.Seek(resume, soFromBeginning);
    return comment;
}

std::string TZipExtractor::ArchiveComment() {
    if (!endCentral_.HasComment()) return {};
    if (endCentral_.Comment) return *endCentral_.Comment;
    OpenArchive();
    std::string comment;
    // Checked again because OpenArchive may have reloaded a changed archive.
    if (endCentral_.HasComment())
        comment = ReadBytesAt(Archive(), endCentral_.CommentOffset, endCentral_.CommentLength);
    CloseArchive();
    // Cached even when empty, so the archive is not opened again to look for it.
    endCentral_.Comment = comment;
    return comment;
}

}  // namespace zip
