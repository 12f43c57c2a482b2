#include "platform/posix/watched_listings.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <iterator>
#include <memory>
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

// Directories stay watched for as long as an archive is likely to come back
// to them, since ending a watch costs the kernel more than keeping it; the
// names are kept for the few most recent ones only, and read again under
// the same watch for the others.
constexpr size_t kWatches = 512;
constexpr size_t kNamed = 8;
// A larger directory is read for every name, as without watching, so that
// what is kept stays small.
constexpr size_t kMaxEntries = 4096;

constexpr uint32_t kEntryChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kWatchMask = kEntryChanges | IN_DELETE_SELF | IN_ONLYDIR;
// After these the watch is gone.
constexpr uint32_t kWatchEnded = IN_DELETE_SELF | IN_UNMOUNT | IN_IGNORED;

// File systems whose entries change only through this kernel's calls.
constexpr decltype(statfs::f_type) kLocalFileSystems[] = {EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC, BTRFS_SUPER_MAGIC,
                                                         TMPFS_MAGIC};

using Names = std::unordered_multimap<std::string, std::string>;  // folded name -> host name

void AddName(Names& names, std::string_view name) {
    const auto folded = FoldedHostName(name);
    if (!folded) return;
    auto [first, last] = names.equal_range(*folded);
    if (std::none_of(first, last, [&](const auto& entry) { return entry.second == name; })) names.emplace(*folded, name);
}

void RemoveName(Names& names, std::string_view name) {
    const auto folded = FoldedHostName(name);
    if (!folded) return;
    auto [first, last] = names.equal_range(*folded);
    const auto it = std::find_if(first, last, [&](const auto& entry) { return entry.second == name; });
    if (it != last) names.erase(it);
}

// The names of an open directory, or none when it cannot be read or has
// too many to keep.
std::unique_ptr<Names> NamesIn(int dir) {
    auto names = std::make_unique<Names>();
    size_t entries = 0;
    const bool listed = ForEachDirEntry(dir, [&](std::string_view name) {
        if (name != "." && name != "..") AddName(*names, name);
        return ++entries > kMaxEntries;
    });
    if (!listed || entries > kMaxEntries) return nullptr;
    return names;
}

// Small, since hundreds are kept.
struct Listing {
    FileKey dir;
    int watch;
    bool lastNameWasNew;
    size_t lastName;               // hash of the folded name asked for last
    size_t pathHash;               // of where it was last found: a hint, not its identity
    std::unique_ptr<Names> names;  // while kept: the listing and every change reported since
    uint64_t lastUse;
};

size_t Hash(const std::string& s) { return std::hash<std::string>{}(s); }

// The listing `pred` picks, looked for from the most recently used, which
// is kept last.
template <class Listings, class Pred>
auto* FindIn(Listings& listings, Pred pred) {
    const auto it = std::find_if(listings.rbegin(), listings.rend(), pred);
    return it == listings.rend() ? nullptr : &*it;
}

class Watcher {
public:
    Watcher();
    ~Watcher() {
        if (fd_ >= 0) close(fd_);
    }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // A forked child shares the parent's reports: reading them would take
    // them from the parent. It starts its own.
    void AfterFork() {
        if (fd_ >= 0) close(fd_);
        listings_.clear();
        fd_ = Start();
    }

