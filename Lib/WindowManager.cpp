// WindowManager.cpp: named controls, their factories and data exchange.
#include "Lib/WindowManager.h"

#include "Lib/Icon.h"
#include "Lib/ODButton.h"
#include "Lib/ODListBox.h"
#include "Lib/ODStatic.h"
#include "Lib/ToolTip.h"
#include "Lib/WinControls.h"
#include "Lib/WinMaker.h"
#include "core/app/Output.h"
#include "core/text/CodePage.h"
#include "core/text/NativePath.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <strings.h>

namespace {

constexpr DWORD kBaseStyle = 0x50010000;     // child, visible, tab stop
constexpr DWORD kStaticStyle = 0x50000000;   // child, visible
constexpr size_t kNumberTextLimit = 511;

// A picture of the program's data folder ("pictures/<name>.svg" or ".png").
QIcon DataPicture(const std::string& name)
{
    std::filesystem::path folder = ToNativePath(LibDataFolder()) / "pictures";
    for (const char* ext : {".svg", ".png"})
    {
        auto file = folder / (name + ext);
        if (std::filesystem::exists(file))
            return QIcon(QString::fromStdString(file.string()));
    }
    return {};
}

}  // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

WindowManager::WindowManager() { ResetIds(); }

WindowManager::~WindowManager() = default;

bool WindowManager::OnSize(int, int, int) { return false; }

void WindowManager::ResetIds()
{
    _ids.clear();
    _ids["IDOK"] = IDOK;
    _ids["IDCANCEL"] = IDCANCEL;
    _ids["IDABORT"] = IDABORT;
    _ids["IDYES"] = IDYES;
    _ids["IDNO"] = IDNO;
    _ids["IDHELP"] = IDHELP;
    _nextId = 12;
    _buttonGroups.Clear();
}

int WindowManager::GetOrMakeId(const std::string& given)
{
    std::string name = given;
    if (name.empty())
    {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "UNIQUE_DLG_ID%d", _nextId);
        name = buffer;
    }
    auto it = _ids.find(name);
    if (it != _ids.end())
        return it->second;
    int id = _nextId++;
    _ids[name] = id;
    return id;
}

int WindowManager::GetId(const std::string& name) const
{
    auto it = _ids.find(name);
    return it == _ids.end() ? 0 : it->second;
}

ovSimpleControl* WindowManager::FindControl(int id) const
{
    for (auto& c : _controls)
        if (c->GetId() == id)
            return c.get();
    return nullptr;
}

ovSimpleControl* WindowManager::GetControl(const std::string& name) const
{
    ovSimpleControl* c = FindControl(GetId(name));
    if (!c || GetId(name) == 0)
    {
        ShowMessageF("Fehler: Control '%s' nicht gefunden! \n     -> Programmabruch", name.c_str());
        throw std::runtime_error("Control '" + name + "' not found");
    }
    return c;
}

ovButton* WindowManager::FindButton(int id) const { return dynamic_cast<ovButton*>(FindControl(id)); }
ovODButton* WindowManager::FindODButton(int id) const { return dynamic_cast<ovODButton*>(FindControl(id)); }
ovButton* WindowManager::GetButton(const std::string& name) const { return dynamic_cast<ovButton*>(GetControl(name)); }
ovODButton* WindowManager::GetODButton(const std::string& name) const
{
    return dynamic_cast<ovODButton*>(GetControl(name));
}

bool WindowManager::IdInRange(int id, const std::string& name, int count) const
{
    int first = GetId(name);
    if (first == 0)
        return false;
    return first <= id && id < first + count;
}

void WindowManager::AddControl(std::unique_ptr<ovSimpleControl> control, const SizeSpec& size)
{
    AddToContainer(control.get(), size);
    _controls.push_back(std::move(control));
}

void WindowManager::DestroyControls() { _controls.clear(); }

