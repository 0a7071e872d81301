// Dialog.cpp: the dialog framework over QDialog.
#include "Lib/Dialog.h"

#include "Lib/MessageLoop.h"
#include "Lib/WinControls.h"
#include "Lib/WinHelpers.h"
#include "Lib/WinHost.h"
#include "core/app/App.h"
#include "core/app/DialogPositionStore.h"
#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/text/CodePage.h"
#include "core/text/Language.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QColorDialog>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QWindow>

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

std::string g_positionsFolder;
std::string g_pictureFolder;

ovDialog* DialogOf(HWND h) { return reinterpret_cast<ovDialog*>(GetWindowLongPtr(h, GWLP_USERDATA)); }

LRESULT DialogWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ovDialog* dialog = DialogOf(h);
    LRESULT r = dialog ? dialog->DialogProc(h, msg, wParam, lParam) : 0;
    if (r == 0)
        return DefWindowProc(h, msg, wParam, lParam);
    return r;
}

// The dialog window: events become messages for the dialog procedure; Esc,
// Enter and the close box become the commands the dialog manager sends.
class DialogHost : public QDialog
{
public:
    explicit DialogHost(QWidget* parent) : QDialog(parent) { setProperty(kSelfDelivering, true); }

    void SendCommand(int id)
    {
        HWND h = HandleOf(this);
        HWND button = GetDlgItem(h, id);
        CallGuarded([&] {
            SendMessage(h, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED), HandleToLParam(button));
        });
    }

    void reject() override { SendCommand(IDCANCEL); }

private:
    bool _placedOnce = false;

protected:
    bool event(QEvent* e) override
    {
        if (DeliverEvent(this, e))
            return true;
        return QDialog::event(e);
    }

    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // The window manager's frame is known only now: place the dialog
        // again by its outer size, unless it went where it was left.
        if (!_placedOnce)
        {
            _placedOnce = true;
            if (ovDialog* dialog = DialogOf(HandleOf(this)); dialog && dialog->_placedByRule)
                CallGuarded([&] { dialog->PlaceWindow(); });
        }
    }

    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        SendCommand(IDCANCEL);
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        switch (e->key())
        {
        case Qt::Key_Escape:
            SendCommand(IDCANCEL);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A focused push button answers for itself; else the default id,
            // also when a page hides the OK button.
            if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()); b && isAncestorOf(b))
                b->click();
            else
                SendCommand(IDOK);
            return;
        default:
            QDialog::keyPressEvent(e);
        }
    }
};

std::string PositionsFolder()
{
    if (!g_positionsFolder.empty())
        return g_positionsFolder;
    return ovGetApp() ? ovGetApp()->GetUserFolder() : std::string();
}

}  // namespace

std::string RunTimeClassName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::string out = "class";
    for (char c : name)
        if (c != '<' && c != '>' && c != ' ')
            out += c;
    return out;
}

const char* CancelText()
{
    return _7_("&Cancel", "&Abbrechen", "&Annuleren", "&Annuller", "&Avbryt", "&Annuler", "&Storno");
}

ovDialog::ovDialog() = default;

ovDialog::~ovDialog() { Free(); }

void ovDialog::SetPositionsFolder(const std::string& folder) { g_positionsFolder = folder; }
void ovDialog::SetPictureFolder(const std::string& folder) { g_pictureFolder = folder; }

std::string ovDialog::PictureFolder()
{
    if (!g_pictureFolder.empty())
        return g_pictureFolder;
    std::string user = ovGetApp() ? ovGetApp()->GetUserFolder() : std::string();
    return (std::filesystem::path(ToNativePath(user)) / "DialogPictures").string();
}

void ovDialog::Init(const std::string& title)
{
    SetTitle(title);
    _buttonKind = 1;
    BuildTemplate();
}

void ovDialog::SetHelpTopic(const std::string& topic)
{
    _helpFlag = true;
    if (!topic.empty())
        _helpTopic = topic;
}

void ovDialog::SetPosition(int x, int y, int mode)
{
    _requestX = x;
    _requestY = y;
    _placementMode = mode;
}

void ovDialog::SetPositionAtCursor(int mode)
{
    QPoint p = QCursor::pos();
    SetPosition(p.x(), p.y(), mode);
}

void ovDialog::SetDefaultSize(int width, int height)
{
    if (_storedWidth == 0 && _storedHeight == 0)
    {
        _defaultWidth = width;
        _defaultHeight = height;
    }
}

void ovDialog::LoadSpinBitmaps()
{
    ovBitmap up, down;
    up.Load("SpinUp.bmp");
    down.Load("SpinDown.bmp");
    SetSpinBitmaps(up, down);
}

