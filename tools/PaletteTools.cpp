// PaletteTools.cpp: the palette's base-tool list, its stand-in tool, the grid
// builder, the grids of the button pages and the text buttons of
// "Textbuttons.lua".
#include "tools/PaletteTools.h"

#include "Lib/widgets/PaletteWidgets.h"
#include "core/app/AppSettings.h"
#include "core/app/ComesLater.h"
#include "core/lua/CLua.h"
#include "core/text/Language.h"
#include "document/Clef.h"
#include "notation/MusicSymbolInfo.h"
#include "text/MusicSymbolTable.h"
#include "text/TextStyleManager.h"
#include "tools/ClickTools.h"
#include "tools/ToolFactory.h"

#include <lua.hpp>

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace {

struct PaletteToolRow
{
    const char* name;
    const char* english;
    const char* german;
};

const PaletteToolRow kPaletteToolRows[kPalToolCount] = {
    {"NoteTool", "The note tool", "Das Notenwerkzeug"},
    {"TieTool", "The tie tool", "Das Haltebogen-Werkzeug"},
    {"SpanTool", "The slur and hairpin tool", "Das Bogen- und Gabel-Werkzeug"},
    {"RepeatSetter", "The repeat-sign tool", "Das Wiederholungszeichen-Werkzeug"},
    {"MultibarRestSetter", "The multibar-rest tool", "Das Mehrtaktpausen-Werkzeug"},
    {"SymbolTool", "The music-symbol tool", "Das Musiksymbol-Werkzeug"},
    {"SpecSymbolTool", "The arpeggio, glissando and tremolo tool", "Das Arpeggio-, Glissando- und Tremolo-Werkzeug"},
    {"TextSetter", "The text tool", "Das Textwerkzeug"},
    {"ClefChangeTool", "The clef-change tool", "Das Schl\xFCsselwechsel-Werkzeug"},
    {"GraphicTool", "The graphics tool", "Das Grafikwerkzeug"},
    {"ChordTool", "The chord-symbol tool", "Das Akkordsymbol-Werkzeug"},
    {"GridTool", "The fretboard-grid tool", "Das Griffbild-Werkzeug"},
    {"LyricsTool", "The lyrics tool", "Das Liedtext-Werkzeug"},
    {"LyricsCopyWizard", "The lyrics copy", "Die Lyricskopie"},
    {"ChordCopyWizard", "The chord copy", "Die Akkordkopie"},
    {"VoltaTool", "The volta tool", "Das Taktklammer-Werkzeug"},
    {"TextTool", "The score-text tool", "Das Partiturtext-Werkzeug"},
    {"FormatTool", "The layout tool", "Das Layoutwerkzeug"},
    {"TextJoiner", "The text joiner", "Das Textverbinden-Werkzeug"},
};

// Labels for the pictures the program ships no file of: what the button
// does, in a few letters (a music-font text where `music` is set).
struct PaletteLabel
{
    const char* stem;
    const char* text;
    bool music;
};

const PaletteLabel kPaletteLabels[] = {
    {"slur01", "\xE2\x8C\x92", false},
    {"crescendo", "\xEE\x94\xBE", true},    // the hairpin glyphs of the music font
    {"decrescendo", "\xEE\x94\xBF", true},
    {"dashline", "- - -", false},
    {"volta", "1.\xE2\x94\x80\xE2\x94\x90", false},
    {"pline", "Ped.__/\\__", false},
    {"fretline4", "IV_____", false},
    {"arpeggio", "\xEE\xAA\xA9\xEE\xAA\xA9", true},
    {"arpeggioup", "arp \xE2\x86\x91", false},
    {"arpeggiodn", "arp \xE2\x86\x93", false},
    {"glissando", "gliss.", false},
    {"tremolo1", "\xEE\x88\xA0", true},
    {"tremolo2", "\xEE\x88\xA1", true},
    {"tremolo3", "\xEE\x88\xA2", true},
    {"tremolo4", "\xEE\x88\xA3", true},
    {"tremolo5", "\xEE\x88\xA4", true},
    {"trillwave1", "\xEE\x95\xA6\xEE\xAA\xA4\xEE\xAA\xA4", true},
    {"trillwave2", "\xEE\x95\xA6\xEE\xAA\xA4", true},
    {"trillwave3", "\xEE\xAA\xA4\xEE\xAA\xA4\xEE\xAA\xA4", true},
    {"g7", "G7", false},
    {"gdur", "G \xE2\x96\xA6", false},
    {"grfwave", "\xE2\x88\xBF", false},
    {"grftrill", "tr~~", false},
    {"grfgliss", "gliss", false},
    {"grfangle", "\xE2\x88\xA0", false},
    {"grfpushbar", "\xE2\x8A\x93", false},
    {"grfrc1", "\xE2\x96\xAD", false},
    {"grfrc2", "\xE2\x96\xA2", false},
    {"grfrc3", "\xE2\x96\xAC", false},
    {"grfrc4", "\xE2\x96\xA2\xE2\x96\xA2", false},
    {"playrect", "\xE2\x96\xB6\xE2\x96\xAD", false},
    {"grfrc5", "\xE2\x97\x8B", false},
    {"grfrc6", "\xE2\x97\x8F", false},
    {"pictureicon", "Pic", false},
    {"cameraicon", "Snap", false},
    {"grfsl", "\xE2\x95\xB1", false},
    {"sy30x30", "Sym", false},
    {"mousecursor", "Mouse", false},
    {"focusrect", "Focus", false},
    {"grfbezier", "Bezier", false},
    {"grfbend", "Bend", false},
};

std::string PaletteLowerStem(const std::string& file)
{
    std::string stem = std::filesystem::path(file).stem().string();
    for (char& c : stem)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return stem;
}

// A picture for a file the program does not ship: the lines of "grfln",
// "grfbm" and "grfba", the frets of "fretno", the clefs of "clefnr" and
// the labels above.
ovBitmap PictureInPlaceOf(const PaletteButton& button)
{
    const std::string stem = PaletteLowerStem(button.pictureFile);
    const int w = std::max(1, button.width - 4), h = std::max(1, button.height - 4);
    int number = 0;
    if (std::sscanf(stem.c_str(), "clefnr%d", &number) == 1) {
        ovBitmap clef = DrawGlyphPicture(Clef(number).Info().glyph, 26, w, h);
        if (!clef.IsNull())
            return clef;
    }
    if (std::sscanf(stem.c_str(), "fretno%d", &number) == 1)
        return DrawLabelPicture(std::to_string(number), w, h);
    if (std::sscanf(stem.c_str(), "grfln%d", &number) == 1)
        return DrawLabelPicture(std::string("\xE2\x94\x80 ") + std::to_string(number), w, h);
    if (std::sscanf(stem.c_str(), "grfbm%d", &number) == 1)
        return DrawLabelPicture(std::string("\xE2\x96\xAC ") + std::to_string(number), w, h);
    if (std::sscanf(stem.c_str(), "grfba%d", &number) == 1)
        return DrawLabelPicture(std::string("\xE2\x94\x83 ") + std::to_string(number), w, h);
    for (const PaletteLabel& label : kPaletteLabels)
        if (stem == label.stem)
            return DrawLabelPicture(label.text, w, h, label.music);
    return DrawLabelPicture(stem, w, h);
}

} // namespace

