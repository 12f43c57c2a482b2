// The Win32 backend: real windows and controls through the W functions.
// Labels, bevels and icons are drawn by their parent (so transparent,
// overlapping labels paint in declaration order); each label also keeps a
// hidden STATIC window with its text for accessibility tools and test drivers.
#pragma once
#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/backend.h"

namespace ui::win32 {

struct WinPeer;

class Win32Backend : public Backend {
public:
    Win32Backend();
    ~Win32Backend() override;

    void ShowForm(TForm& form) override;
    void HideForm(TForm& form) override;
    void DestroyForm(TForm& form) override;
    void BeginModal(TForm& form) override;
    void EndModal(TForm& form) override;
    void FocusControl(TControl& control) override;
    void Sync() override;
    LoopWait HandleMessage(TForm* modal) override;
    void ProcessMessages() override;
    void Terminated() override;
    TModalResult ShowMessageBox(const TMessageBox& box) override;
    void SetBusyCursor(bool busy) override;
    std::optional<std::string> BrowseDirectory(const TDirectoryRequest& request) override;
    std::optional<std::string> OpenFile(const TOpenFileRequest& request) override;
    bool ConnectNetworkDrive(TForm& owner) override;
    TextExtent MeasureText(const TFont& font, const std::string& text) override;
    int WrappedHeight(const TFont& font, const std::string& text, int width) override;
    FrameSize Frame(const TForm& form) override;
    TRect Screen() override;

    // Window procedures of the form and container classes.
    LRESULT FormMessage(TForm& form, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT ContainerMessage(TWinControl& owner, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT AppWindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT UtilityMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    void ForgetTimer(UINT_PTR id) { timers_.erase(id); }
    HFONT FontFor(const TFont& font, int dpi);
    HBRUSH BrushFor(TColor color);

private:
    void Process(MSG& msg);
    void AfterInput();
    void TrackFocus();
    void CreateWindows(TForm& form);
    void CreateChildren(TWinControl& parent, HWND parentHwnd);
    void SyncForm(TForm& form);
    void PlaceForm(TForm& form, WinPeer& p);
    void SyncChildren(TWinControl& parent);
    void SyncControl(TControl& c);
    void SyncGraphic(TControl& c);
    void DpiChanged(TForm& form, int dpi, const RECT& suggested);
    void SyncTimers();
    void PaintGraphics(TWinControl& owner, HDC dc);
    void Command(TControl& c, int code);
    LRESULT Notify(TControl& c, NMHDR& hdr);
    LRESULT ControlColor(TControl* c, HWND hwnd, UINT msg, HDC dc, WPARAM wp, LPARAM lp);

    HWND appWindow_ = nullptr;   // owner of every form; its title is the task-bar text
    HWND utility_ = nullptr;     // message-only window for timers and wake-ups
    HWND lastFocus_ = nullptr;
    bool syncing_ = false;       // notifications caused by our own updates are ignored
    bool placing_ = false;       // so are the size reports of our own moves
    bool busy_ = false;          // the hourglass replaces the arrow over our windows
    std::map<std::tuple<std::string, int, bool, bool, int>, HFONT> fonts_;   // by font and DPI
    std::map<TColor, HBRUSH> brushes_;
    std::vector<std::vector<HWND>> disabledByModal_;
    std::optional<std::string> appTitle_;
    UINT_PTR nextTimerId_ = 1;
    std::map<UINT_PTR, TTimer*> timers_;
};

}  // namespace ui::win32
