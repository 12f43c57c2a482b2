// Moving between the disks of a multi-disk archive.
#include <cstdio>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/exceptions.h"
#include "zip/archive/helpers.h"
#include "zip/archive/zip_extractor.h"

namespace zip {
namespace {

std::string ThreeDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%3.3d", n);
    return text;
}

}  // namespace

void TZipExtractor::SwitchToDisk(int disk) {
    archive_.reset();
    std::string name = zipName_;
    for (;;) {
        if (OnGetNextDisk)
            OnGetNextDisk(*this, disk, name);
        else
            PromptForDisk(disk, name);
        if (VerifyDiskLabels && !name.empty() && !DiskLabelFits(disk)) continue;
        if (name.empty()) throw EUserCanceled("User canceled loading new disk.");
        if (plat::FileExists(name)) break;
        // Only a removable disk can change while we ask again; a missing
        // segment file would be asked for forever, and nobody cancelled.
        if (multiDiskMode_ != mdRemovableDisks) throw EIncompleteZip("Missing segment " + name);
    }
    archive_ = std::make_unique<TLFNFileStream>(name, TFileOpenMode::Read);
    currentDisk_ = disk - 1;
    zipName_ = name;
    RecordArchiveDateTime();
}

bool TZipExtractor::DiskLabelFits(int disk) const {
    if (multiDiskMode_ != mdRemovableDisks) return true;
    const std::string label = TakeLeft(VolumeLabelOf(plat::AsciiUpper(TakeLeft(zipName_, 3))), 11);
    return TakeRight(label, 3) == ThreeDigits(disk);
}

void TZipExtractor::PromptForSplitSegment(int disk, std::string& fileName) const {
    // The end record lies in the last segment, whatever its name.
    if (disk == OneBasedDisk(endCentral_.ThisDisk) && !lastDiskName_.empty()) {
        fileName = lastDiskName_;
        return;
    }
    const std::string ext = plat::ExtractFileExt(fileName);
    const std::string stem = fileName.substr(0, fileName.size() - ext.size());
    // set.001, set.002 ...; or set.z01, set.z02 ... as Info-ZIP zip and
    // WinZip name them.
    char zipStyle[16];
    std::snprintf(zipStyle, sizeof zipStyle, ".z%02d", disk);
    fileName = stem + "." + ThreeDigits(disk);
    if (!plat::FileExists(fileName) && plat::FileExists(stem + zipStyle)) fileName = stem + zipStyle;
}

void TZipExtractor::PromptForDisk(int disk, std::string& fileName) {
    if (multiDiskMode_ != mdRemovableDisks) {
        PromptForSplitSegment(disk, fileName);
        return;
    }
    if (SetBusyCursor) SetBusyCursor(false);
    const bool ok = ConfirmDialog && ConfirmDialog("Please insert disk " + std::to_string(disk) + " of the multi-disk set.");
    if (!ok) fileName.clear();
    if (SetBusyCursor) SetBusyCursor(true);
}

}  // namespace zip
