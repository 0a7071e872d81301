// PieceDumpsTest.cpp: the developer dumps of ties, beams, spans, octave lines and staff bars,
// written for pieces read from Oxel text.
#include "core/diag/LogSink.h"
#include "core/diag/PieceDump.h"
#include "core/diag/Trace.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceDumpAdapter.h"
#include "document/StaffBarDump.h"
#include "document/TraceCapture.h"
#include "document/tests/PieceOxelFixture.h"
#include "voices/StaffBar.h"
#include "voices/VoiceSpanEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string OneVoice(const std::string& music)
{
    return "Music\nVoice\n" + music + "\nEnd\nEnd\n";
}

int PieceDumpsCount(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

struct RecordingSink : LogSink
{
    std::string text;
    void AddText(const char* t) override { text += t; }
};

}  // namespace

TEST(TraceCapture, CollectsTheTraceAndGivesTheLogWindowBack)
{
    RecordingSink window;
    ScopedLogWin open(&window);
    const std::string captured = CaptureTrace([] { Trace("eins %d\n", 1); });
    EXPECT_EQ(captured, "eins 1\n");
    Trace("zwei\n");
    EXPECT_EQ(window.text, "zwei\n");
    EXPECT_EQ(GetLogWin(), &window);
}

TEST(PieceDumps, BeamsWriteTheirReachDirectionAndParts)
{
    const VoiceSpanEvents answers;
    ScopedSpanEvents events(&answers);
    PieceFromOxel f(OneVoice(" Time{4/4} [c d e f ] [g a ] 4h c |"));
    const PieceDumpAdapter source(*f.piece);
    const std::string beams = DumpVoiceBeams(source);
    EXPECT_EQ(beams.rfind("Ausgabe der Balken:\n  (Anfangsevent)->(Endevent)\n  ([0:", 0), 0u) << beams;
    EXPECT_EQ(PieceDumpsCount(beams, "])->(["), 2) << beams;
    EXPECT_EQ(PieceDumpsCount(beams, "location   = "), 2);
    EXPECT_EQ(PieceDumpsCount(beams, "locSetting = "), 2);
    EXPECT_EQ(PieceDumpsCount(beams, "Balken mit "), 2);

    const std::string directions = DumpVoiceTiesAndBeamDirections(source);
    EXPECT_NE(directions.find("Ausgabe der Balkenrichtungen:\nlocation   = "), std::string::npos) << directions;
    EXPECT_EQ(PieceDumpsCount(directions, "locSetting = "), 2);
}

TEST(PieceDumps, AVoiceWithoutBeamsOrTiesSaysSo)
{
    PieceFromOxel f(OneVoice(" Time{4/4} 4c d e f |"));
    const PieceDumpAdapter source(*f.piece);
    EXPECT_EQ(DumpVoiceBeams(source), "Ausgabe der Balken:\n\t\tk e i n e  vorhanden\n");
    EXPECT_EQ(DumpVoiceTiesAndBeamDirections(source),
              "Ausgabe der Halteb\xF6gen:\n\t\tk e i n e  vorhanden\nAusgabe der Balkenrichtungen:\n");
    EXPECT_EQ(DumpVoiceSpans(source), "\nAusgabe der Spans:\n(nach Behandlung der Takte 0 bis -1)\n k e i n e\n");
}

TEST(PieceDumps, TiesWriteEachTieGroup)
{
    PieceFromOxel f(OneVoice(" Time{4/4} 4c~ c d~ d |"));
    const PieceDumpAdapter source(*f.piece);
    const std::string ties = DumpVoiceTiesAndBeamDirections(source);
    EXPECT_NE(ties.find(" Tie # 0: \n"), std::string::npos) << ties;
    EXPECT_NE(ties.find(" Tie # 1: \n"), std::string::npos) << ties;
    EXPECT_EQ(PieceDumpsCount(ties, " <~> "), 2);
    EXPECT_EQ(PieceDumpsCount(ties, "       dxa  dxe  dy   y    \n"), 2);
}

TEST(PieceDumps, SpansListTheOriginalsWithTheirEnds)
{
    PieceFromOxel f(OneVoice(" Time{4/4} (4c d )e f | (g a )h c |"));
    const PieceDumpAdapter source(*f.piece);
    const std::string spans = DumpVoiceSpans(source);
    EXPECT_EQ(spans.rfind("\nAusgabe der Spans:\n(nach Behandlung der Takte 0 bis -1)\n"
                          "Zuerst die 2 Originalb\xF6gen bzw. deren Anf\xE4nge\ndanach die 0 durch Umbruch erzeugten.\n"
                          "=== Originale B\xF6gen:\n  0: ",
                          0),
              0u)
        << spans;
    EXPECT_NE(spans.find("  1: "), std::string::npos);
    EXPECT_EQ(PieceDumpsCount(spans, "_barfrom = "), 2);
    EXPECT_NE(spans.find("  [1:"), std::string::npos) << spans;
    EXPECT_EQ(spans.find("Durch Umbruch"), std::string::npos);
}

