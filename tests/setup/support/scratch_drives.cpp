/*
 * Off Windows, maps drives C: and D: to two fresh temporary folders while the object lives; on
 * Windows it does nothing.
 */
#include "scratch_drives.h"

#include "temp_tree.h"

#ifndef _WIN32
#include "platform/posix/drive_map.h"
#endif

namespace setup_test {

ScratchDrives::ScratchDrives() {
#ifndef _WIN32
    c_ = std::make_unique<TempTree>();
    d_ = std::make_unique<TempTree>();
    plat::posix::MapDrive('C', c_->Host().string());
    plat::posix::MapDrive('D', d_->Host().string());
#endif
}

ScratchDrives::~ScratchDrives() {
#ifndef _WIN32
    // The destructor body runs before the TempTree members are destroyed, so the mappings go
    // before their folders are deleted.
    plat::posix::UnmapAllDrives();
#endif
}

}  // namespace setup_test