void ovDialog::SetFocusControl(const std::string& name)
{
    _focusId = GetId(name);
    _focusSet = true;
    if (HWND h = GetDlgItem(_window.Handle(), _focusId))
        ::SetFocus(h);
}

std::string ovDialog::GetClassName() const { return {}; }

std::string ovDialog::DialogKey() const
{
    std::string name = GetClassName();
    return name.size() > 5 ? name.substr(5) : std::string();
}

void ovDialog::SaveScreenshot() {}

bool SaveDialogPicture(ovDialog& dialog)
{
    std::string name = dialog.GetClassName();
    if (name.rfind("class", 0) == 0)
        name = name.substr(5);
    if (name.empty())
        return false;
    std::filesystem::path folder = ToNativePath(ovDialog::PictureFolder());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    ovWindow window = dialog.GetWindow();
    return CaptureWindow(&window, FromNativePath(folder / (name + ".png")));
}

// ---------------------------------------------------------------- running

int ovDialog::DoModal(ovWindow owner)
{
    if (!QApplication::instance())
        return -1;
    if (!IsBuilt())
        BuildTemplate();
    owner.ReleaseMouse();
    QPointer<DialogHost> host = new DialogHost(WidgetOf(owner.Handle()));
    host->setAttribute(Qt::WA_DeleteOnClose, false);
    host->setWindowTitle(QString::fromStdString(ToUtf8(Caption())));
    HWND h = HandleOf(host);
    SetClassName(h, "#32770");
    SetWindowLongPtr(h, GWL_STYLE, static_cast<LPARAM>(Style()));
    SetWindowLongPtr(h, GWLP_USERDATA, reinterpret_cast<LPARAM>(this));
    SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LPARAM>(&DialogWindowProc));
    // However the dialog ends, with its result or with a handler's exception
    // that the scope passes on, its window goes with it: a window left behind
    // would hand later events to this dialog object after it is gone.
    struct WindowEnd
    {
        ovDialog* dialog;
        HWND h;
        QPointer<DialogHost>& host;
        ~WindowEnd()
        {
            KillTimer(h, 0);
            dialog->_window.SetHandle(nullptr);
            if (host)
            {
                SetWindowLongPtr(h, GWLP_USERDATA, 0);
                DestroyWindow(h);
                delete host.data();
            }
        }
    } windowEnd{this, h, host};
    int result = -1;
    {
        NestedLoopScope scope([host] {
            if (host)
                host->done(-1);
        });
        bool ok = CallGuarded([&] { SendMessage(h, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(this)); });
        if (ok && host)
            result = host->exec();
    }
    return result;
}

void ovDialog::EndDialog(int result)
{
    if (auto* host = qobject_cast<QDialog*>(WidgetOf(_window.Handle())))
        host->done(result);
}

LRESULT ovDialog::DialogProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    try
    {
        switch (msg)
        {
        case WM_INITDIALOG:
        {
            _window = ovWindow(h);
            _initialising = true;
            OnInitDialog();
            _initialising = false;
            if (_resizable)
                if (auto* host = qobject_cast<QDialog*>(WidgetOf(h)))
                    host->setSizeGripEnabled(true);
            return _focusSet ? 0 : 1;
        }
        case WM_SIZE:
            return OnSize(LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)),
                          static_cast<int>(wParam))
                       ? 1
                       : 0;
        case WM_GETMINMAXINFO: return OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)) ? 1 : 0;
        case WM_COMMAND:
        {
            int id = LOWORD(wParam);
            int code = HIWORD(wParam);
            if (lParam != 0)
            {
                HWND child = LParamToHandle(lParam);
                if (WinSubController* sub = SubControllerOf(child))
                {
                    int status = 1;
                    sub->OnReflectCommand(child, id, code, &status);
                    if (status == 0)
                        return 1;
                    if (status != 1)
                        return 0;
                }
            }
            // A click on an unchecked member of a radio group selects it first.
            if (code == BN_CLICKED && id != IDOK && id != IDCANCEL)
                if (auto* radio = dynamic_cast<ovRadiobutton*>(FindControl(id)))
                    if (RadioGroup* group = _radioGroups.FindByButton(radio))
                        group->SelectButton(radio);
            return OnCommand(id, code) ? 1 : 0;
        }
        case WM_NOTIFY:
        {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (!header)
                return 0;
            if (header->code == TCN_SELCHANGING)
            {
                OnTabChanging(static_cast<int>(header->idFrom));
                return 1;
            }
            if (header->code == TCN_SELCHANGE)
            {
                OnTabChanged(static_cast<int>(header->idFrom));
                return 1;
            }
            return 0;
        }
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        {
            HWND child = GetDlgItem(h, static_cast<int>(wParam));
            WinSubController* sub = SubControllerOf(child);
            if (!sub)
                return 0;
            int status = 1;
            if (msg == WM_DRAWITEM)
                sub->OnReflectDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam), &status);
            else
                sub->OnReflectMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam), &status);
            return status == 0 ? 1 : 0;
        }
        case WM_TIMER: return OnTimer(wParam) ? 1 : 0;
        case WM_LBUTTONDOWN:
            // Dragging by any free spot moves the dialog.
            if (QWidget* w = WidgetOf(h))
                if (QWindow* window = w->windowHandle())
                    window->startSystemMove();
            return 0;
        case WM_RBUTTONDOWN:
            if (wParam & MK_CONTROL)
                SaveScreenshot();
            return 0;
        case WM_ERASEBKGND: return 0;
        default:
            if (msg >= WM_USER)
            {
                LRESULT result = 0;
                if (OnUserMessage(msg, wParam, lParam, &result))
                    return result;
            }
            return 0;
        }
    }
    catch (const WinException& e)
    {
        TheUi().ShowMessage("Unexpected error", e.what(), MessageButtons::Ok, MessageIcon::Error, MessageAnswer::Ok);
        return 0;
    }
}

