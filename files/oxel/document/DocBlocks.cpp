// DocBlocks.cpp: document commands around the music: rehearsal marks, the chord-grid table, menu files and the slur script.
#include "files/oxel/document/DocParser.h"

#include "core/app/App.h"
#include "core/files/FileUtils.h"
#include "core/lua/ParTab.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/PageLayout.h"
#include "document/SmallRecords.h"
#include "document/PageGrid.h"
#include "layout/xdc/FontFamilies.h"
#include "files/oxel/ParserParamReader.h"
#include "files/oxel/markup/TextParameterReader.h"
#include "text/TextFont.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "notation/GridTable.h"
#include "notation/SlurScript.h"

#include <filesystem>
#include <sstream>
#include <system_error>

void DocParser::CmdRehearsalMarks()
{
    // Outside a piece there are no rehearsal marks to set: the block is read and dropped.
    RehearsalMarkStyle unused;
    RehearsalMarkStyle& style = piece ? piece->_rehearsalStyle : unused;
    std::unique_ptr<ParTab> table = style.CreateParTab();
    SkipWhitespace();
    Expect('{');
    SkipWhitespace();
    ReadParameters(*table);
}

void DocParser::CmdGridTable()
{
    ReadLine();
    std::string line;
    while (finished == 0 && ReadNextLine(line)) {
        Trim(line);
        if (line.empty() || Upper(line) == "\\END")
            return;
        std::istringstream values(line);
        ParserInput lineInput = ParserInput::Text(&values);
        // The line is read through the reader's own rules for parameter values.
        std::swap(*input, lineInput);
        SkipWhitespace();
        const std::string name = ReadParameterValue();
        SkipWhitespace();
        const std::string frets = ReadParameterValue();
        std::swap(*input, lineInput);
        if (TheGridTable().AddGrid(frets, name) != 0)
            WarningText("Falsche Griffbild-Angabe " + name + " " + frets);
    }
}

void DocParser::CmdLoadMenu()
{
    SkipWhitespace();
    const std::string name = ReadFileName();
    std::error_code error;
    if (!MayRead(name) || !std::filesystem::is_regular_file(ResolvePath(name), error)) {
        WarningText("Men\xFC" "datei '" + name + "' nicht vorhanden.");
        return;
    }
    // A document may not change the program's menus: the request is noted and left alone.
    WarningText("Ignore command 'LoadMenuFromFile'");
}

void DocParser::CmdSlurConstructionScript()
{
    SkipWhitespace();
    const std::string name = ReadParameterValue();
    // Only a script beside the document (or in the program's data) is loaded,
    // and the slur script runs restricted in any case.
    const std::string dataFolder = ovGetApp()->GetSystemFolder();
    std::error_code error;
    std::string path;
    if (MayRead(name) && std::filesystem::is_regular_file(ResolvePath(name), error)) {
        FromDiskName(ResolvePath(name), path);
        LoadSlurConstructionScript(path, dataFolder);
        return;
    }
    const std::filesystem::path inData = ToDiskPath(dataFolder) / ToDiskPath(name);
    if (!dataFolder.empty() && name.find("..") == std::string::npos && !ToDiskPath(name).is_absolute() &&
        std::filesystem::is_regular_file(inData, error)) {
        FromDiskName(inData, path);
        LoadSlurConstructionScript(path, dataFolder);
    }
}

// ---------------------------------------------------------------- page layout and export settings

