// ProcessWindow.cpp: the progress window's controls, states and reports.
#include "Lib/widgets/ProcessWindow.h"

#include "Lib/MessageLoop.h"
#include "Lib/WinHandles.h"
#include "Lib/WinHelpers.h"
#include "Lib/WinMaker.h"
#include "Lib/widgets/ovMenu.h"

#include <QEventLoop>
#include <QFontDatabase>
#include <QListWidget>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace {

constexpr char kToolPopupClass[] = "OVTOOLPOPUP";

// Esc and the button work on the window itself: its controls take no focus.
void NoFocus(HWND h)
{
    if (QWidget* w = WidgetOf(h))
        w->setFocusPolicy(Qt::NoFocus);
}

} // namespace

void RegisterToolPopupClass()
{
    if (WindowClassDef::IsRegistered(kToolPopupClass))
        return;
    WindowClassDef def(kToolPopupClass, nullptr);
    def.Register();
}

HWND CreateProcessWindow(ProcessWinController& controller, HWND parent, const std::string& title)
{
    RegisterToolPopupClass();
    ovChildMaker maker(kToolPopupClass, ovWindow(parent), 0);
    maker.ModifyStyle(WS_CHILD, WS_POPUP | WS_CAPTION);
    const HWND h = maker.Create(&controller, title);
    if (parent)
        CenterWindow(h);
    ShowWindow(h, true);
    UpdateWindow(h);
    return h;
}

ProcessWindowScope::ProcessWindowScope(ProcessWinController& controller, HWND owner, const std::string& title)
    : _owner(owner), _window(CreateProcessWindow(controller, owner, title))
{
    if (_owner)
        EnableWindow(_owner, false);
}

ProcessWindowScope::~ProcessWindowScope()
{
    if (_owner)
        EnableWindow(_owner, true);
    if (_window)
        DestroyWindow(_window);
}

bool ProcessWinController::OnCreate(CREATESTRUCT*)
{
    _window = _h;
    LayoutBuilder::BeginLayout();
    BeginVBox(10, 10);
    AddSpace(10, 0);
    BeginHBox(10, 10);
    AddSpace(10, 0);
    BeginVBox(10, 10);

    BeginVBox(10, 10);
    _lineIds.clear();
    _lineHandles.clear();
    for (size_t i = 0; i < _lineLabels.size(); ++i) {
        BeginHBox(10, 10);
        AddStatic("", _lineLabels[i], {100, 0, 16, 0});
        const std::string name = "line" + std::to_string(i);
        AddStatic(name, "", {100, 10, 20, 0});
        _lineIds.push_back(GetId(name));
        EndBox();
    }
    EndBox();

    if (_withButton) {
        AddSpace(10, 1);
        BeginHBox(10, 10);
        AddSpace(0, 100);
        NoFocus(AddButton("act", "Abbruch", {70, 0, 25, 0})->Handle());
        AddSpace(0, 100);
        EndBox();
    }
    AddSpace(10, 1);
    _messageList = AddListBox("indev", "", {250, 1, 100, 1});
    if (QWidget* list = WidgetOf(_messageList->Handle())) {
        list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        list->setFocusPolicy(Qt::NoFocus);
        if (auto* view = qobject_cast<QListWidget*>(list))
            view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    }
    AddSpace(20, 1);

    EndBox();
    AddSpace(10, 0);
    EndBox();
    AddSpace(10, 0);
    EndBox();
    DoLayout(_width, _height);
    SetWindowSize(_h, _width, _height);
    Relayout(_width, _height);
    for (const auto& control : Controls())
        ShowWindow(control->Handle(), true);
    _state = kRunning;
    return true;
}

QListWidget* ProcessWinController::MessageListWidget() const
{
    return _messageList ? qobject_cast<QListWidget*>(WidgetOf(_messageList->Handle())) : nullptr;
}

HWND ProcessWinController::LineHandle(int line)
{
    if (line < 0 || line >= static_cast<int>(_lineIds.size()))
        return nullptr;
    // An import counts every bar of every part into its line: the label is found among the
    // window's children once, not at every count.
    _lineHandles.resize(_lineIds.size());
    HWND& h = _lineHandles[static_cast<size_t>(line)];
    if (!h || !IsWindow(h) || GetParent(h) != _h)
        h = GetDlgItem(_h, _lineIds[static_cast<size_t>(line)]);
    return h;
}

void ProcessWinController::SetLineText(int line, const std::string& text)
{
    if (HWND h = LineHandle(line))
        SetWindowText(h, text);
}

void ProcessWinController::SetLineNumber(int line, int n)
{
    SetLineText(line, std::to_string(n));
}

std::string ProcessWinController::LineText(int line) const
{
    if (line < 0 || line >= static_cast<int>(_lineIds.size()))
        return "";
    return GetWindowText(GetDlgItem(_h, _lineIds[static_cast<size_t>(line)]));
}

void ProcessWinController::AddMessage(const std::string& text)
{
    if (!_messageList)
        return;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        _messageList->AddString(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    _topIndex = std::max(0, _messageList->GetCount() - 5);
    if (QListWidget* view = MessageListWidget()) {
        view->verticalScrollBar()->setValue(_topIndex);
        view->scrollToItem(view->item(view->count() - 1));
        view->repaint();
    }
}

std::vector<std::string> ProcessWinController::MessageRows() const
{
    std::vector<std::string> rows;
    if (_messageList)
        for (int i = 0; i < _messageList->GetCount(); ++i)
            rows.push_back(_messageList->GetItemText(i));
    return rows;
}

void ProcessWinController::WaitForClose()
{
    if (_state != kWaiting || !IsWindow(_h))
        return;
    NestedLoop loop;
    _waitLoop = &loop;
    // A window destroyed while waiting ends the wait too.
    const QMetaObject::Connection gone =
        QObject::connect(WidgetOf(_h), &QObject::destroyed, [&loop] { loop.Quit(0); });
    try {
        loop.Exec();
    } catch (...) {
        _waitLoop = nullptr;
        QObject::disconnect(gone);
        throw;
    }
    _waitLoop = nullptr;
    QObject::disconnect(gone);
}

void ProcessWinController::PostLineText(int line, const std::string& text)
{
    ::PostMessageText(_h, kLineTextMessage, static_cast<WPARAM>(line), text);
}

void ProcessWinController::PostMessageText(const std::string& text)
{
    ::PostMessageText(_h, kMessageTextMessage, 0, text);
}

void ProcessWinController::Dismiss()
{
    if (_state == kRunning)
        _state = kCancelAsked;
    else if (_state == kWaiting)
        _state = kDismissed;
    if (_state != kWaiting && _waitLoop && _waitLoop->IsRunning())
        _waitLoop->Quit(0);
}

bool ProcessWinController::OnClose()
{
    // The window stays until its operation destroys it, and so do its
    // controls; a close request counts as Esc.
    Dismiss();
    return true;
}

bool ProcessWinController::OnControl(ovWindow, int id, int notifyCode)
{
    if (notifyCode == BN_CLICKED && _withButton && id == GetId("act")) {
        Dismiss();
        return true;
    }
    return false;
}

bool ProcessWinController::OnKeyDown(WPARAM vkey, LPARAM)
{
    if (vkey != 27)
        return false;
    Dismiss();
    return true;
}

bool ProcessWinController::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, int* handled)
{
    if (msg != kLineTextMessage && msg != kMessageTextMessage)
        return false;
    const std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
    if (msg == kLineTextMessage)
        SetLineText(static_cast<int>(wParam), text);
    else
        AddMessage(text);
    *handled = 1;
    return true;
}