template <class T>
T* WindowManager::Make(const std::string& name, const char* cls, const std::string& text, SizeSpec size,
                       DWORD style, DWORD exStyle, bool isStatic)
{
    int id = GetOrMakeId(name);
    ovChildMaker maker(cls, _window, id);
    maker._style = (isStatic ? kStaticStyle : kBaseStyle) | style;
    maker._exStyle = exStyle;
    HWND h = maker.CreateControl(text);
    // The control's name is its widget's object name too: tests and
    // accessibility tools find it by the name the dialog gave it.
    if (QWidget* widget = WidgetOf(h); widget && !name.empty())
        widget->setObjectName(QString::fromStdString(name));
    auto control = std::make_unique<T>(h, id);
    T* raw = control.get();
    AddControl(std::move(control), size);
    return raw;
}

// ---------------------------------------------------------------- factories

ovButton* WindowManager::AddButton(const std::string& name, const std::string& text, const SizeSpec& size, DWORD style)
{
    if ((style & BS_OWNERDRAW) == BS_OWNERDRAW)
        return Make<ovODButton>(name, "BUTTON", text, size, style);
    return Make<ovButton>(name, "BUTTON", text, size, style);
}

ovButton* WindowManager::AddDefaultButton(const std::string& name, const std::string& text, const SizeSpec& size)
{
    return AddButton(name, text, size, BS_DEFPUSHBUTTON);
}

ovODButton* WindowManager::AddODButton(const std::string& name, const std::string& text, const SizeSpec& size,
                                       DWORD style)
{
    return Make<ovODButton>(name, "BUTTON", text, size, style | BS_OWNERDRAW);
}

ovODButton* WindowManager::AddGroupTextButton(const std::string& name, const std::string& text,
                                              const SizeSpec& size, const std::string& group)
{
    ovODButton* b = Make<ovODButton>(name, "BUTTON", text, size, BS_OWNERDRAW);
    b->Controller()->SetGroupExclusive(_buttonGroups.AddButton(group, b));
    return b;
}

ovODButton* WindowManager::AddOptionalGroupTextButton(const std::string& name, const std::string& text,
                                                      const SizeSpec& size, const std::string& group)
{
    ovODButton* b = Make<ovODButton>(name, "BUTTON", text, size, BS_OWNERDRAW);
    b->Controller()->SetGroupOptional(_buttonGroups.AddButton(group, b));
    return b;
}

ovODButton* WindowManager::AddToggleTextButton(const std::string& name, const std::string& text, const SizeSpec& size)
{
    ovODButton* b = Make<ovODButton>(name, "BUTTON", text, size, BS_OWNERDRAW);
    b->Controller()->SetToggle();
    return b;
}

InfoButton* WindowManager::AddInfoButton(const std::string& name, const std::string& text, const SizeSpec& size,
                                         DWORD style)
{
    int id = GetOrMakeId(name);
    ovChildMaker maker("BUTTON", _window, id);
    maker._style = kBaseStyle | style | BS_OWNERDRAW;
    HWND h = maker.CreateControl(text);
    auto control = std::make_unique<InfoButton>(h, id, static_cast<int>((style >> 4) & 0xF));
    InfoButton* raw = control.get();
    AddControl(std::move(control), size);
    return raw;
}

ovColorButton* WindowManager::AddColorButton(const std::string& name, const std::string& text, const SizeSpec& size)
{
    return Make<ovColorButton>(name, "BUTTON", text, size, 0);
}

ovCheckbox* WindowManager::AddCheckbox(const std::string& name, const std::string& text, const SizeSpec& size,
                                       DWORD style)
{
    return Make<ovCheckbox>(name, "BUTTON", text, size, style | BS_AUTOCHECKBOX);
}

ovRadiobutton* WindowManager::AddRadioButton(const std::string& name, const std::string& text, const SizeSpec& size,
                                             DWORD style)
{
    return Make<ovRadiobutton>(name, "BUTTON", text, size, style | BS_AUTORADIOBUTTON);
}