namespace {

struct PageFormat
{
    const char* name;
    int32_t width, height, left, right, top, bottom;
};

const PageFormat kPageFormats[] = {
    {"A4", 21000, 29700, 2000, 2000, 2500, 2500},     {"A4Q", 29700, 21000, 2000, 2000, 2000, 2000},
    {"A4QUER", 29700, 21000, 2000, 2000, 2000, 2000}, {"A3", 29700, 42000, 2500, 2500, 3000, 3000},
    {"A5Q", 21000, 14850, 1000, 1000, 1200, 1200},    {"A5QUER", 21000, 14850, 1000, 1000, 1200, 1200},
    {"A5", 14850, 21000, 2000, 1000, 1200, 1200},     {"HENLE", 23500, 31000, 1800, 1800, 2000, 2000},
    {"QMB", 21000, 29700, 870, 870, 1860, 1860},
};

void SetPageFormat(Doc& doc, const PageFormat& f)
{
    PageLayout& page = doc._pageLayout;
    page.width = f.width;
    page.height = f.height;
    page.leftMargin = f.left;
    page.rightMargin = f.right;
    page.topMargin = f.top;
    page.bottomMargin = f.bottom;
}

const PageFormat kDefaultFormat{"", 21000, 29700, 1000, 1000, 1200, 1500};

}  // namespace

void DocParser::SetLayoutType(const std::string& type)
{
    for (const PageFormat& f : kPageFormats) {
        if (type == f.name) {
            SetPageFormat(*document, f);
            return;
        }
    }
    Warning("Unknown Layout-Type '%s' ignored.\n", type.c_str());
    SetPageFormat(*document, kDefaultFormat);
}

void DocParser::CmdLayout()
{
    SkipWhitespace();
    if (!TryChar('{')) {
        Warning("Old Layout style, please change... (taking A4)\n");
        SetLayoutType(ReadParameterValue());
        document->CalcPrintableArea();
        return;
    }
    SetPageFormat(*document, kDefaultFormat);
    std::unique_ptr<ParTab> table = document->MakePageParTab();
    ParserParamReader reader(*this);
    SkipWhitespace();
    while (finished == 0 && !AtEndOfInput() && !TryChar('}')) {
        const std::string word = ReadWord();
        SkipEquals();
        PageLayout& page = document->_pageLayout;
        if (ParTabEntry* entry = table->Find(word)) {
            entry->ReadParser(reader);
        } else if (const std::string key = Upper(word); key == "HMARGIN") {
            page.leftMargin = page.rightMargin = ReadLength();
        } else if (key == "VMARGIN") {
            page.topMargin = page.bottomMargin = ReadLength();
        } else if (key == "MARGIN") {
            page.leftMargin = page.rightMargin = page.topMargin = page.bottomMargin = ReadLength();
        } else if (key == "TYPE") {
            std::string type;
            ReadStringValue(type);
            SetLayoutType(Upper(type));
        } else {
            UnknownParameter(word);
        }
        SkipWhitespace();
    }
    document->CalcPrintableArea();
}

void DocParser::CmdHTMLExport()
{
    std::unique_ptr<ParTab> table = document->_htmlExport.MakeParTab();
    SkipWhitespace();
    Expect('{');
    SkipWhitespace();
    ReadParameters(*table);
}

void DocParser::CmdPageGrid()
{
    ParTab table;
    PageGrid& grid = document->_pageGrid;
    grid.GetParameters(table);
    SkipWhitespace();
    Expect('{');
    SkipWhitespace();
    ReadParameters(table);
    if (grid.origintype < PageGrid::kMarginCorner || grid.origintype > PageGrid::kOwnOrigin)
        grid.origintype = PageGrid::kMarginCorner;
}

void DocParser::CmdStaffGrid()
{
    ParTab table;
    document->_staffGrid.GetParameters(table);
    SkipWhitespace();
    Expect('{');
    SkipWhitespace();
    ReadParameters(table);
}

// The spacing table of the current piece, or outside a piece the document's.
void DocParser::CmdDistanceTable()
{
    DistanceTable& table = mode != kOuter && piece ? piece->_distanceTable : document->_distances;
    std::unique_ptr<ParTab> tab = table.GetParamTable();
    SkipWhitespace();
    Expect('{');
    SkipWhitespace();
    ReadParameters(*tab);
    table.Recalculate();
    if (mode != kOuter && piece)
        piece->SetUpdateFlags(Piece::kAllFormatting);
}

