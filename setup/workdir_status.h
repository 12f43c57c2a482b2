// The four states of the working-directory page and what each one shows.
#pragma once
#include <string>

namespace setup {

enum class WorkDirState { NoDirectory, NoResultsFile, Damaged, Valid };

struct WorkDirStatus {
    WorkDirState state = WorkDirState::NoDirectory;
    std::string ownerName;   // from the check record; "" unless readable
};

// Looks at the directory and its results file; changes nothing.
WorkDirStatus ClassifyWorkDir(const std::string& workDir);

// How the working directory reads in its box: a drive "C:" shows as "C:\".
std::string WorkDirDisplay(const std::string& workDir);

}  // namespace setup
