// WinControls.cpp: the standard controls' own answers to their messages.
#include "Lib/WinControls.h"

#include "Lib/WinHandles.h"

#include "Lib/MessageLoop.h"
#include "Lib/ODButton.h"
#include "Lib/ODListBox.h"
#include "Lib/ODStatic.h"
#include "Lib/QtFonts.h"
#include "Lib/StatusBar.h"
#include "Lib/WindowManager.h"
#include "core/app/App.h"
#include "layout/xdc/GdiObject.h"

#include <QAbstractButton>
#include <QFont>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSizeGrip>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// The styles the factories take are in WindowManager.h; these are the ones
// only the controls read.
enum : DWORD {
    BS_TYPEMASK = 0xF, BS_CHECKBOX = 2, BS_PUSHLIKE = 0x1000, BS_FLAT = 0x8000, BS_3STATE = 5, CBS_TYPEMASK = 0x3, SBS_VERT = 1, SBS_SIZEBOX = 0x8,
};

void NotifyParent(HWND control, int code)
{
    HWND parent = GetParent(control);
    auto id = static_cast<unsigned>(GetWindowLongPtr(control, GWL_ID));
    CallGuarded([&] {
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, static_cast<unsigned>(code)), HandleToLParam(control));
    });
}

// A list tells its parent of selection changes made with the keys as it does
// of those made with the mouse: the selection when a key goes down is compared
// with the one when it comes up. Changes the program makes are not told.
class ListKeySelectionWatcher : public QObject
{
public:
    ListKeySelectionWatcher(QListWidget* list, HWND h) : QObject(list), _list(list), _h(h)
    {
        list->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != _list)
            return false;
        if (event->type() == QEvent::KeyPress) {
            _before = SelectedRows();
            _pressed = true;
        } else if (event->type() == QEvent::KeyRelease && _pressed) {
            _pressed = false;
            if (SelectedRows() != _before)
                NotifyParent(_h, LBN_SELCHANGE);
        }
        return false;
    }

private:
    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (int i = 0; i < _list->count(); ++i)
            if (_list->item(i)->isSelected())
                rows.push_back(i);
        return rows;
    }

    QListWidget* _list;
    HWND _h;
    std::vector<int> _before;
    bool _pressed = false;
};

void NotifyParentHeader(HWND control, int code)
{
    HWND parent = GetParent(control);
    NMHDR header;
    header.hwndFrom = control;
    header.idFrom = static_cast<std::uintptr_t>(GetWindowLongPtr(control, GWL_ID));
    header.code = code;
    CallGuarded([&] {
        SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    });
}

// A combo box that tells its parent before the list drops down.
class WinComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    void showPopup() override
    {
        NotifyParent(HandleOf(this), CBN_DROPDOWN);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        NotifyParent(HandleOf(this), CBN_CLOSEUP);
    }
};

// An auto radio button unchecks the radio buttons of its group: the run of
// siblings from the last WS_GROUP control before it to the next one.
void UncheckGroupSiblings(QAbstractButton* clicked)
{
    QWidget* parent = clicked->parentWidget();
    if (!parent)
        return;
    auto siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int at = static_cast<int>(siblings.indexOf(clicked));
    auto isGroupStart = [](QWidget* w) {
        return (GetWindowLongPtr(HandleOf(w), GWL_STYLE) & WS_GROUP) != 0;
    };
    int first = at;
    while (first > 0 && !isGroupStart(siblings[first]))
        --first;
    for (int i = first; i < siblings.size(); ++i)
    {
        if (i > first && isGroupStart(siblings[i]))
            break;
        if (i == at)
            continue;
        if (auto* radio = qobject_cast<QRadioButton*>(siblings[i]))
            radio->setChecked(false);
    }
}

}  // namespace