// ---------------------------------------------------------------- handlers

bool ovDialog::OnSize(int, int, int)
{
    RelayoutToClient();
    return true;
}

bool ovDialog::OnInitDialog()
{
    _window.ModifyStyle(0, WS_SYSMENU);
    DoLayout(0, 0);
    FitWindowToLayout();
    PlaceWindow();
    if (_resizable)
        RestoreGeometry();
    if (PageBox())
        PageBox()->ShowPage(0);
    _exchangeMode = 1;
    DataExchange();
    return true;
}

void ovDialog::RestoreGeometry()
{
    DialogPositionStore store(PositionsFolder());
    store.Load();
    std::string key = DialogKey();
    if (store.Contains(key))
    {
        DialogPosition stored = store.FindOrAdd(key);
        int x = std::max(0, stored.x);
        int y = std::max(0, stored.y);
        if (stored.width != 0)
        {
            RECT desk = GetDesktopRect(_window.Handle());
            x = std::min(x, desk.right - stored.width + 1);
            y = std::min(y, desk.bottom - stored.height + 1);
            Root()->SetSize(stored.width, stored.height);
            FitWindowToLayout();
            SetWindowPos(_window.Handle(), x, y);
            _placedByRule = false;
            return;
        }
        if (_defaultWidth > 0 || _defaultHeight > 0)
        {
            Root()->SetSize(_defaultWidth, _defaultHeight);
            FitWindowToLayout();
            PlaceWindow();
        }
        return;
    }
    // A missing entry leaves the natural size and the requested placement.
}

void ovDialog::StoreGeometry()
{
    if (!_resizable || !Root())
        return;
    DialogPositionStore store(PositionsFolder());
    store.Load();
    DialogPosition& record = store.FindOrAdd(DialogKey());
    RECT r = GetWindowRect(_window.Handle());
    record.x = r.left;
    record.y = r.top;
    record.width = Root()->GetWidth();
    record.height = Root()->GetHeight();
    if (!store.Save())
        Trace("The dialog positions could not be written to %s\n", store.Path().c_str());
}

bool ovDialog::OnCommand(int id, int)
{
    for (auto& control : _controls)
    {
        if (control->GetId() != id)
            continue;
        if (auto* colour = dynamic_cast<ovColorButton*>(control.get()))
        {
            COLORREF chosen = 0;
            if (ChooseColorDialog(_window.Handle(), colour->GetColor(), chosen))
                colour->SetColor(chosen);
            return true;
        }
        break;
    }
    if (id == IDOK || id == IDCANCEL || id == IDYES || id == IDNO)
    {
        // Also Cancel and No keep where the dialog was left.
        StoreGeometry();
        if (id == IDOK || id == IDYES)
        {
            _exchangeMode = 2;
            DataExchange();
            OnOK();
        }
        else if (id == IDCANCEL)
            OnCancel();
        else
            EndDialog(IDNO);
        return true;
    }
    if (id == IDHELP)
    {
        std::string path = ovGetApp() ? ovGetApp()->GetHelpFilePath() : std::string();
        if (!path.empty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(ToUtf8(path))));
        return true;
    }
    return false;
}

