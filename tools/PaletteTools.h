// PaletteTools.h: what the tool palette's pages are made of, apart from
// their windows: the main window's list of base tools that palette buttons
// choose, what a button hands its tool (the palette target), the grid of a
// page's picture buttons and the builder that fills it, and the grids of the
// seven button pages.
#pragma once

#include "Lib/Bitmap.h"
#include "text/TextStyleRef.h"
#include "tools/BaseTool.h"

#include <string>
#include <vector>

class TextStyleManager;

// The base tools of the main window, by their place in its list. Each is
// made once, by its factory name; a tool no group builds yet is a stand-in
// that says so on a click.
enum PaletteToolIndex : int {
    kPalNoteTool = 0,
    kPalTieTool,
    kPalSpanTool,
    kPalRepeatSetter,
    kPalMultibarRestSetter,
    kPalSymbolTool,
    kPalSpecSymbolTool,
    kPalTextSetter,
    kPalClefChangeTool,
    kPalGraphicTool,
    kPalChordTool,
    kPalGridTool,
    kPalLyricsTool,
    kPalLyricsCopy,
    kPalChordCopy,
    kPalVoltaTool,
    // Made with the others, chosen by no button of the pages.
    kPalTextTool,
    kPalFormatTool,
    kPalTextJoiner,
    kPalToolCount
};

// The factory name of base tool `index` ("NoteTool", "SpanTool", ...).
const char* PaletteToolName(int index);
// The tool's name for the user, in the current language.
std::string PaletteToolTitle(int index);

// What a palette button hands the base tool it chooses. Tools that take
// parameters from the palette derive from this too; the others ignore them.
class PaletteTarget
{
public:
    virtual ~PaletteTarget() = default;
    // The button's numbers: symbol, span kind, shape kind, special-symbol
    // kind or clef kind, and the second number (a fret, a span's variant).
    virtual void SetPaletteParams(int param1, int param2) = 0;
    // Where the object goes: 0 note, 1 note pair, 2 bar, 3 system, 4 page,
    // 5 the default.
    virtual void SetPaletteAnchor(int) {}
    // The text of a text button with its style.
    virtual void SetPaletteText(const std::string&, const TextStyleRef&) {}
};

// The stand-in for a base tool that comes with a later version: a left
// click says that the tool is not there yet and changes nothing; a right
// click still reaches the object's popup. It keeps what the palette handed it.
class TComesLaterTool : public BaseTool, public PaletteTarget
{
public:
    TComesLaterTool(Doc* doc, int index) : BaseTool(doc), _index(index) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void SetPaletteParams(int param1, int param2) override { _param1 = param1; _param2 = param2; }
    void SetPaletteAnchor(int kind) override { _anchor = kind; }
    void SetPaletteText(const std::string& text, const TextStyleRef& style) override
    {
        _text = text;
        _style = style;
    }

    int Index() const { return _index; }
    int Param1() const { return _param1; }
    int Param2() const { return _param2; }
    int Anchor() const { return _anchor; }
    const std::string& Text() const { return _text; }
    const TextStyleRef& Style() const { return _style; }

private:
    int _index;
    int _param1 = 0, _param2 = 0, _anchor = -1;
    std::string _text;
    TextStyleRef _style;
};

// Makes base tool `index` by its factory name, or its stand-in.
Tool* MakePaletteBaseTool(int index, Doc* doc);

// One cell of a page's grid.
struct PaletteButton
{
    enum Kind : int { kPlain = 0, kHead = 1, kMember = 2, kRowBreak = 3 };

    int tool = -1;        // base-tool index; -1 for a row break
    int param1 = 0;
    int param2 = 0;
    int glyphSize = 22;
    int width = 0, height = 0;
    int spaceAfter = 0;
    int kind = kPlain;
    int popupRows = 1;
    bool noShortcut = false;
    int shown = -1;       // a head's shown alternative (a grid index)
    int controlId = -1;
    ovBitmap picture;
    std::string pictureFile;   // the file the picture was asked from ("" when drawn)
};

// Appends buttons to a page's grid from its current settings.
class PaletteGridBuilder
{
public:
    explicit PaletteGridBuilder(std::vector<PaletteButton>& grid) : _grid(grid) {}

    void SetTool(int tool) { _tool = tool; }
    void SetSize(int width, int height) { _width = width; _height = height; }
    void SetNoShortcut(bool on) { _noShortcut = on; }
    void SetGlyphSize(int size);
    void Add(int n = -1);
    void AddGroupHead(int n, int rows);
    void AddGroupMember(int n = -1);
    // A head (n, rows) and count - 1 members with the following numbers.
    void AddGroup(int n, int count, int rows);
    void AddRowBreak();
    void AddPicture(int n, const std::string& file);
    // kind 0 plain, 1 head (with rows), 2 member; number -1: the format is the name.
    void AddPictureOfKind(int n, const char* format, int number, int kind, int rows = 1);
    void AddPictureGroup(int n, const char* format, int firstNumber, int count, int rows);
    void SetSpaceAfter(int n);
    void SetLastParam2(int value);
    // Draws the pictures of the buttons that have none: the symbol of a
    // symbol button from the music font, a label for a missing picture file.
    // Throws "Error Creating Bitmap" when a picture stays empty.
    void Render();

    const std::vector<int>& GlyphSizes() const { return _sizes; }

private:
    PaletteButton& Append(int n, int kind);

    std::vector<PaletteButton>& _grid;
    int _tool = -1;
    int _counter = -1;
    int _glyphSize = 22;
    int _width = 0, _height = 0;
    bool _noShortcut = false;
    std::vector<int> _sizes{22};
};

// Draws the pictures of a grid's buttons that have none (the page does so
// when its window is first made: the program starts without drawing the
// pages nobody looks at).
void RenderPaletteGrid(std::vector<PaletteButton>& grid);

// The grids of the button pages, as their constructors fill them; their
// pictures come from the files or from RenderPaletteGrid.
void BuildArticulationGrid(std::vector<PaletteButton>& grid);
void BuildDynamicsGrid(std::vector<PaletteButton>& grid);
void BuildOrnamentGrid(std::vector<PaletteButton>& grid);
void BuildInstrumentGrid(std::vector<PaletteButton>& grid);
void BuildTextGrid(std::vector<PaletteButton>& grid);
void BuildGraphicGrid(std::vector<PaletteButton>& grid);
void BuildClefGrid(std::vector<PaletteButton>& grid);

// The shape kinds of the graphic tool's named shapes the graphics page adds
// behind switches ("mouse", "bezier", "focusrect", "guitarbend").
int GraphicShapeKind(const std::string& name);

// The text-button lists of a page from "Textbuttons.lua": one list per text
// button, each a list of texts with the style the page's table names.
struct TextButtonEntry
{
    std::string text;
    TextStyleRef style;
};
using TextButtonLists = std::vector<std::vector<TextButtonEntry>>;
// Reads the table of `pageTitle` from the file at `path`; empty when the
// file, the "Textbuttons" table, the page's table or its style name is
// missing, or the style is not one of the document's.
TextButtonLists LoadTextButtons(const std::string& path, const std::string& pageTitle,
                                const TextStyleManager* styles);

// The anchor a symbol goes to by default: 2 (bar) when its table row asks
// for the bar, else 0 (note).
int SymbolDefaultAnchor(int symbolId);