    std::optional<std::string> Find(const std::string& hostDir, const std::string& wanted) {
        struct stat st;
        if (fd_ < 0 || stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
        if (!CatchUp()) return std::nullopt;
        Listing* listing = Named(hostDir, FileKey{st.st_dev, st.st_ino});
        if (!listing) return std::nullopt;
        const auto [first, last] = listing->names->equal_range(wanted);
        listing->lastNameWasNew = first == last;
        listing->lastName = Hash(wanted);
        if (first == last) return std::string();
        if (std::next(first) != last) return std::nullopt;
        return first->second;
    }

    bool LikelyNewIn(const std::string& hostDir, const std::string& wanted) const {
        const size_t path = Hash(hostDir), name = Hash(wanted);
        const Listing* l = FindIn(listings_, [&](const Listing& l) { return l.pathHash == path; });
        return l && l->lastNameWasNew && l->names && l->lastName != name;
    }

private:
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
                ForgetNames();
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
            ForgetNames();
            return;
        }
        Listing* it = FindIn(listings_, [&](const Listing& l) { return l.watch == event.wd; });
        if (!it) return;  // a watch given up already
        if (event.mask & kWatchEnded) {
            listings_.erase(listings_.begin() + (it - listings_.data()));  // the kernel has ended the watch itself
        } else if (!it->names || event.len == 0) {
            // Names not kept are read again when next needed.
        } else if (event.mask & (IN_CREATE | IN_MOVED_TO)) {
            AddName(*it->names, event.name);
        } else if (event.mask & (IN_DELETE | IN_MOVED_FROM)) {
            RemoveName(*it->names, event.name);
        }
    }

    // The listing of the directory `key`, found at `hostDir`, with its names.
    Listing* Named(const std::string& hostDir, const FileKey& key) {
        Listing* it = FindIn(listings_, [&](const Listing& l) { return l.dir == key; });
        if (!it || !it->names) {
            // Watched first and read after, so that what the reading missed is reported.
            const DirFd dir{open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
            if (dir.fd < 0 || !Leads(dir.fd, key)) return nullptr;
            if (!it) it = Watch(dir.fd, key);
            if (!it) return nullptr;
            auto names = NamesIn(dir.fd);
            if (!names) return nullptr;
            KeepNamesOfOnly(kNamed - 1);
            it->names = std::move(names);
        }
        it->pathHash = Hash(hostDir);
        it->lastUse = ++clock_;
        // Kept last, where the next look for it starts.
        std::swap(*it, listings_.back());
        return &listings_.back();
    }


    // Whether the open directory is the one its path led to a moment ago,
    // on a file system that reports every change.
    static bool Leads(int dir, const FileKey& key) {
        struct statfs fs;
        return detail::KeyOfOpenFile(dir) == key && fstatfs(dir, &fs) == 0 &&
               std::find(std::begin(kLocalFileSystems), std::end(kLocalFileSystems), fs.f_type) !=
                   std::end(kLocalFileSystems);
    }

    Listing* Watch(int dir, const FileKey& key) {
        if (listings_.size() == kWatches) {
            const auto oldest = LeastRecentlyUsed([](const Listing&) { return true; });
            inotify_rm_watch(fd_, oldest->watch);
            listings_.erase(oldest);
        }
        // The open directory itself, whatever its path leads to by now.
        const int watch = inotify_add_watch(fd_, ("/proc/self/fd/" + std::to_string(dir)).c_str(), kWatchMask);
        if (watch < 0) return nullptr;
        return &listings_.emplace_back(Listing{key, watch, false, 0, 0, nullptr, 0});
    }

    void KeepNamesOfOnly(size_t count) {
        const auto named = [](const Listing& l) { return l.names != nullptr; };
        for (auto kept = size_t(std::count_if(listings_.begin(), listings_.end(), named)); kept > count; --kept)
            LeastRecentlyUsed(named)->names.reset();
    }

    template <class Pred>
    std::vector<Listing>::iterator LeastRecentlyUsed(Pred among) {
        auto oldest = listings_.end();
        for (auto it = listings_.begin(); it != listings_.end(); ++it)
            if (among(*it) && (oldest == listings_.end() || it->lastUse < oldest->lastUse)) oldest = it;
        return oldest;
    }

    void ForgetNames() {
        for (Listing& l : listings_) l.names.reset();
    }

    static int Start() { return inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }

    int fd_;
    std::vector<Listing> listings_;
    uint64_t clock_ = 0;
};

Watcher& TheWatcher() {
    static Watcher watcher;
    return watcher;
}

Watcher::Watcher() : fd_(Start()) {
    pthread_atfork(nullptr, nullptr, [] { TheWatcher().AfterFork(); });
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

bool LikelyNewIn(const std::string& hostDir, const std::string& wanted) {
    return TheWatcher().LikelyNewIn(hostDir, wanted);
}

}  // namespace plat::posix