ovRadiobutton* WindowManager::AddGroupRadio(const std::string& group, const std::string& text, const SizeSpec& size,
                                            DWORD style)
{
    ovRadiobutton* r = Make<ovRadiobutton>("", "BUTTON", text, size, style | WS_GROUP | BS_RADIOBUTTON);
    _radioGroups.AddButton(group, r);
    return r;
}

ovEdit* WindowManager::AddEdit(const std::string& name, const std::string& text, const SizeSpec& given, DWORD style)
{
    SizeSpec size = given;
    size.height = std::max(size.height, 21);
    return Make<ovEdit>(name, "EDIT", text, size, WS_BORDER | style, WS_EX_CLIENTEDGE);
}

ovStaticText* WindowManager::AddStatic(const std::string& name, const std::string& text, const SizeSpec& size,
                                       DWORD style)
{
    return Make<ovStaticText>(name, "STATIC", text, size, style, 0, true);
}

ovIcon* WindowManager::AddIcon(const std::string& name, const std::string& text, const SizeSpec& size)
{
    ovIcon* icon = Make<ovIcon>(name, "STATIC", text, size, SS_ICON, 0, true);
    if (auto* label = qobject_cast<QLabel*>(WidgetOf(icon->Handle())))
    {
        Icon program;
        program.LoadLarge(nullptr, 101);
        label->setPixmap(program.Pixmap());
    }
    return icon;
}

ovIcon* WindowManager::AddSystemIcon(const std::string& name, int kind)
{
    const int side = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    ovIcon* icon = Make<ovIcon>(name, "STATIC", "", {side, 0, side, 0}, SS_ICON, 0, true);
    const QStyle::StandardPixmap picture = kind == 3   ? QStyle::SP_MessageBoxCritical
                                           : kind == 2 ? QStyle::SP_MessageBoxQuestion
                                                       : QStyle::SP_MessageBoxInformation;
    if (auto* label = qobject_cast<QLabel*>(WidgetOf(icon->Handle())))
        label->setPixmap(QApplication::style()->standardIcon(picture).pixmap(side, side));
    return icon;
}

ovGroupbox* WindowManager::AddGroupbox(const std::string& name, const std::string& text, const SizeSpec& size)
{
    int id = GetOrMakeId(name);
    ovChildMaker maker("BUTTON", _window, id);
    maker._style = (kBaseStyle & ~static_cast<DWORD>(WS_TABSTOP)) | BS_GROUPBOX;
    HWND h = maker.CreateControl(text);
    auto control = std::make_unique<ovGroupbox>(h, id);
    ovGroupbox* raw = control.get();
    AddControl(std::move(control), size);
    // The frame lies behind the controls it encloses.
    if (QWidget* w = WidgetOf(h))
        w->lower();
    return raw;
}

ovListBox* WindowManager::AddListBox(const std::string& name, const std::string& text, const SizeSpec& size,
                                     DWORD style)
{
    return Make<ovListBox>(name, "LISTBOX", text, size,
                           DWORD(LBS_NOINTEGRALHEIGHT) | WS_BORDER | WS_VSCROLL | WS_HSCROLL | DWORD(LBS_NOTIFY) | style,
                           WS_EX_CLIENTEDGE);
}

ODListBox* WindowManager::AddODListBox(const std::string& name, const std::string& text, const SizeSpec& size,
                                      DWORD style)
{
    // The column width of 30 the rows were made for only matters to lists of
    // several columns, which the note-value list never is.
    return Make<ODListBox>(name, "LISTBOX", text, size,
                           DWORD(LBS_NOINTEGRALHEIGHT) | WS_BORDER | WS_VSCROLL | WS_HSCROLL | DWORD(LBS_NOTIFY) |
                               DWORD(LBS_OWNERDRAWFIXED) | DWORD(LBS_HASSTRINGS) | style,
                           WS_EX_CLIENTEDGE);
}

