// PaletteWidgets.h: what the tool palette's pages need of the toolkit without
// seeing it: the pictures of their buttons (music symbols drawn from the
// music font, pairs of note heads, labels where no picture file exists) and
// the small popup of alternatives that drops out of a group button.
#pragma once

#include "Lib/Bitmap.h"
#include "Lib/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class ButtonPopup;
class QuickPopup;

// The music symbol `symbolId` (a row of the symbol table) drawn black on
// white into a picture of `width` x `height`, its ink box centred, at a music
// font of `glyphSize` pixels to the em. Empty when the symbol has no glyph.
ovBitmap DrawSymbolPicture(int symbolId, int glyphSize, int width, int height);
// The same for a number of the font's glyph table.
ovBitmap DrawGlyphPicture(int glyphNumber, int glyphSize, int width, int height);
// A glyph of the font's glyph table placed in a group, in thousandths of the
// em: x to the right, y up from the bottom line of the staff.
struct PictureGlyph
{
    int glyph = 0;
    int x = 0;
    int y = 0;
};
// The glyphs drawn black on white into a picture of `width` x `height` at a
// music font of `glyphSize` pixels to the em. Without staff lines the group's
// ink box is centred; with `staffLines` above 0 a staff of that many lines (a
// space of a quarter em) runs across the picture, centred in its height, and
// the group is centred across it. Empty when no glyph has a shape and no
// staff is asked for.
ovBitmap DrawGlyphGroupPicture(const std::vector<PictureGlyph>& glyphs, int glyphSize, int width, int height,
                               int staffLines = 0);
// Two note heads of `shape` (0 to 7) side by side, 30 x 12.
ovBitmap DrawHeadPairPicture(int shape);
// A picture holding `text` centred (a stand-in for a picture file the
// program does not ship); with `music` the text is set in the music font.
ovBitmap DrawLabelPicture(const std::string& text, int width, int height, bool music = false);

// The popup of a group button or a text-button group: picture or text cells
// in rows; a pick is reported to the button's parent (kButtonPopupClosed).
class PalettePopup
{
public:
    // Made hidden over `parent` (the page window).
    explicit PalettePopup(HWND parent);
    ~PalettePopup();
    PalettePopup(const PalettePopup&) = delete;
    PalettePopup& operator=(const PalettePopup&) = delete;

    void AddPicture(const ovBitmap& picture, int value);
    void AddText(const std::string& text, int value);
    void SetRows(int rows);
    void SetSelection(int index);
    int Selection() const;
    // The value of the selected cell; -1 without a selection.
    int SelectedValue() const;
    std::string SelectedText() const;
    int ItemCount() const;
    // What a button runs when its arrow is pressed.
    ButtonPopup* AsButtonPopup() const;
    // Opens at the mouse pointer and waits until a click ends it; the
    // selection is read afterwards (-1: closed without a pick).
    void RunAtCursor();
    // Frames the cell at `index` (the current value); -1 none.
    void SetMarked(int index);
    int Marked() const;
    HWND Handle() const;

private:
    std::unique_ptr<QuickPopup> _popup;
};
