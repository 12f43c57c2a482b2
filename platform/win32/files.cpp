/*
 * Implements the platform file layer on Win32: each narrow path is converted with Wide before a
 * system call, attributes and times are translated between archive (DOS) form and Windows form,
 * and FileHandle keeps a raw HANDLE as an integer. Opening a handle maps each Mode to access,
 * sharing and creation flags. Failures on the writing side (Open in a writing mode, Write, Flush)
 * are reported through RecordWriteFailure with a class derived from the system error, while reads
 * just return -1 or nullopt. RenameReplacing gives the new file the access list of the one it
 * replaces before moving it into place.
 */
#include "platform/files.h"

#include "platform/win32/win.h"
// The access-list calls need the Windows types first.
#include <aclapi.h>

#include "platform/dos_time.h"
#include "platform/path.h"
#include "platform/win32/wide.h"
#include "platform/write_failure.h"

namespace plat {
namespace {

using win32::Narrow;
using win32::Wide;

constexpr uint32_t kSettable = faReadOnly | faHidden | faSystem | faArchive;

// Only the bits a program may set; archive members can carry other bits.
DWORD SettableAttributes(uint32_t attrs) {
    // A value with none of the four bits becomes FILE_ATTRIBUTE_NORMAL, the value Windows expects
    // for a file with no attributes; for example, a value carrying only bits outside kSettable
    // masks to 0 and so becomes NORMAL.
    const DWORD a = attrs & kSettable;
    return a ? a : FILE_ATTRIBUTE_NORMAL;
}

std::optional<uint32_t> AttributesOf(const std::string& path) {
    const DWORD a = GetFileAttributesW(Wide(path).c_str());
    // INVALID_FILE_ATTRIBUTES for a missing or unreachable path becomes nullopt, so it is never
    // read as attribute bits.
    if (a == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return a;
}

// DOS times are local; the conversion takes the daylight rule of the date itself.
std::optional<uint32_t> DosTimeOf(const FILETIME& utc) {
    SYSTEMTIME st, local;
    // The null time zone means the current zone, whose rule for the stored date decides the
    // offset.
    if (!FileTimeToSystemTime(&utc, &st) || !SystemTimeToTzSpecificLocalTime(nullptr, &st, &local))
        return std::nullopt;
    return EncodeDosTime({local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond});
}

// The inverse of DosTimeOf: nullopt when DecodeDosTime rejects the packed value or the local time
// cannot be mapped to UTC; milliseconds are zero.
std::optional<FILETIME> FileTimeOf(uint32_t dos) {
    const auto d = DecodeDosTime(dos);
    if (!d) return std::nullopt;
    SYSTEMTIME local{}, st;
    local.wYear = static_cast<WORD>(d->year);
    local.wMonth = static_cast<WORD>(d->month);
    local.wDay = static_cast<WORD>(d->day);
    local.wHour = static_cast<WORD>(d->hour);
    local.wMinute = static_cast<WORD>(d->minute);
    local.wSecond = static_cast<WORD>(d->second);
    FILETIME ft;
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &st) || !SystemTimeToFileTime(&st, &ft)) return std::nullopt;
    return ft;
}

// Creates the folder and any missing ancestors, parents first. An existing directory gives true
// and an existing file gives false; a path of at most two characters, such as "" or "C:", gives
// true without touching the disk.
bool CreateDirectoryLevels(const std::string& path) {
    const std::string dir = ExcludeTrailingBackslash(path);
    if (dir.size() <= 2) return true;
    if (const auto a = AttributesOf(dir)) return (*a & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::string parent = ExtractFileDir(dir);
    // The recursion stops once ExtractFileDir no longer shortens the path; the final
    // CreateDirectoryW decides the result.
    if (!parent.empty() && parent != dir) CreateDirectoryLevels(parent);
    return CreateDirectoryW(Wide(dir).c_str(), nullptr) != 0;
}

struct ModeSpec {
    DWORD access, share, disposition;
};

ModeSpec SpecOf(FileHandle::Mode mode) {
    switch (mode) {
    case FileHandle::Mode::CreateTruncate:
        // CREATE_ALWAYS empties an existing file or makes a new one; others may read and write it
        // meanwhile but not delete it.
        return {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_ALWAYS};
    // Others may only read while this handle is open, so nobody else can write the file.
    case FileHandle::Mode::ReadDenyWrite: return {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING};
    case FileHandle::Mode::Read:
        // Shares delete too, so the file can be renamed or deleted by others while it is read.
        return {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING};
    case FileHandle::Mode::ReadWrite:
        return {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING};
    }
    // Reached only by a value outside the enum, which is opened for plain reading.
    return {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING};
}

HANDLE AsHandle(intptr_t native) { return reinterpret_cast<HANDLE>(native); }

// Sorts system errors into the three classes RecordWriteFailure takes; sharing and lock violations
// count as NoAccess, like denied rights and write protection.
WriteFault FaultOf(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return WriteFault::DiskFull;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return WriteFault::NoAccess;
    default: return WriteFault::Other;
    }
}

// Only these modes open for writing, so only their Open failures are recorded.
bool Writes(FileHandle::Mode mode) {
    return mode == FileHandle::Mode::CreateTruncate || mode == FileHandle::Mode::ReadWrite;
}

}  // namespace