ODStatic* WindowManager::AddODStatic(const std::string& name, std::unique_ptr<WinSubController> controller,
                                     const SizeSpec& size)
{
    int id = GetOrMakeId(name);
    ovChildMaker maker("STATIC", _window, id);
    maker._style = kStaticStyle | SS_OWNERDRAW;
    HWND h = maker.CreateControl("");
    auto control = std::make_unique<ODStatic>(h, id, std::move(controller));
    ODStatic* raw = control.get();
    AddControl(std::move(control), size);
    return raw;
}

ovComboBox1* WindowManager::AddComboEdit(const std::string& name, const std::string& text, const SizeSpec& size)
{
    return Make<ovComboBox1>(name, "COMBOBOX", text, size,
                             CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_BORDER | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE);
}

ovComboBox1* WindowManager::AddDropList(const std::string& name, const std::string& text, const SizeSpec& size)
{
    return Make<ovComboBox1>(name, "COMBOBOX", text, size, DWORD(CBS_DROPDOWNLIST) | WS_BORDER | WS_VSCROLL | WS_HSCROLL,
                             WS_EX_CLIENTEDGE);
}

ovTabControl* WindowManager::AddTabControl(const std::string& name, const std::string& text, const SizeSpec& given)
{
    SizeSpec size = given;
    size.fillX = std::max(size.fillX, 1);
    size.fillY = std::max(size.fillY, 1);
    ovTabControl* tabs = Make<ovTabControl>(name, "SysTabControl32", text, size, WS_CLIPSIBLINGS);
    if (QWidget* w = WidgetOf(tabs->Handle()))
        w->lower();
    return tabs;
}

ovButton* WindowManager::AddImageButton(const std::string& name, const std::string& picture, const SizeSpec& size,
                                        DWORD style)
{
    ovButton* b = AddButton(name, "", size, BS_BITMAP | style);
    if (auto* qb = qobject_cast<QAbstractButton*>(WidgetOf(b->Handle())))
    {
        qb->setIcon(DataPicture(picture));
        qb->setToolTip(QString());
    }
    return b;
}

// ---------------------------------------------------------------- composites

ovEdit* WindowManager::AddLabeledEdit(const std::string& name, const std::string& label, int width, int fillX,
                                      DWORD style)
{
    AddStatic("", label, {});
    // Side by side, the label keeps a little room from its field (a row adds
    // nothing between its controls); stacked or in a grid's columns it needs none.
    if (dynamic_cast<HBox*>(Innermost()))
        AddSpace(kLabelGap, 0);
    return AddEdit(name, "", {width, fillX, 21, 0}, style);
}

ovEdit* WindowManager::AddLabeledEditWithUnit(const std::string& name, const std::string& label,
                                              const std::string& unit, int width, int fillX, DWORD style)
{
    ovEdit* edit = AddLabeledEdit(name, label, width, fillX, style);
    AddStatic("", unit, {});
    return edit;
}

namespace {

std::vector<std::string> SplitItems(const std::string& items)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (true)
    {
        size_t bar = items.find('|', start);
        out.push_back(items.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return out;
        start = bar + 1;
    }
}

}  // namespace

ovRadiobutton* WindowManager::AddRadioGroup(const std::string& name, const std::string& items, const SizeSpec& size)
{
    ovRadiobutton* first = nullptr;
    for (const std::string& item : SplitItems(items))
    {
        if (!first)
            first = AddRadioButton(name, item, size, WS_GROUP);
        else
        {
            AddSpace(2, 0);
            AddRadioButton("", item, size);
        }
    }
    return first;
}

ovRadiobutton* WindowManager::AddGroupRadios(const std::string& group, const std::string& items, const SizeSpec& size)
{
    ovRadiobutton* first = nullptr;
    for (const std::string& item : SplitItems(items))
    {
        ovRadiobutton* r = AddGroupRadio(group, item, size);
        if (!first)
            first = r;
    }
    return first;
}