bool ovDialog::OnGetMinMaxInfo(MINMAXINFO* info)
{
    if (_resizable && Root() && info)
    {
        info->ptMinTrackSize.x = Root()->EffWidth();
        info->ptMinTrackSize.y = Root()->EffHeight();
    }
    return true;
}

bool ovDialog::OnTabChanging(int tabControlId)
{
    auto* tabs = dynamic_cast<ovTabControl*>(FindControl(tabControlId));
    if (tabs && PageBox())
    {
        int index = tabs->GetCurSel();
        auto& pages = PageBox()->Children();
        if (index >= 0 && static_cast<size_t>(index) < pages.size())
            pages[static_cast<size_t>(index)]->Hide();
    }
    return true;
}

bool ovDialog::OnTabChanged(int tabControlId)
{
    auto* tabs = dynamic_cast<ovTabControl*>(FindControl(tabControlId));
    if (tabs && PageBox())
    {
        int index = tabs->GetCurSel();
        auto& pages = PageBox()->Children();
        if (index >= 0 && static_cast<size_t>(index) < pages.size())
            pages[static_cast<size_t>(index)]->Show();
    }
    OnPageShown(tabControlId);
    return true;
}

bool ovDialog::OnUserMessage(UINT, WPARAM, LPARAM, LRESULT*) { return false; }
void ovDialog::OnOK() { EndDialog(IDOK); }
void ovDialog::OnCancel() { EndDialog(0); }
bool ovDialog::OnTimer(WPARAM) { return false; }
void ovDialog::OnPageShown(int) {}

void ovDialog::SwitchLayer(int page)
{
    if (!Root())
        return;
    Root()->SetPage(page);
    DoLayout(0, 0);
    FitWindowToLayout();
}

void ovDialog::FitWindowToLayout()
{
    QWidget* w = WidgetOf(_window.Handle());
    if (!w || !Root())
        return;
    int width = Root()->GetWidth();
    int height = Root()->GetHeight();
    MINMAXINFO info{};
    OnGetMinMaxInfo(&info);
    if (_resizable)
        w->setMinimumSize(info.ptMinTrackSize.x, info.ptMinTrackSize.y);
    else
        w->setFixedSize(width, height);
    w->resize(width, height);
    // Place the controls now: a hidden window hears of its size only when shown.
    OnSize(width, height, SIZE_RESTORED);
}

void ovDialog::PlaceWindow()
{
    HWND h = _window.Handle();
    _placedByRule = true;
    if (_placementMode == 0)
    {
        CenterWindowClamped(h);
        return;
    }
    RECT r = GetWindowRect(h);
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    RECT desk = GetDesktopRect(h);
    int px = _requestX, py = _requestY;
    int x = 0, y = 0;
    if (_placementMode == 1 || _placementMode == 2)
    {
        x = std::min(std::max(0, px - width / 2), desk.right - width);
        if (_placementMode == 1)
        {
            y = py - height - 20;
            if (y < 0)
                y = py + 20;
        }
        else
        {
            y = py + 20;
            if (y + height > desk.bottom)
                y = py - height - 20;
        }
    }
    else
    {
        y = std::min(std::max(0, py - height / 2), desk.bottom - height);
        if (_placementMode == 4)
        {
            x = px + 20;
            if (x + width > desk.right)
                x = px - width - 20;
        }
        else
        {
            x = px - width - 20;
            if (x < 0)
                x = px + 20;
        }
    }
    SetWindowPos(h, x, y);
}

bool ChooseColorDialog(HWND owner, COLORREF initial, COLORREF& out)
{
    // Qt keeps the 16 custom colours for the run; entries 1 and 2 are the
    // program's two fixed ones before every opening.
    QColorDialog::setCustomColor(1, QColor(0xF5, 0xFA, 0xFF));
    QColorDialog::setCustomColor(2, QColor(0xFF, 0xFF, 0xE6));
    QColor chosen;
    {
        QPointer<QColorDialog> chooser = new QColorDialog(
            QColor(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF), WidgetOf(owner));
        NestedLoopScope scope([chooser] {
            if (chooser)
                chooser->reject();
        });
        if (chooser->exec() == QDialog::Accepted)
            chosen = chooser->selectedColor();
        delete chooser.data();
    }
    if (!chosen.isValid())
        return false;
    out = static_cast<COLORREF>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
    return true;
}

COLORREF CustomColor(int index)
{
    const QColor c = QColorDialog::customColor(index);
    return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

int FontDialogHeightIn(int height)
{
    return static_cast<int>(height * static_cast<double>(1.333f) - 0.5);
}

int FontDialogHeightOut(int height)
{
    return static_cast<int>(height * static_cast<double>(0.7501876f) - 0.5);
}
