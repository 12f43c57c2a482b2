// File-system services on Windows paths (CP1251, backslashes, drive letters,
// case-insensitive names). Failures are reported by return values; callers
// decide what a failure means.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// File attribute bits, the values Windows uses.
enum FileAttr : uint32_t {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSystem = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
};

bool FileExists(const std::string& path);       // an existing file, not a directory
bool DirectoryExists(const std::string& path);
bool CreateDir(const std::string& path);        // one level; false if it exists or fails
bool CreateDirectoryPath(const std::string& path);  // with parents; true if it exists afterwards
bool RemoveDir(const std::string& path);        // empty directories only
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);  // within one volume
// Moves `from` to `to`, replacing a file there in one step (within one
// volume): a reader sees the old file or the new one, never a mixture. A
// read-only or open `to` is not replaced. A replaced file keeps its access
// list.
bool RenameReplacing(const std::string& from, const std::string& to);
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);

// True when `path` itself is a junction, a symbolic link or a mount point:
// a name that leads somewhere else. Cloud placeholders and other reparse
// points that keep their data in place are no links.
bool IsLink(const std::string& path);

std::optional<uint32_t> GetAttributes(const std::string& path);
bool SetAttributes(const std::string& path, uint32_t attrs);
// Clears the read-only attribute of an existing file, so that it can be
// written, replaced or deleted. Best effort: the operation that follows
// reports what still fails.
void MakeWritable(const std::string& path);

// Last-write time as a DOS date-time (date in the high word, time in the low),
// local time, two-second resolution.
std::optional<uint32_t> GetFileDosTime(const std::string& path);
bool SetFileDosTime(const std::string& path, uint32_t dosTime);

struct DirEntry {
    std::string name;      // file-name part only
    uint32_t attrs = 0;
    uint64_t size = 0;
    uint32_t dosTime = 0;
};
// Every entry of a directory except "." and "..", in file-system order.
// `pattern` is a Windows wildcard ("*", "*.pas").
std::vector<DirEntry> ListDirectory(const std::string& dir, const std::string& pattern = "*");

std::string GetCurrentDir();
bool SetCurrentDir(const std::string& dir);
// The current directory the process keeps for a drive ('C'); its root when
// none was set. No trailing backslash except after a root.
std::string GetDriveCurrentDir(char drive);

// An open file. Move-only; closes on destruction.
class FileHandle {
public:
    enum class Mode {
        CreateTruncate,   // create or truncate, read and write
        ReadDenyWrite,    // read; other writers are refused while open
        Read,             // read, sharing everything
        ReadWrite,        // existing file, read and write
    };
    enum class Origin { Begin, Current, End };

    FileHandle() = default;
    static FileHandle Open(const std::string& path, Mode mode);  // invalid on failure
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    bool Valid() const;
    // Bytes read or written, or -1 on failure.
    int64_t Read(void* buf, size_t count);
    int64_t Write(const void* buf, size_t count);
    // New position, or -1 on failure.
    int64_t Seek(int64_t offset, Origin origin);
    int64_t Size();
    // Puts what was written on the disk itself; false on failure.
    bool Flush();
    // What SetFileDosTime and SetAttributes do by name, done to the open
    // file, whose name need not be found again. Nothing may be written
    // after the time.
    bool SetDosTime(uint32_t dosTime);
    bool SetAttributes(uint32_t attrs);
    void Close();
    intptr_t Native() const { return native_; }

private:
    FileHandle(intptr_t native, std::string path) : native_(native), path_(std::move(path)) {}
    intptr_t native_ = -1;
    std::string path_;   // as opened, for the write-failure record
};

// Why a file could not be created or written.
enum class WriteFault { DiskFull, NoAccess, Other };
struct WriteFailure {
    WriteFault fault;
    std::string path;
};
// The last failure to create or write a file through FileHandle (the way
// Windows keeps a last error), so that a caller that saw a write fail can
// tell the user the true cause; ClearWriteFailure forgets it.
std::optional<WriteFailure> LastWriteFailure();
void ClearWriteFailure();
// Puts back what LastWriteFailure gave before an attempt whose failure the
// caller has dealt with.
void RestoreWriteFailure(const std::optional<WriteFailure>& record);

// Whole-file helpers for small files (settings, logs). nullopt / false on failure.
std::optional<std::string> ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes);
// Rewrites a whole file so that a failure cannot leave it cut off: the bytes
// go to a new file beside it, which then replaces it in one step, keeping
// its attributes. On failure the old file is as it was, and false. A
// read-only file is not replaced. Where the directory refuses new files but
// the file may be changed (a student's settings under Program Files), it is
// rewritten in place, and a failure puts the old bytes back.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace plat