void WindowManager::AddSpinButtons(const std::string& upName, const std::string& downName, const SizeSpec& size)
{
    BeginVBox(0, 0);
    AddImageButton(upName, _spinUp, size, 0);
    AddImageButton(downName, _spinDown, size, 0);
    EndBox();
}

// BM_SETIMAGE: the button shows the picture.
void SetButtonImage(HWND h, const ovBitmap& bitmap)
{
    auto* qb = qobject_cast<QAbstractButton*>(WidgetOf(h));
    if (!qb || bitmap.IsNull())
        return;
    qb->setIcon(QIcon(*bitmap.Pixmap()));
    qb->setIconSize(QSize(bitmap.Width(), bitmap.Height()));
}

ovButton* WindowManager::AddImageButton(const std::string& name, const ovBitmap& bitmap, const SizeSpec& size,
                                        DWORD style)
{
    ovButton* b = AddButton(name, "", size, BS_BITMAP | style);
    SetButtonImage(b->Handle(), bitmap);
    return b;
}

ovODButton* WindowManager::AddToggleBitmapButton(const std::string& name, const ovBitmap& bitmap, const SizeSpec& size)
{
    ovODButton* b = Make<ovODButton>(name, "BUTTON", "", size, BS_OWNERDRAW | BS_BITMAP);
    b->Controller()->SetToggle();
    SetButtonImage(b->Handle(), bitmap);
    return b;
}

ovODButton* WindowManager::AddGroupBitmapButton(const std::string& name, const ovBitmap& bitmap, const SizeSpec& size,
                                                const std::string& group)
{
    ovODButton* b = Make<ovODButton>(name, "BUTTON", "", size, BS_OWNERDRAW | BS_BITMAP);
    b->Controller()->SetGroupExclusive(_buttonGroups.AddButton(group, b));
    SetButtonImage(b->Handle(), bitmap);
    return b;
}

ovODButton* WindowManager::AddStyledBitmapButton(const std::string& name, const ovBitmap& bitmap, const SizeSpec& size,
                                                 DWORD style)
{
    ovODButton* b = Make<ovODButton>(name, "BUTTON", "", size, style | BS_OWNERDRAW | BS_BITMAP);
    SetButtonImage(b->Handle(), bitmap);
    return b;
}

ovStaticText* WindowManager::AddBitmapStatic(const std::string& name, const ovBitmap& bitmap)
{
    ovStaticText* s = Make<ovStaticText>(name, "STATIC", "", {bitmap.Width(), 0, bitmap.Height(), 0}, SS_BITMAP, 0, true);
    if (auto* label = qobject_cast<QLabel*>(WidgetOf(s->Handle())); label && !bitmap.IsNull())
        label->setPixmap(*bitmap.Pixmap());
    return s;
}

void WindowManager::BeginGroupHBox(const std::string& text, const SizeSpec& size)
{
    BeginNestedBox();
    AddGroupbox("", text, size);
    BeginHBox(10, 10);
}

void WindowManager::BeginGroupVBox(const std::string& text, const SizeSpec& size)
{
    BeginNestedBox();
    AddGroupbox("", text, size);
    BeginVBox(10, 10);
}

// ---------------------------------------------------------------- groups

int WindowManager::GetGroupSelection(const std::string& name) const
{
    if (RadioGroup* g = _radioGroups.Find(name))
        return g->GetSelection();
    if (ButtonGroup* g = _buttonGroups.Find(name))
        return g->GetSelection();
    return -1;
}

void WindowManager::SetGroupSelection(const std::string& name, int index) const
{
    if (RadioGroup* g = _radioGroups.Find(name))
        g->SetSelection(index);
    else if (ButtonGroup* g = _buttonGroups.Find(name))
        g->SetSelection(index);
}

