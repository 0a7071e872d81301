// DlgAddEntry.h: the editor of one quick text: its text, into which a music
// symbol can be put as "\symbol{name}", and its text style, picked from a
// menu of the document's styles. It edits a copy; the caller takes the copy
// after OK when its text is not empty.
#pragma once

#include "Lib/Dialog.h"
#include "text/QuickTexts.h"

#include <functional>
#include <string>

class PopupMenuBuilder;
class QWidget;
class TextStyleManager;

// Shows a menu and gives the picked item's number (from 1), 0 when cancelled.
using StyleMenuShower = std::function<int(const PopupMenuBuilder& menu, QWidget* button)>;

// The document's text styles as a menu below `button`, the style of slot
// `current` checked; the slot picked, or -1 when the menu was cancelled.
// `show`, when set, shows the menu instead (tests).
int ChooseTextStyleSlot(const TextStyleManager& styles, int current, HWND button, const StyleMenuShower& show);

// The program's music-symbol chooser, run over `owner`: gives the chosen
// symbol's name as the text markup writes it; false when cancelled or when
// nothing was chosen.
using EntrySymbolChooser = std::function<bool(HWND owner, std::string& name)>;
// Installed by the program's dialogs; null puts the menu of symbol names back.
void SetEntrySymbolChooser(EntrySymbolChooser chooser);

class DlgAddEntry : public TDialog<DlgAddEntry>
{
public:
    // A new entry: empty text, the performance style (slot 15).
    explicit DlgAddEntry(TextStyleManager* styles);
    // A copy of an existing entry with its style.
    DlgAddEntry(TextStyleManager* styles, const QuickTextEntry& entry);

    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    const QuickTextEntry& Entry() const { return _entry; }
    int StyleIndex() const { return _styleIndex; }
    // The text "style" shows for the chosen style.
    std::string StyleName() const;

    // Chooses a music symbol and gives its name; false when cancelled. By
    // default the installed chooser, else a menu of the music font's symbols
    // by name.
    std::function<bool(std::string& name)> chooseSymbol;
    // Shows the style menu below the button and gives the picked item's
    // number (from 1), 0 when cancelled.
    StyleMenuShower showStyleMenu;

    // Where the text's selection stood when the field last lost the focus.
    struct KeptSelection
    {
        bool valid = false;
        int start = 0;
        int length = 0;
    };

private:
    void InsertSymbol();
    void ChooseStyle();

    TextStyleManager* _styles;   // the document's; not owned
    QuickTextEntry _entry;
    bool _editing;
    int _styleIndex;
    KeptSelection _kept;
};
