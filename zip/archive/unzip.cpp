// Extraction of the selected members: UnZip and one member at a time.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/path.h"
#include "zip/decode/decode_context.h"
#include "platform/exceptions.h"
#include "zip/archive/extract_io.h"
#include "zip/archive/helpers.h"
#include "zip/archive/member_path.h"
#include "zip/archive/member_support.h"
#include "zip/archive/wildcard.h"
#include "zip/archive/zip_extractor.h"

namespace zip {
namespace {

// Restores the sort mode when it goes out of scope.
class SortModeRestorer {
public:
    SortModeRestorer(TZipExtractor& zip, std::optional<TZipSortMode> mode) : zip_(zip), mode_(mode) {}
    ~SortModeRestorer() {
        if (mode_) zip_.Sort(*mode_);
    }
    SortModeRestorer(const SortModeRestorer&) = delete;
    SortModeRestorer& operator=(const SortModeRestorer&) = delete;

private:
    TZipExtractor& zip_;
    std::optional<TZipSortMode> mode_;
};

bool SelectedByPatterns(const std::vector<std::string>& patterns, const std::string& fullName) {
    const std::string name = plat::AsciiLower(fullName);
    for (const std::string& pattern : patterns)
        if (IsMatch(plat::AsciiLower(pattern), name)) return true;
    return false;
}

TDecodeMember DecodeMemberOf(const TZipHeaderInfo& m) {
    TDecodeMember d;
    d.Flags = m.Flags;
    d.CompressionMethod = m.CompressionMethod;
    d.DateTime = m.DateTime;
    d.Crc32 = m.Crc32;
    d.CompressedSize = int64_t(std::min<uint64_t>(m.CompressedSize, INT64_MAX));
    d.UncompressedSize = m.UncompressedSize;
    return d;
}

uint8_t PasswordCheckByte(const TZipHeaderInfo& m) {
    return m.HasDataDescriptor() ? uint8_t(m.DateTime >> 8) : uint8_t(m.Crc32 >> 24);
}

// Deletes the file it tracks when it goes out of scope, unless kept. It
// tracks a file only once the file was created: a file that could not be
// opened for writing is someone else's.
class TPartialFile {
public:
    TPartialFile() = default;
    ~TPartialFile() {
        if (path_) plat::DeleteFile(*path_);
    }
    TPartialFile(const TPartialFile&) = delete;
    TPartialFile& operator=(const TPartialFile&) = delete;
    void Track(const std::string& path) { path_ = path; }
    void Keep() { path_.reset(); }

private:
    std::optional<std::string> path_;
};

// Whether Windows can create the member under the names it would get: a
// name empty after cleaning would write nothing while reported extracted.
bool FitsWindows(const TZipHeaderInfo& member, const std::string& subdir) {
    if (member.FullName().empty() || !IsPlainWindowsDirectory(subdir)) return false;
    return member.FileName().empty() || IsPlainWindowsName(member.FileName());
}

// A folder just found missing: only its parents still need looking for.
bool CreateMissingDirectory(const std::string& dir) {
    const std::string path = plat::ExcludeTrailingBackslash(dir);
    CreateDirectoryPath(plat::ExtractFileDir(path));
    return plat::CreateDir(path);
}

// Creates the member's file. In a folder not looked at for this member
// (`unchecked`), a file that cannot be made is first taken for a folder a
// handler moved away: the folder is made again and the file tried once
// more, and the failed try leaves the write-failure record as it was.
void CreateOutput(std::optional<TLFNFileStream>& output, const std::string& fileName, const std::string& unchecked) {
    if (!unchecked.empty()) {
        const auto before = plat::LastWriteFailure();
        try {
            output.emplace(fileName, TFileOpenMode::Create);
            return;
        } catch (const EFCreateError&) {
            if (plat::DirectoryExists(unchecked)) throw;
        }
        CreateMissingDirectory(unchecked);
        plat::RestoreWriteFailure(before);
    }
    output.emplace(fileName, TFileOpenMode::Create);
}

}  // namespace

int TZipExtractor::UnZip() {
    OpenArchive();
    auto ctx = std::make_unique<TDecodeContext>();
    TArchiveSource source(*this);
    TExtractorEvents events(*this);
    TDecodeState state;
    state.DoProcessMessages = DoProcessMessages;
    state.Events = &events;
    ctx->Archive = &source;
    ctx->State = &state;
    if (!destDir_.empty() && !plat::DirectoryExists(destDir_)) CreateDirectoryPath(destDir_);

    claimed_.Clear();
    lastFolder_.clear();
    if (!rebuilt_ && endCentral_.TotalEntries != 0) {
        const uint64_t central = endCentral_.CentralOffset + shift_;
        claimed_.Claim(endCentral_.CentralStartDisk, central, central + endCentral_.CentralSize);
    }

    std::optional<TZipSortMode> savedSort;
    if (endCentral_.ThisDisk != 0 && SortMode != ByNone) {
        savedSort = SortMode;
        Sort(ByNone);
    }
    SortModeRestorer restoreSort(*this, savedSort);

    int64_t totalBytes = 0;
    unzipCount_ = SelectMembers(totalBytes);
    state.TotalToProduce = totalBytes;
    bool stopNow = false;
    if (OnStartUnZipInfo) OnStartUnZipInfo(*this, unzipCount_, totalBytes, stopNow);
    if (unzipCount_ > 0 && !stopNow) {
        for (int i = 0; i < Count(); ++i) {
            if (!DoAll && !Member(i).Selected) continue;
            do ExtractMember(*ctx, i);
            while (retry_);
        }
    }
    CloseArchive();
    if (unreadEntries_ > 0)
        throw EBadZipFile(std::to_string(unreadEntries_) + " entries of the central directory could not be read");
    return unzipCount_;
}

int TZipExtractor::SelectMembers(int64_t& totalBytes) {
    int count = 0;
    totalBytes = 0;
    for (int i = 0; i < Count(); ++i) {
        TZipHeaderInfo& m = Member(i);
        m.Selected = DoAll;
        if (m.FileName().empty() && !RecreateDirs)
            m.Selected = false;
        else if (SelectedByPatterns(FilesList, m.FullName()))
            m.Selected = true;
        if (m.Selected) {
            // Declared sizes are the archive's word: the sum must not wrap.
            totalBytes += int64_t(std::min<uint64_t>(m.UncompressedSize, uint64_t(INT64_MAX - totalBytes)));
            ++count;
        }
    }
    return count;
}

void TZipExtractor::ExtractMember(TDecodeContext& ctx, int index) {
    retry_ = false;
    const TZipHeaderInfo member = [&] {
        TZipHeaderInfo copy;
        copy.Assign(Member(index));
        return copy;
    }();
    TDecodeState& state = *ctx.State;
    state.Member = DecodeMemberOf(member);
    const bool directoryEntry = member.FileName().empty();
    const std::string subdir = RelativeDestination(member);
    if (!FitsWindows(member, subdir)) {
        // A nameless entry with folders off was never counted.
        if (!directoryEntry || RecreateDirs) Skip(srInvalidName, member, index);
        return;
    }
    if (!directoryEntry) {
        if (const std::optional<TSkipReason> reason = Undecodable(ctx, member)) {
            Skip(*reason, member, index);
            return;
        }
        ClaimMemberData(member);
    }

    const std::string dir = destDir_ + '\\' + subdir;
    // The folder the last file went to is taken to be there still where
    // nothing before the file's creation depends on it: the creation finds
    // out if a handler moved it away. Others are checked for every member.
    const bool folderUnchecked = !subdir.empty() && dir == lastFolder_ && !directoryEntry && !member.IsEncrypted() &&
                                 OverwriteMode == Always;
    if (!subdir.empty() && !folderUnchecked && !plat::DirectoryExists(dir)) CreateMissingDirectory(dir);
    if (directoryEntry) {
        bool skip = false;
        if (RecreateDirs && OnStartUnZip) OnStartUnZip(*this, index, dir, skip);
        return;
    }
    std::string fileName = dir + std::string(TrimTrailingDotsAndSpaces(member.FileName()));

    if (member.IsEncrypted() && !CheckPassword(state, member, index)) {
        Skip(srPasswordRejected, member, index);
        return;
    }
    if (OverwriteMode != Always && plat::FileExists(fileName) && !ConfirmOverwrite(index, fileName)) {
        Skip(srFileExists, member, index);
        return;
    }

    // A member that does not come out whole leaves nothing behind, whatever
    // stopped it. Declared first, so that the file is closed before it goes.
    TPartialFile partial;
    {
        std::optional<TLFNFileStream> output;
        CreateOutput(output, fileName, folderUnchecked ? dir : std::string());
        partial.Track(fileName);
        lastFolder_ = dir;
        TStreamSink sink(*output);
        ctx.Output = &sink;
        ResetForMember(ctx);
        bool skip = false;
        if (OnStartUnZip) OnStartUnZip(*this, index, fileName, skip);
        if (skip) {
            partial.Keep();
            return;
        }
        try {
            ExpandMember(ctx);
        } catch (const EBiggerThanUncompressed&) {
            // What was written stays; the CRC decides about the member.
        }
        // The last bytes still wait in the buffer: a failure to write them
        // must fail the member instead of passing unseen at destruction.
        if (output->State() == TS_BufferStream::Writing && !output->FlushBuffer())
            throw EStreamError("Stream write error");
        // Only for a good member: a read-only file that failed its check
        // could not be deleted, nor written again by a retry. Set through
        // the open file, before any handler sees it closed.
        if (~state.Crc == member.Crc32) {
            output->SetDosTime(member.DateTime);
            if (RetainAttributes) output->SetAttributes(member.ExternalAttributes);
        }
    }

    const uint32_t crc = ~state.Crc;
    if (crc == member.Crc32) {
        partial.Keep();
        if (OnEndUnZip) OnEndUnZip(*this, index, fileName);
        return;
    }
    if (member.IsEncrypted()) {
        if (OnBadPassword) {
            std::string newPassword = Password;
            OnBadPassword(*this, index, newPassword);
            if (newPassword != Password) {
                Password = newPassword;
                retry_ = true;
            }
        }
        // The count goes down once, below.
        if (!retry_ && OnSkippingFile) OnSkippingFile(*this, srPasswordRejected, member.FullName(), index);
    } else if (OnBadCRC) {
        OnBadCRC(*this, crc, member.Crc32, index);
    }
    if (!retry_) --unzipCount_;
}

std::optional<TSkipReason> TZipExtractor::Undecodable(TDecodeContext& ctx, const TZipHeaderInfo& member) {
    if (UnsupportedFeature(member)) {
        // Said as the decoders say it, instead of a CRC or password failure.
        ReportUnknownMethod(ctx);
        return srUnsupported;
    }
    if (!member.SizesKnown) return srUnknownSize;
    return std::nullopt;
}

void TZipExtractor::ClaimMemberData(const TZipHeaderInfo& member) {
    const uint64_t header = SeekMemberData(member);
    const uint64_t dataEnd = uint64_t(Archive().Position()) + member.CompressedSize;
    if (dataEnd < header || !claimed_.Claim(member.DiskNumberStart, header, dataEnd))
        throw EBadZipFile("Invalid zip file with overlapped components (possible zip bomb)");
}

uint64_t TZipExtractor::SeekMemberData(const TZipHeaderInfo& member) {
    if (multiDiskMode_ != mdNone && member.DiskNumberStart != uint32_t(currentDisk_))
        SwitchToDisk(OneBasedDisk(member.DiskNumberStart));
    TStream& stream = Archive();
    // In a shifted archive a writer may have counted some offsets right and
    // others not: where the shifted offset holds no local header and the
    // stored one does, the stored one is meant.
    uint64_t at = member.LocalHeaderOffset;
    if (shift_ != 0 && !SignatureAt(stream, at, kLocalHeaderSignature) &&
        SignatureAt(stream, at - shift_, kLocalHeaderSignature))
        at -= shift_;
    // A header a little ahead (after the data descriptor of the member
    // before, mostly) is read up to: a seek would drop the read-ahead that
    // holds it, and read it again.
    const int64_t target = int64_t(std::min<uint64_t>(at, INT64_MAX));
    const int64_t gap = target - stream.Position();
    if (gap > 0 && gap <= int64_t(TS_BufferStream::kBufferSize))
        stream.Skip(gap);
    else
        stream.Seek(target, soFromBeginning);
    uint8_t header[kLocalHeaderSize] = {};
    stream.Read(header, sizeof header);
    stream.Skip(int64_t{GetLe16(header + 26)} + GetLe16(header + 28));
    return at;
}

std::string TZipExtractor::RelativeDestination(const TZipHeaderInfo& member) const {
    if (!RecreateDirs) return {};
    std::string path(member.Directory());
    if (!rootDir_.empty() && plat::SameTextAscii(TakeLeft(path, int(rootDir_.size())), rootDir_))
        path.erase(0, rootDir_.size());
    // Rooted, drive and UNC paths, and "..", all stay below the destination.
    return RelativeDirectory(path);
}

bool TZipExtractor::CheckPassword(TDecodeState& state, const TZipHeaderInfo& member, int index) {
    TArchiveSource source(*this);
    for (;;) {
        if (CheckEncryptionHeader(state, Password, source) == PasswordCheckByte(member)) return true;
        if (!OnBadPassword) return false;
        std::string newPassword = Password;
        OnBadPassword(*this, index, newPassword);
        if (newPassword == Password) return false;
        Password = newPassword;
        Archive().Seek(-12, soFromCurrent);
        state.Member.CompressedSize += 12;
    }
}

bool TZipExtractor::ConfirmOverwrite(int index, std::string& fileName) {
    if (OverwriteMode == Never) return false;
    if (OnPromptForOverwrite) {
        bool overwrite = false;
        OnPromptForOverwrite(*this, overwrite, index, fileName);
        return overwrite;
    }
    return YesNoDialog && YesNoDialog("Replace existing file " + EntryName(index) + "?", "File Exists Alert");
}

void TZipExtractor::Skip(TSkipReason reason, const TZipHeaderInfo& member, int index) {
    if (OnSkippingFile) OnSkippingFile(*this, reason, member.FullName(), index);
    --unzipCount_;
}

}  // namespace zip
