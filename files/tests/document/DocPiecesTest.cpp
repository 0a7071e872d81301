// DocPiecesTest.cpp: pieces, staves and voices read from Oxel text, and the Set command.
#include "files/oxel/document/DocParser.h"

#include "core/diag/ProblemList.h"
#include "core/lua/ParTab.h"
#include "document/Doc.h"
#include "document/PageLayout.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "layout/xdc/FontFamilies.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"
#include "text/TextObject.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "files/oxel/markup/TextParameterReader.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct PiecesReader
{
    explicit PiecesReader(const std::string& text)
        : stream(text), input(ParserInput::Text(&stream)), reader(&input, nullptr, &doc, nullptr)
    {
    }
    int Read() { return reader.Parse(true); }
    const std::vector<std::string>& Messages() const { return *reader.messages; }
    bool Warned(const std::string& start) const
    {
        for (const std::string& m : Messages())
            if (m.rfind("Warning: " + start, 0) == 0)
                return true;
        return false;
    }
    Piece& P(int i = 0) { return *doc.GetPiece(i); }

    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    std::istringstream stream;
    ParserInput input;
    DocParser reader;
};

std::string ReadFileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const char kOneBar[] = "Voice c d e f | End\n";

}  // namespace

TEST(DocPieces, MusicParametersSetThePiece)
{
    PiecesReader r(std::string("Music{W=150mm NORMALSTAFF=8mm smallstaff=5mm STRETCH=3 FULLWD=1}\n") + kOneBar + "End\n");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    ASSERT_EQ(r.doc.NumPieces(), 1);
    EXPECT_EQ(r.P()._w, 15000);
    EXPECT_EQ(r.P()._hsize, 15000);
    EXPECT_EQ(r.P()._normalStaff, 800);
    EXPECT_EQ(r.P()._smallStaff, 500);
    EXPECT_EQ(r.P()._lineBreak.stretch, 3);
    EXPECT_EQ(r.P()._placement, 0);
    EXPECT_EQ(r.reader.mode, DocParser::kOuter);
}

TEST(DocPieces, PieceKindsOfTheThreeKeywords)
{
    PiecesReader r(std::string("Music ") + kOneBar + "End AddMusic " + kOneBar + "End FreePiece " + kOneBar + "End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    ASSERT_EQ(r.doc.NumPieces(), 3);
    EXPECT_EQ(r.P(0)._placement, 0);
    EXPECT_EQ(r.P(1)._placement, 1);
    EXPECT_EQ(r.P(2)._placement, 2);
}

TEST(DocPieces, WidthFullIsAcceptedAndOtherWordsAreErrors)
{
    PiecesReader ok(std::string("Music{W=full}") + kOneBar + "End");
    EXPECT_EQ(ok.Read(), DocParser::kReadToEnd);
    EXPECT_EQ(ok.P()._w, -1);

    PiecesReader bad("Music{W=HALF}");
    EXPECT_EQ(bad.Read(), DocParser::kStopped);
    ASSERT_FALSE(bad.recording.boxes.empty());
    EXPECT_EQ(bad.recording.boxes[0].rfind("Tavrin-Error: Fehler: Falsche Textbreitenangabe HALF.", 0), 0u);
}

TEST(DocPieces, RefusedCommandsNameTheirModeAndPosition)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"Music Music", "Music-Befehl auf falscher Ebene\nParsing in mode 'Music'"},
        {"Staff", "Befehl Staff nur innerhalb Music m\xF6glich\nParsing in mode 'Outer'"},
        {"Voice", "Kommando 'Voice' im Modus 'Outer' nicht erlaubt\nParsing in mode 'Outer'"},
        {"Music AddVoice", "AddVoice braucht ein bereits erzeugtes System\nParsing in mode 'Music'"},
        {"TitleLayout{}", "Befehl TitleLayout nur innerhalb Music m\xF6glich\nParsing in mode 'Outer'"},
        {"Music{FOO=1}", "unknown symbol 'FOO' in music-parameterlist\nParsing in mode 'Outer'"},
    };
    for (const Case& c : cases) {
        PiecesReader r(c.text);
        EXPECT_EQ(r.Read(), DocParser::kStopped) << c.text;
        ASSERT_EQ(r.recording.boxes.size(), 1u) << c.text;
        EXPECT_EQ(r.recording.boxes[0], std::string("Tavrin-Error: Fehler: ") + c.error + "\n~~Line 0") << c.text;
    }
}

TEST(DocPieces, ErrorsInAFileGiveItsNameAndLine)
{
    TempFolder dir;
    TempFolder::Write(dir / "a.oxel", "Music\nStaff{}\n\nStaff{h=small}\nFoo 1\n");
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    EXPECT_EQ(ReadOxelFile(doc, (dir / "a.oxel").string()), DocParser::kStopped);
    ASSERT_EQ(recording.boxes.size(), 1u);
    EXPECT_EQ(recording.boxes[0], "Tavrin-Error: Fehler: Unbekanntes Kommando 'Foo'\nParsing in mode 'Music'\n~~File : " +
                                      (dir / "a.oxel").string() + "\nLine 5");
}

