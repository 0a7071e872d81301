// PieceDumpTest.cpp: the developer dumps of a piece, on a small stand-in piece.
#include "core/diag/PieceDump.h"

#include "core/app/DebugSwitches.h"
#include "core/diag/PieceDumpSource.h"
#include "core/diag/Trace.h"
#include "platform/UiServices.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Two staves; voice 0 on staff 0 with three bars (bar 1 broken), voice 1 on
// staff 1 reaching up to staff 0; no staves when `empty` is set.
class SmallPiece : public PieceDumpSource
{
public:
    bool empty = false;
    bool hasRange = true;
    std::vector<DumpPlayEntry> playList{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {7, 0}, {8, 0}};
    DumpVerticalValues vertical;

    std::vector<DumpHeaderText> HeaderTexts() const override
    {
        return {{0, 120, 1000, -500, "Sonate"}, {3, 0, 18000, 200, "W. A. M."}};
    }
    std::string StepTimeCursorDump() const override { return "\nSteptime-Cursor:\n_active=0\n"; }
    std::string LayoutParametersText() const override { return "   - indent: 1500\n"; }
    DumpPiecePositionValues Position() const override
    {
        return {10, 20, 30, 40, 50, 1, 2, 18000, 900, 11, 22};
    }
    std::vector<std::string> TempoChangeLines() const override
    {
        return {"Takt   1 bei  0 8teln:  120.0 ", "Takt   9 bei  4 8teln:   90.5 "};
    }
    std::vector<DumpVolta> Voltas() const override { return {{4, 5}, {6, 6}}; }
    bool FirstRange(DumpBarRange& range) const override
    {
        range = {2, 7};
        return hasRange;
    }
    std::string BarListDump(int from, int to) const override
    {
        return "[bars " + std::to_string(from) + ".." + std::to_string(to) + "]\n";
    }
    std::string BarListFullDump() const override { return "[all bars]\n"; }
    std::vector<DumpPlayEntry> PlayList() const override { return playList; }

    int StaffCount() const override { return empty ? 0 : 2; }
    DumpStaff Staff(int staff) const override
    {
        if (staff == 0)
            return {3, {0}, {0, 1}, true, false};
        return {3, {1}, {1}, false, true};
    }
    std::string StaffDefinitionDump(int staff) const override
    {
        return "[staff " + std::to_string(staff) + "]\n";
    }
    std::string StaffBarsDump(int staff, int from, int to) const override
    {
        return "[staff bars " + std::to_string(staff) + ": " + std::to_string(from) + ".." +
               std::to_string(to) + "]\n";
    }
    std::string OttavaDump(int staff) const override
    {
        return staff == 0 ? "\nOttavas in Masterstaff:" : "\n     Keine Ottavas.";
    }
    std::string ClefChangeDump(int) const override { return "\n     Keine Schl\xFCsselwechsel."; }
    std::string BracketGroupDump() const override { return "\n Staffgrouping mit 1 Elementen: \n"; }
    std::string BraceGroupDump() const override { return "\n Staffgrouping mit 0 Elementen: \n"; }
    std::string BarlineGroupsDump() const override { return "\n Staffgrouping mit 2 Elementen: \n"; }

