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
        // segment file would be asked for forever.
        if (multiDiskMode_ != mdRemovableDisks) throw EUserCanceled("User canceled loading new disk.");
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

void TZipExtractor::PromptForDisk(int disk, std::string& fileName) {
    if (multiDiskMode_ != mdRemovableDisks) {
        const std::string ext = plat::ExtractFileExt(fileName);
        fileName = fileName.substr(0, fileName.size() - ext.size()) + "." + ThreeDigits(disk);
        return;
    }
    if (SetBusyCursor) SetBusyCursor(false);
    const bool ok = ConfirmDialog && ConfirmDialog("Please insert disk " + std::to_string(disk) + " of the multi-disk set.");
    if (!ok) fileName.clear();
    if (SetBusyCursor) SetBusyCursor(true);
}

}  // namespace zip