void WindowManager::EnableGroup(const std::string& name, bool enable) const
{
    if (RadioGroup* g = _radioGroups.Find(name))
        g->EnableAll(enable);
}

bool WindowManager::IsGroupRadio(int id, const std::string& group) const
{
    auto* radio = dynamic_cast<ovRadiobutton*>(FindControl(id));
    RadioGroup* g = _radioGroups.Find(group);
    return radio && g && g->Contains(radio);
}

// ---------------------------------------------------------------- ranges

int WindowManager::BeginControlRange()
{
    _ranges.emplace_back(_nextId, _nextId - 1);
    return static_cast<int>(_ranges.size()) - 1;
}

void WindowManager::EndControlRange(int index)
{
    if (_ranges.empty())
        return;
    size_t i = index < 0 ? _ranges.size() - 1 : static_cast<size_t>(index);
    if (i < _ranges.size())
        _ranges[i].second = _nextId - 1;
}

namespace {

template <class Fn>
void ForRange(const std::vector<std::pair<int, int>>& ranges, int index, HWND window, Fn fn)
{
    if (index < 0 || static_cast<size_t>(index) >= ranges.size())
        return;
    const int first = ranges[static_cast<size_t>(index)].first, last = ranges[static_cast<size_t>(index)].second;
    if (first > last)
        return;
    // The children are walked once for the whole range, not once per id: a panel shows its
    // ranges again after every layout. Each id takes its first child, as GetDlgItem finds it.
    std::vector<HWND> byId(static_cast<size_t>(last - first) + 1, nullptr);
    for (HWND h : GetChildren(window)) {
        const auto id = GetWindowLongPtr(h, GWL_ID);
        if (id >= first && id <= last && !byId[static_cast<size_t>(id - first)])
            byId[static_cast<size_t>(id - first)] = h;
    }
    for (HWND h : byId)
        if (h)
            fn(h);
}

}  // namespace

void WindowManager::ShowRange(int index) const
{
    ForRange(_ranges, index, _window.Handle(), [](HWND h) { ShowWindow(h, true); });
}

void WindowManager::HideRange(int index) const
{
    ForRange(_ranges, index, _window.Handle(), [](HWND h) { ShowWindow(h, false); });
}

void WindowManager::EnableRange(int index) const
{
    ForRange(_ranges, index, _window.Handle(), [](HWND h) { EnableWindow(h, true); });
}

void WindowManager::DisableRange(int index) const
{
    ForRange(_ranges, index, _window.Handle(), [](HWND h) { EnableWindow(h, false); });
}

// ---------------------------------------------------------------- tooltips

void WindowManager::EnableTooltips(ovWindow window)
{
    _tooltips = true;
    _tooltip = std::make_unique<ovToolTip>();
    _tooltip->Create(nullptr, window.Handle(), true);
}

void WindowManager::SetLastTooltip(const std::string& text)
{
    if (_controls.empty() || !_tooltip)
        return;
    _tooltip->AddTool(_controls.back()->Handle(), text);
}

// ---------------------------------------------------------------- layout

void WindowManager::BeginLayout()
{
    LayoutBuilder::BeginLayout();
    if (_buttonKind == 0)
        return;
    BeginVBox(10, 10);
    AddSpace(17, 0);
    BeginHBox(10, 10);
    AddSpace(17, 0);
    BeginVBox(10, 10);
}

