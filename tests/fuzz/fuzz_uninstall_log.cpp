// Reads arbitrary bytes as an uninstall log and judges every listed file
// against a fixed installation: nothing may be judged deletable unless it
// lies below the installation directory or is a shortcut in a program
// group or on the desktop, and no results file ever is.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "fuzz_archive.h"
#include "platform/ascii.h"
#include "platform/path.h"
#include "uninstall/removal.h"
#include "zip/archive/member_path.h"

namespace {

bool StartsWithFolded(const std::string& path, const std::string& prefix) {
    return plat::FoldNameCase(path).rfind(plat::FoldNameCase(prefix), 0) == 0;
}

bool MayBeDeleted(const std::string& path) {
    const std::string dir = plat::ExtractFileDir(path);
    const bool shortcut = plat::SameTextAscii(plat::ExtractFileExt(path), ".lnk") &&
                          (plat::SameTextAscii(dir, "C:\\Desktop") ||
                           plat::SameTextAscii(plat::ExtractFileDir(dir), "C:\\Start Menu\\Programs"));
    return StartsWithFolded(path, "C:\\Program Files\\ZOLT\\") || shortcut;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto reading = uninstall::ReadUninstallLog(std::string(reinterpret_cast<const char*>(data), size));
    const auto* log = std::get_if<uninstall::UninstallLog>(&reading);
    if (!log) return 0;
    const uninstall::InstallationPlaces places{"C:\\Program Files\\ZOLT\\UNINST\\zolt.log",
                                               {"C:\\Start Menu\\Programs"}, {"C:\\Desktop"}};
    for (const std::string& file : log->files) {
        if (uninstall::JudgeListedFile(file, places) != uninstall::Verdict::Delete) continue;
        const std::string name(zip::TrimTrailingDotsAndSpaces(file.substr(file.rfind('\\') + 1)));
        if (!MayBeDeleted(file) || plat::SameTextAscii(name, "Results.vro")) {
            std::fprintf(stderr, "judged deletable: %s\n", file.c_str());
            std::abort();
        }
    }
    return 0;
}
