// Loads the directory of arbitrary bytes and reads every member's details.
#include "fuzz_archive.h"
#include "platform/exceptions.h"
#include "zip/archive/zip_extractor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::TScratch scratch;
    zip::TZipExtractor zip;
    // A missing end record is rebuilt by scanning, so the scan is fuzzed too.
    zip.IncompleteZipMode = zip::izAssumeBad;
    try {
        zip.SetZipName(scratch.SaveArchive(data, size));
        zip.OpenArchive();
        zip.ArchiveComment();
        for (int i = 0; i < zip.Count(); ++i) {
            zip.EntryFullName(i);
            zip.EntryComment(i);
        }
        zip.Sort(zip::ByName);
        zip.CloseArchive();
    } catch (const Exception&) {
        // A clear failure is a fine answer to damaged input.
    }
    return 0;
}
