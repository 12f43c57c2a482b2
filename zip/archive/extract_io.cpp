/*
 * Forwards the decoders' reads, disk changes, writes and notices to the owning TZipExtractor and
 * the target stream. A write that stores fewer bytes than asked throws EStreamError, and a
 * single-file archive answers that no next disk exists.
 */
#include "zip/archive/extract_io.h"

#include "platform/exceptions.h"

namespace zip {

size_t TArchiveSource::Read(uint8_t* buffer, size_t n) { return owner_.Archive().Read(buffer, n); }

bool TArchiveSource::SwitchToNextDisk() {
    if (owner_.MultiDiskMode() == mdNone) return false;
    owner_.SwitchToDisk(owner_.CurrentDisk() + 2);
    return true;
}

void TArchiveSource::ProcessMessages() {
    if (owner_.ProcessMessages) owner_.ProcessMessages();
}

void TStreamSink::Write(const uint8_t* data, size_t n) {
    if (stream_.Write(data, n) != n) throw EStreamError("Stream write error");
}

void TExtractorEvents::ShowMessage(const char* text, const char* caption) {
    if (owner_.MessageDialog) owner_.MessageDialog(text, caption);
}

}  // namespace zip