    int VoiceCount() const override { return empty ? 0 : 2; }
    DumpVoice Voice(int voice) const override
    {
        if (voice == 0)
            return {0xa0, 0, 1, 3, 7, 0, 0, 0, 0};
        return {0xb0, 1, 1, 3, 2, 1, 0, 0, 1};
    }
    std::vector<int> ChosenVoices() const override { return {1}; }
    std::string VoiceSpansDump(int voice, int from, int to) const override
    {
        return "\nAusgabe der Spans:\n(voice " + std::to_string(voice) + " " +
               std::to_string(from) + ".." + std::to_string(to) + ")\n";
    }
    std::vector<std::string> VoiceTieDumps(int voice) const override
    {
        if (voice == 0)
            return {"tie a\n", "tie b\n"};
        return {};
    }
    std::vector<std::string> VoiceBeamDirectionDumps(int) const override { return {"up\n"}; }
    std::vector<std::string> VoiceBeamDumps(int voice) const override
    {
        if (voice == 0)
            return {"beam 1", "beam 2"};
        return {};
    }
    std::string SpanDumpHeader() const override { return "[span header]\n"; }
    int LyricLineCount(int voice) const override { return voice == 0 ? 2 : 0; }
    int EmptyLyricLineCount(int voice) const override { return voice == 0 ? 1 : 0; }
    std::vector<std::string> LyricEventDumps(int voice) const override
    {
        if (voice == 0)
            return {"la\n", "le\n"};
        return {};
    }
    DumpVoiceBar VoiceBar(int, int bar) const override
    {
        if (bar == 1)
            throw std::runtime_error("Invalid event-iterator");
        DumpVoiceBar data;
        data.distance = "[d0]";
        data.startDistance = "[ds]";
        if (bar == 2) {
            data.events.push_back({0, true, "4", 0, 0, "[d1]"});
            data.events.push_back({960, false, "", 1920, 2, "[d2]"});
        }
        return data;
    }
    DumpVerticalValues VerticalFormatting() const override { return vertical; }
};

TEST(PieceDump, HeaderTextsPositionTempoAndVariables)
{
    SmallPiece piece;
    EXPECT_EQ(DumpPieceTexts(piece),
              "\nPiece-Texte: "
              "\n 0 : space=120 pos=(1000,-500)  => 'Sonate'"
              "\n 3 : space=0 pos=(18000,200)  => 'W. A. M.'");
    EXPECT_EQ(DumpPiecePosition(piece),
              "Position:\n_pos.x=10\n_pos.y=20\n_preSpace=30\n_leftIndent=40\n_rightIndent=50\n"
              "_type=1\n_origin=2\n_w=18000\n_yStart=900\nFrame x=11, y=22\n");
    EXPECT_EQ(DumpTempoChanges(piece),
              "\nTempowechsel: \n   1 Takt   1 bei  0 8teln:  120.0 "
              "\n   2 Takt   9 bei  4 8teln:   90.5 ");
    EXPECT_EQ(DumpPieceVariables(piece),
              "Piece-Variablen:\n\nSteptime-Cursor:\n_active=0\n   - indent: 1500\n");
}

TEST(PieceDump, VoltasAndBarListUseTheFirstRangeOrAllBars)
{
    SmallPiece piece;
    EXPECT_EQ(DumpVoltasAndBars(piece),
              "*** Volta-Klammern:\nVolta von Takt 4 bis 5\nVolta von Takt 6 bis 6\n"
              "[bars 2..7]\n[all bars]\n");
    piece.hasRange = false;
    EXPECT_EQ(DumpVoltasAndBars(piece),
              "*** Volta-Klammern:\nVolta von Takt 4 bis 5\nVolta von Takt 6 bis 6\n"
              "[bars 0..-1]\n[all bars]\n");
    // Without a range record the staff bars dump writes nothing.
    EXPECT_EQ(DumpStaffBars(piece), "");
    piece.hasRange = true;
    EXPECT_EQ(DumpStaffBars(piece),
              "\n*** StaffBars im Masterstaff Nr. 0: ***\n[staff bars 0: 2..7]\n"
              "\n*** StaffBars im Masterstaff Nr. 1: ***\n[staff bars 1: 2..7]\n");
}

TEST(PieceDump, MasterStaves)
{
    SmallPiece piece;
    const std::string rule(80, '=');
    EXPECT_EQ(DumpMasterStaves(piece),
              rule + "\n Ausgabe der kompletten Masterstaff-List und der enthaltenen StaffBars:\n"
                     "[staff 0]\n[staff 1]\n");
    EXPECT_EQ(DumpMasterStaves(piece, 0), rule + "\n Ausgabe des Masterstaff Nr. 0:\n[staff 0]\n");
    EXPECT_EQ(DumpMasterStaves(piece, 9), rule + "\n Ausgabe des Masterstaff Nr. 1:\n[staff 1]\n");

    piece.empty = true;
    EXPECT_EQ(DumpMasterStaves(piece),
              rule + "\n Ausgabe der kompletten Masterstaff-List und der enthaltenen StaffBars:\n"
                     "\n <nicht vorhanden>\n");
    EXPECT_EQ(DumpMasterStaves(piece, 0), rule + "\n <nicht vorhanden>\n");
}

