// Prompts.cpp: the number prompt and the text prompt.
#include "dialogs/Prompts.h"
#include "dialogs/NoteValueDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/DlgAddEntry.h"
#include "commands/pool/ArgumentPrompts.h"
#include "commands/pool/PromptingCommands.h"
#include "core/app/Output.h"
#include "dialogs/BoxScope.h"
#include "dialogs/ImageFileChoosers.h"
#include "dialogs/MusicSymbolDialog.h"
#include "text/TextSymbols.h"

#include <climits>
#include <locale>
#include <sstream>

namespace {

// The height of the fixed-pitch font's characters at 96 dots per inch.
constexpr int kPromptFixedPitchHeight = 14;
// The longest text a number field hands over.
constexpr size_t kPromptNumberLimit = 512;

} // namespace

int PromptTextToInt(const std::string& text)
{
    std::istringstream in(text.substr(0, kPromptNumberLimit));
    in.imbue(std::locale::classic());
    long long value = 0;
    if (!(in >> value))
        return 0;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

DlgPrompt::DlgPrompt(const std::string& title, const std::string& label, int& value, int fixedPitch)
    : _value(value), _label(label), _fixedPitch(fixedPitch)
{
    _resizable = true;
    Init(title);
}

bool DlgPrompt::OnInitDialog()
{
    BeginLayout();
    {
        BeginGridBox(2, 10, 10);
        BoxScope grid(*this);
        AddLabeledEdit("num", _label, 0, 1, ES_AUTOHSCROLL);
    }
    if (_fixedPitch)
        SetFixedPitchFont(GetItem("num"), kPromptFixedPitchHeight);
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgPrompt::DataExchange()
{
    const int id = GetId("num");
    if (_exchangeMode == 1)
        SetWindowText(GetDlgItem(_window.Handle(), id), std::to_string(_value));
    else if (_exchangeMode == 2)
        _value = PromptTextToInt(GetWindowText(GetDlgItem(_window.Handle(), id)));
}

DlgPromptStr::DlgPromptStr(const std::string& title, const std::string& label, std::string& value, int fixedPitch)
    : _value(value), _label(label), _fixedPitch(fixedPitch)
{
    _resizable = true;
    Init(title);
}

bool DlgPromptStr::OnInitDialog()
{
    BeginLayout();
    {
        BeginGridBox(2, 10, 10);
        BoxScope grid(*this);
        AddStatic("", _label, {0, 0, 18, 0});
        AddEdit("num", "", {200, 100, 18, 0}, ES_AUTOHSCROLL);
    }
    if (_fixedPitch)
        SetFixedPitchFont(GetItem("num"), kPromptFixedPitchHeight);
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgPromptStr::DataExchange()
{
    ExchangeString("num", _value);
}

bool PromptNumber(ovWindow owner, const std::string& title, const std::string& label, int& value, int fixedPitch)
{
    int edited = value;
    DlgPrompt dialog(title, label, edited, fixedPitch);
    if (dialog.DoModal(owner) <= 0)
        return false;
    value = edited;
    return true;
}

bool PromptString(ovWindow owner, const std::string& title, const std::string& label, std::string& value,
                  int fixedPitch)
{
    std::string edited = value;
    DlgPromptStr dialog(title, label, edited, fixedPitch);
    if (dialog.DoModal(owner) <= 0)
        return false;
    value = edited;
    return true;
}

namespace {

class DialogArgumentPrompts : public ArgumentPrompts
{
public:
    bool PromptNumber(const char* title, const char* label, int& value) override
    {
        return ::PromptNumber(Owner(), title, label, value, 1);
    }
    bool PromptString(const char* title, const char* label, std::string& text) override
    {
        return ::PromptString(Owner(), title, label, text, 1);
    }
    bool PickColor(uint32_t initial, uint32_t& color) override
    {
        COLORREF chosen = 0;
        if (!ChooseColorDialog(Owner().Handle(), static_cast<COLORREF>(initial), chosen))
            return false;
        color = static_cast<uint32_t>(chosen);
        return true;
    }
    bool SelectImageFile(std::string& path) override { return ::SelectImageFile(Owner(), path); }
    bool ChooseNotehead(int& shape) override
    {
        std::uint8_t kind = static_cast<std::uint8_t>(shape);
        DlgNotehead dialog(&kind);
        if (dialog.DoModal(Owner()) != 1)
            return false;
        shape = kind;
        return true;
    }
    bool ChooseMusicSymbol(int& symbol, int& size) override
    {
        // The chooser opens on the symbol offered and shares its answer with
        // its other users.
        if (symbol >= 0)
            DlgMusicSymbol::SetSymbol(symbol);
        if (!::ChooseMusicSymbol(Owner()))
            return false;
        symbol = LastMusicSymbol();
        size = LastMusicSymbolSize();
        return true;
    }

private:
    static ovWindow Owner() { return ovWindow(static_cast<HWND>(TheOutput._owner)); }
};

DialogArgumentPrompts theDialogArgumentPrompts;

} // namespace

void InstallDialogPrompts()
{
    SetPrompts(&theDialogArgumentPrompts);
    // The quick-text entry editor puts the chosen symbol into its text by name.
    SetEntrySymbolChooser([](HWND owner, std::string& name) {
        if (!::ChooseMusicSymbol(ovWindow(owner)) || LastMusicSymbol() < 0 || LastMusicSymbolGlyph() <= 0)
            return false;
        name = TheTextSymbolSource().SymbolName(LastMusicSymbolGlyph());
        return !name.empty();
    });
}
