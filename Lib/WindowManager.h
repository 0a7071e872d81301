// WindowManager.h: the named child controls of one dialog or window: ids by
// name, factories that create, wrap and place each control, data exchange
// between controls and members, groups and ranges of controls.
#pragma once

#include "Lib/Bitmap.h"
#include "Lib/ControlGroups.h"
#include "Lib/Controls.h"
#include "Lib/LayoutBuilder.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Names are compared without regard to case.
struct NoCaseLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

// Button and static styles the factories take.
enum : DWORD {
    BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_AUTOCHECKBOX = 0x3, BS_RADIOBUTTON = 0x4,
    BS_AUTO3STATE = 0x6, BS_GROUPBOX = 0x7, BS_AUTORADIOBUTTON = 0x9, BS_OWNERDRAW = 0xB, BS_BITMAP = 0x80,
    SS_ICON = 0x3, SS_OWNERDRAW = 0xD, SS_BITMAP = 0xE, SS_SUNKEN = 0x1000,
    ES_MULTILINE = 0x4, ES_PASSWORD = 0x20, ES_AUTOHSCROLL = 0x80, ES_READONLY = 0x800,
    LBS_NOTIFY = 0x1, LBS_OWNERDRAWFIXED = 0x10, LBS_HASSTRINGS = 0x40, LBS_NOINTEGRALHEIGHT = 0x100,
    CBS_DROPDOWN = 0x2, CBS_DROPDOWNLIST = 0x3, CBS_AUTOHSCROLL = 0x40,
};

class InfoButton;
class ODListBox;
class ODStatic;
class ovToolTip;

class WindowManager : public LayoutBuilder
{
public:
    WindowManager();
    ~WindowManager() override;

    // The standard frame of dialogs (margins; the content box is open).
    void BeginLayout() override;
    void Layout() override { DoLayout(0, 0); }
    virtual bool OnSize(int width, int height, int type);
    // The button row and the closing of the frame; then `page` on the root.
    virtual void EndLayout(int page = 0);
    virtual void DataExchange() {}

    // -- ids and lookup
    void ResetIds();
    int GetOrMakeId(const std::string& name);
    int GetId(const std::string& name) const;
    ovSimpleControl* FindControl(int id) const;
    // Says so and throws when there is no control of that name.
    ovSimpleControl* GetControl(const std::string& name) const;
    ovButton* FindButton(int id) const;
    ovODButton* FindODButton(int id) const;
    ovButton* GetButton(const std::string& name) const;
    ovODButton* GetODButton(const std::string& name) const;
    bool IdInRange(int id, const std::string& name, int count) const;
    bool IdInNamedRange(int id, const std::string& name, int count) const { return IdInRange(id, name, count); }
    HWND GetItem(const std::string& name) const { return GetDlgItem(_window.Handle(), GetId(name)); }
    void AddControl(std::unique_ptr<ovSimpleControl> control, const SizeSpec& size);
    void DestroyControls();
    const std::vector<std::unique_ptr<ovSimpleControl>>& Controls() const { return _controls; }