const char* PaletteToolName(int index)
{
    return index >= 0 && index < kPalToolCount ? kPaletteToolRows[index].name : "";
}

std::string PaletteToolTitle(int index)
{
    if (index < 0 || index >= kPalToolCount)
        return {};
    const PaletteToolRow& row = kPaletteToolRows[index];
    return _7_(row.english, row.german, "", "", "", "", "");
}

void TComesLaterTool::OnLButtonDown(ToolResult&, ClickInfo&, unsigned)
{
    // A click into the staff would insert what the note tool inserts; the
    // tool the user chose is not there, so the click changes nothing.
    SayComesLater(PaletteToolTitle(_index).c_str());
}

void TComesLaterTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ForwardRButtonDown(result, click, keys);
}

Tool* MakePaletteBaseTool(int index, Doc* doc)
{
    if (Tool* tool = TheToolFactory().CreateNamed(PaletteToolName(index), doc))
        return tool;
    return new TComesLaterTool(doc, index);
}

// -- the grid builder

void PaletteGridBuilder::SetGlyphSize(int size)
{
    _glyphSize = size;
    if (std::find(_sizes.begin(), _sizes.end(), size) == _sizes.end())
        _sizes.push_back(size);
}

PaletteButton& PaletteGridBuilder::Append(int n, int kind)
{
    if (n != -1)
        _counter = n;
    PaletteButton button;
    button.tool = _tool;
    button.param1 = _counter;
    button.glyphSize = _glyphSize;
    button.width = _width;
    button.height = _height;
    button.noShortcut = _noShortcut;
    button.kind = kind;
    if (kind == PaletteButton::kHead)
        button.shown = static_cast<int>(_grid.size());
    ++_counter;
    _grid.push_back(std::move(button));
    return _grid.back();
}

