#include "uninstall/association.h"

#include "platform/path.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "setup/environment.h"
#include "setup/environment_integration.h"

namespace uninstall {

namespace {

constexpr const char* kExtension = "pas";

}  // namespace

void RemoveFileAssociation(const std::string& installDir) {
    if (installDir.empty()) return;
    using plat::RegRoot;
    const std::string ext = kExtension;
    const auto command = plat::RegReadString(RegRoot::ClassesRoot, ext + "\\Shell\\Open\\command", "");
    const std::string ours = setup::OpenCommand(installDir + "\\" + setup::kEnvExeName);
    if (!command || plat::FoldNameCase(*command) != plat::FoldNameCase(ours)) return;
    plat::RegDeleteTree(RegRoot::ClassesRoot, ext);
    // The extension's key may hold other programs' entries; only its pointer
    // to the removed description goes.
    if (plat::RegReadString(RegRoot::ClassesRoot, "." + ext, "") == ext) plat::RegDeleteValue(RegRoot::ClassesRoot, "." + ext, "");
    // Icons and "Open with" change at once, without a new logon.
    plat::NotifyAssociationsChanged();
}

}  // namespace uninstall
