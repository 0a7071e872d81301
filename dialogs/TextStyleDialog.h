// TextStyleDialog.h: the text-style editor of a document (font, colour, box,
// paragraph and width of each style) with its style list (copy, rename,
// delete, purge, fonts in use), and the small dialog that names a new style.
// Everything is edited on a copy of the document's style table; OK hands it
// to the document as one undo step.
#pragma once

#include "Lib/Dialog.h"
#include "text/TextFont.h"
#include "text/TextStyleRef.h"
#include "text/TextVisitor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Doc;
class ODTextStyleController;
class TextStyleManager;
class TextStyleSlot;

// Why a style name is refused, or kAccepted.
enum class StyleNameCheck { kAccepted, kMissing, kBadCharacter, kTaken };
// The name rules: not empty, a letter first, then letters, digits or one of
// "_-+%*#()[]{} .,;:"; a name the table holds is taken.
StyleNameCheck ValidateStyleName(const TextStyleManager& styles, const std::string& name);

// The size field's text of a font height (1/100 mm): points with at most one
// decimal ("10", "10.5").
std::string StylePointText(int height);
// The height of a typed size in points: tenths of points times 35.14598 / 10,
// cut to a whole number; 0 or less for a size that is none.
int StyleHeightOfPoints(const std::string& text);

class DlgTextStyles : public TDialog<DlgTextStyles>
{
public:
    explicit DlgTextStyles(Doc& doc);
    ~DlgTextStyles() override;

    // The style the list starts on (and returns to after each refill).
    void SetStyleRef(const TextStyleRef& ref) { _preselect = ref; _hasPreselect = true; }

    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The list as shown, the current line (-1 none) and the working table.
    const std::vector<std::string>& Lines() const { return _lines; }
    int CurrentIndex() const { return _current; }
    TextStyleManager& WorkingCopy() { return *_working; }
    // The style sample beside the list; null before the dialog is built.
    const ODTextStyleController* Sample() const { return _sample; }
    // The line the next opening starts on (1 at first).
    static int& RememberedIndex();

private:
    void FillList();
    void Preselect();
    void SelectIndex(int index);
    void LoadSlot(int index);
    // Stores the controls into the current style; with `quiet` a size that is
    // none is skipped without a message (while it is being typed).
    bool StoreSlot(bool quiet = false);
    void UpdateSections();
    void Spin(const char* field, int step, bool hundredths);
    TextStyleSlot* CurrentSlot();
    // The sample shows the current style as it stands now.
    void ShowSample();

    void CopyStyle();
    void RenameStyle();
    void DeleteStyle();
    void PurgeStyles();
    void ShowFontList();
    void Commit();

    Doc& _doc;
    std::unique_ptr<TextStyleManager> _working;
    SlotRemapper _remapper;
    std::vector<TextStyleRef> _display;
    std::vector<std::string> _lines;
    std::vector<FontListEntry> _fonts;
    int _current = -1;
    TextStyleRef _preselect;
    bool _hasPreselect = false;
    bool _loading = false;
    int _frameRange = -1;
    int _paragraphRange = -1;
    int _widthRange = -1;
    int _positionRange = -1;
    ODTextStyleController* _sample = nullptr;   // owned by its control
};

class DlgNewStyle : public TDialog<DlgNewStyle>
{
public:
    // Kinds 1 and 3 stay, 0 and 2 become 1, any other 3.
    DlgNewStyle(const TextStyleManager& styles, std::string& name, std::uint8_t& kind);
    bool OnInitDialog() override;
    void DataExchange() override;
    void OnOK() override;

private:
    const TextStyleManager& _styles;
    std::string& _name;
    std::uint8_t& _kind;
};

// Runs the text-style editor over `owner` (starting on `preselect` when it
// is given) and refreshes the document after OK; true after OK.
bool EditTextStyles(Doc& doc, ovWindow owner, const TextStyleRef* preselect = nullptr);

// Lets the page-layout dialog's "Font" buttons open the text-style editor on
// the style at a display position.
void InstallTextStyleEditor();
