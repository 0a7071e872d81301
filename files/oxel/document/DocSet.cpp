// DocSet.cpp: the Set command of the document reader: document, import and piece variables.
#include "files/oxel/document/DocParser.h"

#include "core/app/App.h"
#include "core/app/AppWindow.h"
#include "core/lua/ParTab.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/native/DocScriptSettings.h"
#include "files/oxel/ParserParamReader.h"
#include "text/TextObject.h"
#include "text/TextStyleManager.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace {

bool EqualsOneOf(const std::string& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

const char* const kLockNames[] = {"Notes", "Additions", "TextObject", "Lyrics", ""};
const char* const kHeaderNames[] = {"title", "subtitle", "composer", "texter", "copyright"};

// The header slot a variable names ("title" ... "copyright"), -1 for any other name.
int HeaderSlotOf(const std::string& name)
{
    for (int slot = 0; slot < PieceHeader::kCount; ++slot)
        if (name == kHeaderNames[slot])
            return slot;
    return -1;
}

}  // namespace

void SetPieceHeaderText(Piece& piece, int slot, const std::string& markup)
{
    if (!markup.empty()) {
        piece.SetHeaderText(slot, markup);
        return;
    }
    delete piece._header.text[slot];
    piece._header.text[slot] = nullptr;
}

std::vector<int> DocParser::ReadIntList()
{
    std::vector<int> values;
    SkipWhitespace();
    SplitInts(ReadParameterValue(), ',', values);
    return values;
}

void DocParser::CmdSet()
{
    SkipWhitespace();
    const std::string name = ReadWord();
    SkipWhitespace();
    if (mode == kOuter) {
        std::unique_ptr<ParTab> table = document->MakeDocParTab();
        if (ParTabEntry* entry = table->Find(name)) {
            ParserParamReader reader(*this);
            entry->ReadParser(reader);
            return;
        }
        if (!SetDocumentVariable(name)) {
            WarningText("unknown Set-parameter in DOC-Mode " + name);
            std::string skipped;
            ReadStringValue(skipped);
        }
    } else if (mode == kMusic || mode == kMidi || mode == kMusicXML) {
        std::unique_ptr<ParTab> table = piece->MakeParTab();
        if (ParTabEntry* entry = table ? table->Find(name) : nullptr) {
            ParserParamReader reader(*this);
            entry->ReadParser(reader);
            return;
        }
        if (!SetImportVariable(name) && !SetPieceVariable(name)) {
            WarningText(std::string(_7_("unknown Set-parameter in PIECE-Mode ", "Unbekannter Parameter ", "", "", "",
                                        "", "")) +
                        name);
            std::string skipped;
            ReadStringValue(skipped);
        }
    } else {
        ErrorText("Set-command not allowed here: " + name);
    }
}

