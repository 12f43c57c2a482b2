// The decoders' input, output and notifications bound to a TZipExtractor:
// archive bytes come from its current disk, output goes to the file being
// extracted, progress and notices go to its events and dialogs.
#pragma once
#include "zip/decode/decode_io.h"
#include "zip/archive/zip_extractor.h"

namespace zip {

class TArchiveSource : public TDecodeSource {
public:
    explicit TArchiveSource(TZipExtractor& owner) : owner_(owner) {}
    size_t Read(uint8_t* buffer, size_t n) override;
    bool SwitchToNextDisk() override;
    void ProcessMessages() override;

private:
    TZipExtractor& owner_;
};

class TStreamSink : public TDecodeSink {
public:
    explicit TStreamSink(TStream& stream) : stream_(stream) {}
    void Write(const uint8_t* data, size_t n) override;

private:
    TStream& stream_;
};

class TExtractorEvents : public TDecodeEvents {
public:
    explicit TExtractorEvents(TZipExtractor& owner) : owner_(owner) {}
    bool HasFilePercentDone() const override { return bool(owner_.OnFilePercentDone); }
    void FilePercentDone(int percent) override { owner_.OnFilePercentDone(owner_, percent); }
    bool HasTotalPercentDone() const override { return bool(owner_.OnTotalPercentDone); }
    void TotalPercentDone(int percent) override { owner_.OnTotalPercentDone(owner_, percent); }
    void ShowMessage(const char* text, const char* caption) override;

private:
    TZipExtractor& owner_;
};

}  // namespace zip