TEST(PieceDump, PlayedBarsCompactAndDetailed)
{
    struct Case { std::vector<int> bars; const char* compact; };
    const Case cases[] = {
        {{1, 2, 3, 4, 7, 8}, "1 - 4 7 8 "},
        {{5}, "5 "},
        {{}, ""},
        {{1, 2}, "1 2 "},
        {{3, 2, 1}, "3 2 1 "},
        {{1, 2, 3, 1, 2, 3}, "1 - 3 1 - 3 "},
        // a break after the items with index 10, 20, ...
        {{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}, "0 2 4 6 8 10 12 14 16 18 20 \n22 "},
    };
    for (const Case& c : cases) {
        std::vector<DumpPlayEntry> list;
        for (int bar : c.bars)
            list.push_back({bar, 0});
        EXPECT_EQ(DumpPlayedBars(list, false), std::string("Abgespielte Takte:\n") + c.compact);
    }
    EXPECT_EQ(DumpPlayedBars({{0, 0}, {1, 3840}}, true),
              "Abgespielte Takte:\nNr. Bar    Time\n----------------\n"
              "  0   0  0\n  1   1  3840\n\n");
    SmallPiece piece;
    EXPECT_EQ(DumpPlayOrder(piece), "Abgespielte Takte:\n1 - 4 7 8 ");
}

TEST(PieceDump, StavesAndVoices)
{
    SmallPiece piece;
    EXPECT_EQ(DumpStavesAndVoices(piece),
              "Masterstaves:\n"
              " --- Staff 0:\n     3 Takte, 1 Stimmen (0xa0 )\n"
              "eigene\n 0: [0xa0] Staff #0, dort die 1.,   3 Takte   7 Events\n"
              "eigene+externe\n 0: [0xa0] Staff #0, dort die 1.,   3 Takte   7 Events\n"
              " 1: [0xb0] Staff #1, dort die 1.,   3 Takte   2 Events\n"
              " --- Staff 1:\n     3 Takte, 1 Stimmen (0xb0 )\n"
              "eigene\n 1: [0xb0] Staff #1, dort die 1.,   3 Takte   2 Events\n"
              "eigene+externe\n 1: [0xb0] Staff #1, dort die 1.,   3 Takte   2 Events\n"
              "\n=== Komplette Liste der Voices:\n"
              " 0: [0xa0] MS #0, dort lokal 0, MS[0-0]\n"
              " 1: [0xb0] MS #1, dort lokal 0, MS[0-1]\n");
}

TEST(PieceDump, GroupingsOttavasAndClefs)
{
    SmallPiece piece;
    EXPECT_EQ(DumpStaffGroupings(piece),
              "_bracketGroup:\n\n Staffgrouping mit 1 Elementen: \n"
              "_braceGroup:\n\n Staffgrouping mit 0 Elementen: \n"
              "_vBarlineGroups:\n\n Staffgrouping mit 2 Elementen: \n"
              "Masterstaff-Eintr\xE4ge:\n"
              " 0:  {=1  [=0 \n"
              " 1:  {=0  [=1 \n"
              "*** Volta-Klammern:\nVolta von Takt 4 bis 5\nVolta von Takt 6 bis 6\n");
    EXPECT_EQ(DumpOttavasAndClefs(piece),
              "\nOttavas in Masterstaff:\n     Keine Ottavas."
              "\n     Keine Schl\xFCsselwechsel.\n     Keine Schl\xFCsselwechsel.");
    EXPECT_EQ(DumpOttavaSpans({"[o1]\n", "[o2]\n"}), "Ausgabe der Ottava Spans:\n[o1]\n[o2]\n");
}