void PaletteGridBuilder::Add(int n)
{
    Append(n, PaletteButton::kPlain);
}

void PaletteGridBuilder::AddGroupHead(int n, int rows)
{
    Append(n, PaletteButton::kHead).popupRows = rows;
}

void PaletteGridBuilder::AddGroupMember(int n)
{
    Append(n, PaletteButton::kMember);
}

void PaletteGridBuilder::AddGroup(int n, int count, int rows)
{
    AddGroupHead(n, rows);
    for (int i = 1; i < count; ++i)
        AddGroupMember();
}

void PaletteGridBuilder::AddRowBreak()
{
    PaletteButton button;
    button.tool = -1;
    button.kind = PaletteButton::kRowBreak;
    _grid.push_back(std::move(button));
}

void PaletteGridBuilder::AddPicture(int n, const std::string& file)
{
    PaletteButton& button = Append(n, PaletteButton::kPlain);
    button.pictureFile = file;
    button.picture.Load(file);
}

void PaletteGridBuilder::AddPictureOfKind(int n, const char* format, int number, int kind, int rows)
{
    PaletteButton& button = Append(n, kind);
    if (kind == PaletteButton::kHead)
        button.popupRows = rows;
    char name[260];
    if (number == -1)
        std::snprintf(name, sizeof name, "%s", format);
    else
        std::snprintf(name, sizeof name, format, number);
    button.pictureFile = name;
    button.picture.Load(name);
}

void PaletteGridBuilder::AddPictureGroup(int n, const char* format, int firstNumber, int count, int rows)
{
    for (int i = 0; i < count; ++i)
        AddPictureOfKind(n + i, format, firstNumber + i, i == 0 ? PaletteButton::kHead : PaletteButton::kMember,
                         rows);
}

void PaletteGridBuilder::SetSpaceAfter(int n)
{
    if (!_grid.empty())
        _grid.back().spaceAfter = n;
}

void PaletteGridBuilder::SetLastParam2(int value)
{
    if (!_grid.empty())
        _grid.back().param2 = value;
}

void PaletteGridBuilder::Render()
{
    for (PaletteButton& button : _grid) {
        if (button.kind == PaletteButton::kRowBreak || !button.picture.IsNull())
            continue;
        const int w = std::max(1, button.width - 4), h = std::max(1, button.height - 4);
        if (button.pictureFile.empty() && button.tool == kPalSymbolTool)
            button.picture = DrawSymbolPicture(button.param1, button.glyphSize, w, h);
        // A symbol the font cannot draw shows its name, so the page is never
        // without a button (the page is made with the main window).
        if (button.picture.IsNull() && button.pictureFile.empty() && button.param1 >= 0 &&
            button.param1 < kMusicSymbolCount)
            button.picture = DrawLabelPicture(GetMusicSymbolInfo(button.param1).name, w, h);
        if (button.picture.IsNull() && !button.pictureFile.empty())
            button.picture = PictureInPlaceOf(button);
        if (button.picture.IsNull())
            throw std::runtime_error("Error Creating Bitmap");
    }
}

// -- the grids of the pages

void RenderPaletteGrid(std::vector<PaletteButton>& grid)
{
    PaletteGridBuilder(grid).Render();
}

