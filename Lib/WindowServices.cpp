// WindowServices.cpp: message boxes, file dialogs, window pictures and the
// log window over Qt.
#include "Lib/WindowServices.h"

#include "Lib/MemoryDC.h"
#include "Lib/MessageLoop.h"
#include "Lib/QtFontFamilies.h"
#include "Lib/QtImageReader.h"
#include "Lib/WinControls.h"
#include "Lib/WinHelpers.h"
#include "Lib/WinMaker.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/app/ProcessServices.h"
#include "core/app/WindowState.h"
#include "core/files/FileDialog.h"
#include "Lib/QtValues.h"
#include "core/text/CodePage.h"
#include "layout/xdc/FontFamilies.h"
#include "layout/xdc/ImageReader.h"
#include "layout/xdc/MemoryDevices.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

QWidget* OwnerWidget(ovWindow* owner)
{
    if (owner && WidgetOf(owner->Handle()))
        return WidgetOf(owner->Handle());
    return WidgetOf(static_cast<HWND>(TheOutput._owner));
}

// Message boxes over the program's main window (task-modal without one).
class QtUi : public UiServices
{
public:
    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                              MessageIcon icon, MessageAnswer defaultAnswer) override
    {
        QMessageBox::Icon qicon = QMessageBox::NoIcon;
        switch (icon)
        {
        case MessageIcon::Information: qicon = QMessageBox::Information; break;
        case MessageIcon::Warning: qicon = QMessageBox::Warning; break;
        case MessageIcon::Error: qicon = QMessageBox::Critical; break;
        case MessageIcon::Question: qicon = QMessageBox::Question; break;
        case MessageIcon::None: break;
        }
        QMessageBox::StandardButtons set = QMessageBox::Ok;
        switch (buttons)
        {
        case MessageButtons::Ok: set = QMessageBox::Ok; break;
        case MessageButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
        case MessageButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
        case MessageButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        }
        QPointer<QMessageBox> box = new QMessageBox(qicon, ToQ(caption), ToQ(text), set, OwnerWidget(nullptr));
        box->setDefaultButton(Standard(defaultAnswer));
        QMessageBox::StandardButton escape = set & QMessageBox::Cancel ? QMessageBox::Cancel
                                             : set & QMessageBox::No   ? QMessageBox::No
                                                                       : QMessageBox::Ok;
        box->setEscapeButton(escape);
        if (!box->parentWidget())
            box->setWindowModality(Qt::ApplicationModal);
        int result = QMessageBox::Ok;
        {
            NestedLoopScope scope([box] {
                if (box)
                    box->done(QMessageBox::Cancel);
            });
            box->exec();
            // A box closed without a button answers as its escape button.
            result = box && box->clickedButton() ? box->standardButton(box->clickedButton()) : escape;
        }
        delete box.data();
        switch (result)
        {
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        case QMessageBox::Cancel: return MessageAnswer::Cancel;
        default: return MessageAnswer::Ok;
        }
    }
    bool IsShiftDown() const override
    {
        return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
    }
    bool IsCtrlDown() const override
    {
        return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
    }
    void Beep() override { QApplication::beep(); }

private:
    static QMessageBox::StandardButton Standard(MessageAnswer a)
    {
        switch (a)
        {
        case MessageAnswer::Yes: return QMessageBox::Yes;
        case MessageAnswer::No: return QMessageBox::No;
        case MessageAnswer::Cancel: return QMessageBox::Cancel;
        default: return QMessageBox::Ok;
        }
    }
};

QString FilterText(const FileDialog& dialog)
{
    QStringList parts;
    for (auto& [description, pattern] : dialog.EffectiveFilters())
    {
        QString patterns = ToQ(pattern);
        patterns.replace(';', ' ');
        parts << ToQ(description) + " (" + patterns + ")";
    }
    return parts.join(";;");
}

