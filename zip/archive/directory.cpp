// The archive directory of TZipExtractor: finding, loading, rebuilding,
// sorting and querying the members.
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
constexpr size_t kMessageInterval = 10240;

// Shows the busy cursor while alive.
class BusyCursor {
public:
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

bool SignatureAt(TStream& stream, int64_t offset, uint32_t signature) {
    if (offset < 0) return false;
    stream.Seek(offset, soFromBeginning);
    uint8_t bytes[4];
    return stream.Read(bytes, 4) == 4 && GetLe32(bytes) == signature;
}

std::string ReadBytesAt(TStream& stream, int64_t offset, size_t count) {
    std::string bytes(count, '\0');
    stream.Seek(offset < 0 ? 0 : offset, soFromBeginning);
    bytes.resize(stream.Read(bytes.data(), count));
    return bytes;
}

}  // namespace

TZipExtractor::TZipExtractor() {
    OnGetNextDisk = [](TZipExtractor& sender, int disk, std::string& fileName) {
        sender.PromptForDisk(disk, fileName);
    };
}

TZipExtractor::~TZipExtractor() { ResetArchive(); }

void TZipExtractor::OpenArchive() {
    Archive();
    if (!physical_ || plat::GetFileDosTime(zipName_) != archiveDateTime_) LoadDirectory();
}

TStream& TZipExtractor::Archive() {
    if (!archive_) archive_ = std::make_unique<TLFNFileStream>(zipName_, TFileOpenMode::ReadDenyWrite);
    return *archive_;
}

void TZipExtractor::CloseArchive() {
    if (!KeepZipOpen) archive_.reset();
}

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
    RecordArchiveDateTime();
    DropDirectory();
    rebuilt_ = false;
    endCentral_.Clear();
    if (endCentral_.LocateEndRecord(Archive())) {
        currentDisk_ = endCentral_.ThisDisk;
        const bool removable =
            zipName_.size() >= 2 && zipName_[1] == ':' &&
            plat::GetDriveType(plat::AsciiUpper(TakeLeft(zipName_, 3))) == plat::DriveType::Removable;
        multiDiskMode_ = endCentral_.ThisDisk == 0 ? mdNone : removable ? mdRemovableDisks : mdSplitFiles;
        if (endCentral_.TotalEntries != 0) {
            if (multiDiskMode_ != mdNone && endCentral_.CentralStartDisk != currentDisk_)
                SwitchToDisk(endCentral_.CentralStartDisk + 1);
            if (SignatureAt(Archive(), endCentral_.CentralOffset, kCentralEntrySignature))
                Archive().Seek(-4, soFromCurrent);
            else
                RebuildOrFail();
        }
    } else {
        TIncompleteZipMode mode = IncompleteZipMode;
        if (OnInCompleteZip) OnInCompleteZip(*this, mode);
        IncompleteZipMode = mode;
        if (mode == izAssumeMulti) {
            ResetArchive();
            throw EIncompleteZip("Incomplete Zip File");
        }
        RebuildOrFail();
    }
    if (!rebuilt_) physical_ = std::make_unique<TZipMembers>(dupError);
    ReadCentralDirectory();
    if (endCentral_.ThisDisk != 0 && endCentral_.HasComment()) {
        if (endCentral_.ThisDisk != currentDisk_) SwitchToDisk(endCentral_.ThisDisk + 1);
        endCentral_.Comment = ReadBytesAt(Archive(), endCentral_.CommentOffset, endCentral_.CommentLength);
    }
    currentDisk_ = endCentral_.ThisDisk;
    Sort(SortMode);
}

void TZipExtractor::RebuildOrFail() {
    bool rebuilt = false;
    {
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
        nextDisk = [this](TZipHeaderInfo&) -> TStream& {
            SwitchToDisk(currentDisk_ + 2);
            return Archive();
        };
    }
    for (int k = 0; k < endCentral_.TotalEntries; ++k) {
        auto record = std::make_unique<TZipHeaderInfo>();
        // A failed read leaves the stream where it was, so no later entry
        // could be read either.
        if (!record->ReadCentralEntry(Archive(), nextDisk)) break;
        if (rebuilt_) {
            int index = 0;
            if (physical_->Find(record.get(), index)) {
                TZipHeaderInfo& found = physical_->Member(index);
                const int32_t offset = found.LocalHeaderOffset;
                found.Assign(*record);
                found.LocalHeaderOffset = offset;
            }
            continue;
        }
        TZipHeaderInfo& added = physical_->Member(physical_->Add(std::move(record)));
        if (endCentral_.ThisDisk != 0 && added.HasFileComment()) added.SetFileComment(ReadMemberComment(added));
    }
}

bool TZipExtractor::RebuildDirectory() {
    rebuilt_ = true;
    DropDirectory();
    TStream& stream = Archive();
    stream.Seek(plat::SameTextAscii(plat::ExtractFileExt(zipName_), ".EXE") ? kSfxScanStart : 0, soFromBeginning);
    static constexpr uint8_t kSignature[4] = {0x50, 0x4B, 0x03, 0x04};
    size_t matched = 0;
    size_t counted = 0;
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
    stream.Seek(-4, soFromCurrent);
    physical_ = std::make_unique<TZipMembers>(dupError);
    for (;;) {
        auto record = std::make_unique<TZipHeaderInfo>();
        if (!record->ReadLocalEntry(stream)) break;
        // The sizes of such a member follow its data, where the scan cannot
        // find them.
        if (record->HasDataDescriptor() && record->CompressedSize == 0) record->SizesKnown = false;
        const TZipHeaderInfo& added = physical_->Member(physical_->Add(std::move(record)));
        // Sizes are unsigned in the archive; read as signed, a large one
        // would step back and find the same header again.
        int64_t skip = static_cast<uint32_t>(added.CompressedSize) + int64_t{added.ExtraFieldLength};
        if (added.HasDataDescriptor()) skip += 16;
        stream.Seek(skip, soFromCurrent);
    }
    endCentral_.ThisDisk = 0;
    currentDisk_ = 0;
    endCentral_.CentralOffset = static_cast<int32_t>(stream.Position());
    endCentral_.TotalEntries = static_cast<uint16_t>(physical_->Count());
    return true;
}

void TZipExtractor::Sort(TZipSortMode mode) {
    view_.reset();
    if (physical_ && mode != ByNone) {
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
    return view_ ? view_->Member(index) : physical_->Member(index);
}

std::string TZipExtractor::EntryName(int index) const { return Member(index).FileName(); }

std::string TZipExtractor::EntryFullName(int index) const { return Member(index).FullName(); }

std::string TZipExtractor::EntryComment(int index) {
    if (!Member(index).HasFileComment()) return {};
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
    const int64_t resume = stream.Position();
    uint8_t fixed[kCentralEntrySize];
    std::string comment;
    stream.Seek(member.CentralEntryOffset, soFromBeginning);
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
    if (endCentral_.HasComment())
        comment = ReadBytesAt(Archive(), endCentral_.CommentOffset, endCentral_.CommentLength);
    CloseArchive();
    endCentral_.Comment = comment;
    return comment;
}

}  // namespace zip