void DocParser::CmdPartExtraction()
{
    if (document->NumPieces() == 0) {
        // Before the first piece there is nothing to take the settings from:
        // the block is kept and applied after the first piece.
        SkipWhitespace();
        deferredPartExtraction = "PartExtraction{" + ReadParameterValue() + "}";
        return;
    }
    // Every block starts from the document's own values: a key a block leaves out
    // never keeps what an earlier block set.
    PartExtractionData& data = document->_partExtraction;
    data.ResetFromDocument(*document);
    if (data.settings.empty())
        data.settings.emplace_back();
    std::unique_ptr<ParTab> table = data.settings.front().MakeParTab();
    SkipWhitespace();
    Expect('{');
    SkipWhitespace();
    ReadParameters(*table);
}

// ---------------------------------------------------------------- fonts and text styles

void DocParser::CmdFont()
{
    const std::string name = ReadFileName();
    SkipWhitespace();
    TextFont font;
    if (TryChar('{')) {
        ReadFont(font);
    } else {
        Warning("Old style fontdef deprecated!");
        const std::string face = ReadFileName();
        SkipWhitespace();
        const double points = ReadReal();
        SkipWhitespace();
        const std::string style = ReadFileName();
        font = TextFont::TextFontFromDesc(points, face, style);
    }
    if (!TheFontNames().emplace(name, font).second)
        Warning("Fontbefehl '\xB4%s' ignoriert", name.c_str());
}

void DocParser::ReadStyleCommand(bool setStyle)
{
    const std::string name = ReadFileName();
    SkipWhitespace();
    TextStyleManager* styles = document->_pTextStyles.get();
    if (!styles) {
        Warning("No text styles: %s ignored", name.c_str());
        ReadParameterValue();
        return;
    }
    TextStyleRef ref = styles->FindStyleRef(name);
    const bool created = ref.IsNone();
    if (created) {
        ref = styles->NewSlot(name);
        // A style the file made: the user's group of styles.
        styles->GetSlot(ref.slot)->_group = 3;
    }
    TextStyleSlot& slot = *styles->GetSlot(ref.slot);
    ReadTextStyleParameters(*this, slot);
    // A face the system lacks is named by the one it draws instead, so the style says what shows.
    if (created && !setStyle) {
        const std::string used = TheFontFamilySource().FaceInUse(slot._font.face).substr(0, 32);
        if (!NCEqual(used, slot._font.face))
            slot._font.SetFace(used);
    }
    // A new style needs a font for every scale the document draws at, or each scaled use of it
    // fails; SetStyle also renews the fonts of a style that existed.
    if (created || setStyle)
        styles->RecomputeFontIDs(ref);
    static_cast<void>(styles->CheckConsistency());
}

void DocParser::CmdNewStyle()
{
    ReadStyleCommand(false);
}

void DocParser::CmdSetStyle()
{
    ReadStyleCommand(true);
}

// ---------------------------------------------------------------- modifiers of the next element, saved lines

void DocParser::CmdVSep()
{
    SkipWhitespace();
    nextPreSpace = ReadLength();
}

void DocParser::CmdNoFormfeed()
{
    nextNoFormfeed = true;
}

void DocParser::CmdInvisible()
{
    nextInvisible = true;
}

void DocParser::CmdUnclickable()
{
    nextUnclickable = true;
}

void DocParser::CmdSavetext()
{
    savedLines.clear();
    ReadLine();
    std::string line;
    while (finished == 0 && ReadNextLine(line)) {
        std::string trimmed = line;
        Trim(trimmed);
        if (trimmed == "\\Endsave")
            return;
        savedLines.push_back(line);
    }
}

void DocParser::CmdScantext()
{
    std::string text;
    for (const std::string& line : savedLines)
        text += line + "\n";
    PushText(text);
}
