#include "setup/workdir_status.h"

#include "platform/files.h"
#include "setup/results_file.h"

namespace setup {

WorkDirStatus ClassifyWorkDir(const std::string& workDir) {
    if (workDir.empty() || !plat::DirectoryExists(workDir)) return {};
    if (!plat::FileExists(ResultsFilePath(workDir))) return {WorkDirState::NoResultsFile, {}};
    const CheckRecordFields check = ReadCheckRecord(workDir);
    if (!check.readable) return {WorkDirState::Damaged, {}};
    // The record pads the name to its field; the page shows the name itself.
    const size_t end = check.ownerName.find_last_not_of(' ');
    return {WorkDirState::Valid, end == std::string::npos ? std::string() : check.ownerName.substr(0, end + 1)};
}

std::string WorkDirDisplay(const std::string& workDir) {
    return workDir.ends_with(':') ? workDir + "\\" : workDir;
}

}  // namespace setup
