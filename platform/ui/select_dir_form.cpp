/*
 * Implements a directory chooser form with a name field, a list of the current directory's
 * ancestors followed by its subdirectories, a disabled list of its files, a drive combo and a
 * network button. Navigate rebuilds the field, the path label, both lists and the combo's
 * selection. Clicks in the directory list and changes in the drive combo call it. dirPaths_ stays
 * index-aligned with DirList's items, so a clicked index maps to a full path. OK passes the name
 * field, made absolute, to the request's accept callback, and only a true answer ends the modal
 * state with mrOk.
 */
#include "platform/ui/select_dir_form.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/ui/application.h"

namespace ui {
namespace {

// Only a drive-letter path has a root here. A UNC or relative path gives an empty root, and Levels
// then returns it as a single level.
std::string Root(const std::string& dir) { return dir.size() >= 2 && dir[1] == ':' ? dir.substr(0, 2) + "\\" : ""; }

// "C:\a\b" -> {"C:\", "C:\a", "C:\a\b"}
std::vector<std::string> Levels(const std::string& dir) {
    std::vector<std::string> levels;
    const std::string root = Root(dir);
    if (root.empty()) return {dir};
    levels.push_back(root);
    // Each backslash after the root ends a level. For "C:\a\b", pos 3 finds the backslash at 4 and
    // adds "C:\a", then pos 5 finds none and adds "C:\a\b".
    for (size_t pos = root.size(); pos < dir.size();) {
        size_t next = dir.find('\\', pos);
        if (next == std::string::npos) next = dir.size();
        levels.push_back(dir.substr(0, next));
        pos = next + 1;
    }
    return levels;
}

std::string Join(const std::string& dir, const std::string& name) { return plat::IncludeTrailingBackslash(dir) + name; }

}  // namespace

TSelectDirForm::TSelectDirForm(const TDirectoryRequest& request) : TForm("SelectDirForm"), request_(request) {
    Caption = request.caption;
    BorderStyle = TFormBorderStyle::bsDialog;
    BorderIcons = biSystemMenu;
    Position = TPosition::poScreenCenter;
    ClientWidth = 424;
    ClientHeight = 292;

    NameLabel.Caption = "Имя каталога:";
    NameLabel.SetBounds(8, 8, 200, 13);
    DirEdit.SetBounds(8, 24, 408, 21);
    PathLabel.SetBounds(8, 52, 408, 13);
    PathLabel.AutoSize = false;
    DirsLabel.Caption = "Каталоги:";
    DirsLabel.SetBounds(8, 72, 200, 13);
    DirList.SetBounds(8, 88, 200, 148);
    FilesLabel.Caption = "Файлы: (*.*)";
    FilesLabel.SetBounds(216, 72, 200, 13);
    FileList.SetBounds(216, 88, 200, 148);
    FileList.Enabled = false;   // shown for orientation only
    DrivesLabel.Caption = "Диски:";
    DrivesLabel.SetBounds(8, 244, 200, 13);
    DriveCombo.SetBounds(8, 260, 200, 21);
    NetButton.Caption = "Сеть...";
    NetButton.SetBounds(216, 259, 64, 23);
    OkButton.Caption = "OK";
    OkButton.Default = true;
    OkButton.SetBounds(284, 259, 64, 23);
    CancelButton.Caption = "Отмена";
    CancelButton.Cancel = true;
    CancelButton.ModalResult = mrCancel;
    CancelButton.SetBounds(352, 259, 64, 23);

    FillDrives();

    DirList.OnClick = [this] {
        if (DirList.ItemIndex >= 0) DirEdit.Text = dirPaths_[DirList.ItemIndex];
    };
    DirList.OnDblClick = [this] {
        if (DirList.ItemIndex >= 0) Navigate(dirPaths_[DirList.ItemIndex]);
    };
    DriveCombo.OnChange = [this] {
        if (DriveCombo.ItemIndex >= 0) Navigate(DriveCombo.Items[DriveCombo.ItemIndex] + "\\");
    };
    NetButton.OnClick = [this] { NetClick(); };
    OkButton.OnClick = [this] { OkClick(); };

    const std::string start = plat::ExcludeTrailingBackslash(request.startDir);
    // An empty or nonexistent start directory falls back to the process's current directory.
    // Joining an empty name appends the backslash, so a bare "C:" is tested as "C:\".
    Navigate(!start.empty() && plat::DirectoryExists(Join(start, "")) ? start : plat::GetCurrentDir());
    // Navigate filled the field with the listed directory. The request's own text is put back, so
    // a start directory that does not exist yet still shows as asked.
    DirEdit.Text = request.startDir;
    ActiveControl = &DirEdit;
}

void TSelectDirForm::Navigate(const std::string& dir) {
    current_ = plat::ExcludeTrailingBackslash(dir);
    // A bare drive "C:" gets its backslash back, so that it names the root.
    if (current_.size() == 2 && current_[1] == ':') current_ += '\\';
    DirEdit.Text = current_;
    PathLabel.Caption = current_;

    DirList.Items.clear();
    dirPaths_.clear();
    const std::vector<std::string> levels = Levels(current_);
    for (size_t i = 0; i < levels.size(); ++i) {
        // Each level is indented two spaces deeper than the one above it. The root shows in full,
        // and every other level shows only its last name.
        DirList.Items.push_back(std::string(i * 2, ' ') + (i ? plat::ExtractFileName(levels[i]) : levels[i]));
        dirPaths_.push_back(levels[i]);
    }
    // The last level, the current directory itself, is selected.
    DirList.ItemIndex = static_cast<int>(levels.size()) - 1;

    std::vector<std::string> dirs;
    FileList.Items.clear();
    for (const plat::DirEntry& e : plat::ListDirectory(current_, "*"))
        (e.attrs & plat::faDirectory ? dirs : FileList.Items).push_back(e.name);
    std::sort(dirs.begin(), dirs.end());
    std::sort(FileList.Items.begin(), FileList.Items.end());
    // Subdirectories sit one step deeper than the current directory: with three levels it has 4
    // spaces and its children have 6.
    const std::string indent(levels.size() * 2, ' ');
    for (const std::string& d : dirs) {
        DirList.Items.push_back(indent + d);
        dirPaths_.push_back(Join(current_, d));
    }

    // The combo follows the current directory's drive, compared case-insensitively. A path with no
    // drive letter, such as a UNC path, leaves the combo with no selection (-1).
    const std::string drive = current_.substr(0, 2);
    const auto it = std::find_if(DriveCombo.Items.begin(), DriveCombo.Items.end(),
                                 [&](const std::string& d) { return plat::SameTextAscii(d, drive); });
    DriveCombo.ItemIndex = it == DriveCombo.Items.end() ? -1 : static_cast<int>(it - DriveCombo.Items.begin());
}

void TSelectDirForm::FillDrives() {
    DriveCombo.Items.clear();
    // Only C: through Z: are probed, each by testing whether its root exists.
    for (char letter = 'C'; letter <= 'Z'; ++letter)
        if (plat::DirectoryExists(std::string(1, letter) + ":\\")) DriveCombo.Items.push_back(std::string(1, letter) + ":");
}

// A drive the dialog connected is listed and opened, so that the user can
// pick a directory on it at once.
void TSelectDirForm::NetClick() {
    // The drive list from before the dialog tells which drive is new afterwards.
    const std::vector<std::string> before = DriveCombo.Items;
    if (!Application().backend().ConnectNetworkDrive(*this)) return;
    FillDrives();
    for (const std::string& drive : DriveCombo.Items)
        if (std::find(before.begin(), before.end(), drive) == before.end()) return Navigate(drive + "\\");
    Navigate(current_);   // the drive list changed; keep the place
}

std::string TSelectDirForm::Directory() const {
    const std::string& typed = DirEdit.Text;
    // A colon anywhere or a leading UNC prefix counts as absolute, and such text is returned as
    // typed. An empty field is passed on empty.
    const bool absolute = typed.find(':') != std::string::npos || typed.starts_with("\\\\");
    if (typed.empty() || absolute) return typed;
    // A leading backslash is relative to the current drive: "\x" typed while in "D:\a" gives
    // "D:\x".
    if (typed.starts_with("\\")) return current_.substr(0, 2) + typed;
    return Join(current_, typed);
}

void TSelectDirForm::OkClick() {
    // A refused directory leaves the form open, so the user can type another.
    if (request_.accept(Directory())) ModalResult = mrOk;
}

}  // namespace ui
