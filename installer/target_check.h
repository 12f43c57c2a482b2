// The install button's checks of the target directory, before anything is
// copied: an earlier installation, the directory's creation and a write test.
#pragma once
#include <string>

#include "installer/profile.h"

namespace installer {

enum class MessageKind { Warning, Error };

struct TargetCheck {
    std::string directory;   // the field's text, one trailing backslash removed
    bool ok = false;
    MessageKind kind = MessageKind::Error;
    std::string message;     // shown with an OK button when !ok
};

// An existing `PreviousMarker` directory means an old-style installation that
// has to be removed first, whatever target the user chose.
bool EarlierInstallationPresent(const InstallProfile& p);

inline constexpr const char* kWriteTestFile = "$$tfile$.tmp";

TargetCheck CheckTargetDirectory(const InstallProfile& p, const std::string& fieldText);

}  // namespace installer
