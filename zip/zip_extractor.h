// The extraction component: owns one archive's stream and its directory,
// and (in its own files) extracts members.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zip/buffer_stream.h"
#include "zip/zip_records.h"

namespace zip {

enum TMultiDiskMode { mdNone = 0, mdRemovableDisks = 1, mdSplitFiles = 2 };
enum TIncompleteZipMode { izAssumeMulti = 0, izAssumeBad = 1 };
enum class TUZOverwriteMode { Prompt = 0, Always = 1, Never = 2 };
enum TSkipReason { srPasswordRejected = 0, srFileExists = 1 };

class TZipExtractor {
public:
    TZipExtractor();
    ~TZipExtractor();
    TZipExtractor(const TZipExtractor&) = delete;
    TZipExtractor& operator=(const TZipExtractor&) = delete;

    // --- Settings ---
    const std::string& ZipName() const { return zipName_; }
    // A different name drops the directory; nothing is read until the next
    // OpenArchive.
    void SetZipName(const std::string& name);
    TZipSortMode SortMode = ByNone;  // applied at the next directory load
    TIncompleteZipMode IncompleteZipMode = izAssumeMulti;
    bool KeepZipOpen = false;
    bool DoProcessMessages = true;
    bool VerifyDiskLabels = true;
    std::string DestDir;
    std::string RootDir;
    bool RecreateDirs = false;
    TUZOverwriteMode OverwriteMode = TUZOverwriteMode::Prompt;
    std::vector<std::string> FilesList;
    bool DoAll = false;
    bool RetainAttributes = true;
    std::string Password;
    static constexpr int ThisVersion = 217;

    // --- Events ---
    std::function<void(TZipExtractor& sender, TIncompleteZipMode& mode)> OnInCompleteZip;
    // Never left empty: the component's own disk prompt is the default.
    std::function<void(TZipExtractor& sender, int nextDisk, std::string& fileName)> OnGetNextDisk;

    // --- Services of the window system, set by the program that shows the
    // component; without them long loops run without interruption and the
    // removable-disk prompt counts as cancelled.
    std::function<void()> ProcessMessages;
    std::function<void(bool busy)> SetBusyCursor;
    std::function<bool(const std::string& text)> ConfirmDialog;  // OK: true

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

    // Closes the archive and opens disk n (1-based) of a multi-disk set.
    void SwitchToDisk(int disk);
    // The default OnGetNextDisk handler.
    void PromptForDisk(int disk, std::string& fileName);

protected:
    // The archive stream, opened on first use.
    TStream& Archive();
    bool ArchiveOpen() const { return archive_ != nullptr; }

private:
    const TSortedZip& View() const { return view_ ? *view_ : *physical_; }
    void CheckIndex(int index) const;
    void DropDirectory();
    void RecordArchiveDateTime();
    void RebuildOrFail();
    void ReadCentralDirectory();
    std::string ReadMemberComment(const TZipHeaderInfo& member);
    bool DiskLabelFits(int disk) const;

    std::string zipName_;
    std::unique_ptr<TLFNFileStream> archive_;
    std::unique_ptr<TSortedZip> physical_;  // owns the members; null when no directory
    std::unique_ptr<TSortedZip> view_;      // null when the view is the physical list
    TEndCentral endCentral_;
    std::optional<uint32_t> archiveDateTime_;
    int currentDisk_ = 0;
    TMultiDiskMode multiDiskMode_ = mdNone;
    bool rebuilt_ = false;
};

}  // namespace zip
