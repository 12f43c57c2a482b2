/*
 * Removes a tree depth first: each subdirectory is emptied and removed before the final RemoveDir
 * on its parent.
 */
#include "installer/directory_tree.h"

#include "platform/files.h"

namespace installer {

void DeleteDirectoryTree(const std::string& dir) {
    for (const plat::DirEntry& entry : plat::ListDirectory(dir, "*")) {
        const std::string path = dir + "\\" + entry.name;
        if (entry.attrs & plat::faDirectory) DeleteDirectoryTree(path);
        else plat::DeleteFile(path);
    }
    plat::RemoveDir(dir);
}

}  // namespace installer