void BuildArticulationGrid(std::vector<PaletteButton>& grid)
{
    PaletteGridBuilder b(grid);
    b.SetTool(kPalSymbolTool);
    b.SetSize(32, 28);
    b.SetGlyphSize(35);
    b.Add(0);
    b.Add(1);
    b.Add(2);
    b.AddGroupHead(3, 1);
    b.AddGroupMember(4);
    b.AddGroupHead(7, 1);
    b.AddGroupMember(8);
    b.AddGroupHead(5, 1);
    b.AddGroupMember(6);
    b.AddRowBreak();
    b.Add(9);
    b.Add(10);
    b.Add(11);
    b.Add(13);
    b.AddGroupHead(132, 1);
    b.AddGroupMember(133);
    b.AddGroupMember(134);
    b.Add(135);
    b.AddRowBreak();
    b.SetGlyphSize(26);
    b.AddGroupHead(53, 1);
    b.AddGroupMember(55);
    b.AddGroupMember(57);
    b.AddGroupHead(54, 1);
    b.AddGroupMember(56);
    b.AddGroupMember(58);
    b.Add(62);
    b.Add(63);
    b.SetTool(kPalSpanTool);
    b.SetSize(68, 28);
    b.AddPicture(0, "Slur01.bmp");
}

void BuildDynamicsGrid(std::vector<PaletteButton>& grid)
{
    PaletteGridBuilder b(grid);
    b.SetTool(kPalSymbolTool);
    b.SetGlyphSize(26);
    b.SetSize(49, 29);
    b.Add(120);
    b.Add(112);
    b.Add(113);
    b.AddGroupHead(114, 2);
    for (int n : {115, 126, 125, 127, 128, 130, 131})
        b.AddGroupMember(n);
    b.AddGroupHead(126, 2);
    for (int n : {125, 127, 128, 130, 131, 114, 115})
        b.AddGroupMember(n);
    b.AddRowBreak();
    b.Add(121);
    b.Add(116);
    b.Add(117);
    b.AddGroupHead(118, 1);
    for (int n : {119, 123, 124, 122})
        b.AddGroupMember(n);
    b.AddGroupHead(122, 1);
    for (int n : {123, 124, 118, 119})
        b.AddGroupMember(n);
    b.AddRowBreak();
    b.SetTool(kPalSpanTool);
    b.SetSize(66, 36);
    b.AddPicture(1, "Crescendo.bmp");
    b.AddPicture(2, "Decrescendo.bmp");
    b.AddPicture(3, "Dashline.bmp");
    b.SetTool(kPalVoltaTool);
    b.AddPicture(0, "Volta.bmp");
}

void BuildOrnamentGrid(std::vector<PaletteButton>& grid)
{
    PaletteGridBuilder b(grid);
    b.SetTool(kPalSymbolTool);
    b.SetGlyphSize(26);
    b.SetSize(34, 24);
    b.Add(35);
    b.Add(36);
    b.AddGroup(37, 4, 1);
    b.AddGroup(41, 2, 1);
    b.SetSize(54, 24);
    b.AddPictureGroup(43, "TrillWave%d.bmp", 1, 3, 1);
    b.SetSize(42, 24);
    b.AddGroup(46, 7, 2);
    b.AddRowBreak();
    b.SetTool(kPalSpecSymbolTool);
    b.SetSize(26, 40);
    b.AddPicture(0, "Arpeggio.bmp");
    b.AddPicture(1, "ArpeggioUp.bmp");
    b.AddPicture(2, "ArpeggioDn.bmp");
    b.SetSpaceAfter(5);
    b.SetSize(38, 38);
    b.AddPicture(3, "Glissando.bmp");
    b.SetSpaceAfter(5);
    b.SetSize(28, 40);
    b.AddPicture(4, "Tremolo1.bmp");
    b.AddPicture(5, "Tremolo2.bmp");
    b.AddPictureGroup(6, "Tremolo%d.bmp", 3, 3, 1);
    b.SetTool(kPalSymbolTool);
    b.SetSize(34, 14);
    b.Add(136);
    b.Add(137);
    b.Add(138);
}