std::string LibDataFolder()
{
    std::string folder = ovGetApp() ? ovGetApp()->GetProgramFolder() : std::string();
    if (folder.empty())
    {
        // Before the application object knows its folders: as it will find them.
        const char* env = std::getenv("TAVRIN_DATA_DIR");
        if (env && *env)
            folder = env;
        else
        {
            std::error_code ec;
            auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
            folder = ec ? std::string("data") : (exe.parent_path() / "data").string();
        }
    }
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

QWidget* MakeControlWidget(const std::string& cls, DWORD style, DWORD, QWidget* parent)
{
    std::string name;
    for (char c : cls)
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "BUTTON")
    {
        switch (style & BS_TYPEMASK)
        {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            if (style & BS_PUSHLIKE)
            {
                // A toggle drawn as a push button: pressed while checked.
                auto* toggle = new QPushButton(parent);
                toggle->setCheckable(true);
                toggle->setAutoDefault(false);
                return toggle;
            }
            return new QCheckBox(parent);
        case BS_3STATE:
        case BS_AUTO3STATE:
        {
            auto* box = new QCheckBox(parent);
            box->setTristate(true);
            return box;
        }
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        {
            auto* radio = new QRadioButton(parent);
            radio->setAutoExclusive(false);
            return radio;
        }
        case BS_GROUPBOX: return new QGroupBox(parent);
        case 0xB: return MakeOwnerDrawnButton(parent);   // BS_OWNERDRAW
        default:
        {
            auto* button = new QPushButton(parent);
            button->setAutoDefault(false);
            button->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
            button->setFlat((style & BS_FLAT) != 0);
            return button;
        }
        }
    }
    if (name == "STATIC")
    {
        if ((style & 0x1F) == 0xD)   // SS_OWNERDRAW
            return MakeOwnerDrawnStatic(parent);
        auto* label = new QLabel(parent);
        if ((style & 0x1F) == 0x1)   // SS_CENTER
            label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        return label;
    }
    if (name == "EDIT")
    {
        if (style & ES_MULTILINE)
        {
            auto* edit = new QPlainTextEdit(parent);
            edit->setReadOnly((style & ES_READONLY) != 0);
            return edit;
        }
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly((style & ES_READONLY) != 0);
        if (style & ES_PASSWORD)
            edit->setEchoMode(QLineEdit::Password);
        return edit;
    }
    if (name == "LISTBOX")
    {
        constexpr DWORD kOwnerDrawFixed = 0x10;   // LBS_OWNERDRAWFIXED
        auto* list = (style & kOwnerDrawFixed) ? static_cast<QListWidget*>(MakeOwnerDrawnList(parent))
                                               : new QListWidget(parent);
        constexpr DWORD kMultipleSel = 0x8 | 0x800;   // LBS_MULTIPLESEL, LBS_EXTENDEDSEL
        if (style & kMultipleSel)
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        constexpr DWORD kMultiColumn = 0x200;   // LBS_MULTICOLUMN: columns side by side, scrolled sideways
        if (style & kMultiColumn)
        {
            list->setFlow(QListView::TopToBottom);
            list->setWrapping(true);
            list->setResizeMode(QListView::Adjust);
        }
        return list;
    }
    if (name == "COMBOBOX")
    {
        auto* combo = new WinComboBox(parent);
        combo->setEditable((style & CBS_TYPEMASK) != CBS_DROPDOWNLIST);
        return combo;
    }
    if (name == "SCROLLBAR")
    {
        if (style & SBS_SIZEBOX)
            return new QSizeGrip(parent);
        return new QScrollBar((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    }
    if (name == "MSCTLS_STATUSBAR32")
        return MakeStatusBarWidget(parent);
    if (name == "SYSTABCONTROL32")
    {
        auto* tabs = new QTabBar(parent);
        tabs->setProperty("tavrinShownTab", -1);
        return tabs;
    }
    return nullptr;
}

void ConnectControlNotifications(HWND h)
{
    QWidget* w = WidgetOf(h);
    if (!w)
        return;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
    {
        bool autoRadio = (GetWindowLongPtr(h, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
        QObject::connect(b, &QAbstractButton::clicked, b, [h, b, autoRadio] {
            if (autoRadio)
            {
                b->setChecked(true);
                UncheckGroupSiblings(b);
            }
            NotifyParent(h, BN_CLICKED);
        });
    }
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        QObject::connect(e, &QLineEdit::textChanged, e, [h] { NotifyParent(h, EN_CHANGE); });
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [h] { NotifyParent(h, EN_CHANGE); });
    else if (auto* l = qobject_cast<QListWidget*>(w))
    {
        QObject::connect(l, &QListWidget::itemClicked, l, [h] { NotifyParent(h, LBN_SELCHANGE); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [h] { NotifyParent(h, LBN_DBLCLK); });
        new ListKeySelectionWatcher(l, h);
    }
    else if (auto* c = qobject_cast<QComboBox*>(w))
    {
        QObject::connect(c, &QComboBox::activated, c, [h] { NotifyParent(h, CBN_SELCHANGE); });
        if (c->isEditable())
            QObject::connect(c, &QComboBox::editTextChanged, c, [h] { NotifyParent(h, CBN_EDITCHANGE); });
    }
    else if (auto* t = qobject_cast<QTabBar*>(w))
    {
        QObject::connect(t, &QTabBar::currentChanged, t, [h, t](int index) {
            // The parent hears "changing" while the old tab is still current.
            int old = t->property("tavrinShownTab").toInt();
            if (old >= 0 && old != index)
            {
                {
                    QSignalBlocker block(t);
                    t->setCurrentIndex(old);
                }
                NotifyParentHeader(h, TCN_SELCHANGING);
                QSignalBlocker block(t);
                t->setCurrentIndex(index);
            }
            t->setProperty("tavrinShownTab", index);
            NotifyParentHeader(h, TCN_SELCHANGE);
        });
    }
}

LRESULT ControlDefault(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    QWidget* w = WidgetOf(h);
    LRESULT result = 0;
    if (StatusBarMessage(w, msg, wParam, lParam, result))
        return result;
    if (msg == WM_SETFONT)
    {
        // wParam: the font object (HFONT); the control keeps its own copy.
        if (const auto* font = reinterpret_cast<const Font*>(wParam); font && w)
            w->setFont(MakeQFont(font->Description(), w));
        return 0;
    }
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button)
        return 0;
    switch (msg)
    {
    case BM_GETCHECK:
        if (auto* box = qobject_cast<QCheckBox*>(button); box && box->checkState() == Qt::PartiallyChecked)
            return BST_INDETERMINATE;
        return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        if (auto* box = qobject_cast<QCheckBox*>(button); box && wParam == BST_INDETERMINATE)
        {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        }
        else
        {
            // Radio buttons in one parent are not exclusive by themselves here:
            // the program checks and unchecks them itself.
            button->setChecked(wParam == BST_CHECKED);
        }
        return 0;
    case BM_GETSTATE:
        return (button->isChecked() ? BST_CHECKED : 0) | (button->isDown() ? 0x4 : 0);
    case BM_SETSTATE:
        button->setDown(wParam != 0);
        return 0;
    case BM_CLICK:
        button->click();
        return 0;
    default:
        return 0;
    }
}

bool CheckDlgButton(HWND parent, int id, int state)
{
    HWND h = GetDlgItem(parent, id);
    if (!h)
        return false;
    SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(state), 0);
    return true;
}

int IsDlgButtonChecked(HWND parent, int id)
{
    HWND h = GetDlgItem(parent, id);
    return h ? static_cast<int>(SendMessage(h, BM_GETCHECK, 0, 0)) : 0;
}

bool CheckRadioButton(HWND parent, int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(parent, id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
    return true;
}

void SetFixedPitchFont(HWND control, int pixelHeight)
{
    QWidget* w = WidgetOf(control);
    if (!w)
        return;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    const int dpi = w->logicalDpiY() > 0 ? w->logicalDpiY() : 96;
    font.setPixelSize(std::max(1, (pixelHeight * dpi + 48) / 96));
    w->setFont(font);
    w->update();
}

std::string ControlFontFamily(HWND control)
{
    QWidget* w = WidgetOf(control);
    return w ? w->font().family().toStdString() : std::string();
}
