// The extraction component: owns one archive's stream and its directory and
// extracts members of it. The directory operations live in directory.cpp and
// disk_switch.cpp, the settings in extractor_settings.cpp, the extraction in
// unzip.cpp.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zip/classlib/buffer_stream.h"
#include "zip/archive/span_cover.h"
#include "zip/archive/zip_records.h"

namespace zip {

enum TMultiDiskMode { mdNone = 0, mdRemovableDisks = 1, mdSplitFiles = 2 };
enum TIncompleteZipMode { izAssumeMulti = 0, izAssumeBad = 1 };
enum TUZOverwriteMode { Prompt = 0, Always = 1, Never = 2 };
// Why a member is passed over. Beyond the password and the existing file:
// a name Windows cannot create (a device, a reserved character, nothing
// left after cleaning), sizes nobody recorded (a member found by the scan
// whose data descriptor is all there is), and a method or an encryption
// the engine cannot decode.
enum TSkipReason { srPasswordRejected = 0, srFileExists = 1, srInvalidName = 2, srUnknownSize = 3, srUnsupported = 4 };

struct TDecodeContext;
struct TDecodeState;

class TZipExtractor {
public:
    TZipExtractor();
    ~TZipExtractor();
    TZipExtractor(const TZipExtractor&) = delete;
    TZipExtractor& operator=(const TZipExtractor&) = delete;

    // --- Settings ---
    static constexpr int ThisVersion = 217;
    const std::string& ZipName() const { return zipName_; }
    // A different name drops the directory; nothing is read until the next
    // OpenArchive. A name ending in "?" asks for the file with the open-file
    // dialog.
    void SetZipName(const std::string& name);
    const std::string& DestDir() const { return destDir_; }
    // "?" asks for the directory; kept without a trailing backslash.
    void SetDestDir(const std::string& dir);
    const std::string& RootDir() const { return rootDir_; }
    // Kept with a trailing backslash; empty clears it.
    void SetRootDir(const std::string& dir);
    TZipSortMode SortMode = ByNone;  // applied at the next directory load
    bool RecreateDirs = false;
    TUZOverwriteMode OverwriteMode = Prompt;
    std::vector<std::string> FilesList;  // wildcard patterns selecting members
    bool DoAll = false;
    TIncompleteZipMode IncompleteZipMode = izAssumeMulti;
    bool KeepZipOpen = false;
    bool DoProcessMessages = true;
    bool RetainAttributes = true;
    // Used for every encrypted member; OnBadPassword may replace it.
    std::string Password;
    bool VerifyDiskLabels = true;

    // Extracts the selected members (every member with DoAll) and returns
    // how many were extracted.
    int UnZip();

    // --- Events ---
    std::function<void(TZipExtractor& sender, int numFiles, int64_t totalBytes, bool& stopNow)> OnStartUnZipInfo;
    std::function<void(TZipExtractor& sender, int percent)> OnFilePercentDone;
    std::function<void(TZipExtractor& sender, int percent)> OnTotalPercentDone;
    // fileName is the destination path.
    std::function<void(TZipExtractor& sender, int fileIndex, const std::string& fileName, bool& skip)> OnStartUnZip;
    std::function<void(TZipExtractor& sender, int fileIndex, const std::string& fileName)> OnEndUnZip;
    std::function<void(TZipExtractor& sender, bool& overwriteIt, int fileIndex, std::string& fileName)>
        OnPromptForOverwrite;
    // fileName is the member's path in the archive.
    std::function<void(TZipExtractor& sender, TSkipReason reason, const std::string& fileName, int fileIndex)>
        OnSkippingFile;
    std::function<void(TZipExtractor& sender, int fileIndex, std::string& newPassword)> OnBadPassword;
    std::function<void(TZipExtractor& sender, uint32_t calcCrc, uint32_t storedCrc, int fileIndex)> OnBadCRC;
    std::function<void(TZipExtractor& sender, TIncompleteZipMode& mode)> OnInCompleteZip;
    // Never left empty: the component's own disk prompt is the default.
    std::function<void(TZipExtractor& sender, int nextDisk, std::string& fileName)> OnGetNextDisk;