bool FileExists(const std::string& path) {
    const auto a = AttributesOf(path);
    // A directory is not a file here, and a missing path is neither.
    return a && !(*a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
    const auto a = AttributesOf(path);
    return a && (*a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDir(const std::string& path) { return CreateDirectoryW(Wide(path).c_str(), nullptr) != 0; }
// CreateDir above makes only the last level; this one makes the missing parents too.
bool CreateDirectoryPath(const std::string& path) { return CreateDirectoryLevels(path); }
bool RemoveDir(const std::string& path) { return RemoveDirectoryW(Wide(path).c_str()) != 0; }
bool DeleteFile(const std::string& path) { return DeleteFileW(Wide(path).c_str()) != 0; }

bool RenameFile(const std::string& from, const std::string& to) {
    // MoveFileW fails when `to` exists; RenameReplacing is the overwriting form.
    return MoveFileW(Wide(from).c_str(), Wide(to).c_str()) != 0;
}

namespace {

// Gives `to` the access list of `from`, protected or inheriting as that one
// is; nothing happens when `from` has none to give.
void AdoptAccessList(const std::wstring& from, const std::wstring& to) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(from.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (dacl && GetSecurityDescriptorControl(descriptor, &control, &revision)) {
        // A protected list ignores the entries of its parent folder; carrying that flag over keeps
        // the copy from taking up the entries of its new folder.
        const SECURITY_INFORMATION inheritance =
            (control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION;
        SetNamedSecurityInfoW(const_cast<wchar_t*>(to.c_str()), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION | inheritance, nullptr, nullptr, dacl, nullptr);
    }
    // dacl points into descriptor, so this one call frees both.
    LocalFree(descriptor);
}

}  // namespace

bool RenameReplacing(const std::string& from, const std::string& to) {
    const std::wstring source = Wide(from), target = Wide(to);
    // The new file would take the folder's rights: it keeps the replaced
    // file's, so that the Users group's right to change a settings file
    // survives its rewrite.
    AdoptAccessList(target, source);
    // When `to` does not exist yet, the rights lookup fails and the source keeps its own list.
    // WRITE_THROUGH returns only once the move has reached the disk.
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    // With failIfExists set, an existing `to` is left untouched and false is returned.
    return CopyFileW(Wide(from).c_str(), Wide(to).c_str(), failIfExists) != 0;
}

bool IsLink(const std::string& path) {
    const auto attrs = AttributesOf(path);
    if (!attrs || !(*attrs & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    WIN32_FIND_DATAW fd;
    const HANDLE h = FindFirstFileW(Wide(ExcludeTrailingBackslash(path)).c_str(), &fd);
    // A reparse point whose kind cannot be read is taken for a link.
    if (h == INVALID_HANDLE_VALUE) return true;
    FindClose(h);
    // dwReserved0 holds the reparse tag; name surrogates, such as symbolic links and junctions,
    // count as links, other reparse kinds do not.
    return IsReparseTagNameSurrogate(fd.dwReserved0);
}

std::optional<uint32_t> GetAttributes(const std::string& path) { return AttributesOf(path); }

bool SetAttributes(const std::string& path, uint32_t attrs) {
    return SetFileAttributesW(Wide(path).c_str(), SettableAttributes(attrs)) != 0;
}

std::optional<uint32_t> GetFileDosTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    // Only the last write time is returned; creation and access times are ignored.
    return DosTimeOf(data.ftLastWriteTime);
}

bool SetFileDosTime(const std::string& path, uint32_t dosTime) {
    const auto ft = FileTimeOf(dosTime);
    if (!ft) return false;
    // Writing the time is no data access: sharing and read-only do not stand in its way.
    const HANDLE h = CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    // The null creation and access pointers leave those times unchanged.
    const bool ok = SetFileTime(h, nullptr, nullptr, &*ft) != 0;
    CloseHandle(h);
    return ok;
}

// `pattern` may hold wildcards. A folder that is missing or has no match yields an empty list;
// folders get size 0 and an unreadable time gives 0.
std::vector<DirEntry> ListDirectory(const std::string& dir, const std::string& pattern) {
    std::vector<DirEntry> entries;
    WIN32_FIND_DATAW fd;
    const HANDLE h = FindFirstFileW(Wide(IncludeTrailingBackslash(dir) + pattern).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return entries;
    do {
        const std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..") continue;
        const bool isDir = fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        entries.push_back({Narrow(name), fd.dwFileAttributes,
                           isDir ? 0 : (static_cast<uint64_t>(fd.nFileSizeHigh) << 32 | fd.nFileSizeLow),
                           DosTimeOf(fd.ftLastWriteTime).value_or(0)});
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return entries;
}

std::string GetCurrentDir() {
    // The first call returns the size needed including the terminator, the second the length
    // without it; for "C:\x" n is 5 and len is 4, and the resize drops the terminator. If len is
    // not below n, the result is empty.
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring buf(n, L'\0');
    const DWORD len = GetCurrentDirectoryW(n, buf.data());
    buf.resize(len < n ? len : 0);
    return Narrow(buf);
}

bool SetCurrentDir(const std::string& dir) { return SetCurrentDirectoryW(Wide(dir).c_str()) != 0; }

std::string GetDriveCurrentDir(char drive) {
    // "X:" alone resolves to the current folder of that drive.
    const wchar_t plan[] = {static_cast<wchar_t>(drive), L':', L'\0'};
    wchar_t buf[MAX_PATH * 2];
    const DWORD n = GetFullPathNameW(plan, MAX_PATH * 2, buf, nullptr);
    // Falls back to the drive root, such as "C:\".
    if (n == 0 || n >= MAX_PATH * 2) return std::string{drive, ':', '\\'};
    const std::string dir = Narrow(std::wstring(buf, n));
    // A root keeps its backslash (size 3); a deeper path loses it, so "C:\Work\" gives "C:\Work".
    return dir.size() > 3 ? ExcludeTrailingBackslash(dir) : dir;
}

FileHandle FileHandle::Open(const std::string& path, Mode mode) {
    const ModeSpec plan = SpecOf(mode);
    const HANDLE h = CreateFileW(Wide(path).c_str(), plan.access, plan.share, nullptr, plan.disposition,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (Writes(mode)) detail::RecordWriteFailure(FaultOf(GetLastError()), path);
        // The default handle is the failed result; callers check Valid.
        return {};
    }
    return FileHandle(reinterpret_cast<intptr_t>(h), path);
}

int64_t FileHandle::Read(void* buf, size_t count) {
    if (!Valid()) return -1;
    DWORD got = 0;
    if (!ReadFile(AsHandle(native_), buf, static_cast<DWORD>(count), &got, nullptr)) return -1;
    // 0 means end of file.
    return got;
}

int64_t FileHandle::Write(const void* buf, size_t count) {
    if (!Valid()) return -1;
    DWORD put = 0;
    if (!WriteFile(AsHandle(native_), buf, static_cast<DWORD>(count), &put, nullptr)) {
        detail::RecordWriteFailure(FaultOf(GetLastError()), path_);
        return -1;
    }
    // Only a full disk stops a write short without an error.
    if (put < count) detail::RecordWriteFailure(WriteFault::DiskFull, path_);
    // A short count is still returned, so callers compare it with count.
    return put;
}

bool FileHandle::Flush() {
    if (!Valid()) return false;
    // A failed flush counts as a failed write, so it is recorded too.
    if (FlushFileBuffers(AsHandle(native_))) return true;
    detail::RecordWriteFailure(FaultOf(GetLastError()), path_);
    return false;
}

int64_t FileHandle::Seek(int64_t offset, Origin origin) {
    if (!Valid()) return -1;
    const DWORD method = origin == Origin::Begin ? FILE_BEGIN : origin == Origin::Current ? FILE_CURRENT : FILE_END;
    LARGE_INTEGER dist, pos;
    dist.QuadPart = offset;
    if (!SetFilePointerEx(AsHandle(native_), dist, &pos, method)) return -1;
    // The result is the new position from the start of the file.
    return pos.QuadPart;
}

int64_t FileHandle::Size() {
    LARGE_INTEGER size;
    if (!Valid() || !GetFileSizeEx(AsHandle(native_), &size)) return -1;
    return size.QuadPart;
}

// Set through the handle that wrote the file, the time stays: closing it
// does not stamp the time of the last write over it.
bool FileHandle::SetDosTime(uint32_t dosTime) {
    const auto ft = Valid() ? FileTimeOf(dosTime) : std::nullopt;
    // The null pointers keep creation and access times; only the last write time is set.
    return ft && SetFileTime(AsHandle(native_), nullptr, nullptr, &*ft) != 0;
}

bool FileHandle::SetAttributes(uint32_t attrs) {
    if (!Valid()) return false;
    FILE_BASIC_INFO info{};  // times of zero stay as they are
    info.FileAttributes = SettableAttributes(attrs);
    return SetFileInformationByHandle(AsHandle(native_), FileBasicInfo, &info, sizeof info) != 0;
}

void FileHandle::Close() {
    if (!Valid()) return;
    CloseHandle(AsHandle(native_));
    // -1 marks the handle closed, so a second Close does nothing.
    native_ = -1;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    // Read mode shares writing and deleting, so a file that others hold open can still be read.
    FileHandle f = FileHandle::Open(path, FileHandle::Mode::Read);
    if (!f.Valid()) return std::nullopt;
    std::string bytes;
    char buf[64 * 1024];
    for (;;) {
        const int64_t n = f.Read(buf, sizeof buf);
        // A read error discards what was read so far.
        if (n < 0) return std::nullopt;
        // An empty file gives an empty string, not nullopt.
        if (n == 0) return bytes;
        bytes.append(buf, static_cast<size_t>(n));
    }
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    FileHandle f = FileHandle::Open(path, FileHandle::Mode::CreateTruncate);
    // True only when every byte was written; empty `bytes` leaves an empty file and gives true.
    return f.Valid() && f.Write(bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
}

}  // namespace plat