    // -- factories
    ovButton* AddButton(const std::string& name, const std::string& text, const SizeSpec& size, DWORD style = 0);
    ovButton* AddDefaultButton(const std::string& name, const std::string& text, const SizeSpec& size);
    ovODButton* AddODButton(const std::string& name, const std::string& text, const SizeSpec& size, DWORD style = 0);
    ovODButton* AddGroupTextButton(const std::string& name, const std::string& text, const SizeSpec& size,
                                   const std::string& group);
    ovODButton* AddOptionalGroupTextButton(const std::string& name, const std::string& text, const SizeSpec& size,
                                           const std::string& group);
    // An owner-drawn button that toggles its selection on each click.
    ovODButton* AddToggleTextButton(const std::string& name, const std::string& text, const SizeSpec& size);
    // The look is in bits 4 to 7 of `style`: 0 a gradient heading, 1 no
    // background and no text, 2 an etched line under the text.
    InfoButton* AddInfoButton(const std::string& name, const std::string& text, const SizeSpec& size,
                              DWORD style = 0);
    ovColorButton* AddColorButton(const std::string& name, const std::string& text, const SizeSpec& size);
    ovCheckbox* AddCheckbox(const std::string& name, const std::string& text, const SizeSpec& size, DWORD style = 0);
    ovRadiobutton* AddRadioButton(const std::string& name, const std::string& text, const SizeSpec& size,
                                  DWORD style = 0);
    // `group` names the radio group; the control itself gets an unnamed id.
    ovRadiobutton* AddGroupRadio(const std::string& group, const std::string& text, const SizeSpec& size,
                                 DWORD style = 0);
    ovEdit* AddEdit(const std::string& name, const std::string& text, const SizeSpec& size, DWORD style = 0);
    ovStaticText* AddStatic(const std::string& name, const std::string& text, const SizeSpec& size, DWORD style = 0);
    ovIcon* AddIcon(const std::string& name, const std::string& text, const SizeSpec& size);
    // The desktop's message icon of `kind`: 1 information, 2 question, 3 error.
    ovIcon* AddSystemIcon(const std::string& name, int kind);
    ovGroupbox* AddGroupbox(const std::string& name, const std::string& text, const SizeSpec& size);
    ovListBox* AddListBox(const std::string& name, const std::string& text, const SizeSpec& size, DWORD style = 0);
    // The note-value list: a list box whose rows its controller draws.
    ODListBox* AddODListBox(const std::string& name, const std::string& text, const SizeSpec& size, DWORD style = 0);
    // A static drawn by `controller` (its reflected WM_DRAWITEM), which the
    // control owns.
    ODStatic* AddODStatic(const std::string& name, std::unique_ptr<WinSubController> controller,
                          const SizeSpec& size);
    ovComboBox1* AddComboEdit(const std::string& name, const std::string& text, const SizeSpec& size);
    ovComboBox1* AddDropList(const std::string& name, const std::string& text, const SizeSpec& size);
    ovTabControl* AddTabControl(const std::string& name, const std::string& text, const SizeSpec& size);
    ovButton* AddImageButton(const std::string& name, const std::string& picture, const SizeSpec& size,
                             DWORD style = 0);
    ovButton* AddImageButton(const std::string& name, const ovBitmap& bitmap, const SizeSpec& size, DWORD style = 0);
    ovODButton* AddToggleBitmapButton(const std::string& name, const ovBitmap& bitmap, const SizeSpec& size);
    ovODButton* AddGroupBitmapButton(const std::string& name, const ovBitmap& bitmap, const SizeSpec& size,
                                     const std::string& group);
    ovODButton* AddStyledBitmapButton(const std::string& name, const ovBitmap& bitmap, const SizeSpec& size,
                                      DWORD style);
    // Sized to the picture, without fill.
    ovStaticText* AddBitmapStatic(const std::string& name, const ovBitmap& bitmap);
    // The spin pictures loaded for spin buttons.
    void SetSpinBitmaps(const ovBitmap& up, const ovBitmap& down) { _spinUp = up; _spinDown = down; }

    // -- composite builders
    // The room between a label and its field when they stand side by side.
    static constexpr int kLabelGap = 6;
    // A label and its edit field; in a row the field keeps kLabelGap from the label.
    ovEdit* AddLabeledEdit(const std::string& name, const std::string& label, int width, int fillX, DWORD style = 0);
    ovEdit* AddLabeledEditWithUnit(const std::string& name, const std::string& label, const std::string& unit,
                                   int width, int fillX, DWORD style = 0);
    // `items` separated by "|"; consecutive ids, the first named.
    ovRadiobutton* AddRadioGroup(const std::string& name, const std::string& items, const SizeSpec& size);
    ovRadiobutton* AddGroupRadios(const std::string& group, const std::string& items, const SizeSpec& size);
    void AddSpinButtons(const std::string& upName, const std::string& downName, const SizeSpec& size);
    void BeginGroupHBox(const std::string& text, const SizeSpec& size);
    void BeginGroupVBox(const std::string& text, const SizeSpec& size);

    // -- groups
    int GetGroupSelection(const std::string& name) const;
    void SetGroupSelection(const std::string& name, int index) const;
    void EnableGroup(const std::string& name, bool enable) const;
    bool IsGroupRadio(int id, const std::string& group) const;
    RadioGroupList& RadioGroups() { return _radioGroups; }
    ButtonGroupList& ButtonGroups() { return _buttonGroups; }