    // --- Services of the window system, set by the program that shows the
    // component. Without them long loops run without interruption, dialogs
    // count as cancelled, questions as answered No and notices go unseen.
    std::function<void()> ProcessMessages;
    std::function<void(bool busy)> SetBusyCursor;
    std::function<bool(const std::string& text)> ConfirmDialog;  // OK: true
    std::function<bool(const std::string& text, const std::string& caption)> YesNoDialog;  // Yes: true
    std::function<void(const std::string& text, const std::string& caption)> MessageDialog;
    // The chosen file, or nothing on Cancel.
    std::function<std::optional<std::string>(const std::string& title, const std::string& filter,
                                             const std::string& initialDir)>
        OpenFileDialog;
    // The chosen (and created) directory, or nothing on Cancel.
    std::function<std::optional<std::string>(const std::string& startDir)> ChooseDirectoryDialog;

    // --- Directory ---
    void OpenArchive();
    void CloseArchive();
    void LoadDirectory();
    bool RebuildDirectory();
    void Sort(TZipSortMode mode);
    void ResetArchive();

    int Count() const;
    std::string EntryName(int index) const;
    std::string EntryFullName(int index) const;
    std::string EntryComment(int index);
    std::string ArchiveComment();
    // Member `index` of the member view.
    TZipHeaderInfo& Member(int index) const;

    TMultiDiskMode MultiDiskMode() const { return multiDiskMode_; }
    const TEndCentral& EndCentral() const { return endCentral_; }
    int CurrentDisk() const { return currentDisk_; }
    bool RebuiltByScanning() const { return rebuilt_; }
    // Central entries the end record announces that could not be read;
    // UnZip fails after extracting the others when there are any.
    uint64_t UnreadEntries() const { return unreadEntries_; }

    // Closes the archive and opens disk n (1-based) of a multi-disk set.
    void SwitchToDisk(int disk);
    // The default OnGetNextDisk handler.
    void PromptForDisk(int disk, std::string& fileName);

protected:
    friend class TArchiveSource;
    // The archive stream, opened on first use.
    TStream& Archive();
    bool ArchiveOpen() const { return archive_ != nullptr; }

private:
    void CheckIndex(int index) const;
    void DropDirectory();
    void RecordArchiveDateTime();
    void RebuildOrFail();
    TMultiDiskMode DiskModeOfArchive();
    bool FirstMemberIsHere();
    // Leaves the stream at the first central entry, possibly after finding
    // the archive shifted; false when there is no central directory to read.
    bool FindCentralDirectory();
    // The file name of segment `disk` (1-based) of a split set.
    void PromptForSplitSegment(int disk, std::string& fileName) const;
    void ReadCentralDirectory();
    std::string ReadMemberComment(const TZipHeaderInfo& member);
    bool DiskLabelFits(int disk) const;

    int SelectMembers(int64_t& totalBytes);
    void ExtractMember(TDecodeContext& ctx, int index);
    // The member's folder below DestDir (empty, or ending in a backslash).
    std::string RelativeDestination(const TZipHeaderInfo& member) const;
    // Why a member's data cannot be decoded, if it cannot.
    std::optional<TSkipReason> Undecodable(TDecodeContext& ctx, const TZipHeaderInfo& member);
    // Leaves the archive at the member's data, which must not overlap any
    // other part of the archive seen in this run.
    void ClaimMemberData(const TZipHeaderInfo& member);
    // Leaves the archive at the member's data; returns where its local
    // header lies.
    uint64_t SeekMemberData(const TZipHeaderInfo& member);
    bool CheckPassword(TDecodeState& state, const TZipHeaderInfo& member, int index);
    bool ConfirmOverwrite(int index, std::string& fileName);
    void Skip(TSkipReason reason, const TZipHeaderInfo& member, int index);

    std::string zipName_;
    std::unique_ptr<TLFNFileStream> archive_;
    std::unique_ptr<TZipMembers> physical_;   // null when no directory
    std::unique_ptr<TZipMemberView> view_;    // null when the view is the physical list
    TEndCentral endCentral_;
    std::optional<uint32_t> archiveDateTime_;
    int currentDisk_ = 0;
    TMultiDiskMode multiDiskMode_ = mdNone;
    bool rebuilt_ = false;
    uint64_t shift_ = 0;          // added to every offset (modulo 2^64) of a shifted archive
    uint64_t unreadEntries_ = 0;
    std::string lastDiskName_;    // the file holding the end record: a split set's last segment

    std::string destDir_;
    std::string rootDir_;
    int unzipCount_ = 0;   // selected members of the running UnZip
    bool retry_ = false;   // the member is extracted again with a new password
    std::string lastFolder_;  // where the running UnZip last made a file
    TSpanCover claimed_;   // archive bytes the running UnZip has seen used
};

}  // namespace zip
