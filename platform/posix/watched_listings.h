// Listings of the directories where files are being looked up, kept true by
// the kernel's inotify instead of read again for every name. Creating a file
// without regard to case means asking its directory whether some entry
// already has the name in another case; extracting a tree asks that for
// every file, and reading the directory each time is most of what finding
// a new file's name costs.
//
// A listing is only ever answered from once every change the kernel has
// reported for its directory is applied, and the kernel reports each change
// to a watched directory's entries, whoever makes it, before the call that
// makes it returns. So an answer is what a fresh listing would say at that
// moment. A directory is watched only on file systems whose every change
// goes through this kernel (not network or user-space file systems), and is
// found again by the identity of what its path leads to now.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat::posix {

// The CP1251 spelling of a host name (UTF-8) folded as FoldNameCase folds
// names, or nullopt when it has no CP1251 spelling and so matches no name.
std::optional<std::string> FoldedHostName(std::string_view name);

// The host name of the one entry of `hostDir` whose folded name is `wanted`,
// "" when none has it, or nullopt when a watched listing cannot tell: the
// directory cannot be watched, or several entries differ only in case, and
// the directory's own order decides between them.
std::optional<std::string> WatchedEntryIgnoringCase(const std::string& hostDir, const std::string& wanted);

// Whether `wanted` is likely new in `hostDir`, so that asking the folder's
// watched listing first is cheaper than looking for the name itself: the
// name asked for there last was new, and was another one (a name just found
// new is mostly created next, and then asked for again). Only a hint:
// WatchedEntryIgnoringCase finds out.
bool LikelyNewIn(const std::string& hostDir, const std::string& wanted);

}  // namespace plat::posix