void BuildInstrumentGrid(std::vector<PaletteButton>& grid)
{
    grid.reserve(grid.size() + 50);
    PaletteGridBuilder b(grid);
    b.SetTool(kPalSymbolTool);
    b.SetGlyphSize(34);
    b.SetSize(26, 32);
    b.AddGroup(90, 10, 2);
    b.AddGroup(100, 10, 2);
    b.SetGlyphSize(30);
    b.AddGroupHead(139, 2);
    for (int n : {140, 141, 142, 143, 144, 145, 141, 146, 147})
        b.AddGroupMember(n);
    b.SetSize(44, 29);
    for (int fret = 1; fret <= 10; ++fret) {
        b.AddPictureOfKind(169, "fretno%d.bmp", fret, fret == 1 ? PaletteButton::kHead : PaletteButton::kMember, 2);
        b.SetLastParam2(fret);
    }
    b.SetTool(kPalSpanTool);
    b.SetSize(76, 29);
    b.AddPicture(6, "fretline4.bmp");
    b.SetLastParam2(1);
    b.AddRowBreak();
    b.SetTool(kPalSymbolTool);
    b.SetSize(34, 32);
    b.AddGroupHead(59, 1);
    b.AddGroupMember(60);
    b.Add(61);
    b.SetTool(kPalSpanTool);
    b.SetSize(76, 32);
    b.AddPicture(5, "Pline.bmp");
    b.AddRowBreak();
    b.SetTool(kPalSymbolTool);
    b.SetGlyphSize(22);
    b.SetSize(32, 29);
    b.AddGroup(148, 15, 1);
    b.AddGroupHead(164, 1);
    b.AddGroupMember(165);
    b.AddGroupMember(166);
    b.AddGroup(66, 4, 1);
}

void BuildTextGrid(std::vector<PaletteButton>& grid)
{
    PaletteGridBuilder b(grid);
    b.SetSize(40, 35);
    b.SetTool(kPalChordTool);
    b.AddPicture(0, "G7.bmp");
    b.SetTool(kPalGridTool);
    b.AddPicture(0, "GDur.bmp");
}

int GraphicShapeKind(const std::string& name)
{
    // The graphics tool's named prototypes, after the kinds the page's files
    // name (0 to 39); 101 to 103 are the picture, the export area and the
    // new piece, not shapes.
    static const std::map<std::string, int> kinds = {
        {"mouse", 40}, {"focusrect", 41}, {"bezier", 42}, {"guitarbend", 43}};
    const auto found = kinds.find(name);
    return found == kinds.end() ? -1 : found->second;
}

void BuildGraphicGrid(std::vector<PaletteButton>& grid)
{
    PaletteGridBuilder b(grid);
    b.SetTool(kPalGraphicTool);
    b.SetSize(39, 34);
    b.AddPictureOfKind(0, "grfln%d.bmp", 1, PaletteButton::kPlain);
    b.AddPictureGroup(1, "grfln%d.bmp", 2, 4, 1);
    b.AddPictureGroup(5, "grfln%d.bmp", 6, 8, 2);
    b.AddPictureGroup(13, "grfbm%d.bmp", 1, 5, 1);
    b.AddPictureGroup(18, "grfba%d.bmp", 0, 9, 2);
    b.AddPictureOfKind(27, "grfwave.bmp", -1, PaletteButton::kHead, 1);
    b.AddPictureOfKind(28, "grftrill.bmp", -1, PaletteButton::kMember);
    b.AddPictureOfKind(29, "grfgliss.bmp", -1, PaletteButton::kMember);
    b.AddPictureOfKind(30, "grfangle.bmp", -1, PaletteButton::kMember);
    b.AddPictureOfKind(31, "grfpushbar.bmp", -1, PaletteButton::kMember);
    if (AppSettings::_switch6)
        b.AddPicture(GraphicShapeKind("mouse"), "MouseCursor.bmp");
    if (AppSettings::_upd20)
        b.AddPicture(GraphicShapeKind("bezier"), "grfbezier.bmp");
    b.AddRowBreak();
    b.AddPictureOfKind(32, "grfrc1.bmp", -1, PaletteButton::kHead, 1);
    b.AddPictureOfKind(33, "grfrc2.bmp", -1, PaletteButton::kMember);
    b.AddPictureOfKind(34, "grfrc3.bmp", -1, PaletteButton::kMember);
    b.AddPictureOfKind(35, "grfrc4.bmp", -1, PaletteButton::kMember);
    b.AddPictureOfKind(36, "playrect.bmp", -1, PaletteButton::kMember);
    b.AddPictureOfKind(37, "grfrc5.bmp", -1, PaletteButton::kHead, 1);
    b.AddPictureOfKind(38, "grfrc6.bmp", -1, PaletteButton::kMember);
    b.AddPicture(101, "PictureIcon.bmp");
    b.AddPicture(102, "CameraIcon.bmp");
    b.AddPicture(39, "grfsl.bmp");
    if (AppSettings::_switch6)
        b.AddPicture(GraphicShapeKind("focusrect"), "FocusRect.bmp");
    b.SetTool(kPalSymbolTool);
    b.AddPicture(kFreeGlyphSymbol, "Sy30x30.bmp");
    if (AppSettings::_upd20) {
        b.SetTool(kPalGraphicTool);
        b.AddPicture(GraphicShapeKind("guitarbend"), "grfbend.bmp");
    }
}