TEST(DocPieces, MusicAndEndAloneGiveOneStaffWithOneEmptyVoice)
{
    PiecesReader r("Music End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    ASSERT_EQ(r.doc.NumPieces(), 1);
    EXPECT_EQ(r.P().NumStaves(), 1);
    EXPECT_EQ(r.P().NumVoices(), 1);
    EXPECT_EQ(r.P().GetVoice(0)->CountEvents(), 0);
}

TEST(DocPieces, StavesAreTakenByTheVoicesInOrder)
{
    PiecesReader r(std::string("Music Staff{name=\"A\"} Staff{name=\"B\"}\n") + kOneBar + kOneBar + kOneBar +
             "AddVoice g a h c' | End\nEnd");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    Piece& p = r.P();
    ASSERT_EQ(p.NumStaves(), 3);
    EXPECT_EQ(p.NumVoices(), 4);
    EXPECT_EQ(p.GetStaff(0)->_name, "A");
    EXPECT_EQ(p.GetStaff(1)->_name, "B");
    EXPECT_EQ(p.GetStaff(2)->_name, "");
    EXPECT_EQ(p.GetStaff(2)->NumVoices(), 2);
    EXPECT_EQ(p.GetVoice(3)->GetStaffIndex(), 2);
}

TEST(DocPieces, StaffTypesTuningsChannelsAndHeights)
{
    PiecesReader r(std::string("Music{NORMALSTAFF=8mm}\n"
                         "Staff{TYPE=BASSTAB TUNING=E1,A1,D,G}\n"
                         "Staff{type=guitartab strings={28,33,38,43} channel=0}\n"
                         "Staff{channel=16 h=8MM vol=200 pan=64}\n"
                         "Staff{h=small type=singleline}\n"
                         "Staff{TYPE=odd}\n"
                         "Voice End Voice End Voice End Voice End Voice End End"));
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    Piece& p = r.P();
    ASSERT_EQ(p.NumStaves(), 5);
    const std::vector<signed char> bass{28, 33, 38, 43};
    EXPECT_EQ(p.GetStaff(0)->_type, 3);
    EXPECT_EQ(p.GetStaff(0)->_tuning, bass);
    EXPECT_EQ(p.GetStaff(0)->_lines, 4);
    EXPECT_EQ(p.GetStaff(1)->_tuning, bass);
    EXPECT_EQ(p.GetStaff(1)->_midi.channel, 0);
    EXPECT_TRUE(r.Warned("Falscher Kanal 0"));
    EXPECT_EQ(p.GetStaff(2)->_midi.channel, 15);
    EXPECT_EQ(p.GetStaff(2)->_size, 800);
    EXPECT_EQ(p.GetStaff(2)->_sizeKind, 0);
    EXPECT_EQ(p.GetStaff(2)->_midi.volume, 100);
    EXPECT_EQ(p.GetStaff(2)->_midi.pan, 64);
    EXPECT_TRUE(r.Warned("Falscher Volume-Parameter -56, nehme 100."));
    EXPECT_EQ(p.GetStaff(3)->_sizeKind, 1);
    EXPECT_EQ(p.GetStaff(3)->_type, 1);
    EXPECT_EQ(p.GetStaff(4)->_type, 0);
    EXPECT_TRUE(r.Warned("Unknown stafftype"));
}

// The staff writer gives a factor as "dist=", a fixed distance as "dy="; what it writes
// must come back as the same distance mode, and a unit makes "dist=" a fixed distance.
TEST(DocPieces, StaffDistancesKeepTheirMode)
{
    PiecesReader r(std::string("Music\n"
                         "Staff{dist=1.25} Staff{dy=1200} Staff{dist=12mm} Staff{dist=5000} Staff{dy=40000}\n"
                         "Voice End Voice End Voice End Voice End Voice End End"));
    ASSERT_EQ(r.Read(), DocParser::kReadToEnd);
    Piece& p = r.P();
    ASSERT_EQ(p.NumStaves(), 5);
    EXPECT_EQ(p.GetStaff(0)->_distMode, 1);
    EXPECT_FLOAT_EQ(p.GetStaff(0)->_fac, 1.25f);
    EXPECT_EQ(p.GetStaff(1)->_distMode, 2);
    EXPECT_EQ(p.GetStaff(1)->_dy, 1200);
    EXPECT_EQ(p.GetStaff(2)->_distMode, 2);
    EXPECT_EQ(p.GetStaff(2)->_dy, 1200);
    EXPECT_EQ(p.GetStaff(3)->_distMode, 1);
    EXPECT_FLOAT_EQ(p.GetStaff(3)->_fac, 2.0f);
    EXPECT_TRUE(r.Warned("Unsinniger distanzfaktor"));
    EXPECT_EQ(p.GetStaff(4)->_dy, 2000);
    EXPECT_TRUE(r.Warned("Unsinniger dy-Wert 40000"));

    // Written and read again, each staff keeps its mode and value.
    std::ostringstream text;
    text << "Music\n";
    for (int i = 0; i < 2; ++i) {
        p.GetStaff(i)->WriteText(text);
        text << "\n";
    }
    text << "Voice End Voice End End";
    PiecesReader again(text.str());
    ASSERT_EQ(again.Read(), DocParser::kReadToEnd);
    EXPECT_EQ(again.P().GetStaff(0)->_distMode, 1);
    EXPECT_FLOAT_EQ(again.P().GetStaff(0)->_fac, 1.25f);
    EXPECT_EQ(again.P().GetStaff(1)->_distMode, 2);
    EXPECT_EQ(again.P().GetStaff(1)->_dy, 1200);
}

TEST(DocPieces, StaffGroupNamesMoveToTheGroup)
{
    PiecesReader r(std::string("Music Staff{name=\"Violine\" group=2} Staff{namegroup=\"Chor\"}") + kOneBar + kOneBar +
             "End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    EXPECT_EQ(r.P().GetStaff(0)->_nameGroup, "Violine");
    EXPECT_EQ(r.P().GetStaff(0)->_name, "");
    EXPECT_EQ(r.P().GetStaff(1)->_group, 1);
}

TEST(DocPieces, VoiceParametersSetStemsAndAutomaticBeaming)
{
    PiecesReader r("Music Voice{stemdir=down steminteraction=0 autobeam=0} c d e f | End End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    const Voice& v = *r.P().GetVoice(0);
    EXPECT_EQ(v._stemOptions.mode, 3);
    EXPECT_EQ(v._stemOptions.direction, 2);
    EXPECT_TRUE(v._stemOptions.interaction);
    EXPECT_EQ(r.reader.voiceDefaults.autoBeam, 0);
}

TEST(DocPieces, KeepOnlyKeepsTheListedPieces)
{
    PiecesReader r(std::string("KeepOnly 2\n") + "Music Set tempo 60 " + kOneBar + "End Music Set tempo 90 " + kOneBar +
             "End Music " + kOneBar + "End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    ASSERT_EQ(r.doc.NumPieces(), 1);
    EXPECT_EQ(r.P()._playSettings.tempo, 60000000 / 90);
}

TEST(DocPieces, BreakCommandsMarkBarsAndOutOfRangeWarns)
{
    PiecesReader r("Music Set breakcommands 1,-2,9\nVoice c1 | c1 | c1 | c1 | End End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    MasterBarList& bars = r.P().GetBarList();
    ASSERT_GE(bars.Count(), 3);
    EXPECT_EQ(bars.GetBar(1)->_lineBreakWish, 1);
    EXPECT_EQ(bars.GetBar(2)->_lineBreakWish, -1);
    EXPECT_EQ(bars.GetBar(0)->_lineBreakWish, 0);
    EXPECT_TRUE(r.Warned("Ignore breakcommand"));
}

TEST(DocPieces, TitleLayoutRows)
{
    PiecesReader r(std::string("Music TitleLayout{TOP={title subtitle pos=LEFT} BOTTOM={copyright bogus}}") + kOneBar +
             "End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    const TitleLayout& t = r.P()._titleLayout;
    EXPECT_EQ(t._items[TitleLayout::kTop], (std::vector<int>{0, 1}));
    EXPECT_EQ(t._align[TitleLayout::kTop], TitleLayout::kAlignLeft);
    EXPECT_EQ(t._items[TitleLayout::kBottom], (std::vector<int>{4}));
    EXPECT_TRUE(r.Warned("Parameter BOGUS (Piecetext-Type) invalid."));
}

// ---------------------------------------------------------------- Set

TEST(DocSet, DocumentVariables)
{
    PiecesReader r("Set docauthor \"A. Author\" Set doctitle Titel Set doccomment {one} Set doccomment {two}\n"
             "Set keepselections 1 Set attachpiecenumbers 1 Set leftskip 1cm Set EveryMusic {Set tempo 30 }\n"
             "Set warninglevel 3 Set nonsense 5\n");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    EXPECT_EQ(r.doc._docAuthor, "A. Author");
    EXPECT_EQ(r.doc._docTitle, "Titel");
    EXPECT_EQ(r.doc._docComment, "one\rtwo");
    EXPECT_TRUE(r.doc._keepSelections);
    EXPECT_TRUE(r.reader.attachPieceNumbers);
    EXPECT_EQ(r.reader.leftSkip, 1000);
    EXPECT_EQ(r.reader.definitions["EveryMusic"].text, "Set tempo 30 ");
    EXPECT_EQ(r.reader.warningLevel, 3);
    EXPECT_TRUE(r.Warned("unknown Set-parameter in DOC-Mode nonsense"));
}

TEST(DocSet, TheSkipsGoIntoThePiecesNotTheirIndents)
{
    PiecesReader r(std::string("Set leftskip 1cm Set rightskip 5mm\nMusic ") + kOneBar + "End\nSet leftskip 0\nMusic " +
             kOneBar + "End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    ASSERT_EQ(r.doc.NumPieces(), 2);
    const Piece& first = *r.doc.GetPiece(0);
    EXPECT_EQ(first.lskip, 1000);
    EXPECT_EQ(first.rskip, 500);
    const Piece& second = *r.doc.GetPiece(1);
    EXPECT_EQ(second.lskip, 0);
    EXPECT_EQ(second.rskip, 500);
    // The indents are those of a piece read without skips.
    EXPECT_EQ(first._leftIndent, second._leftIndent);
    EXPECT_EQ(first._rightIndent, second._rightIndent);
}

TEST(DocSet, EveryMusicRunsAtTheStartOfEachPiece)
{
    PiecesReader r(std::string("Set EveryMusic {Set tempo 30 }\nMusic ") + kOneBar + "End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    EXPECT_EQ(r.P()._playSettings.tempo, 2000000);
}

TEST(DocSet, PieceVariables)
{
    PiecesReader r(std::string("Music\nSet tempo 120 Set swingunit 16 Set locked Lyrics Set locked lyrics Set locked Text\n"
                         "Set tempochanges 5.0:120,7:90 Set transposedkey -2 Set grouping 1=2 Set comment {c}\n"
                         "Set midichannels PER_VOICE Set autobeam 0 Set nonsense 7 Set recordtempo 90 Set recordfactor 1.5\n") +
             kOneBar + kOneBar + "End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    Piece& p = r.P();
    EXPECT_EQ(p._playSettings.tempo, 500000);
    EXPECT_EQ(p._playSettings.swingUnit, 240);
    EXPECT_EQ(p._locks, 8);
    EXPECT_TRUE(r.Warned("Set locked Text ignored"));
    ASSERT_EQ(p._tempoChanges.size(), 1u);
    EXPECT_EQ(p._tempoChanges[0].position.bar, 5);
    EXPECT_EQ(p._tempoChanges[0].position.time, 0);
    EXPECT_EQ(p._tempoChanges[0].tempo, 500000);
    EXPECT_TRUE(r.Warned("Ignore tempochange 7:90 (wrong format)"));
    EXPECT_TRUE(r.reader.transposeKeySet);
    EXPECT_EQ(r.reader.transposeKey.Value(), -2);
    EXPECT_EQ(p.GroupingText().rfind("1=2,", 0), 0u) << p.GroupingText();
    EXPECT_EQ(p._comment, "c");
    EXPECT_EQ(p._midiChannels, 3);
    EXPECT_TRUE(p._recordSettings._tempoSet);
    EXPECT_EQ(p._recordSettings._tempo.microsPerQuarter, 666667);   // rounded to the nearest microsecond
    EXPECT_FLOAT_EQ(p._recordSettings._tempoFactor, 1.5f);
    EXPECT_TRUE(r.Warned("unknown Set-parameter in PIECE-Mode nonsense"));
}

TEST(DocSet, SwingUnits)
{
    const std::pair<int, int> cases[] = {{16, 240}, {8, 480}, {4, 960}, {3, 480}};
    for (const auto& [unit, ticks] : cases) {
        PiecesReader r("Music Set swingunit " + std::to_string(unit) + " " + kOneBar + "End");
        EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
        EXPECT_EQ(r.P()._playSettings.swingUnit, ticks) << unit;
    }
}

TEST(DocSet, HeaderTextsFromMarkup)
{
    PiecesReader r(std::string("Music Set title {Die \\b{Forelle}} Set composer \"F. Schubert\"") + kOneBar + "End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    ASSERT_NE(r.P()._header.text[0], nullptr);
    EXPECT_EQ(r.P()._header.text[0]->GetPlainText(), "Die Forelle");
    ASSERT_NE(r.P()._header.text[2], nullptr);
    EXPECT_EQ(r.P()._header.text[2]->GetPlainText(), "F. Schubert");
    EXPECT_EQ(r.P()._header.text[1], nullptr);
}

TEST(DocSet, NotAllowedInsideAVoice)
{
    PiecesReader r("Set tempo 1");
    r.reader.mode = DocParser::kVoice;
    EXPECT_EQ(r.Read(), DocParser::kStopped);
    ASSERT_FALSE(r.recording.boxes.empty());
    EXPECT_EQ(r.recording.boxes[0].rfind("Tavrin-Error: Fehler: Set-command not allowed here: tempo", 0), 0u);
}

TEST(DocPieces, LyricsGoToTheNotesOfTheNextVoice)
{
    PiecesReader r("Music Lyrics {Hal-lo Welt} Voice c p d e | End End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    std::vector<std::string> texts;
    for (Event* e = r.P().GetVoice(0)->GetFirstEvent(); e; e = e->_next)
        texts.push_back(e->_pLyrics && e->_pLyrics->GetSyllable(0) ? e->_pLyrics->GetSyllable(0)->ToText() : "-");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1], "-");   // the rest takes no syllable
    EXPECT_NE(texts[0].find("Hal"), std::string::npos) << texts[0];
    EXPECT_NE(texts[2].find("lo"), std::string::npos) << texts[2];
    EXPECT_NE(texts[3].find("Welt"), std::string::npos) << texts[3];
    EXPECT_FALSE(r.Warned("Lyrics"));
}

TEST(DocPieces, LyricsWithoutAVoiceOrWithTooManySyllablesWarn)
{
    PiecesReader unplaced("Music Lyrics {a b c} Voice c | End End");
    EXPECT_EQ(unplaced.Read(), DocParser::kReadToEnd);
    EXPECT_TRUE(unplaced.Warned("Lyrics: 2 Silben wurden nicht zugeordnet."));

    PiecesReader lost("Music Voice c | End Lyrics {a b} End");
    EXPECT_EQ(lost.Read(), DocParser::kReadToEnd);
    EXPECT_TRUE(lost.Warned("Lyrics ohne Stimmzuordnung gehen verloren"));
}

TEST(DocBlocks, RehearsalMarksOfThePiece)
{
    PiecesReader r("Music RehearsalMarks{style=1 start=5 y=-8mm} Voice c | End End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    EXPECT_EQ(r.P()._rehearsalStyle.style, 1);
    EXPECT_EQ(r.P()._rehearsalStyle.start, 5);
    EXPECT_EQ(r.P()._rehearsalStyle.y, -800);
}

TEST(DocBlocks, MenuFilesAreNeverLoadedFromADocument)
{
    TempFolder dir;
    TempFolder::Write(dir / "menu.lua", "-- a menu");
    TempFolder::Write(dir / "a.oxel", "LoadMenu menu.lua\nLoadMenu missing.lua\nLoadMenu /etc/passwd\n");
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    std::istringstream stream(ReadFileText(dir / "a.oxel"));
    ParserInput input = ParserInput::File(&stream, (dir / "a.oxel").string());
    DocParser reader(&input, nullptr, &doc, nullptr);
    EXPECT_EQ(reader.Parse(true), DocParser::kReadToEnd);
    ASSERT_EQ(reader.messages->size(), 3u);
    EXPECT_EQ((*reader.messages)[0].rfind("Warning: Ignore command 'LoadMenuFromFile'", 0), 0u);
    EXPECT_EQ((*reader.messages)[1].rfind("Warning: Men\xFC" "datei 'missing.lua' nicht vorhanden.", 0), 0u);
    EXPECT_EQ((*reader.messages)[2].rfind("Warning: Men\xFC" "datei '/etc/passwd' nicht vorhanden.", 0), 0u);
}

TEST(DocTests, ComparisonsCountAndSetTheResult)
{
    PiecesReader r("Music Voice c | d | End End Music Voice c | d | End End\n"
             "CompareNumBars 2 IfOk {Set warninglevel 7 } ComparePieces CompareNumBars 3 "
             "CompareThePieces 1 CompareThePieces 1,5 CheckPlayBars 1,2\n");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    EXPECT_EQ(r.reader.warningLevel, 7);
    EXPECT_EQ(r.reader.testCount, 4);
    EXPECT_EQ(r.reader.failedCount, 1);
    EXPECT_TRUE(r.reader.lastTestOk);
    EXPECT_TRUE(r.Warned("Anzahl Takte: erwartet 3, gelesen 2"));
    EXPECT_TRUE(r.Warned("CompareThePieces ben\xF6tigt zwei Parameter!"));
    EXPECT_TRUE(r.Warned("Falscher Index bei ComparePieces."));

    PiecesReader differ("Music Voice c | End End Music Voice d | End End ComparePieces");
    EXPECT_EQ(differ.Read(), DocParser::kReadToEnd);
    EXPECT_EQ(differ.reader.failedCount, 1);
}

TEST(DocTests, SelectBarsClampsToThePiece)
{
    PiecesReader r("Music Voice c | d | e | End Voice c | d | e | End End SelectBars 2,2,5,1");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    ASSERT_EQ(r.P()._selectedBlocks.size(), 1u);
    const SelectedBlock& b = r.P()._selectedBlocks[0];
    EXPECT_EQ(b.firstStaff, 1);
    EXPECT_EQ(b.lastStaff, 1);
    EXPECT_EQ(b.firstBar, 1);
    EXPECT_EQ(b.lastBar, 1);
    PiecesReader all("Music Voice c | d | End End SelectBars all Unselect");
    EXPECT_EQ(all.Read(), DocParser::kReadToEnd);
    EXPECT_TRUE(all.P()._selectedBlocks.empty());
}

TEST(DocReading, FailedLoadGivesTheDocumentBack)
{
    TempFolder dir;
    TempFolder::Write(dir / "bad.oxel", "Set doctitle New\nMusic Voice c | End End\nFoo\n");
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    ASSERT_EQ(ReadOxelText(doc, "Set doctitle Old Music Voice d | End End", true), DocParser::kReadToEnd);
    doc._modified = true;
    Piece* before = doc.GetPiece(0);
    const OxelLoadResult result = LoadFromOxelFile(doc, (dir / "bad.oxel").string(), false, false, nullptr);
    EXPECT_EQ(result.code, DocParser::kStopped);
    ASSERT_EQ(doc.NumPieces(), 1);
    EXPECT_EQ(doc.GetPiece(0), before);
    EXPECT_EQ(doc._docTitle, "Old");
    EXPECT_TRUE(doc._modified);
}

TEST(DocBlocks, LayoutTypesAndMargins)
{
    struct Case
    {
        const char* text;
        int width, height, left, right, top, bottom;
        const char* warning;
    };
    const Case cases[] = {
        {"Layout{TYPE=A5}", 14850, 21000, 2000, 1000, 1200, 1200, nullptr},
        {"Layout{TYPE=A5 leftmargin=500}", 14850, 21000, 500, 1000, 1200, 1200, nullptr},
        {"Layout{type=\"a4q\" HMARGIN=1cm}", 29700, 21000, 1000, 1000, 2000, 2000, nullptr},
        {"Layout{pagew=200mm pageh=250mm MARGIN=5mm}", 20000, 25000, 500, 500, 500, 500, nullptr},
        {"Layout A3", 29700, 42000, 2500, 2500, 3000, 3000, "Old Layout style"},
        {"Layout a5", 21000, 29700, 1000, 1000, 1200, 1500, "Unknown Layout-Type 'a5' ignored."},
    };
    for (const Case& c : cases) {
        PiecesReader r(c.text);
        EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << c.text;
        const PageLayout& p = r.doc._pageLayout;
        EXPECT_EQ(p.width, c.width) << c.text;
        EXPECT_EQ(p.height, c.height) << c.text;
        EXPECT_EQ(p.leftMargin, c.left) << c.text;
        EXPECT_EQ(p.rightMargin, c.right) << c.text;
        EXPECT_EQ(p.topMargin, c.top) << c.text;
        EXPECT_EQ(p.bottomMargin, c.bottom) << c.text;
        EXPECT_EQ(r.doc._printableWidth, c.width - c.left - c.right) << c.text;
        if (c.warning) {
            EXPECT_TRUE(r.Warned(c.warning)) << c.text;
        }
    }
}

TEST(DocSet, DocumentTableEntriesComeFirst)
{
    PiecesReader r("Set headerL \"links\" Set PAGENUMSTART 3 Set fixedpages 1");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    EXPECT_EQ(r.doc._pageLayout.headerL, "links");
    EXPECT_EQ(r.doc._pageLayout.pageNumberStart, 3);
    EXPECT_TRUE(r.doc._fixedPages);
    EXPECT_TRUE(r.Messages().empty());
}

TEST(DocBlocks, PartExtractionBeforeTheFirstPieceWaitsForIt)
{
    PiecesReader r("PartExtraction{leftmargin=777} Music Voice c | End End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    ASSERT_FALSE(r.doc._partExtraction.settings.empty());
    std::unique_ptr<ParTab> table = r.doc._partExtraction.settings.front().MakeParTab();
    std::ostringstream written;
    table->Find("leftmargin")->WriteValue(written, table->Style());
    EXPECT_EQ(written.str(), "777");
}

TEST(DocBlocks, PartExtractionBlockSetsTheVerticalPartNameOffsetAlone)
{
    PiecesReader r("Music Voice c | End End PartExtraction{offsetpartnamex=15 offsetpartnamey=-40}");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    ASSERT_EQ(r.doc._partExtraction.settings.size(), 1u);
    const PartExtractionSettings& s = r.doc._partExtraction.settings.front();
    EXPECT_EQ(s.offsetPartNameY, -40);
    EXPECT_EQ(s.offsetPartNameX, 15);
}

// Each block starts again from the document's values: what an earlier block set
// and a later one leaves out goes back to the reset value.
TEST(DocBlocks, EachPartExtractionBlockStartsFromTheDocumentsValues)
{
    PiecesReader r("Music Voice c | End End PartExtraction{offsetpartnamex=15 leftmargin=777 normalheight=650}"
                   " PartExtraction{offsetpartnamey=-40}");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    ASSERT_EQ(r.doc._partExtraction.settings.size(), 1u);
    ASSERT_EQ(r.doc._partExtraction.parts.size(), 1u);
    const PartExtractionSettings& s = r.doc._partExtraction.settings.front();
    EXPECT_EQ(s.offsetPartNameY, -40);
    EXPECT_EQ(s.offsetPartNameX, 0);
    EXPECT_EQ(s.leftMargin, r.doc._pageLayout.leftMargin);
    EXPECT_EQ(s.normalHeight, 700);
}

TEST(DocBlocks, PartExtractionBlockWarnsOfAnUnknownKeyAndReadsTheOthers)
{
    PiecesReader r("Music Voice c | End End\nPartExtraction{\n   leftmargin=640\n   nosuchkey=3\n   topmargin=910\n}\n");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    ASSERT_EQ(r.doc._partExtraction.settings.size(), 1u);
    EXPECT_EQ(r.doc._partExtraction.settings.front().leftMargin, 640);
    EXPECT_EQ(r.doc._partExtraction.settings.front().topMargin, 910);
    EXPECT_TRUE(r.Warned("Unknown parameter-name 'NOSUCHKEY'"));
}

TEST(DocBlocks, FontsKeepTheirFirstDefinitionAndStylesAreMadeOnce)
{
    PiecesReader r("Font Big {Arial 20 B} Font Big {Times 10} Font Old Arial 12 I\n"
             "NewStyle Meins {} SetStyle Meins {} NewStyle TITLE {}\n");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    EXPECT_EQ(TheFontNames().count("Big"), 1u);
    EXPECT_EQ(TheFontNames().count("Old"), 1u);
    EXPECT_TRUE(r.Warned("Fontbefehl '\xB4" "Big' ignoriert"));
    EXPECT_TRUE(r.Warned("Old style fontdef deprecated!"));
    ASSERT_NE(r.doc._pTextStyles, nullptr);
    TextStyleManager& styles = *r.doc._pTextStyles;
    const TextStyleRef mine = styles.FindStyleRef("Meins");
    ASSERT_FALSE(mine.IsNone());
    EXPECT_EQ(styles.GetSlot(mine.slot)->_group, 3);
    PiecesReader fresh("");
    PiecesReader again("NewStyle TITLE {}");
    EXPECT_EQ(again.Read(), DocParser::kReadToEnd);
    // A style that exists gets no second slot.
    EXPECT_EQ(again.doc._pTextStyles->SlotCount(), fresh.doc._pTextStyles->SlotCount());
    // "Meins", and the style of the report text that the warnings above leave at the end.
    EXPECT_EQ(styles.SlotCount(), fresh.doc._pTextStyles->SlotCount() + 2);
}

// A style made or set by a file has a font for every scale the document draws at, so each scaled
// use of it finds one and no "Fehler 2" box is raised.
TEST(DocBlocks, NewAndSetStylesGetTheirFontsForEveryScale)
{
    PiecesReader r("NewStyle Meins {font={\"Arial\" 14}}\n");
    TextStyleManager& styles = *r.doc._pTextStyles;
    // A fresh document draws at its reference scale alone; a small staff adds a second one.
    ASSERT_EQ(styles.Scales().size(), 1u);
    styles.AddScale(525);
    ASSERT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    ASSERT_EQ(styles.Scales().size(), 2u);
    const TextStyleRef mine = styles.FindStyleRef("Meins");
    ASSERT_FALSE(mine.IsNone());
    EXPECT_EQ(styles.GetSlot(mine.slot)->_fontIDs.size(), styles.Scales().size());
    const size_t boxes = r.recording.boxes.size();
    for (int scale = 0; scale < static_cast<int>(styles.Scales().size()); ++scale)
        static_cast<void>(styles.GetFontID(TextStyleRef(mine.slot, scale)));
    EXPECT_EQ(r.recording.boxes.size(), boxes) << r.recording.boxes.back();

    // SetStyle renews the fonts of a style that existed; NewStyle of an existing style only reads.
    // Font numbers are the document's own, so each document is compared with itself; the command
    // alone is run, since the end of a whole read renews every style's fonts.
    PiecesReader kept("NewStyle TITLE {font={\"Arial\" 31}}\n");
    const TextStyleRef title = kept.doc._pTextStyles->FindStyleRef("TITLE");
    ASSERT_FALSE(title.IsNone());
    const std::vector<int> before = kept.doc._pTextStyles->GetSlot(title.slot)->_fontIDs;
    kept.reader.ReadAndExecuteCommand();
    EXPECT_NEAR(kept.doc._pTextStyles->GetSlot(title.slot)->_font.Points(), 31.0, 0.1);
    EXPECT_EQ(kept.doc._pTextStyles->GetSlot(title.slot)->_fontIDs, before);
    PiecesReader set("SetStyle TITLE {font={\"Arial\" 31}}\n");
    const std::vector<int> setBefore = set.doc._pTextStyles->GetSlot(title.slot)->_fontIDs;
    set.reader.ReadAndExecuteCommand();
    EXPECT_NE(set.doc._pTextStyles->GetSlot(title.slot)->_fontIDs, setBefore);
}

// NewStyle names a new style's face by the face the system draws; SetStyle keeps the face asked for.
TEST(DocBlocks, ANewStyleTakesTheFaceInUse)
{
    struct Substitutes : FontFamilySource
    {
        std::vector<FontFamilyRecord> Families() override { return {}; }
        std::string FaceInUse(const std::string& face) override { return face == "Arial" ? "Liberation Sans" : face; }
    } substitutes;
    ScopedFontFamilySource hook(&substitutes);
    PiecesReader r("NewStyle Neu {font={\"Arial\" 12}} SetStyle Gesetzt {font={\"Arial\" 12}}\n");
    ASSERT_EQ(r.Read(), DocParser::kReadToEnd);
    TextStyleManager& styles = *r.doc._pTextStyles;
    EXPECT_EQ(styles.GetSlot(styles.FindStyleRef("Neu").slot)->_font.face, "Liberation Sans");
    EXPECT_EQ(styles.GetSlot(styles.FindStyleRef("Gesetzt").slot)->_font.face, "Arial");
}

TEST(DocBlocks, PendingSpacingAndFlagsGoToTheNextPiece)
{
    PiecesReader r("VSep 1cm NoFormfeed Invisible Music Voice c | End End\n"
             "Unclickable VSep 5mm AddMusic Voice c | End End Music Voice c | End End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    ASSERT_EQ(r.doc.NumPieces(), 3);
    EXPECT_EQ(r.P(0).preSpace, 1000);
    EXPECT_EQ(r.P(0)._flags, 255);
    EXPECT_TRUE(r.P(0)._invisible);
    EXPECT_FALSE(r.P(0)._unclickable);
    // An added piece takes the flags but leaves the spacing to the next normal piece.
    EXPECT_TRUE(r.P(1)._unclickable);
    EXPECT_EQ(r.P(1).preSpace, 0);
    EXPECT_EQ(r.P(2).preSpace, 500);
    EXPECT_FALSE(r.P(2)._unclickable);
}

TEST(DocBlocks, SavedLinesAreReadAgainByScantext)
{
    PiecesReader r("Savetext ignored\nSet warninglevel 5\n  \\Endsave  \nSet warninglevel 1\nScantext");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    EXPECT_EQ(r.reader.savedLines, std::vector<std::string>{"Set warninglevel 5"});
    EXPECT_EQ(r.reader.warningLevel, 5);
}

TEST(DocImports, BlocksWithoutTheirFileLeaveNoPiece)
{
    PiecesReader r("Midi Set tracks 1,2 End MusicXML Set file \"nowhere.xml\" EndMusicXML "
             "MusicXML{W=10cm} End CreateMidifile {t 0 on 60} DeleteMidifile Music Voice c | End End");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd) << (r.recording.boxes.empty() ? "" : r.recording.boxes[0]);
    EXPECT_EQ(r.doc.NumPieces(), 1);
    EXPECT_EQ(r.reader.midiTracks, "1,2");
    EXPECT_TRUE(r.Warned("Keine Midi-Datei angegeben"));
    EXPECT_TRUE(r.Warned("MusicXML-Datei existiert nicht"));
    EXPECT_TRUE(r.Warned("Keine MusicXML-Datei angegeben"));
    EXPECT_TRUE(r.Warned("CreateMidifile ignored"));
    EXPECT_TRUE(r.reader.lastMidiFile.empty());
}

TEST(DocImports, DeleteMidifileRemovesOnlyAMidiFileBesideTheDocument)
{
    TempFolder dir;
    TempFolder::Write(dir / "made.mid", "MThd");
    TempFolder::Write(dir / "made.xml", "<x/>");
    TempFolder::Write(dir / "a.oxel", "DeleteMidifile\n");
    for (const char* name : {"made.mid", "made.xml"}) {
        RecordingUi recording;
        ScopedUi ui{&recording};
        Doc doc;
        std::istringstream stream(ReadFileText(dir / "a.oxel"));
        ParserInput input = ParserInput::File(&stream, (dir / "a.oxel").string());
        DocParser reader(&input, nullptr, &doc, nullptr);
        reader.lastMidiFile = (dir / name).string();
        EXPECT_EQ(reader.Parse(true), DocParser::kReadToEnd);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "made.mid"));
    EXPECT_TRUE(std::filesystem::exists(dir / "made.xml"));

    TempFolder other;
    TempFolder::Write(other / "keep.mid", "MThd");
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    std::istringstream stream(ReadFileText(dir / "a.oxel"));
    ParserInput input = ParserInput::File(&stream, (dir / "a.oxel").string());
    DocParser reader(&input, nullptr, &doc, nullptr);
    reader.lastMidiFile = (other / "keep.mid").string();
    EXPECT_EQ(reader.Parse(true), DocParser::kReadToEnd);
    EXPECT_TRUE(std::filesystem::exists(other / "keep.mid"));
}

// "Set xmlsave" writes the finished piece as MusicXML beside the document, under its own name or the
// one "Set file" gives; a name outside the document's folder is refused.
TEST(DocImports, XmlSaveWritesTheMusicXMLCopyBesideTheDocument)
{
    TempFolder dir;
    TempFolder other;
    const std::string outside = (other / "away.xml").string();
    TempFolder::Write(dir / "song.oxel", "Music Set xmlsave 1 Voice c d e f | End End\n"
                                         "Music Set xmlsave 1 Set file named.xml Voice g a h c | End End\n"
                                         "Music Set xmlsave 1 Set file \"" + outside + "\" Voice c | End End\n");
    RecordingUi recording;
    ScopedUi ui{&recording};
    ProblemList problems;
    ScopedProblemList hook{&problems};
    Doc doc;
    doc.SetPath((dir / "song.oxel").string());
    EXPECT_EQ(ReadOxelFile(doc, (dir / "song.oxel").string()), DocParser::kReadToEnd);
    ASSERT_EQ(doc.NumPieces(), 3);
    const std::string first = ReadFileText(dir / "song-Piece1.xml");
    EXPECT_NE(first.find("<score-partwise"), std::string::npos);
    EXPECT_NE(first.find("<step>F</step>"), std::string::npos);
    const std::string second = ReadFileText(dir / "named.xml");
    EXPECT_NE(second.find("<step>G</step>"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(other / "away.xml"));
    // Each piece with xmlsave is made active before its copy is written, the refused one too.
    EXPECT_EQ(doc.GetActivePieceIndex(), 2);
}

TEST(DocImports, InputFindsItsFileBesideADocumentOpenedByABareName)
{
    TempFolder dir;
    TempFolder::Write(dir / "a.oxel", "Input b.oxel\n");
    TempFolder::Write(dir / "b.oxel", "Music Voice c d e f | End End\n");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    const int result = ReadOxelFile(doc, "a.oxel");
    std::filesystem::current_path(before);
    EXPECT_EQ(result, DocParser::kReadToEnd) << (recording.boxes.empty() ? "" : recording.boxes[0]);
    EXPECT_EQ(doc.NumPieces(), 1);
    EXPECT_TRUE(recording.boxes.empty()) << recording.boxes[0];
}

TEST(DocPieces, EndArrangesTheHeaderTexts)
{
    PiecesReader r(std::string("Music TitleLayout{TOP={title} BOTTOM={subtitle copyright}}\n"
                         "Set postspacing 1 Set preCopyrightSpace 700 Set title {Song} Set copyright {(c) me}\n") +
             kOneBar + "End");
    ASSERT_EQ(r.Read(), DocParser::kReadToEnd);
    const TextObject* copyright = r.P().GetPieceText(PieceHeader::kCopyright);
    ASSERT_NE(copyright, nullptr);
    // The first text of the bottom row starts at its pre-space; the top row at 0.
    EXPECT_EQ(copyright->GetPos().y, 700);
    EXPECT_EQ(r.P().GetPieceText(PieceHeader::kTitle)->GetPos().y, 0);
    EXPECT_GT(r.P()._header.height, 0);
}

TEST(DocPieces, HeaderTextStyleComesBack)
{
    PiecesReader r("Music Set composer {Someone} Set styleofcomposer 12 Set styleoftitle 9999\n"
             "Set title {T} Set styleoftitle 9999\n" + std::string(kOneBar) + "End");
    ASSERT_EQ(r.Read(), DocParser::kReadToEnd);
    EXPECT_EQ(r.P().GetPieceText(PieceHeader::kComposer)->GetStyle().slot, 12);
    // A style number the document does not have leaves the slot's own style.
    const TextObject* title = r.P().GetPieceText(PieceHeader::kTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title->GetStyle().slot, 9999);
    EXPECT_GE(title->GetStyle().slot, 0);
}
