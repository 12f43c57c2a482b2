#include "platform/posix/watched_listings.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "platform/ascii.h"
#include "platform/codepage.h"
#include "platform/path.h"
#include "platform/posix/dir_entries.h"
#include "platform/posix/open_files.h"

namespace plat::posix {
namespace {

using detail::FileKey;

// A few directories at a time: an archive's members come folder by folder,
// with its subfolders in between.
constexpr size_t kListings = 8;
// A larger directory is read for every name, as without watching, so that
// what is kept stays small.
constexpr size_t kMaxEntries = 4096;

constexpr uint32_t kEntryChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kWatchMask = kEntryChanges | IN_DELETE_SELF | IN_ONLYDIR;
// After these the watch is gone, or events were lost.
constexpr uint32_t kListingLost = IN_DELETE_SELF | IN_UNMOUNT | IN_IGNORED;

// File systems whose entries change only through this kernel's calls.
constexpr decltype(statfs::f_type) kLocalFileSystems[] = {EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC, BTRFS_SUPER_MAGIC,
                                                         TMPFS_MAGIC};

struct Listing {
    FileKey dir;
    int watch;
    std::unordered_multimap<std::string, std::string> names;  // folded name -> host name
    uint64_t lastUse;

    void Add(std::string_view name) {
        const auto folded = FoldedHostName(name);
        if (!folded) return;
        auto [first, last] = names.equal_range(*folded);
        if (std::none_of(first, last, [&](const auto& entry) { return entry.second == name; }))
            names.emplace(*folded, name);
    }
    void Remove(std::string_view name) {
        const auto folded = FoldedHostName(name);
        if (!folded) return;
        auto [first, last] = names.equal_range(*folded);
        const auto it = std::find_if(first, last, [&](const auto& entry) { return entry.second == name; });
        if (it != last) names.erase(it);
    }
};

class Watcher {
public:
    Watcher() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~Watcher() {
        if (fd_ >= 0) close(fd_);
    }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    std::optional<std::string> Find(const std::string& hostDir, const std::string& wanted) {
        struct stat st;
        if (fd_ < 0 || stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
        if (!CatchUp()) return std::nullopt;
        const FileKey key{st.st_dev, st.st_ino};
        Listing* listing = ListingOf(key);
        if (!listing) listing = Watch(hostDir, key);
        if (!listing) return std::nullopt;
        listing->lastUse = ++clock_;
        const auto [first, last] = listing->names.equal_range(wanted);
        if (first == last) return std::string();
        if (std::next(first) != last) return std::nullopt;
        return first->second;
    }

private:
    Listing* ListingOf(const FileKey& key) {
        const auto it = std::find_if(listings_.begin(), listings_.end(), [&](const Listing& l) { return l.dir == key; });
        return it == listings_.end() ? nullptr : &*it;
    }

    // Applies every change reported so far; false (and nothing kept) when
    // the reports cannot be read.
    bool CatchUp() {
        constexpr size_t kLargestEvent = sizeof(inotify_event) + NAME_MAX + 1;
        alignas(inotify_event) char buf[16 * kLargestEvent];
        for (;;) {
            const ssize_t n = read(fd_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) return true;
            if (n <= 0) {
                ForgetAll();
                return false;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buf + at);
                Apply(*event);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
            // Room for one more event of any size was left: none was waiting.
            if (sizeof buf - static_cast<size_t>(n) >= kLargestEvent) return true;
        }
    }

    void Apply(const inotify_event& event) {
        if (event.mask & IN_Q_OVERFLOW) {
            ForgetAll();
            return;
        }
        const auto it = std::find_if(listings_.begin(), listings_.end(),
                                     [&](const Listing& l) { return l.watch == event.wd; });
        if (it == listings_.end()) return;  // a watch given up already
        if (event.mask & kListingLost) {
            listings_.erase(it);  // the kernel ends the watch itself
        } else if (event.len > 0 && (event.mask & (IN_CREATE | IN_MOVED_TO))) {
            it->Add(event.name);
        } else if (event.len > 0 && (event.mask & (IN_DELETE | IN_MOVED_FROM))) {
            it->Remove(event.name);
        }
    }

    // Watches the directory first and lists it after, so that a change
    // the listing missed is reported.
    Listing* Watch(const std::string& hostDir, const FileKey& key) {
        const int dir = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) return nullptr;
        Listing* listing = WatchOpen(dir, key);
        close(dir);
        return listing;
    }

    Listing* WatchOpen(int dir, const FileKey& key) {
        struct stat st;
        struct statfs fs;
        if (fstat(dir, &st) != 0 || FileKey{st.st_dev, st.st_ino} != key || fstatfs(dir, &fs) != 0 ||
            std::find(std::begin(kLocalFileSystems), std::end(kLocalFileSystems), fs.f_type) ==
                std::end(kLocalFileSystems))
            return nullptr;
        if (listings_.size() == kListings) Unwatch(LeastRecentlyUsed());
        // The open directory itself, whatever its path leads to by now.
        const int watch = inotify_add_watch(fd_, ("/proc/self/fd/" + std::to_string(dir)).c_str(), kWatchMask);
        if (watch < 0) return nullptr;
        Listing listing{key, watch, {}, 0};
        size_t entries = 0;
        const bool listed = ForEachDirEntry(dir, [&](std::string_view name) {
            if (name != "." && name != "..") listing.Add(name);
            return ++entries > kMaxEntries;
        });
        if (!listed || entries > kMaxEntries) {
            inotify_rm_watch(fd_, watch);
            return nullptr;
        }
        listings_.push_back(std::move(listing));
        return &listings_.back();
    }

    std::vector<Listing>::iterator LeastRecentlyUsed() {
        return std::min_element(listings_.begin(), listings_.end(),
                                [](const Listing& a, const Listing& b) { return a.lastUse < b.lastUse; });
    }

    void Unwatch(std::vector<Listing>::iterator it) {
        inotify_rm_watch(fd_, it->watch);
        listings_.erase(it);
    }

    void ForgetAll() {
        while (!listings_.empty()) Unwatch(listings_.begin());
    }

    int fd_;
    std::vector<Listing> listings_;
    uint64_t clock_ = 0;
};

Watcher& TheWatcher() {
    static Watcher watcher;
    return watcher;
}

}  // namespace

std::optional<std::string> FoldedHostName(std::string_view name) {
    // ASCII is spelt alike in UTF-8 and CP1251.
    if (IsAscii(name)) return FoldNameCase(std::string(name));
    std::string asAnsi = Utf8ToCp1251(std::string(name));
    if (Cp1251ToUtf8(asAnsi) != name) return std::nullopt;
    return FoldNameCase(std::move(asAnsi));
}

std::optional<std::string> WatchedEntryIgnoringCase(const std::string& hostDir, const std::string& wanted) {
    return TheWatcher().Find(hostDir, wanted);
}

}  // namespace plat::posix
