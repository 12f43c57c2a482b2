/*
 * Checks that opening a ZIP split across removable disks keeps asking for disk 1 until the drive's
 * label changes, and that cancelling the prompt aborts the open with EUserCanceled. The test
 * builds one archive and splits it into two disk images. Drive A is mapped onto a scratch
 * directory. The confirm callback then swaps the file and the drive label, playing the part of the
 * user changing disks.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/exceptions.h"
#include "platform/posix/drive_map.h"
#include "platform/posix/test_hooks.h"
#include "platform/system.h"
#include "tests/common/archive_builder.h"
#include "tests/common/scratch_dir.h"
#include "zip/archive/zip_extractor.h"

using namespace zip;
using test_support::ArchiveSpec;
using test_support::Bytes;

TEST(RemovableDisks, EachDiskIsAskedForUntilItsLabelFits) {
    ArchiveSpec plan;
    plan.members = {{.name = "a.txt", .data = "aaaa"}, {.name = "b.txt", .data = "bb"}};
    const Bytes whole = BuildArchive(plan);
    // Disk 1 holds everything but the end record; disk 2 holds the end record.
    const size_t end = whole.size() - 22;
    const Bytes first(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(end));
    Bytes second(whole.begin() + static_cast<std::ptrdiff_t>(end), whole.end());
    // Byte 4 of the end record is the number of its disk, so 1 marks this image as the second disk
    // (disks count from 0).
    second[4] = 1;

    test_support::ScratchDir dir;
    // The drive mapping is undone in a destructor, so drive A is released even when an assertion
    // fails partway through.
    struct FloppyDrive {
        explicit FloppyDrive(const std::string& host) { plat::posix::MapDrive('A', host); }
        ~FloppyDrive() {
            plat::posix::ClearDriveInfo();
            plat::posix::UnmapDrive('A');
        }
    } floppy(dir.Host().string());
    // The wrong disk is in the drive at the start: disk 2's image under a label different from the
    // one set later for disk 1.
    plat::posix::SetDriveInfo('A', plat::DriveType::Removable, "SET002");
    dir.Write("set.zip", second);

    TZipExtractor zip;
    std::vector<std::string> prompts;
    int labelsOffered = 0;
    zip.ConfirmDialog = [&](const std::string& text) {
        prompts.push_back(text);
        // The user first leaves the wrong disk in, then inserts disk 1.
        if (++labelsOffered == 2) {
            dir.Write("set.zip", first);
            plat::posix::SetDriveInfo('A', plat::DriveType::Removable, "BACKUP-001");
        }
        return true;
    };
    zip.SetZipName("A:\\set.zip");
    zip.OpenArchive();
    EXPECT_EQ(zip.MultiDiskMode(), mdRemovableDisks);
    EXPECT_EQ(prompts, (std::vector<std::string>{"Please insert disk 1 of the multi-disk set.",
                                                 "Please insert disk 1 of the multi-disk set."}));
    // Both entries can only come from the central directory on disk 1, so this proves the
    // swapped-in disk was read.
    EXPECT_EQ(zip.Count(), 2);
    EXPECT_EQ(zip.EntryFullName(1), "b.txt");

    // Cancel in the prompt ends the load.
    TZipExtractor other;
    other.ConfirmDialog = [](const std::string&) { return false; };
    // The first part left disk 1 in the drive, so disk 2 and its label are put back for the cancel
    // case.
    dir.Write("set.zip", second);
    plat::posix::SetDriveInfo('A', plat::DriveType::Removable, "SET002");
    other.SetZipName("A:\\set.zip");
    EXPECT_THROW(other.OpenArchive(), EUserCanceled);
}
