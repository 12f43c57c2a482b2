// The directory chooser drawn with the window model (for window systems
// whose own folder dialog cannot take a directory that does not exist yet):
// a name field, the directory tree of the current directory, its files, the
// drives and the button that maps a network drive.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/form.h"

namespace ui {

class TSelectDirForm : public TForm {
public:
    explicit TSelectDirForm(const TDirectoryRequest& request);

    // The directory whose contents are listed (no trailing backslash but on a root).
    const std::string& Current() const { return current_; }
    void Navigate(const std::string& dir);
    // What the name field names, made absolute against the current directory.
    std::string Directory() const;

    TLabel NameLabel{*this, "NameLabel"};
    TEdit DirEdit{*this, "DirEdit"};
    TLabel PathLabel{*this, "PathLabel"};
    TLabel DirsLabel{*this, "DirsLabel"};
    TListBox DirList{*this, "DirList"};
    TLabel FilesLabel{*this, "FilesLabel"};
    TListBox FileList{*this, "FileList"};
    TLabel DrivesLabel{*this, "DrivesLabel"};
    TComboBox DriveCombo{*this, "DriveCombo"};
    TButton NetButton{*this, "NetButton"};
    TButton OkButton{*this, "OkButton"};
    TButton CancelButton{*this, "CancelButton"};

private:
    void FillDrives();
    void NetClick();
    void OkClick();
    TDirectoryRequest request_;
    std::string current_;
    std::vector<std::string> dirPaths_;   // full path of each DirList item
};

}  // namespace ui