TEST(PieceDump, TiesBeamsAndSpansOfTheChosenVoices)
{
    SmallPiece piece;  // voice 1 is chosen: no ties, no beams
    EXPECT_EQ(DumpVoiceBeams(piece), "Ausgabe der Balken:\n\t\tk e i n e  vorhanden\n");
    EXPECT_EQ(DumpVoiceTiesAndBeamDirections(piece),
              "Ausgabe der Halteb\xF6gen:\n\t\tk e i n e  vorhanden\n"
              "Ausgabe der Balkenrichtungen:\nup\n");
    EXPECT_EQ(DumpVoiceSpans(piece), "\nAusgabe der Spans:\n(voice 1 0..-1)\n");

    EXPECT_EQ(DumpBeams(piece, 0), "Ausgabe der Balken:\n[span header]\nbeam 1\nbeam 2\n");
    EXPECT_EQ(DumpTies(piece, 0),
              "Ausgabe der Halteb\xF6gen:\n Tie # 0: \ntie a\n Tie # 1: \ntie b\n");
}

TEST(PieceDump, Lyrics)
{
    SmallPiece piece;
    EXPECT_EQ(DumpLyrics(piece),
              "Lyrics:\n"
              "Lyric-Elemente:\nLyriczeilen: 2 (1 leere)\n  la\n  le\n\n"
              "Lyric-Elemente:\nLyriczeilen: 0 (0 leere)\n\n");
}

TEST(PieceDump, BarsOfAVoice)
{
    SmallPiece piece;
    EXPECT_EQ(DumpBar(piece, 0, 0),
              "Ausgabe der Zeiten, Dauern und Distanzen f\xFCr Takt 0:\n"
              "  Leer-Distanz:\n [d0]  \n\n");
    EXPECT_EQ(DumpBar(piece, 0, 2),
              "Ausgabe der Zeiten, Dauern und Distanzen f\xFCr Takt 2:\n"
              "Nr : time dauer  VN dist\n"
              "                   [  d    plus minus  min.]\n"
              "Start-Distanz:     [ds]\n"
              " 0:    0 4-tel     [d1]\n"
              " 1:    8 2 4-tel  *  [d2]\n"
              "\n");
    EXPECT_THROW(DumpBar(piece, 0, 1), std::runtime_error);
}

TEST(PieceDump, VoiceBarsClampTheRangeAndSurviveABrokenBar)
{
    SmallPiece piece;
    std::vector<std::string> boxes;
    HeadlessUi ui([&](const std::string& line) { boxes.push_back(line); });
    const std::string text = [&] {
        ScopedUi installed(&ui);
        return DumpVoiceBars(piece, 1, -4, 99);
    }();

    const std::string head =
        "\n***********************\nVoice Nr. [1:1]\n"
        "Externen Noten (belegte Staves: 0 bis 1)\n"
        "*** Ausgabe der Stimme Nr. (1:$1) : START ***\n"
        "    Anzahl Takte: 3\n"
        "Ausgabe der Zeiten, Dauern und Distanzen f\xFCr Takt 0:\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.find("f\xFCr Takt 1:"), std::string::npos);  // the broken bar
    EXPECT_NE(text.find("f\xFCr Takt 2:"), std::string::npos);
    EXPECT_EQ(text.find("f\xFCr Takt 3:"), std::string::npos);  // beyond the last bar
    EXPECT_EQ(text.substr(text.size() - 45), "*** Ausgabe der Stimme Nr. (1:$1) : ENDE ***\n");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Absturz in DumpBar() f\xFCr ib=1"), std::string::npos);

    EXPECT_NE(DumpVoiceBars(piece, 0, 0, 0).find("Keine externen Noten\n"), std::string::npos);

    // The range of the debug switches: bar 2 only.
    DebugSwitches::_barFrom = 2;
    DebugSwitches::_barTo = 2;
    const std::string ranged = DumpVoiceBars(piece, 0);
    DebugSwitches::_barFrom = DebugSwitches::_barTo = 0;
    EXPECT_EQ(ranged.find("f\xFCr Takt 0:"), std::string::npos);
    EXPECT_NE(ranged.find("f\xFCr Takt 2:"), std::string::npos);
}

