// The uninstall log read by the separate uninstall program: a header line of
// four texts each followed by "|", then one full path per line; CP1251, CR LF,
// no blank lines. A re-installation extends the log instead of replacing it.
#pragma once
#include <string>
#include <vector>

#include "installer/profile.h"

namespace installer {

std::string UninstallHeaderLine(const InstallProfile& p);

// Lines of a log file; blank lines are dropped.
std::vector<std::string> SplitLogLines(const std::string& bytes);
std::string JoinLogLines(const std::vector<std::string>& lines);

// `existing` keeps its lines and order (its first line stays the header);
// each line of `list` after its header that is not yet present, compared
// without regard to case, is appended in order.
std::vector<std::string> MergeLogLines(std::vector<std::string> existing, const std::vector<std::string>& list);

// Writes `list` (header first) as the log at `path`, or merges it into the
// log already there, clearing a read-only attribute. false when the log
// cannot be read or written.
bool WriteUninstallLog(const std::string& path, const std::vector<std::string>& list);

}  // namespace installer
