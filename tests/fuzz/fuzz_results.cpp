// Reads arbitrary bytes as a results file, then updates its header and
// checks that the update kept the file's size and every byte after the
// header record.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_archive.h"
#include "platform/files.h"
#include "setup/results_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::TScratch scratch;
    const std::string file = scratch.Save("Results.vro", data, size);
    const std::string dir = scratch.Dir();
    setup::ResultsHeader header;
    setup::ReadResultsHeader(dir, header);
    setup::ReadCheckRecord(dir);
    setup::ReadHeldEnvCode(dir);
    setup::ParseHeaderRecord(std::string(reinterpret_cast<const char*>(data), size));
    setup::SplitEnvCode(std::string(reinterpret_cast<const char*>(data), size));
    if (setup::UpdateResultsHeader(dir, "ZOLT1") != setup::rsOk) return 0;
    const auto after = plat::ReadWholeFile(file);
    const std::string before(reinterpret_cast<const char*>(data), size);
    if (!after || after->size() != size || after->compare(setup::kRecordSize, std::string::npos, before, setup::kRecordSize) != 0) {
        std::fprintf(stderr, "the header update changed what follows the header\n");
        std::abort();
    }
    return 0;
}