void BuildClefGrid(std::vector<PaletteButton>& grid)
{
    PaletteGridBuilder b(grid);
    b.SetTool(kPalClefChangeTool);
    b.SetSize(29, 74);
    for (int kind : {1, 2, 3, 9, 8, 17, 4, 5, 6, 7, 10, 11}) {
        b.AddPictureOfKind(kind, "clefnr%d.bmp", kind, PaletteButton::kPlain);
        b.SetSpaceAfter(2);
    }
}

// -- text buttons

TextButtonLists LoadTextButtons(const std::string& path, const std::string& pageTitle,
                                const TextStyleManager* styles)
{
    TextButtonLists lists;
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error) || !styles)
        return lists;
    // A table file: it runs without any library, so it can only describe.
    auto [L, code] = CLua::RunScriptFile(path, CLua::kLevelNone);
    if (!L || code.code != CLua::kOk)
        return lists;
    lua_State* state = L.get();
    if (!CLua::GetGlobalTable(state, "Textbuttons"))
        return lists;
    if (!CLua::GetTableField(state, pageTitle.c_str())) {
        CLua::Pop(state);
        return lists;
    }
    const std::string styleName = CLua::GetStringField(state, "style");
    if (!styleName.empty()) {
        const TextStyleRef style = styles->FindStyleRef(styleName);
        for (int i = 1;; ++i) {
            CLua::PushElement(state, -1, i);
            const bool isTable = lua_istable(state, -1);
            const bool isString = lua_type(state, -1) == LUA_TSTRING;
            lua_pop(state, 1);
            if (!isTable && !isString)
                break;
            std::vector<TextButtonEntry> list;
            if (isTable && CLua::GetTableAt(state, i)) {
                for (int j = 1;; ++j) {
                    CLua::PushElement(state, -1, j);
                    const bool text = lua_type(state, -1) == LUA_TSTRING;
                    lua_pop(state, 1);
                    if (!text)
                        break;
                    list.push_back({CLua::GetStringAt(state, j), style});
                }
                CLua::Pop(state);
            } else {
                // A plain string is a button of that one text.
                list.push_back({CLua::GetStringAt(state, i), style});
            }
            // A list without texts would make a button that chooses nothing.
            if (!list.empty())
                lists.push_back(std::move(list));
        }
    }
    CLua::Pop(state);
    CLua::Pop(state);
    return lists;
}

int SymbolDefaultAnchor(int symbolId)
{
    if (symbolId < 0 || symbolId >= kMusicSymbolCount)
        return 0;
    return GetMusicSymbolInfo(symbolId).barAnchor ? 2 : 0;
}

// The palette's own tools are made by name from the base-tool list; the
// group has nothing to add to the factory yet.
void RegisterPaletteTools(ToolFactory&) {}
