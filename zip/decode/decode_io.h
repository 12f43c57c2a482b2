#pragma once
// The decoders' view of the outside world: where compressed bytes come from,
// where decoded bytes go, and whom to tell about progress and problems. The
// extraction driver implements these over the archive and output streams.
#include <cstddef>
#include <cstdint>

namespace zip {

class TDecodeSource {
public:
    virtual ~TDecodeSource() = default;
    // Reads up to n bytes of the archive at its current position; returns
    // how many arrived (fewer only at the end of the current disk).
    virtual size_t Read(uint8_t* buffer, size_t n) = 0;
    // Moves on to the start of the following disk of a spanned archive.
    // Returns false when there is no following disk to go to (a single-disk
    // archive, or nobody to ask for the next disk).
    virtual bool SwitchToNextDisk() = 0;
    // Lets the user interface handle pending messages; called before each
    // input refill of a compressed member when the owner allows it.
    virtual void ProcessMessages() {}
};

class TDecodeSink {
public:
    virtual ~TDecodeSink() = default;
    virtual void Write(const uint8_t* data, size_t n) = 0;
};

class TDecodeEvents {
public:
    virtual ~TDecodeEvents() = default;
    // Each Has... tells whether the owner has a handler installed; the run's
    // produced-bytes total only counts while the total handler is set.
    virtual bool HasFilePercentDone() const { return false; }
    virtual void FilePercentDone(int percent) {}
    virtual bool HasTotalPercentDone() const { return false; }
    virtual void TotalPercentDone(int percent) {}
    // A modal notice with an OK button.
    virtual void ShowMessage(const char* text, const char* caption) {}
};

}  // namespace zip
