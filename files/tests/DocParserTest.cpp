// DocParserTest.cpp: the document reader's token loop, modes, errors and the document commands built so far.
#include "files/oxel/document/DocParser.h"

#include "core/stream/FileDamage.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/OxelCommandRunner.h"
#include "files/oxel/OxelReading.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// A reader over a text, kept for looking at its state afterwards.
struct TextReader
{
    explicit TextReader(Doc* doc, const std::string& text)
        : stream(text), input(ParserInput::Text(&stream)), reader(&input, nullptr, doc, nullptr)
    {
    }
    std::istringstream stream;
    ParserInput input;
    DocParser reader;
};

struct DocParserFixture
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;

    int Read(const std::string& text) { return ReadOxelText(doc, text, true); }
    void AddPieces(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto piece = std::make_unique<Piece>(&doc);
            piece->_barsPerLine = static_cast<int32_t>(doc.NumPieces() + 1);   // tells the pieces apart
            doc.AddPiece(std::move(piece));
        }
    }
    std::vector<int> PieceTags() const
    {
        std::vector<int> tags;
        for (int i = 0; i < doc.NumPieces(); ++i)
            tags.push_back(doc.GetPiece(i)->_barsPerLine);
        return tags;
    }
};

class RecordingRunner : public OxelCommandRunner
{
public:
    bool IsKnown(const std::string&) override { return true; }
    bool Run(Doc&, const std::string& name) override
    {
        ran.push_back(name);
        return true;
    }
    std::vector<std::string> ran;
};

}  // namespace

TEST(DocParser, EmptyInputAndEndReadToTheEnd)
{
    DocParserFixture f;
    EXPECT_EQ(f.Read(""), DocParser::kReadToEnd);
    EXPECT_EQ(f.Read("% Unknown commands in comments are skipped\nEnd Whatever follows"), DocParser::kReadToEnd);
    EXPECT_TRUE(f.recording.boxes.empty());
}

TEST(DocParser, LowerCaseWordsAreBadCharacters)
{
    DocParserFixture f;
    TextReader r(&f.doc, "music\nEnd");
    EXPECT_EQ(r.reader.Parse(true), DocParser::kReadToEnd);
    ASSERT_EQ(r.reader.messages->size(), 5u);
    EXPECT_EQ((*r.reader.messages)[0],
              "Warning: Fehlerhaftes Zeichen in der Eingabe: 'm' (ascii 109)!\nParsing in mode 'Outer'\n~~Line 0");
}

TEST(DocParser, UnknownCommandStopsReadingWithItsPosition)
{
    TempFolder dir;
    TempFolder::Write(dir / "a.oxel", "% one\n\nFoo x\n");
    DocParserFixture f;
    const OxelLoadResult result = LoadFromOxelFile(f.doc, (dir / "a.oxel").string(), false, false, nullptr);
    EXPECT_EQ(result.code, DocParser::kStopped);
    ASSERT_EQ(f.recording.boxes.size(), 1u);
    EXPECT_EQ(f.recording.boxes[0], "Tavrin-Error: Fehler: Unbekanntes Kommando 'Foo'\nParsing in mode 'Outer'\n~~File : " +
                                        (dir / "a.oxel").string() + "\nLine 3");
}

TEST(DocParser, DefinitionsShadowCommands)
{
    DocParserFixture f;
    EXPECT_EQ(f.Read("Def End {Stop} End"), DocParser::kStopped);
    ASSERT_EQ(f.recording.boxes.size(), 1u);
    // The pushed text of the definition is read above the outer input.
    EXPECT_EQ(f.recording.boxes[0], "Tavrin-Error: Fehler: STOP\nParsing in mode 'Outer'\n~~Line 0\n~~Line 0");
}

TEST(DocParser, TextsOfDocumentsAndExceptionsAreNeverFormats)
{
    DocParserFixture f;
    EXPECT_EQ(f.Read("Error {100% %s %n}"), DocParser::kStopped);
    struct Thrower : DocParser {
        using DocParser::DocParser;
        void ExecuteCommand(const std::string& word) override
        {
            if (word == "Boom")
                throw std::runtime_error("50% %s %n");
            DocParser::ExecuteCommand(word);
        }
    };
    std::istringstream text("Boom");
    ParserInput input = ParserInput::Text(&text);
    Thrower reader(&input, nullptr, &f.doc, nullptr);
    // A failure of our own code is passed on in checked builds; here the user's side is checked.
    ScopedCarryOnPastOwnBugs carryOn;
    EXPECT_EQ(reader.Parse(true), DocParser::kCrashed);
    ASSERT_EQ(f.recording.boxes.size(), 2u);
    EXPECT_EQ(f.recording.boxes[0], "Tavrin-Error: Fehler: 100% %s %n\nParsing in mode 'Outer'\n~~Line 0");
    EXPECT_EQ(f.recording.boxes[1], "Tavrin-Error: Fehler: 50% %s %n\nParsing in mode 'Outer'\n~~Line 0");
}

