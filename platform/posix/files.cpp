/*
 * Implements the platform file API on the host system with Windows behaviour. Each call resolves a
 * Windows path through the drive map to a normalised Windows path and a host file. It then applies
 * Windows' checks (directories, read-only files, sharing against open handles and test locks)
 * before calling the host. Most entry points first count themselves with OperationFails so that
 * tests can make them fail, and writes pass through BytesToWrite to simulate a full disk.
 * Read-only is the owner's write bit for files; the other attributes are kept by extra_attrs.
 * FileHandle registers each open descriptor with its access and sharing so that later opens,
 * deletes and renames see it.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

#include "platform/codepage.h"
#include "platform/path.h"
#include "platform/posix/dir_entries.h"
#include "platform/posix/dos_time.h"
#include "platform/posix/drive_map.h"
#include "platform/posix/extra_attrs.h"
#include "platform/posix/fault_injection.h"
#include "platform/posix/open_files.h"
#include "platform/write_failure.h"

namespace plat {
namespace {

using namespace posix;
using namespace posix::detail;

// The attribute bits with no Linux mode bit, kept by StoredExtraAttrs and StoreExtraAttrs.
constexpr uint32_t kExtraAttrs = faHidden | faSystem | faArchive;
// Setting read-only clears all three write bits; clearing it restores only the owner's.
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// A Windows path together with the host file it names, and that file's
// status as far as finding it told.
struct Target {
    std::string win, host;
    HostLookup::Leaf leaf;
    // Meaningful only when leaf is Present.
    struct stat st;
};

// nullopt when the path has no drive or the drive is not mapped; the file itself need not exist.
std::optional<Target> Resolve(const std::string& path) {
    auto win = FullWindowsPath(path);
    if (!win) return std::nullopt;
    auto found = LookUpHostPath(*win);
    if (!found) return std::nullopt;
    return Target{std::move(*win), std::move(found->path), found->leaf, found->st};
}

// Runs `call` on the host file of a full Windows path. Most paths are spelt as
// on disk, and the lookup prefers that spelling whenever it exists, so the
// call is tried there first; only a failure needs the lookup, and the call
// again on what it finds (the calls given here may be repeated).
template <class Call>
bool OnSpeltPathFirst(const std::string& win, Call call) {
    if (const auto spelt = SpeltHostPath(win); spelt && call(*spelt)) return true;
    const auto found = LookUpHostPath(win);
    return found && call(found->path);
}

// stat follows symbolic links, so a dangling link counts as missing.
std::optional<struct stat> StatOf(const std::string& host) {
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return std::nullopt;
    return st;
}

// Saves a second look when the lookup just saw the file, or saw it missing.
std::optional<struct stat> StatOf(const Target& t) {
    switch (t.leaf) {
    case HostLookup::Leaf::Present: return t.st;
    case HostLookup::Leaf::Missing: return std::nullopt;
    case HostLookup::Leaf::Unknown: break;
    }
    return StatOf(t.host);
}

// A file's read-only attribute is the owner's write bit. Permissions are
// checked here because the tests may run as root, whom Linux lets write
// anything. A directory's is only stored: Windows still lets new files into it.
bool ReadOnly(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

// Device and inode, so two spellings or two hard links of one file give equal keys; nullopt when
// the file is absent.
std::optional<FileKey> KeyOf(const Target& t) {
    const auto st = StatOf(t);
    if (!st) return std::nullopt;
    return FileKey{st->st_dev, st->st_ino};
}

bool ShareAllows(const Target& t, unsigned access, unsigned share) {
    // Locks are checked on t.win, the normalised path, the same form the lock set is keyed by.
    return posix::detail::ShareAllows(KeyOf(t), IsLocked(t.win), access, share);
}

// The times utimensat takes to set the last-write time and leave the other.
std::optional<std::array<struct timespec, 2>> WriteTimeOf(uint32_t dosTime) {
    // nullopt for a DOS time that cannot be converted. {0, UTIME_OMIT} leaves the access time as
    // it is.
    const auto when = UnixFromDosTime(dosTime);
    if (!when) return std::nullopt;
    return std::array<struct timespec, 2>{{{0, UTIME_OMIT}, {*when, 0}}};
}

// chmod by host path or by open descriptor.
bool ChangeMode(const std::string& host, mode_t mode) { return chmod(host.c_str(), mode) == 0; }
bool ChangeMode(int fd, mode_t mode) { return fchmod(fd, mode) == 0; }

// Gives a file (by host path or open descriptor) whose mode is `mode` the
// attributes `attrs`: read-only as write bits, the others stored beside.
template <class File>
bool SetFileAttrs(const File& file, mode_t mode, uint32_t attrs) {
    // Example: mode 0100644 with faReadOnly gives 0100444, and chmod gets 0444 because the
    // file-type bits are masked off. Clearing it on 0100444 gives 0100644. chmod is skipped when
    // nothing changes, but the extra bits are always stored.
    const mode_t wanted = (attrs & faReadOnly) ? mode & ~kWriteBits : mode | S_IWUSR;
    return (wanted == mode || ChangeMode(file, wanted & 07777)) && StoreExtraAttrs(file, attrs & kExtraAttrs);
}

uint32_t AttrsOf(const std::string& host, const struct stat& st) {
    const auto stored = StoredExtraAttrs(host);
    // A directory's read-only bit comes only from the stored byte, and an unmarked directory gets
    // no archive bit.
    if (S_ISDIR(st.st_mode)) return faDirectory | (stored.value_or(0) & (kExtraAttrs | faReadOnly));
    // Windows marks every new file for archiving.
    return (ReadOnly(st) ? uint32_t{faReadOnly} : 0) | (stored.value_or(faArchive) & kExtraAttrs);
}

// access is what this open asks for, share is what it lets other opens do, and mayCreate lets a
// missing file through OpenChecked.
struct ModeSpec {
    int flags;
    unsigned access, share;
    bool mayCreate;
};

ModeSpec SpecOf(FileHandle::Mode mode) {
    switch (mode) {
    // Read differs from ReadDenyWrite only in letting others open for writing and deleting at the
    // same time.
    case FileHandle::Mode::CreateTruncate: return {O_RDWR | O_CREAT | O_TRUNC, kRead | kWrite, kRead | kWrite, true};
    case FileHandle::Mode::ReadDenyWrite: return {O_RDONLY, kRead, kRead, false};
    case FileHandle::Mode::Read: return {O_RDONLY, kRead, kRead | kWrite | kDelete, false};
    case FileHandle::Mode::ReadWrite: return {O_RDWR, kRead | kWrite, kRead | kWrite, false};
    }
    // Reached only for a value outside the enumeration.
    return {O_RDONLY, kRead, kRead, false};
}

// Sets errno so that callers read the refusal like a failed system call.
int Refused(int error) {
    errno = error;
    return -1;
}

// Opens a file with Windows' checks (directories, read-only files, sharing).
// -1 on failure, with errno telling why.
int OpenChecked(const Target& t, FileHandle::Mode mode) {
    const ModeSpec plan = SpecOf(mode);
    // An existing directory is refused before the read-only check, and a missing file is refused
    // only in modes that do not create.
    if (const auto st = StatOf(t)) {
        if (S_ISDIR(st->st_mode)) return Refused(EISDIR);
        if ((plan.access & kWrite) && ReadOnly(*st)) return Refused(EACCES);
    } else if (!plan.mayCreate) {
        return Refused(ENOENT);
    }
    if (!ShareAllows(t, plan.access, plan.share)) return Refused(EACCES);
    // 0666 is further reduced by the process umask; O_CLOEXEC keeps the descriptor out of child
    // processes.
    return open(t.host.c_str(), plan.flags | O_CLOEXEC, 0666);
}

WriteFault FaultOf(int error) {
    // Sorts errno into the categories of write failure that RecordWriteFailure takes.
    switch (error) {
    case ENOSPC:
    case EDQUOT: return WriteFault::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return WriteFault::NoAccess;
    default: return WriteFault::Other;
    }
}

bool Writes(FileHandle::Mode mode) { return SpecOf(mode).access & kWrite; }

// Loops because read may return fewer bytes than asked. The count comes back short only at end of
// file, and any error other than EINTR gives -1, even after some bytes were read.
int64_t ReadAll(int fd, void* buf, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = read(fd, static_cast<char*>(buf) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

// Writes through the full-disk fault; the number of bytes written, or -1.
// A write cut short leaves errno at ENOSPC, as a full disk does.
int64_t WriteAll(int fd, const void* buf, size_t count) {
    // Example: when the chosen write asks for 10 bytes, only 5 are written, 5 is returned and
    // errno is ENOSPC. An error after partial progress returns the bytes already written.
    const size_t wanted = BytesToWrite(count);
    size_t done = 0;
    while (done < wanted) {
        const ssize_t n = write(fd, static_cast<const char*>(buf) + done, wanted - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return done > 0 ? static_cast<int64_t>(done) : -1;
        done += static_cast<size_t>(n);
    }
    if (done < count) errno = ENOSPC;
    return static_cast<int64_t>(done);
}

// The deleter owns both the descriptor and the heap int that holds it.
struct FdCloser {
    void operator()(int* fd) const {
        close(*fd);
        delete fd;
    }
};
using UniqueFd = std::unique_ptr<int, FdCloser>;
// A negative descriptor gives an empty handle, so `!fd` tests for failure and the deleter never
// closes -1.
UniqueFd Own(int fd) { return UniqueFd(fd < 0 ? nullptr : new int(fd)); }

bool CreateDirectoryLevels(const std::string& path) {
    const std::string dir = ExcludeTrailingBackslash(path);
    // What is left of a drive root ("C:") or anything shorter is taken as existing.
    if (dir.size() <= 2) return true;
    const auto t = Resolve(dir);
    if (!t) return false;
    if (const auto st = StatOf(*t)) return S_ISDIR(st->st_mode);
    const std::string parent = ExtractFileDir(t->win);
    // Creates the parents first and ignores their result, so the final mkdir decides. The
    // comparison with t->win stops recursion on a path that is its own parent.
    if (!parent.empty() && parent != t->win) CreateDirectoryLevels(parent);
    return mkdir(t->host.c_str(), 0777) == 0;
}

// Windows wildcards, without regard to case: '*' any run, '?' one character.
bool WildcardMatch(const char* p, const char* s) {
    for (; *p; ++p, ++s) {
        // A star tries every remaining suffix of the name, the empty one included; for example
        // "a*c" matches "abc" when the rest "c" matches at "c".
        if (*p == '*') {
            for (const char* rest = s;; ++rest) {
                if (WildcardMatch(p + 1, rest)) return true;
                if (!*rest) return false;
            }
        }
        if (!*s || (*p != '?' && *p != *s)) return false;
    }
    return !*s;
}

bool NameMatches(const std::string& pattern, const std::string& name) {
    // "*.*" means every name, with or without a dot.
    if (pattern == "*" || pattern == "*.*") return true;
    // Both sides are case-folded first, which is what makes the match ignore case.
    return WildcardMatch(FoldNameCase(pattern).c_str(), FoldNameCase(name).c_str());
}

}  // namespace

bool FileExists(const std::string& path) {
    if (OperationFails()) return false;
    const auto t = Resolve(path);
    const auto st = t ? StatOf(*t) : std::nullopt;
    // A directory is not a file here.
    return st && !S_ISDIR(st->st_mode);
}

bool DirectoryExists(const std::string& path) {
    if (OperationFails()) return false;
    const auto t = Resolve(path);
    const auto st = t ? StatOf(*t) : std::nullopt;
    return st && S_ISDIR(st->st_mode);
}

bool CreateDir(const std::string& path) {
    if (OperationFails()) return false;
    const auto t = Resolve(path);
    // Creates one level only; 0777 is further reduced by the umask.
    return t && mkdir(t->host.c_str(), 0777) == 0;
}

bool CreateDirectoryPath(const std::string& path) {
    if (OperationFails()) return false;
    return CreateDirectoryLevels(path);
}

bool RemoveDir(const std::string& path) {
    if (OperationFails()) return false;
    const auto t = Resolve(path);
    const auto st = t ? StatOf(*t) : std::nullopt;
    // Asks for delete access while sharing nothing. For a directory, read-only comes from the
    // stored bits, not the mode.
    if (!st || !S_ISDIR(st->st_mode) || (AttrsOf(t->host, *st) & faReadOnly) || !ShareAllows(*t, kDelete, 0))
        return false;
    // Clears any in-memory bits first so that a new file on the same inode starts clean.
    ForgetExtraAttrs(t->host);
    return rmdir(t->host.c_str()) == 0;
}

bool DeleteFile(const std::string& path) {
    if (OperationFails()) return false;
    const auto t = Resolve(path);
    const auto st = t ? StatOf(*t) : std::nullopt;
    // For a file, read-only is the owner's write bit.
    if (!st || S_ISDIR(st->st_mode) || ReadOnly(*st) || !ShareAllows(*t, kDelete, 0)) return false;
    ForgetExtraAttrs(t->host);
    return unlink(t->host.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    if (OperationFails()) return false;
    const auto src = Resolve(from);
    const auto dst = Resolve(to);
    // The source must exist and allow deletion; the destination may be missing.
    if (!src || !dst || !StatOf(*src) || !ShareAllows(*src, kDelete, 0)) return false;
    // The new name keeps the case given, even when only the case changes.
    const bool sameFile = KeyOf(*dst) == KeyOf(*src);
    // The destination may exist only as the source itself, as when "a.txt" is renamed "A.TXT" and
    // the lookup finds the same inode.
    if (!sameFile && StatOf(*dst)) return false;
    // The destination's directory is looked up and the name appended as given, because dst->host
    // of an existing file carries its on-disk spelling.
    const auto dstDir = HostPathOf(ExtractFileDir(dst->win));
    if (!dstDir) return false;
    const std::string name = Cp1251ToUtf8(ExtractFileName(dst->win));
    const std::string newHost = dstDir->back() == '/' ? *dstDir + name : *dstDir + '/' + name;
    // RENAME_NOREPLACE makes the kernel refuse a destination created after the check. Flags 0
    // allows renaming onto the same file.
    return renameat2(AT_FDCWD, src->host.c_str(), AT_FDCWD, newHost.c_str(), sameFile ? 0 : RENAME_NOREPLACE) == 0;
}

bool RenameReplacing(const std::string& from, const std::string& to) {
    if (OperationFails()) return false;
    const auto src = Resolve(from);
    const auto dst = Resolve(to);
    if (!src || !dst || !StatOf(*src) || !ShareAllows(*src, kDelete, 0)) return false;
    // An existing destination is replaced in place, unless it is a directory, read-only or held
    // open without delete sharing.
    if (const auto st = StatOf(*dst)) {
        if (S_ISDIR(st->st_mode) || ReadOnly(*st) || !ShareAllows(*dst, kDelete, 0)) return false;
        ForgetExtraAttrs(dst->host);
        return rename(src->host.c_str(), dst->host.c_str()) == 0;
    }
    // A missing destination gets the name as given, inside its directory as found on disk.
    const auto dstDir = HostPathOf(ExtractFileDir(dst->win));
    if (!dstDir) return false;
    const std::string name = Cp1251ToUtf8(ExtractFileName(dst->win));
    return rename(src->host.c_str(), (dstDir->back() == '/' ? *dstDir + name : *dstDir + '/' + name).c_str()) == 0;
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    if (OperationFails()) return false;
    const auto src = Resolve(from);
    const auto dst = Resolve(to);
    if (!src || !dst) return false;
    const auto srcStat = StatOf(*src);
    if (!srcStat || S_ISDIR(srcStat->st_mode)) return false;
    // Copying a file onto itself is refused even when overwriting is allowed, since truncating the
    // destination would empty the source.
    if (StatOf(*dst) && (failIfExists || KeyOf(*dst) == KeyOf(*src))) return false;

    const auto in = Own(OpenChecked(*src, FileHandle::Mode::Read));
    // The destination is opened, and so created or truncated, only once the source has opened.
    const auto out = Own(in ? OpenChecked(*dst, FileHandle::Mode::CreateTruncate) : -1);
    if (!in || !out) return false;
    bool ok = true;
    // A 64 KiB buffer on the stack.
    char buf[64 * 1024];
    for (;;) {
        const int64_t n = ReadAll(*in, buf, sizeof buf);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (WriteAll(*out, buf, static_cast<size_t>(n)) != n) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        // A partial copy is worse than none.
        unlink(dst->host.c_str());
        return false;
    }
    // Windows copies the attributes (read-only included) and the write time.
    const struct timespec times[2] = {{0, UTIME_OMIT}, srcStat->st_mtim};
    // The access time is left alone; only the source's modification time is copied.
    futimens(*out, times);
    if (const auto extra = StoredExtraAttrs(src->host)) StoreExtraAttrs(dst->host, *extra);
    // The mode comes last so that a read-only source does not make the copy read-only before its
    // other attributes are set. Only this step's failure is reported.
    return fchmod(*out, srcStat->st_mode & 07777) == 0;
}

bool IsLink(const std::string& path) {
    // What cannot be looked at is not to be passed through either.
    if (OperationFails()) return true;
    const auto t = Resolve(path);
    struct stat st;
    // lstat looks at the link itself rather than its target.
    return t && lstat(t->host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::optional<uint32_t> GetAttributes(const std::string& path) {
    if (OperationFails()) return std::nullopt;
    const auto t = Resolve(path);
    const auto st = t ? StatOf(*t) : std::nullopt;
    if (!st) return std::nullopt;
    return AttrsOf(t->host, *st);
}

bool SetAttributes(const std::string& path, uint32_t attrs) {
    if (OperationFails()) return false;
    const auto t = Resolve(path);
    const auto st = t ? StatOf(*t) : std::nullopt;
    if (!st) return false;
    // A directory's mode is left alone; its read-only bit is only stored.
    if (S_ISDIR(st->st_mode)) return StoreExtraAttrs(t->host, attrs & (kExtraAttrs | faReadOnly));
    return SetFileAttrs(t->host, st->st_mode, attrs);
}

std::optional<uint32_t> GetFileDosTime(const std::string& path) {
    if (OperationFails()) return std::nullopt;
    const auto t = Resolve(path);
    const auto st = t ? StatOf(*t) : std::nullopt;
    if (!st) return std::nullopt;
    // nullopt when the modification time cannot be expressed as a DOS time.
    return DosTimeFromUnix(st->st_mtime);
}

bool SetFileDosTime(const std::string& path, uint32_t dosTime) {
    if (OperationFails()) return false;
    const auto times = WriteTimeOf(dosTime);
    const auto win = times ? FullWindowsPath(path) : std::nullopt;
    if (!win) return false;
    // utimensat may run twice: once on the path as spelt, and again on the path the lookup finds.
    return OnSpeltPathFirst(*win, [&](const std::string& host) { return utimensat(AT_FDCWD, host.c_str(), times->data(), 0) == 0; });
}

std::vector<DirEntry> ListDirectory(const std::string& dir, const std::string& pattern) {
    std::vector<DirEntry> entries;
    if (OperationFails()) return entries;
    const auto t = Resolve(dir);
    if (!t) return entries;
    ForEachDirEntry(t->host, [&](std::string_view hostName) {
        if (hostName == "." || hostName == "..") return false;
        // Names are converted to CP1251 before they are matched and returned.
        std::string name = Utf8ToCp1251(std::string(hostName));
        if (!NameMatches(pattern, name)) return false;
        // Joins the name as read from disk, not the converted one, so that the stat finds the same
        // entry.
        const std::string host = t->host.back() == '/' ? t->host + std::string(hostName) : t->host + '/' + std::string(hostName);
        const auto st = StatOf(host);
        if (!st) return false;  // a dangling link
        const bool isDir = S_ISDIR(st->st_mode);
        // Directories report size 0, and a time that cannot be converted reports 0.
        entries.push_back({std::move(name), AttrsOf(host, *st), isDir ? 0 : static_cast<uint64_t>(st->st_size),
                           DosTimeFromUnix(st->st_mtime).value_or(0)});
        return false;
    });
    return entries;
}

std::string GetCurrentDir() { return CurrentDirectory(); }

bool SetCurrentDir(const std::string& dir) {
    if (OperationFails()) return false;
    const auto t = Resolve(dir);
    const auto st = t ? StatOf(*t) : std::nullopt;
    if (!st || !S_ISDIR(st->st_mode)) return false;
    // Remembers the normalised Windows path, not the host one.
    SetCurrentDirectory(t->win);
    return true;
}

std::string GetDriveCurrentDir(char drive) { return CurrentDirectoryOfDrive(drive); }

FileHandle FileHandle::Open(const std::string& path, Mode mode) {
    // An injected failure opens nothing and reports EIO, like a failed open.
    const auto t = OperationFails() ? std::nullopt : Resolve(path);
    const int fd = t ? OpenChecked(*t, mode) : Refused(EIO);
    if (fd < 0) {
        // A failed open is recorded as a write failure only in modes that write.
        if (Writes(mode)) plat::detail::RecordWriteFailure(FaultOf(errno), path);
        return {};
    }
    const ModeSpec plan = SpecOf(mode);
    // Registered with the access and sharing of this open, so that later checks in ShareAllows see
    // it.
    RegisterOpen(fd, plan.access, plan.share);
    return FileHandle(fd, path);
}

int64_t FileHandle::Read(void* buf, size_t count) {
    if (!Valid() || OperationFails()) return -1;
    // Returns fewer bytes than asked only at end of file.
    return ReadAll(static_cast<int>(native_), buf, count);
}

int64_t FileHandle::Write(const void* buf, size_t count) {
    if (!Valid()) return -1;
    // errno is EIO on an injected failure, or ENOSPC after a short write from WriteAll, and that
    // decides the fault recorded.
    const int64_t written = OperationFails() ? Refused(EIO) : WriteAll(static_cast<int>(native_), buf, count);
    if (written < static_cast<int64_t>(count)) plat::detail::RecordWriteFailure(FaultOf(errno), path_);
    return written;
}

bool FileHandle::Flush() {
    if (!Valid()) return false;
    // fsync pushes the data to the disk. Its failure, or an injected one, is always recorded as
    // WriteFault::Other.
    if (!OperationFails() && fsync(static_cast<int>(native_)) == 0) return true;
    plat::detail::RecordWriteFailure(WriteFault::Other, path_);
    return false;
}

int64_t FileHandle::Seek(int64_t offset, Origin origin) {
    if (!Valid() || OperationFails()) return -1;
    const int whence = origin == Origin::Begin ? SEEK_SET : origin == Origin::Current ? SEEK_CUR : SEEK_END;
    return lseek(static_cast<int>(native_), offset, whence);
}

int64_t FileHandle::Size() {
    if (!Valid() || OperationFails()) return -1;
    struct stat st;
    return fstat(static_cast<int>(native_), &st) == 0 ? st.st_size : -1;
}

bool FileHandle::SetDosTime(uint32_t dosTime) {
    if (!Valid() || OperationFails()) return false;
    const auto times = WriteTimeOf(dosTime);
    // false when the DOS time cannot be converted; the access time stays as it was.
    return times && futimens(static_cast<int>(native_), times->data()) == 0;
}

bool FileHandle::SetAttributes(uint32_t attrs) {
    if (!Valid() || OperationFails()) return false;
    const int fd = static_cast<int>(native_);
    struct stat st;
    // The current mode comes from fstat on the descriptor, so no path lookup is needed.
    return fstat(fd, &st) == 0 && SetFileAttrs(fd, st.st_mode, attrs);
}

void FileHandle::Close() {
    if (!Valid()) return;
    // Unregisters before closing, so the registry never holds a descriptor number that a new open
    // may already have been given.
    UnregisterOpen(static_cast<int>(native_));
    close(static_cast<int>(native_));
    native_ = -1;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    if (OperationFails()) return std::nullopt;
    const auto t = Resolve(path);
    // Opens in Read mode, so the directory and sharing checks of OpenChecked apply.
    const auto fd = Own(t ? OpenChecked(*t, FileHandle::Mode::Read) : -1);
    if (!fd) return std::nullopt;
    std::string bytes;
    char buf[64 * 1024];
    for (;;) {
        const int64_t n = ReadAll(*fd, buf, sizeof buf);
        if (n < 0) return std::nullopt;
        // Only a zero-byte read ends the loop; a short read is followed by another read that
        // returns 0.
        if (n == 0) return bytes;
        bytes.append(buf, static_cast<size_t>(n));
    }
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    if (OperationFails()) return false;
    const auto t = Resolve(path);
    // Creates or truncates the file through the same checks as FileHandle::Open. It is true only
    // when every byte is written; a short write leaves the truncated file with part of the data.
    const auto fd = Own(t ? OpenChecked(*t, FileHandle::Mode::CreateTruncate) : -1);
    return fd && WriteAll(*fd, bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
}

}  // namespace plat