TEST(PieceDumps, OctaveLinesAddTheirSpans)
{
    PieceFromOxel f(OneVoice(" Time{4/4} 4c Ottava{8} d e f | g EndOttava a h c |"));
    const std::string ottavas = PieceDumpAdapter(*f.piece).OttavaDump(0);
    EXPECT_NE(ottavas.find("\nOttavas in Masterstaff:"), std::string::npos) << ottavas;
    const size_t spans = ottavas.find("Ausgabe der Ottava Spans:\n");
    ASSERT_NE(spans, std::string::npos);
    EXPECT_NE(ottavas.find("_barfrom = ", spans), std::string::npos) << ottavas;

    PieceFromOxel plain(OneVoice(" Time{4/4} 4c d e f |"));
    EXPECT_EQ(PieceDumpAdapter(*plain.piece).OttavaDump(0), "\n     Keine Ottavas.Ausgabe der Ottava Spans:\n");
}

TEST(StaffBarDumps, BarlineSymbols)
{
    const struct { int type; const char* symbol; } cases[] = {
        {0, "|"}, {1, "||"}, {5, "|:"}, {6, ":|"}, {7, ":|:"}, {8, ":||:"}, {9, "|u"}, {10, ":"}, {11, ":"},
        {12, "|\xA7|"}, {13, "?"}, {-1, "?"}};
    for (const auto& c : cases)
        EXPECT_STREQ(BarlineDumpSymbol(c.type), c.symbol) << c.type;
}

TEST(StaffBarDumps, BarsOfARangeWithTheClosingBar)
{
    PieceFromOxel f(OneVoice(" Time{3/4} 4c d e |: f g a :| 2.c |"));
    const MasterStaff& staff = *f.piece->GetStaff(0);
    ASSERT_EQ(staff.NumBars(), 3);

    const std::string all = StaffBarRangeDumpText(staff, 0, -1);
    EXPECT_EQ(PieceDumpsCount(all, "\n* StaffBar: "), 4) << all;
    EXPECT_NE(all.find("\n* StaffBar: ib=0 iMS=0     0:    | _pMB->_keyChange="), std::string::npos) << all;
    EXPECT_NE(all.find("  1:   |: "), std::string::npos) << all;
    EXPECT_NE(all.find("  2:   :| "), std::string::npos) << all;
    EXPECT_NE(all.find("ib=3 iMS=0     3: "), std::string::npos) << all;
    EXPECT_NE(all.find(" $G meterchange = 0 meter       = 3/4\n"), std::string::npos) << all;
    EXPECT_EQ(PieceDumpsCount(all, "  beaminggrade = "), 4);

    // A range inside the piece leaves the closing bar out.
    const std::string middle = StaffBarRangeDumpText(staff, 1, 1);
    EXPECT_EQ(PieceDumpsCount(middle, "\n* StaffBar: "), 1);
    EXPECT_NE(middle.find("ib=1 "), std::string::npos);

    const std::string bars = StaffBarsDumpText(staff, 0, -1);
    EXPECT_EQ(bars.rfind("Staffkey = $G\n\n*** StaffBars im Masterstaff Nr. 0: ***\n\n* StaffBar: ib=0", 0), 0u) << bars;
    EXPECT_NE(bars.find("\n     Keine Schl\xFCsselwechsel."), std::string::npos);
    EXPECT_NE(bars.find("\n     Keine Ottavas."), std::string::npos);
    EXPECT_NE(bars.find("*** Ausgabe der Stimme Nr. (0:$1) : START ***\n"), std::string::npos) << bars;
}

TEST(StaffBarDumps, TheStaffBarsCommandWritesEveryStaffOfTheFirstRange)
{
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nVoice\n 4c d e f |\nEnd\nVoice\n 4c d e f |\nEnd\nEnd\n");
    const PieceDumpAdapter source(*f.piece);
    DumpBarRange range;
    if (!source.FirstRange(range)) {
        EXPECT_EQ(DumpStaffBars(source), "");
        return;
    }
    const std::string text = DumpStaffBars(source);
    EXPECT_NE(text.find("\n*** StaffBars im Masterstaff Nr. 0: ***\n\n* StaffBar: ib="), std::string::npos) << text;
    EXPECT_NE(text.find("\n*** StaffBars im Masterstaff Nr. 1: ***\n\n* StaffBar: ib="), std::string::npos) << text;
}