TEST(DocParser, MacroDefinitions)
{
    DocParserFixture f;
    TextReader r(&f.doc, "ADef 1 <ceg> RDef 9 {4 8 8} BDef [ 16. BDef [[ 32");
    EXPECT_EQ(r.reader.Parse(true), DocParser::kReadToEnd);
    EXPECT_EQ(r.reader.chordMacros[1], "ceg>");
    EXPECT_EQ(r.reader.rhythmMacros[9], "4 8 8");
    EXPECT_EQ(r.reader.voiceDefaults.beamValue.GetTicks(), NoteValue(NV16th, 1).GetTicks());
    EXPECT_EQ(r.reader.voiceDefaults.beamValue2.GetTicks(), NoteValue(NV32nd).GetTicks());

    struct Case { const char* text; const char* error; };
    for (const Case& c : {Case{"ADef 10 <c>", "Falsche Zahl f\xFCr Akkordmakro!"},
                          Case{"ADef 1 <ceg", "Akkorddefinition muss mit > enden"},
                          Case{"RDef 0 {4}", "Falsche Zahl f\xFCr Rhythmusmakro!"},
                          Case{"BDef ( 8", "BDef must only be followed by [ or [[\nAuf BDef darf nur [ oder [[folgen"}}) {
        SCOPED_TRACE(c.text);
        DocParserFixture g;
        EXPECT_EQ(g.Read(c.text), DocParser::kStopped);
        ASSERT_EQ(g.recording.boxes.size(), 1u);
        EXPECT_EQ(g.recording.boxes[0], std::string("Tavrin-Error: Fehler: ") + c.error + "\nParsing in mode 'Outer'\n~~Line 0");
    }
}

TEST(DocParser, GotoSkipsForwardToItsLabel)
{
    DocParserFixture f;
    EXPECT_EQ(f.Read("Goto start\nFoo\nBar\n  Label start: \nEnd"), DocParser::kReadToEnd);
    EXPECT_TRUE(f.recording.boxes.empty());
    EXPECT_EQ(f.Read("Label back:\nGoto back\nEnd"), DocParser::kStopped);
    ASSERT_EQ(f.recording.boxes.size(), 1u);
    EXPECT_EQ(f.recording.boxes[0].rfind("Tavrin-Error: Fehler: 'Label back:' not found.", 0), 0u);
}

TEST(DocParser, RecordsAndIgnoredValues)
{
    DocParserFixture f;
    TextReader r(&f.doc, "Creator{ program=\"Tavrin\" version=1 build=12108}\n"
                         "Created{DATE=\"2026-12-14\" version={1.1}} Modified{date=x}\n"
                         "Staffmetrics {a b} Musicmetrics x Setreg 1 2 SendKeys {x} Label y:\nRequiresBuild 1\nEnd");
    EXPECT_EQ(r.reader.Parse(true), DocParser::kReadToEnd);
    EXPECT_EQ(r.reader.creator.program, "Tavrin");
    EXPECT_EQ(r.reader.creator.build, 12108);
    EXPECT_TRUE(r.reader.messages->empty());
    EXPECT_EQ(f.Read("RequiresBuild 32000"), DocParser::kStopped);
    ASSERT_EQ(f.recording.boxes.size(), 1u);
    EXPECT_EQ(f.recording.boxes[0].rfind("Tavrin-Error: Fehler: Es wird eine neuere Version von Tavrin\nben\xF6tigt "
                                         "(Build 32000 oder neuer)", 0), 0u);
}