    // -- control ranges
    int BeginControlRange();
    void EndControlRange(int index = -1);
    void ShowRange(int index) const;
    void HideRange(int index) const;
    void EnableRange(int index) const;
    void DisableRange(int index) const;

    // -- tooltips
    void EnableTooltips(ovWindow window);
    // A tooltip for the control made last; nothing before EnableTooltips.
    void SetLastTooltip(const std::string& text);
    ovToolTip* ToolTip() const { return _tooltip.get(); }

    // -- relayout
    void Relayout(int width, int height);
    void RelayoutToClient();

    // -- data exchange (mode 0: the manager's current mode; 1 load, 2 store)
    void ExchangeInt(const std::string& name, int& value, int mode = 0);
    void ExchangeUShort(const std::string& name, std::uint16_t& value, int mode = 0);
    void ExchangeUByte(const std::string& name, std::uint8_t& value, int mode = 0);
    void ExchangeByte(const std::string& name, std::int8_t& value, int mode = 0);
    void ExchangeHundredths(const std::string& name, int& value, int mode = 0);
    void ExchangeHundredthsShort(const std::string& name, std::int16_t& value, int mode = 0);
    void ExchangeString(const std::string& name, std::string& value, int mode = 0);
    void ExchangeStringById(int id, std::string& value, int mode = 0);
    void ExchangeCheck(const std::string& name, int& value, int mode = 0);
    void ExchangeCheckByte(const std::string& name, std::uint8_t& value, bool invert = false, int mode = 0);
    void ExchangeCheckByteById(int id, std::uint8_t& value, bool invert = false, int mode = 0);
    void ExchangeRadio(const std::string& first, int& index, int count);
    void ExchangeRadioByte(const std::string& first, std::int8_t& index, int count);
    void ExchangeRadioUByte(const std::string& first, std::uint8_t& index, int count);
    void ExchangeRadioPair(const std::string& first, std::uint8_t& value, std::uint8_t firstValue,
                           std::uint8_t secondValue);
    void ExchangeColor(const std::string& name, COLORREF& value);

    // -- fields (dialog settings are read by the dialog framework)
    ovWindow _window;
    bool _resizable = false;
    int _storedX = 0, _storedY = 0, _storedWidth = 0, _storedHeight = 0;
    int _buttonKind = 1;
    std::string _title;
    bool _helpFlag = false;
    std::string _helpTopic;
    int _exchangeMode = 0;
    int _requestX = -1, _requestY = -1;
    int _placementMode = 0;
    bool _deferredPositioning = true;
    bool _tooltips = false;

protected:
    // Creates a child control of a control class and wraps it in T.
    template <class T>
    T* Make(const std::string& name, const char* cls, const std::string& text, SizeSpec size, DWORD style,
            DWORD exStyle = 0, bool isStatic = false);
    int Mode(int mode) const { return mode == 0 ? _exchangeMode : mode; }
    std::string ReadText(int id, size_t limit) const;
    void WriteText(int id, const std::string& text) const;

    std::map<std::string, int, NoCaseLess> _ids;
    int _nextId = 12;
    std::vector<std::unique_ptr<ovSimpleControl>> _controls;
    ButtonGroupList _buttonGroups;
    RadioGroupList _radioGroups;
    std::vector<std::pair<int, int>> _ranges;
    ovBitmap _spinUp;
    ovBitmap _spinDown;
    std::unique_ptr<ovToolTip> _tooltip;
};

// The button shows `bitmap` (BM_SETIMAGE); nothing for an empty picture.
void SetButtonImage(HWND button, const ovBitmap& bitmap);

// A tab per page, in the order of the page box's children.
class TabPageBuilder
{
public:
    TabPageBuilder(WindowManager& manager, ovTabControl* tabs) : _manager(manager), _tabs(tabs) {}
    void AddPage(const std::string& title);

private:
    WindowManager& _manager;
    ovTabControl* _tabs;
};

// `Val`-style reading of hundredths: "," as ".", a float, times 100 rounded
// half away from zero; 0 for an empty or non-numeric text.
int ParseHundredths(const std::string& text);
// value / 100 in the shortest form up to six significant digits.
std::string FormatHundredths(int value);