TEST(PieceDump, VerticalFormatting)
{
    SmallPiece piece;
    DumpVerticalValues& v = piece.vertical;
    v.verticalInvalid = true;
    v.systemCount = 3;
    v.frameCount = 2;
    v.storedSystemCount = 3;
    v.storedFrameCount = 1;
    v.textAreaWidth = 18000;
    v.textAreaHeight = 25000;
    v.fixedFramesDump = "Keine Frames fixiert\n";
    v.frames = {{0, 1, 500, 9000}, {2, 2, 0, 4000}};
    v.storedFrames = {{0, 2, 0, 0}};   // fewer frames than the current formatting
    v.yStart = 700;
    v.storedStaffPositionsDump = "Keine Staffpositionen gespeichert\n";
    v.systemY = {100, 2100, 4100};
    v.systemDumps = {"[s0]", "[s1]", "[s2]"};
    EXPECT_EQ(DumpVerticalFormatting(piece),
              "\n\n Ausgabe der vertikalen Formatierung\n"
              "\n PageView aktiv"
              "\n Horizontale Formatierung: g\xFCltig. "
              "\n Vertikale Formatierung: ung\xFCltig. "
              "\n Aktuelle Formatierdaten:\n  3 Systeme \n  2 Frames "
              "\n Gespeicherte Formatierdaten:\n  3 Systeme \n  1 Frames "
              "\n Satzspiegel: w=18000, h=25000.\nKeine Frames fixiert\n"
              "\n Frames:\n   0: Systeme 0 bis 1, orig.y=500, h=9000"
              "\n   1: Systeme 2 bis 2, orig.y=0, h=4000"
              "\n Gespeicherte Frames:\n   0: System 0 bis 2"
              "\n\n"
              "  _detectSystemCollision         = 0\n"
              "  _detectStaffCollision          = 0\n"
              "  _pDoc->_stretchPieceFrames     = 0\n"
              "  _pDoc->_stretchLastPieceFrame  = 0\n"
              "  _yStart                        = 700\n"
              "  _preSpace                      = 0\n"
              "  _discardable                   = 0\n"
              "Keine Staffpositionen gespeichert\n"
              "\n"
              "System  0 : y = 100\nSystem  1 : y = 2100\nSystem  2 : y = 4100\n"
              "\n\n[s0][s1][s2]\n\n");

    v = DumpVerticalValues();
    const std::string none = DumpVerticalFormatting(piece);
    EXPECT_NE(none.find("\n Gespeicherte Formatierdaten: - keine -"), std::string::npos);
    EXPECT_NE(none.find("\n Frames:\n\t<keine>\n Gespeicherte Frames:\n\t<keine>"),
              std::string::npos);

    v.rollView = true;
    EXPECT_EQ(DumpVerticalFormatting(piece), "");
}

TEST(PieceDump, CommandsWriteToTheLogAndUnknownNamesAreRefused)
{
    SmallPiece piece;
    std::string written;
    {
        ScopedDebugOutput output([&](const char* text) { written += text; });
        EXPECT_TRUE(RunPieceDump("DumpText", piece));
        EXPECT_FALSE(RunPieceDump("DumpNothing", piece));
    }
    EXPECT_EQ(written, DumpPieceTexts(piece));

    EXPECT_EQ(PieceDumpCommands().size(), 17u);
    for (const std::string& name : PieceDumpCommands()) {
        SCOPED_TRACE(name);
        ScopedDebugOutput silent([](const char*) {});
        EXPECT_TRUE(RunPieceDump(name, piece));
    }
}

TEST(PieceDump, LongDumpsReachTheLogWhole)
{
    SmallPiece piece;
    piece.vertical.systemDumps.assign(50, std::string(300, 's'));
    std::string written;
    {
        ScopedDebugOutput output([&](const char* text) { written += text; });
        EXPECT_TRUE(RunPieceDump("DumpVerticalFormatting", piece));
    }
    EXPECT_EQ(written, DumpStavesAndVoices(piece) + DumpVerticalFormatting(piece));
    EXPECT_GT(written.size(), 15000u);
}

TEST(PieceDump, EmptyPieceDumpsWithoutFailing)
{
    SmallPiece piece;
    piece.empty = true;
    EXPECT_EQ(DumpStavesAndVoices(piece), "Masterstaves:\n\n=== Komplette Liste der Voices:\n");
    EXPECT_EQ(DumpLyrics(piece), "Lyrics:\n");
    EXPECT_EQ(DumpPieceClefChanges(piece), "");
}

} // namespace