TEST(DocParser, KillThePiecesCountsFromBothEnds)
{
    struct Case { const char* text; int pieces; std::vector<int> left; bool warned; };
    for (const Case& c : {Case{"KillThePieces 1,-1", 3, {2}, false}, Case{"KillThePieces 0", 3, {1, 2, 3}, true},
                          Case{"KillThePieces {}", 2, {1, 2}, true}, Case{"KillThePieces 2,2", 3, {1}, false},
                          Case{"KillPiece KillPiece", 3, {1}, false}, Case{"KillPieces 9", 2, {}, false},
                          Case{"KillPiece", 0, {}, false}}) {
        SCOPED_TRACE(c.text);
        DocParserFixture f;
        f.AddPieces(c.pieces);
        TextReader r(&f.doc, c.text);
        EXPECT_EQ(r.reader.Parse(true), DocParser::kReadToEnd);
        EXPECT_EQ(f.PieceTags(), c.left);
        EXPECT_EQ(r.reader.messages->size(), c.warned ? 1u : 0u);
    }
}

TEST(DocParser, ExecuteRunsOnlyHarmlessCommands)
{
    DocParserFixture f;
    RecordingRunner runner;
    ScopedOxelCommandRunner scoped(&runner);
    TextReader r(&f.doc, "Execute Program_Exit Execute RefreshTotal ExecuteLater RunScript ExecuteLater CutEmptyBars");
    EXPECT_EQ(r.reader.Parse(true), DocParser::kReadToEnd);
    EXPECT_EQ(runner.ran, std::vector<std::string>{"RefreshTotal"});
    EXPECT_EQ(f.doc._deferredCommands, std::vector<std::string>{"CutEmptyBars"});
    ASSERT_EQ(r.reader.messages->size(), 2u);
    EXPECT_EQ((*r.reader.messages)[0].rfind("Warning: Ignore command 'Program_Exit'", 0), 0u);
    EXPECT_EQ((*r.reader.messages)[1].rfind("Warning: Ignore command 'RunScript'", 0), 0u);
}

TEST(DocParser, LogTestsWritesBesideTheOutermostFile)
{
    TempFolder dir;
    DocParserFixture f;
    TempFolder::Write(dir / "suite.oxel", "LogTests End");
    EXPECT_EQ(ReadOxelFile(f.doc, (dir / "suite.oxel").string()), DocParser::kReadToEnd);
    std::ifstream log(dir / "suite.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\nTests: 0\nFailed: 0\n"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("Build: ", 0), 0u);
    // Read from a text: nothing to name the log after, a warning and no crash.
    TextReader r(&f.doc, "LogTests");
    EXPECT_EQ(r.reader.Parse(true), DocParser::kReadToEnd);
    EXPECT_EQ(r.reader.messages->size(), 1u);
}

TEST(DocParser, InputEndingInsideABlockIsAnError)
{
    DocParserFixture f;
    TextReader r(&f.doc, "");
    r.reader.mode = DocParser::kMusic;
    EXPECT_EQ(r.reader.Parse(true), DocParser::kStopped);
    ASSERT_EQ(f.recording.boxes.size(), 1u);
    EXPECT_EQ(f.recording.boxes[0],
              "Tavrin-Error: Fehler: Dateiende erreicht vor Abschluss des 'Music'-Blocks\nParsing in mode 'Music'\n~~Line 0");
}

TEST(DocParser, InputReadsFilesAndConvertsZokSongsFirst)
{
    TempFolder dir;
    TempFolder::Write(dir / "part.oxel", "Creator{program=Part}\n");
    TempFolder::Write(dir / "main.oxel", "Input part\nEnd");
    DocParserFixture f;
    EXPECT_EQ(ReadOxelFile(f.doc, (dir / "main.oxel").string()), DocParser::kReadToEnd);
    EXPECT_TRUE(f.recording.boxes.empty());

    // Outside the document's folder nothing is read.
    TempFolder other;
    TempFolder::Write(other / "x.oxel", "End");
    TempFolder::Write(dir / "main.oxel", "Input \"" + (other / "x.oxel").string() + "\"\nEnd");
    EXPECT_EQ(ReadOxelFile(f.doc, (dir / "main.oxel").string()), DocParser::kStopped);
    ASSERT_EQ(f.recording.boxes.size(), 1u);
    EXPECT_EQ(f.recording.boxes[0].rfind("Tavrin-Error: Fehler: Error opening file " + (other / "x.oxel").string(), 0), 0u);

    // A ZOK file that is no song cannot be converted.
    TempFolder::Write(dir / "song.zok", "\xF0\xF0");
    TempFolder::Write(dir / "main.oxel", "Input song.zok\nEnd");
    EXPECT_EQ(ReadOxelFile(f.doc, (dir / "main.oxel").string()), DocParser::kStopped);
    EXPECT_EQ(f.recording.boxes.back().rfind("Tavrin-Error: Fehler: Error converting file song.zok", 0), 0u);
}
