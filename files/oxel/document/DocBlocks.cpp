// DocBlocks.cpp: document commands around the music: rehearsal marks, the chord-grid table, menu files and the slur script.
#include "files/oxel/document/DocParser.h"

#include "core/app/App.h"
#include "core/files/FileUtils.h"
#include "core/lua/ParTab.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/SmallRecords.h"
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
