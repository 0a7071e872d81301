// Dialog.h: dialogs built in code. A dialog class derives from TDialog<T>
// with itself as T, makes its controls in OnInitDialog with the window
// manager's factories, and exchanges its members in DataExchange. The
// framework adds the standard frame and button row, runs the dialog modally,
// places it, remembers where resizable dialogs were left (in "dialogs.lua"),
// switches tab pages and option layers, and opens the help file.
#pragma once

#include "Lib/TemplateDialog.h"
#include "Lib/WindowManager.h"

#include <string>
#include <typeinfo>

class ovDialog : public WindowManager, public TemplateDialog
{
public:
    ovDialog();
    ~ovDialog() override;

    bool OnSize(int width, int height, int type) override;
    virtual bool OnInitDialog();
    virtual bool OnCommand(int id, int notifyCode);
    virtual bool OnGetMinMaxInfo(MINMAXINFO* info);
    virtual bool OnTabChanging(int tabControlId);
    virtual bool OnTabChanged(int tabControlId);
    virtual bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void OnOK();
    virtual void OnCancel();
    virtual bool OnTimer(WPARAM id);
    virtual void OnPageShown(int tabControlId);
    // "class" and the dialog's class name run together; empty here.
    virtual std::string GetClassName() const;
    virtual void SaveScreenshot();

    // -- settings, before DoModal
    void Init(const std::string& title);
    void SetTitle(const std::string& title) { _title = title; }
    void BuildTemplate() { Create(_title, _resizable); }
    void SetHelpTopic(const std::string& topic);
    // Mode 1 above the point, 2 below, 4 right of it, other non-zero left of
    // it; 0 centres the dialog.
    void SetPosition(int x, int y, int mode);
    void SetPositionAtCursor(int mode);
    void SetDefaultSize(int width, int height);
    void LoadSpinBitmaps();
    void SetFocusControl(const std::string& name);

    // Runs the dialog; 1 OK or Yes, 0 Cancel, 7 No, -1 when it cannot run.
    int DoModal(ovWindow owner = ovWindow());
    void EndDialog(int result);
    ovWindow GetWindow() const { return _window; }
    void SwitchLayer(int page);
    void FitWindowToLayout();
    void PlaceWindow();
    // The key of the stored geometry: the class name without "class".
    std::string DialogKey() const;

    // The dialog procedure (messages of the dialog window).
    LRESULT DialogProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

    // Where "dialogs.lua" is kept; empty: the program's user folder.
    static void SetPositionsFolder(const std::string& folder);
    // Where Ctrl + right click saves dialog pictures; empty: the user folder's
    // "DialogPictures".
    static void SetPictureFolder(const std::string& folder);
    static std::string PictureFolder();

    bool _initialising = false;
    bool _focusSet = false;
    int _focusId = -1;
    bool _placedByRule = false;   // placed by PlaceWindow, not at a stored place

private:
    void StoreGeometry();
    void RestoreGeometry();
    int _defaultWidth = 0;
    int _defaultHeight = 0;
};

// "class" and the demangled name of `type`, with "<", ">" and blanks removed.
std::string RunTimeClassName(const std::type_info& type);

// Saves a picture of the dialog window as "<class name>.png" in the picture
// folder; false when it cannot.
bool SaveDialogPicture(ovDialog& dialog);

template <class T>
class TDialog : public ovDialog
{
public:
    std::string GetClassName() const override { return RunTimeClassName(typeid(T)); }
    void SaveScreenshot() override { SaveDialogPicture(*this); }
};

// The standard texts of the button row in the program language.
const char* CancelText();

// The desktop's colour chooser over `owner`, opened on `initial`; true with
// the chosen colour in `out` after OK, false (and `out` untouched) otherwise.
// The 16 custom colours stay offered for the run; entries 1 and 2 are set to
// a very light blue and a light yellow before every opening.
bool ChooseColorDialog(HWND owner, COLORREF initial, COLORREF& out);
// Custom colour `index` (0 to 15) as the chooser keeps it.
COLORREF CustomColor(int index);
// A font height in TeX points as the font chooser is offered it (x 1.333)
// and as its answer comes back (x 0.7501876), each truncated after - 0.5.
int FontDialogHeightIn(int height);
int FontDialogHeightOut(int height);