void WindowManager::EndLayout(int page)
{
    if (_buttonKind != 0)
    {
        const SizeSpec button{70, 0, 25, 0};
        AddSpace(17, 0);
        BeginHBox(0, 10);
        if (_helpFlag)
            AddButton("IDHELP", _7_("&Help", "&Hilfe", "&Help", "&Hj\xE6lp", "&Hj\xE4lp", "&Aide", "&N\xE1pov\xEC" "da"),
                      button, BS_DEFPUSHBUTTON);
        AddSpace(0, 1);
        const char* cancel = _7_("&Cancel", "&Abbrechen", "&Annuleren", "&Annuller", "&Avbryt", "&Annuler", "&Storno");
        const char* yes = _7_("&Yes", "&Ja", "&Ja", "&Ja", "&Ja", "&Oui", "&Ano");
        const char* no = _7_("&No", "&Nein", "&Nee", "&Nej", "&Nej", "&Non", "&Ne");
        switch (_buttonKind)
        {
        case 1:
            AddButton("IDOK", "&OK", button, BS_DEFPUSHBUTTON);
            AddSpace(10, 0);
            AddButton("IDCANCEL", cancel, button);
            break;
        case 2:
        case 3:
            AddButton("IDYES", yes, button, BS_DEFPUSHBUTTON);
            AddSpace(10, 0);
            AddButton("IDNO", no, button);
            if (_buttonKind == 3)
            {
                AddSpace(10, 0);
                AddButton("IDCANCEL", cancel, button);
            }
            break;
        case 4: AddButton("IDOK", "&OK", button, BS_DEFPUSHBUTTON); break;
        default: break;
        }
        EndBox();
        EndBox();
        AddSpace(17, 0);
        EndBox();
        AddSpace(17, 0);
        EndBox();
    }
    if (Root())
        Root()->SetPage(page);
}

void WindowManager::Relayout(int width, int height)
{
    if (!Root())
        return;
    Root()->SetSize(width, height);
    if (_deferredPositioning)
    {
        WindowPosBatch batch;
        Root()->Apply(&batch);
        batch.End();
        InvalidateRect(_window.Handle(), nullptr, true);
    }
    else
        Root()->Apply(nullptr);
}

void WindowManager::RelayoutToClient()
{
    RECT r = GetClientRect(_window.Handle());
    Relayout(r.right - r.left, r.bottom - r.top);
}

// ---------------------------------------------------------------- exchange