class QtFileDialogs : public FileDialogService
{
public:
    FileDialogAnswer Run(const FileDialog& dialog, ovWindow* owner) override
    {
        QPointer<QFileDialog> chooser = new QFileDialog(OwnerWidget(owner), ToQ(dialog._title), ToQ(dialog._folder));
        chooser->setOption(QFileDialog::DontUseNativeDialog, QGuiApplication::platformName() == "offscreen");
        chooser->setAcceptMode(dialog._save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        chooser->setFileMode(dialog._save       ? QFileDialog::AnyFile
                             : dialog._multiple ? QFileDialog::ExistingFiles
                                                : QFileDialog::ExistingFile);
        chooser->setNameFilter(FilterText(dialog));
        QStringList filters = chooser->nameFilters();
        if (dialog._filterIndex >= 0 && dialog._filterIndex < filters.size())
            chooser->selectNameFilter(filters[dialog._filterIndex]);
        if (!dialog._defaultExtension.empty())
            chooser->setDefaultSuffix(ToQ(dialog._defaultExtension));
        chooser->setOption(QFileDialog::DontConfirmOverwrite, !dialog._askOverwrite);
        if (!dialog._fileName.empty())
            chooser->selectFile(ToQ(dialog._fileName));
        FileDialogAnswer answer;
        int result = QDialog::Rejected;
        {
            NestedLoopScope scope([chooser] {
                if (chooser)
                    chooser->reject();
            });
            result = chooser->exec();
        }
        if (result == QDialog::Accepted && chooser)
        {
            answer.outcome = FileDialogAnswer::Chosen;
            for (const QString& file : chooser->selectedFiles())
                answer.paths.push_back(FromQ(file));
        }
        delete chooser.data();
        return answer;
    }

    bool ChooseFolder(std::string& chosen, const std::string& startFolder, const std::string& title,
                      ovWindow* owner) override
    {
        QPointer<QFileDialog> chooser = new QFileDialog(OwnerWidget(owner), ToQ(title), ToQ(startFolder));
        chooser->setOption(QFileDialog::DontUseNativeDialog, QGuiApplication::platformName() == "offscreen");
        chooser->setFileMode(QFileDialog::Directory);
        chooser->setOption(QFileDialog::ShowDirsOnly, true);
        int result = QDialog::Rejected;
        {
            NestedLoopScope scope([chooser] {
                if (chooser)
                    chooser->reject();
            });
            result = chooser->exec();
        }
        bool ok = result == QDialog::Accepted && chooser && !chooser->selectedFiles().isEmpty();
        if (ok)
            chosen = FromQ(chooser->selectedFiles().first());
        delete chooser.data();
        return ok;
    }
};

QtUi g_ui;
QtFileDialogs g_fileDialogs;
QtFontFamilySource g_fontFamilies;
QtImageReader g_imageReader;
QtImageWriter g_imageWriter;
LogWindow* g_logWindow = nullptr;
// The cell height of the desktop's fixed-pitch system font at 96 dots per inch.
constexpr int kSystemFixedFontPixels = 16;

}  // namespace

bool GrabWindowPicture(ovWindow* window, const std::string& fileName, std::string* error)
{
    QWidget* w = window ? WidgetOf(window->Handle()) : nullptr;
    if (!w)
    {
        if (error)
            *error = "The window does not exist.";
        return false;
    }
    QImage image = w->grab().toImage();
    constexpr int kDotsPerMeterAt96 = 3780;
    image.setDotsPerMeterX(kDotsPerMeterAt96);
    image.setDotsPerMeterY(kDotsPerMeterAt96);
    if (!image.save(ToQ(fileName)))
    {
        if (error)
            *error = "The picture could not be written to " + fileName + ".";
        return false;
    }
    return true;
}

std::vector<uint32_t> GrabWindowPixels(HWND window, int& width, int& height)
{
    width = height = 0;
    QWidget* w = WidgetOf(window);
    if (!w)
        return {};
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    width = image.width();
    height = image.height();
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        pixels.insert(pixels.end(), row, row + width);
    }
    return pixels;
}

void InstallImageServices()
{
    SetImageReader(&g_imageReader);
    SetImageWriter(&g_imageWriter);
}

void InstallWindowServices()
{
    SetUiServices(&g_ui);
    SetFileDialogService(&g_fileDialogs);
    SetWindowGrabber(&GrabWindowPicture);
    SetLogWinOpener([] { LogWindow::Open(static_cast<HWND>(TheOutput._owner)); });
    SetMemoryDeviceFactory(&MakeDisplayMemoryDC);
    SetFontFamilySource(&g_fontFamilies);
    SetImageReader(&g_imageReader);
    SetImageWriter(&g_imageWriter);
}

void RemoveWindowServices()
{
    SetUiServices(nullptr);
    SetFileDialogService(nullptr);
    SetWindowGrabber({});
    SetLogWinOpener({});
    SetMemoryDeviceFactory({});
    SetFontFamilySource(nullptr);
    SetImageReader(nullptr);
    SetImageWriter(nullptr);
}

// ---------------------------------------------------------------- log window

LogWindow* LogWindow::Current() { return g_logWindow; }

LogWindow& LogWindow::Open(HWND owner)
{
    if (g_logWindow && IsWindow(g_logWindow->_h.Handle()))
    {
        ShowWindow(g_logWindow->_h.Handle(), true);
        return *g_logWindow;
    }
    if (!WindowClassDef::IsRegistered(kClassName))
    {
        WindowClassDef def(kClassName, nullptr);
        def.SetBackgroundSysColor(COLOR_BTNFACE);
        def.Register();
    }
    // The controller of a closed window may still be on the stack of its own
    // close handler: it goes when the next window replaces it.
    static LogWindow* window = nullptr;
    delete window;
    window = new LogWindow;
    window->_owner = owner;
    WinMaker maker(kClassName, nullptr);
    maker.SetParent(owner);
    maker.ModifyExStyle(0, WS_EX_TOOLWINDOW);
    maker.SetPosition(600, 400);
    maker.SetSize(500, 500);
    maker.ModifyStyle(0, WS_VISIBLE);
    maker.Create(window, "Log-Window");
    WinAppWindow placed(window->_h.Handle());
    int state = kShowNormal;
    LoadWindowState(kPlacementSection, placed, state, false);
    g_logWindow = window;
    SetLogWin(window);
    return *window;
}

