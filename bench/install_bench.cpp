// The installer's own throughput: one whole installation of a package,
// headless, in the posix build, for the benchmark to time against zextract
// on the same archive. Benchmark only: never part of the product.
//
//   install_bench PACKAGE ROOT
//
// ROOT (which the caller empties) holds the drives: D: the package linked
// as setup.dat beside a stand-in setup.exe, C: the installation. The
// installer goes through its copying phase (extraction, placement,
// shortcuts, uninstall log) and its closing report is answered with OK.
// Exits non-zero when anything else asked for the user or the installation
// did not finish.
#include <cstdio>
#include <filesystem>
#include <string>

#include "installer/components.h"
#include "installer/forms/inst_f3.h"
#include "installer/session.h"
#include "platform/files.h"
#include "platform/posix/drive_map.h"
#include "platform/ui/application.h"
#include "platform/ui/headless.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) try {
    if (argc != 3) {
        std::fputs("usage: install_bench PACKAGE ROOT\n", stderr);
        return 2;
    }
    const fs::path root = argv[2];
    for (const char drive : {'C', 'D'}) {
        fs::create_directories(root / std::string(1, drive) / "Dist");
        plat::posix::MapDrive(drive, (root / std::string(1, drive)).string());
    }
    // Linked rather than copied, so that the timing holds the installation
    // only.
    fs::create_symlink(fs::absolute(argv[1]), root / "D" / "Dist" / "setup.dat");
    if (!plat::WriteWholeFile("D:\\Dist\\setup.exe", "MZ the installer itself")) return 1;

    ui::Headless ui;
    ui.Answer(ui::mrOk);  // the closing report
    installer::InstallerSession session = installer::GatherSession("D:\\Dist\\setup.exe");
    session.installDir = "C:\\Program Files\\ZOLT";
    if (!plat::CreateDirectoryPath(session.installDir)) return 1;
    session.exclusionList =
        installer::BuildExclusionList(session.profile.Components, {}, session.script.ExcludeDirs);

    installer::TInstF3& copying = ui::Application().CreateForm<installer::TInstF3>(session);
    ui.OnModal<installer::TInstF3>([](installer::TInstF3&) {});
    copying.ShowModal();

    const bool ok = ui::Application().Terminated() && ui.Unused().empty() && ui.Failures().empty() &&
                    ui.Boxes().size() == 1;
    if (!ok) {
        for (const std::string& f : ui.Failures()) std::fprintf(stderr, "install_bench: %s\n", f.c_str());
        for (const auto& box : ui.Boxes()) std::fprintf(stderr, "install_bench: box: %s\n", box.text.c_str());
    }
    return ok ? 0 : 1;
} catch (const std::exception& e) {
    std::fprintf(stderr, "install_bench: %s\n", e.what());
    return 1;
}