std::string WindowManager::ReadText(int id, size_t limit) const
{
    std::string text = GetWindowText(GetDlgItem(_window.Handle(), id));
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

void WindowManager::WriteText(int id, const std::string& text) const
{
    if (HWND h = GetDlgItem(_window.Handle(), id))
        SetWindowText(h, text);
}

int ParseHundredths(const std::string& given)
{
    std::string text = given;
    for (char& c : text)
        if (c == ',')
            c = '.';
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float f = 0;
    if (!(in >> f))
        f = 0;
    double v = static_cast<double>(f) * 100.0;
    double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    if (!(r > -2147483648.0 && r < 2147483647.0))
        return 0;
    return static_cast<int>(r);
}

std::string FormatHundredths(int value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << static_cast<float>(value) / 100.0f;
    return out.str();
}

void WindowManager::ExchangeInt(const std::string& name, int& value, int mode)
{
    int id = GetId(name);
    if (Mode(mode) == 1)
        WriteText(id, std::to_string(value));
    else if (Mode(mode) == 2)
        value = Val(ReadText(id, kNumberTextLimit));
}

void WindowManager::ExchangeUShort(const std::string& name, std::uint16_t& value, int mode)
{
    int v = value;
    ExchangeInt(name, v, mode);
    if (Mode(mode) == 2)
        value = static_cast<std::uint16_t>(v);
}

void WindowManager::ExchangeUByte(const std::string& name, std::uint8_t& value, int mode)
{
    int v = value;
    ExchangeInt(name, v, mode);
    if (Mode(mode) == 2)
        value = static_cast<std::uint8_t>(v);
}

void WindowManager::ExchangeByte(const std::string& name, std::int8_t& value, int mode)
{
    int v = value;
    ExchangeInt(name, v, mode);
    if (Mode(mode) == 2)
        value = static_cast<std::int8_t>(static_cast<std::uint8_t>(v));
}

void WindowManager::ExchangeHundredths(const std::string& name, int& value, int mode)
{
    int id = GetId(name);
    if (Mode(mode) == 1)
        WriteText(id, FormatHundredths(value));
    else if (Mode(mode) == 2)
        value = ParseHundredths(ReadText(id, kNumberTextLimit));
}

void WindowManager::ExchangeHundredthsShort(const std::string& name, std::int16_t& value, int mode)
{
    int v = value;
    ExchangeHundredths(name, v, mode);
    if (Mode(mode) == 2)
        value = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

void WindowManager::ExchangeString(const std::string& name, std::string& value, int mode)
{
    ExchangeStringById(GetId(name), value, mode);
}

void WindowManager::ExchangeStringById(int id, std::string& value, int mode)
{
    if (Mode(mode) == 1)
        WriteText(id, value);
    else if (Mode(mode) == 2)
        value = GetWindowText(GetDlgItem(_window.Handle(), id));
}

void WindowManager::ExchangeCheck(const std::string& name, int& value, int mode)
{
    int id = GetId(name);
    if (Mode(mode) == 1)
        CheckDlgButton(_window.Handle(), id, value != 0 ? BST_CHECKED : BST_UNCHECKED);
    else if (Mode(mode) == 2)
        value = IsDlgButtonChecked(_window.Handle(), id) != 0 ? 1 : 0;
}

void WindowManager::ExchangeCheckByte(const std::string& name, std::uint8_t& value, bool invert, int mode)
{
    ExchangeCheckByteById(GetId(name), value, invert, mode);
}

void WindowManager::ExchangeCheckByteById(int id, std::uint8_t& value, bool invert, int mode)
{
    if (Mode(mode) == 1)
    {
        bool on = (value != 0) != invert;
        CheckDlgButton(_window.Handle(), id, on ? BST_CHECKED : BST_UNCHECKED);
    }
    else if (Mode(mode) == 2)
    {
        bool on = IsDlgButtonChecked(_window.Handle(), id) != 0;
        value = (on != invert) ? 1 : 0;
    }
}

void WindowManager::ExchangeRadio(const std::string& firstName, int& index, int count)
{
    int first = GetId(firstName);
    if (_exchangeMode == 1)
        CheckRadioButton(_window.Handle(), first, first + count - 1, first + index);
    else if (_exchangeMode == 2)
    {
        for (int i = 0; i < count; ++i)
            if (IsDlgButtonChecked(_window.Handle(), first + i) == BST_CHECKED)
            {
                index = i;
                return;
            }
    }
}

void WindowManager::ExchangeRadioByte(const std::string& first, std::int8_t& index, int count)
{
    int v = index;
    ExchangeRadio(first, v, count);
    index = static_cast<std::int8_t>(v);
}

void WindowManager::ExchangeRadioUByte(const std::string& first, std::uint8_t& index, int count)
{
    int v = index;
    ExchangeRadio(first, v, count);
    index = static_cast<std::uint8_t>(v);
}

void WindowManager::ExchangeRadioPair(const std::string& firstName, std::uint8_t& value, std::uint8_t firstValue,
                                      std::uint8_t secondValue)
{
    int first = GetId(firstName);
    if (_exchangeMode == 1)
        CheckRadioButton(_window.Handle(), first, first + 1, value == secondValue ? first + 1 : first);
    else if (_exchangeMode == 2)
        value = IsDlgButtonChecked(_window.Handle(), first + 1) == BST_CHECKED ? secondValue : firstValue;
}

void WindowManager::ExchangeColor(const std::string& name, COLORREF& value)
{
    auto* button = dynamic_cast<ovColorButton*>(GetControl(name));
    if (!button)
        return;
    if (_exchangeMode == 1)
        button->SetColor(value);
    else if (_exchangeMode == 2)
        value = button->GetColor();
}

void TabPageBuilder::AddPage(const std::string& title)
{
    (void)_manager;
    _tabs->InsertItem(_tabs->GetItemCount(), title);
}