bool DocParser::SetDocumentVariable(const std::string& name)
{
    if (name == "purgefontlist") {
        purgeFontList = ReadInt() != 0;
    } else if (name == "keepselections") {
        document->_keepSelections = ReadInt() != 0;
    } else if (name == "musicfont") {
        const std::string font = ReadFileName();
        if (font != document->_musicFontName) {
            document->_musicFontName = font;
            document->SetModified();
        }
    } else if (name == "docauthor") {
        document->_docAuthor = ReadFileName();
    } else if (name == "doctitle") {
        document->_docTitle = ReadFileName();
    } else if (name == "doccomposer") {
        document->_docComposer = ReadFileName();
    } else if (name == "doccomment") {
        std::string text;
        ReadStringValue(text);
        document->_docComment = document->_docComment.empty() ? text : document->_docComment + "\r" + text;
    } else if (name == "script") {
        std::string text;
        ReadStringValue(text);
        if (!document->_docScript.empty())
            document->_docScript += "\r";
        document->_docScript += text;
        const CommentedInt result = ReadScriptSettings(*document);
        if (result.code != 0)
            WarningText(result.comment);
    } else if (name == "dockeywords") {
        ReadStringValue(document->_docKeywords);
    } else if (name == "dochistory") {
        ReadStringValue(document->_docHistory);
    } else if (name == "midiplay" || name == "barfillcontrol") {
        // Process-wide playback switches: the document may not change the
        // program's own settings, so the value is read and left alone.
        ReadInt();
    } else if (EqualsOneOf(name, {"EveryBar", "EveryMusic", "EveryMidi", "EveryMusicXML"})) {
        definitions[name] = OxelDefinition{0, ReadParameterValue()};
    } else if (name == "EveryMidiTxtStart") {
        everyMidiTxtStart = ReadParameterValue();
    } else if (name == "EveryMidiTxtEnd") {
        everyMidiTxtEnd = ReadParameterValue();
    } else if (name == "warninglevel") {
        warningLevel = ReadInt();
    } else if (name == "window") {
        // x, y, width and height of the main window; any other count, or a
        // size without area, leaves the window where it is.
        const std::vector<int> values = ReadIntList();
        AppWindow* window = ovGetApp() ? ovGetApp()->_pMainWindow : nullptr;
        if (window && values.size() == 4 && values[2] > 0 && values[3] > 0) {
            const int64_t right = int64_t{values[0]} + values[2], bottom = int64_t{values[1]} + values[3];
            if (right <= std::numeric_limits<int>::max() && bottom <= std::numeric_limits<int>::max())
                window->SetScreenRect(
                    CRect(values[0], values[1], static_cast<int>(right), static_cast<int>(bottom)));
        }
    } else if (name == "scroll") {
        // Asked of the view; applied once after the start-up load of the document named
        // on the command line. Anything but two values leaves the request as it was.
        const std::vector<int> values = ReadIntList();
        if (values.size() == 2)
            ovGetApp()->_viewRequest.SetScroll(values[0], values[1]);
    } else if (name == "leftskip") {
        leftSkip = ReadLength();
    } else if (name == "rightskip") {
        rightSkip = ReadLength();
    } else if (name == "attachpiecenumbers") {
        attachPieceNumbers = ReadInt() != 0;
    } else if (name == "zoom") {
        ovGetApp()->_viewRequest.SetZoom(static_cast<float>(ReadReal()));
    } else {
        return false;
    }
    return true;
}

bool DocParser::SetImportVariable(const std::string& name)
{
    if (name == "file") {
        importFile = ReadFileName();
    } else if (name == "midisave") {
        midiSave = ReadInt() != 0;
    } else if (name == "xmlsave") {
        xmlSave = ReadInt() != 0;
    } else if (name == "midichannels") {
        const std::string word = Upper(ReadFileName());
        piece->_midiChannels = word == "PER_STAFF" ? 2 : word == "PER_VOICE" ? 3 : 1;
    } else if (name == "qtree" || name == "pianoroll") {
        std::vector<int> values = ReadIntList();
        values.resize(2, 1);
        midiOptions[name + "A"] = values[0] - 1;
        midiOptions[name + "B"] = values[1] - 1;
        midiOptions[name] = 1;
    } else if (name == "qtreefile") {
        midiQTreeFile = ReadFileName();
    } else if (name == "tracks") {
        midiTracks = ReadFileName();
    } else if (name == "maxbar") {
        midiOptions[name] = ReadInt() - 1;
    } else if (name == "strategy") {
        midiOptions[name] = ReadInt();
    } else if (EqualsOneOf(name, {"swingnotation", "triplets", "tupletsV", "optimiserests", "splitsyncopations",
                                  "autocreatetitle", "autocreatetempo", "timehistogram", "parameterdump",
                                  "removeemptybars"})) {
        midiOptions[name] = ReadInt() != 0;
    } else if (name == "quantisation") {
        midiOptions[name] = NoteValueFromNumber(ReadInt());
    } else {
        return false;
    }
    return true;
}

