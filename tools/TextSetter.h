// TextSetter.h: the tool that places new texts with a click: a text on the
// page, above a system, on one staff's bar, at a note, or a metronome mark.
// The text comes from the palette's text button, from a quick text chosen
// with a letter key, or is left empty and opened at once in the in-place
// editor; a text with content can be dragged into place while the button is
// held.
#pragma once

#include "text/QuickTexts.h"
#include "text/TextStyleRef.h"
#include "tools/BaseTool.h"
#include "tools/HintWindow.h"
#include "tools/PaletteTools.h"

#include <memory>
#include <string>

class CommandBase;
class TextObject;
class ToolFactory;

class TTextSetter : public BaseTool, public PaletteTarget, public HelpWinHolder
{
public:
    // `oneShot`: pushed for one text and gone after it; `metronome`: makes
    // metronome marks; `noLetterKeys`: letter keys choose no quick texts.
    TTextSetter(Doc* doc, bool oneShot, bool metronome, bool noLetterKeys);
    ~TTextSetter() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

    // PaletteTarget
    void SetPaletteParams(int, int) override {}
    void SetPaletteAnchor(int kind) override { _anchorKind = kind; }
    void SetPaletteText(const std::string& text, const TextStyleRef& style) override;

    // What the hint next to the mouse says ("" when none is shown).
    const std::string& HintText() const { return _hint; }
    const std::string& PaletteText() const { return _text; }
    const TextStyleRef& Style() const { return _style; }
    int AnchorKind() const { return _anchorKind; }
    bool HasQuickText() const { return _hasQuickText; }
    const QuickTextEntry& QuickText() const { return _quickText; }
    bool IsOneShot() const { return _oneShot; }
    bool MakesMetronomeMarks() const { return _metronome; }

    // The note value of new metronome marks, for the run: 2 half, 4 quarter,
    // 8 eighth; an odd value is the dotted value below it (3, 5, 9).
    static int& MetronomeValue();
    // The text of a new metronome mark of `value`.
    static std::string MetronomeText(int value);

private:
    // The content and style of the new text, and whether it is left empty.
    struct NewTextSource
    {
        std::string markup;
        TextStyleRef style;
        bool empty = true;
    };
    NewTextSource Source(int fallbackPosition) const;
    void PlaceOnPage(ToolResult& result, ClickInfo& click);
    void PlaceMetronomeMark(ToolResult& result, ClickInfo& click);
    void PlaceOnNote(ToolResult& result, ClickInfo& click);
    void PlaceInBar(ToolResult& result, ClickInfo& click);
    // A text with content goes to a mover that drags it while the button is
    // held; an empty one waits for the release, which opens the editor.
    void Hand(ToolResult& result, ClickInfo& click, TextObject* text, std::unique_ptr<CommandHolder> command,
              std::unique_ptr<CommandBase> cancel, bool empty);
    void ResetHint();
    // Writes the hint and shows it beside the pointer; an empty one hides it.
    void ShowHint(const std::string& text);

    bool _oneShot, _metronome, _noLetterKeys;
    std::string _text;             // the palette's text ("" none)
    TextStyleRef _style;
    int _anchorKind = 2;
    bool _hasQuickText = false;
    QuickTextEntry _quickText;
    std::string _hint;

    TextObject* _newText = nullptr;            // made by the last press, not yet edited
    CPoint _editorOrigin{0, 0};
    std::unique_ptr<CommandHolder> _newTextCommand;
    std::unique_ptr<CommandBase> _cancel;      // takes the new text out again
};

void RegisterTextSetterTools(ToolFactory& factory);