void LogWindow::CloseCurrent()
{
    LogWindow* window = g_logWindow;
    if (!window)
        return;
    g_logWindow = nullptr;
    SetLogWin(nullptr);
    if (IsWindow(window->_h.Handle()))
    {
        SaveWindowState(kPlacementSection, WinAppWindow(window->_h.Handle()), false);
        window->_h.Destroy();
    }
}

bool LogWindow::OnCreate(CREATESTRUCT*)
{
    _window = _h;
    _buttonKind = 0;
    BeginLayout();
    BeginVBox(10, 10);
    ovEdit* edit = AddEdit("e", "", {0, 1, 0, 1}, ES_MULTILINE | ES_READONLY | WS_VSCROLL);
    AddVSpace(3, 0);
    BeginHBox(0, 1);
    AddHSpace(0, 1);
    // The captions are German in every language.
    AddButton("clear", "L\xF6schen", {70, 0, 0, 0});
    AddHSpace(5, 0);
    AddButton("close", "Schlie\xDF" "en", {70, 0, 0, 0});
    AddHSpace(0, 1);
    AddButton("xxx", "Dump", {70, 0, 0, 0});
    AddHSpace(0, 1);
    EndBox();
    AddVSpace(3, 0);
    EndBox();
    Layout();
    RelayoutToClient();
    if (edit)
        SetFixedPitchFont(edit->Handle(), kSystemFixedFontPixels);
    return true;
}

bool LogWindow::OnSize(int width, int height, int)
{
    if (Root())
        Relayout(width, height);
    return true;
}

bool LogWindow::OnClose()
{
    // The user closed it: the next start opens none, as after the toggle command.
    AppSettings::_logWinOpen = false;
    if (_owner && IsWindow(_owner))
        PostMessage(_owner, kCloseRequest, 0, 0);
    else if (g_logWindow == this)
        CloseCurrent();
    else
        _h.Destroy();
    return true;
}

bool LogWindow::OnCommand(int, bool)
{
    // Menu and accelerator commands sent to the window empty it.
    Clear();
    return true;
}

bool LogWindow::OnControl(ovWindow, int id, int notifyCode)
{
    if (notifyCode != BN_CLICKED)
        return false;
    if (id == GetId("clear"))
    {
        Clear();
    }
    else if (id == GetId("close"))
    {
        OnClose();
    }
    else if (id == GetId("xxx"))
    {
        Clear();
        if (_owner && IsWindow(_owner))
            PostMessageText(_owner, kCommandRequest, 0, "DumpSlurs");
    }
    else
    {
        return false;
    }
    return true;
}

bool LogWindow::OnKeyDown(WPARAM, LPARAM)
{
    return true;   // keys given to the window itself do nothing
}

void LogWindow::Clear()
{
    _text.Clear();
    SetWindowText(GetItem("e"), "");
}

void LogWindow::AddText(const char* text)
{
    if (!text)
        return;
    size_t before = _text.Text().size();
    _text.AddText(text);
    HWND edit = GetItem("e");
    if (_text.Text().size() < before + std::char_traits<char>::length(text))
        SetWindowText(edit, _text.Text());   // the held text was cut
    else if (auto* e = dynamic_cast<ovEdit*>(FindControl(GetId("e"))))
        e->AppendText(text);
}

std::string LogWindow::EditText() const { return GetWindowText(GetItem("e")); }

// ---------------------------------------------------------------- app window

bool WinAppWindow::IsMaximized() const
{
    QWidget* w = WidgetOf(_window);
    return w && w->isMaximized();
}

bool WinAppWindow::IsMinimized() const
{
    QWidget* w = WidgetOf(_window);
    return w && w->isMinimized();
}

CRect WinAppWindow::GetScreenRect() const
{
    RECT r = GetWindowRect(_window);
    return CRect(r.left, r.top, r.right, r.bottom);
}

void WinAppWindow::MoveTo(int x, int y) { SetWindowPos(_window, x, y); }

void WinAppWindow::SetScreenRect(const CRect& rect)
{
    MoveWindow(_window, rect.left, rect.top, rect.Width(), rect.Height(), true);
}

void WinAppWindow::CenterOnParent() { CenterWindow(_window); }

void WinAppWindow::ExecuteCommand(const std::string& name)
{
    constexpr UINT kCommandMessage = WM_USER + 107;
    SendMessage(_window, kCommandMessage, 0, reinterpret_cast<LPARAM>(name.c_str()));
}
