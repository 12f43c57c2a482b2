// Extracts every member of arbitrary bytes, recreating their folders.
#include "fuzz_archive.h"
#include "platform/exceptions.h"
#include "zip/archive/zip_extractor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::TScratch scratch;
    {
        zip::TZipExtractor zip;
        zip.IncompleteZipMode = zip::izAssumeBad;
        zip.DoAll = true;
        zip.RecreateDirs = true;
        zip.OverwriteMode = zip::Always;
        zip.Password = "password";
        try {
            zip.SetZipName(scratch.SaveArchive(data, size));
            zip.SetDestDir(scratch.OutDir());
            zip.UnZip();
        } catch (const Exception&) {
            // A clear failure is a fine answer to damaged input.
        }
    }
    scratch.CleanUpAndCheck();
    return 0;
}
