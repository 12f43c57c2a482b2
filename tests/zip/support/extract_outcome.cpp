/*
 * Runs one full extraction of an in-memory archive inside a scratch folder and reduces what
 * happened to a single line. Extract writes the archive, then sets a TZipExtractor to take every
 * member into "out" with folders, always overwriting and with a fixed password. Its handlers log
 * skips and CRC failures in order, followed by the count or the class of the exception raised.
 * Afterwards it checks that nothing but the archive and "out" sits in the folder. It then appends
 * each regular file under "out" with its content, in sorted order.
 */
#include "extract_outcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/exceptions.h"
#include "tests/common/scratch_dir.h"
#include "zip/decode/crc32.h"
#include "zip/archive/zip_extractor.h"

namespace fs = std::filesystem;

namespace ziptest {

uint32_t Crc(const std::string& data) {
    // All-ones preset and a complemented result give the usual CRC-32, the value a member stores.
    return ~zip::UpdateCrc(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

test_support::MemberSpec StoredMember(const std::string& name, const std::string& data) {
    return {.name = name, .data = data, .crc = Crc(data)};
}

std::string Extract(const test_support::Bytes& archive, const std::string& archiveName) {
    test_support::ScratchDir dir;
    zip::TZipExtractor zip;
    std::ostringstream log;
    zip.SetZipName(dir.Write(archiveName, archive));
    zip.SetDestDir(dir / "out");
    zip.DoAll = true;
    zip.RecreateDirs = true;
    zip.OverwriteMode = zip::Always;
    zip.Password = "password";
    zip.OnSkippingFile = [&](zip::TZipExtractor&, zip::TSkipReason r, const std::string& name, int) {
        // Indexed by the reason's numeric value, so this order has to follow TSkipReason.
        static const char* const kReasons[] = {"wrong password", "exists", "bad name", "unknown size", "unsupported"};
        log << kReasons[r] << ' ' << name << "; ";
    };
    zip.OnBadCRC = [&](zip::TZipExtractor&, uint32_t, uint32_t, int i) { log << "bad crc " << i << "; "; };
    // Either the count or the exception's class ends up in the log, and CloseArchive runs after
    // both.
    try {
        const int count = zip.UnZip();
        log << "count " << count << "; ";
    } catch (const Exception& e) {
        log << "raised " << e.ClassName() << "; ";
    }
    zip.CloseArchive();

    const fs::path host = dir.Host();
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(host))
        if (entry.path().filename() != archiveName && entry.path().filename() != "out")
            beside.push_back(entry.path().filename().string());
    // gtest evaluates the streamed message only when the check fails, so front() is reached only
    // when the list has an entry.
    EXPECT_TRUE(beside.empty()) << "written beside the destination: " << beside.front();
    std::vector<std::string> files;
    if (fs::exists(host / "out"))
        for (const auto& entry : fs::recursive_directory_iterator(host / "out")) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string data((std::istreambuf_iterator<char>(in)), {});
            // A file over 12 bytes shows as its size, e.g. a 40000-byte file becomes "40000
            // bytes"; shorter ones show their content.
            if (data.size() > 12) data = std::to_string(data.size()) + " bytes";
            files.push_back(fs::relative(entry.path(), host / "out").generic_string() + "=" + data);
        }
    // Directory iteration order is unspecified, and sorting keeps the line the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) log << f << "; ";
    std::string text = log.str();
    // Drops the final "; "; the log always holds a count or raised entry, so it is never shorter
    // than two characters.
    return text.substr(0, text.size() - 2);
}

}  // namespace ziptest