bool DocParser::SetPieceVariable(const std::string& name)
{
    if (name == "firstsystemdist") {
        Warning("'firstsystemdist' deprecated");
        ReadLength();
    } else if (name == "tempo") {
        const int bpm = ReadInt();
        if (bpm > 0)
            piece->_playSettings.tempo = 60000000 / bpm;
    } else if (name == "tempofactor") {
        piece->_playSettings.tempoFactor = static_cast<float>(ReadReal());
    } else if (name == "recordtempo") {
        piece->_recordSettings._tempoSet = true;
        piece->_recordSettings._tempo.Set(ReadInt());
    } else if (name == "recordfactor") {
        piece->_recordSettings._tempoFactor = static_cast<float>(ReadReal());
    } else if (name == "locked") {
        const std::string word = ReadFileName();
        const int index = NameList(kLockNames).Find(word);
        if (index < 0)
            Warning("Set locked %s ignored\n", word.c_str());
        else
            piece->_locks |= 1 << index;
    } else if (name == "onlyblock") {
        ReadInt();
    } else if (name == "swingunit") {
        const int unit = ReadInt();
        piece->_playSettings.swingUnit = unit == 16 ? 240 : unit == 4 ? 960 : 480;
    } else if (name == "transposedkey") {
        const int k = ReadInt();
        if (k < -7 || k > 7) {
            Warning("Set transposedkey %d ignored", k);
        } else {
            transposeKey = Key(k);
            transposeKeySet = true;
        }
    } else if (name == "grouping") {
        piece->_groupingText = ReadFileName();
    } else if (name == "groupno") {
        piece->_groupNoText = ReadFileName();
    } else if (name == "linebars") {
        for (int bars : ReadIntList())
            piece->_savedSystems.push_back(bars);
    } else if (name == "nosystemoptimisation") {
        piece->_noSystemOptimisationText = ReadFileName();
    } else if (name == "tempochanges") {
        std::vector<std::string> items;
        Split(ReadFileName(), ',', items);
        for (const std::string& item : items) {
            const size_t dot = item.find('.');
            const size_t colon = item.find(':');
            if (dot == std::string::npos || colon == std::string::npos || colon <= dot + 1 ||
                colon + 1 >= item.size()) {
                Warning("Ignore tempochange %s (wrong format)", item.c_str());
                continue;
            }
            const float bpm = static_cast<float>(std::atof(item.c_str() + colon + 1));
            BarTime at{Val(item.substr(0, dot)), Val(item.substr(dot + 1, colon - dot - 1))};
            if (bpm > 0)
                piece->SetTempoChange(static_cast<int>(60000000.0f / bpm), at);
        }
    } else if (name == "breakcommands") {
        for (int v : ReadIntList())
            breakCommands.push_back(v);
    } else if (name == "pagesystems") {
        piece->_fixedPageFrames.Clear();
        for (int v : ReadIntList())
            piece->_fixedPageFrames.AddFrameFromOxel(v);
    } else if (name == "systempositions") {
        piece->_systemPositions.clear();
        for (int v : ReadIntList())
            piece->_systemPositions.push_back(v);
    } else if (name == "staffpositions") {
        Expect('{');
        while (TryChar('{')) {
            std::string text;
            ReadString(text);
            staffPositions.push_back(text);
            Expect('}');
        }
        Expect('}');
    } else if (name == "titlelayout") {
        piece->_titleLayout.SetDefault(ReadInt() - 1);
    } else if (const int slot = HeaderSlotOf(name); slot >= 0) {
        std::string text;
        ReadStringValue(text);
        SetPieceHeaderText(*piece, slot, text);
    } else if (const int styled = name.compare(0, 7, "styleof") == 0 ? HeaderSlotOf(name.substr(7)) : -1;
               styled >= 0) {
        const int style = ReadInt();
        // The writer names a header text's style only when it is not the slot's own one.
        TextObject* text = piece->_header.text[styled];
        if (text && text->GetManager() && text->GetManager()->IsValidSlot(TextStyleRef(style, 0)))
            text->SetStyle(TextStyleRef(style, text->GetStyle().scale), false);
    } else if (name == "tocentry") {
        ReadStringValue(piece->_tocEntry);
    } else if (name == "comment") {
        ReadStringValue(piece->_comment);
    } else if (name == "script") {
        ReadStringValue(piece->_script);
    } else if (name == "soundinput") {
        soundInput = ReadInt() == 1;
    } else if (name == "autobeam") {
        voiceDefaults.autoBeam = ReadInt() == 1 ? 1 : 0;
    } else if (name == "autochannel") {
        ReadInt();
    } else {
        return false;
    }
    return true;
}
