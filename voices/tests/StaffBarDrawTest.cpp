// StaffBarDrawTest.cpp: the leads of staff bars (clef, key with cancellation, meter, repeat dots),
// clef changes and clefs with octave digits, drawn through the recording device.
#include "voices/StaffBar.h"

#include "VoicePieceFixture.h"
#include "core/app/AppSettings.h"
#include "interchange/XMLDocument.h"
#include "layout/xdc/RecordingDC.h"
#include "text/BarText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "testing/Golden.h"
#include "voices/KeySignature.h"
#include "voices/StaffBarLeads.h"

#include <gtest/gtest.h>

namespace {

struct BarDrawFixture : VoicePiece
{
    RecordingDC dc;
    StaffDrawContext row;
    bool movedRed = AppSettings::_drawMovedRed;
    bool hideDrum = AppSettings::_hideDrumClef;
    int bassDigit = AppSettings::_bassdigit8;

    BarDrawFixture() : VoicePiece(6)
    {
        Staff().SetDrawScale(1.0);
        row = {&Staff(), 3000};
    }
    ~BarDrawFixture()
    {
        AppSettings::_drawMovedRed = movedRed;
        AppSettings::_hideDrumClef = hideDrum;
        AppSettings::_bassdigit8 = bassDigit;
    }
    MasterStaff& Staff() { return *piece.GetStaff(0); }
    MasterBar& Bar(int i) { return *piece.GetBarList().GetBar(static_cast<unsigned>(i)); }
    StaffBar& SB(int i) { return *Staff().GetStaffBar(i); }
    void SetKeys(int bar, int oldKey, int newKey)
    {
        Bar(bar)._previousKey = Key(oldKey);
        Bar(bar)._key = Key(newKey);
        Bar(bar)._keyChange = oldKey != newKey;
    }
    void Leads(int bar) { SB(bar).CalcLeads(LeadOptions::FromPiece(&piece)); }
};

}  // namespace

TEST(StaffBarDraw, LeadsThroughTheRecordingDevice)
{
    BarDrawFixture f;
    f.piece._clefIndication = 2;
    f.piece._keyIndication = 2;
    f.piece._meterIndication = 1;
    for (int b = 0; b < 6; ++b)
        f.SetKeys(b, b == 0 ? 0 : 2, 2);
    f.SetKeys(0, 2, 2);

    f.Leads(0);
    f.dc.Note("line start of the first bar: clef, two sharps, 4/4");
    f.SB(0).DrawLineStartLead(f.dc, 1000, f.row);

    f.SetKeys(1, 3, -2);
    f.Leads(1);
    f.dc.Note("bar lead: three sharps to two flats, naturals first");
    f.SB(1).DrawBarLead(f.dc, f.row, 3000);

    f.SetKeys(2, -4, -1);
    f.Leads(2);
    f.dc.Note("bar lead: four flats to one, the old positions cancelled after the kept flat");
    f.SB(2).DrawBarLead(f.dc, f.row, 3000);

    f.SetKeys(3, 0, 3);
    f.SB(3).meterchange = true;
    f.SB(3).SetMeter(Meter(1, 3, 4));
    f.Leads(3);
    f.dc.Note("bar lead: C major to three sharps and a new meter 3/4");
    f.SB(3).DrawBarLead(f.dc, f.row, 3000);
    f.dc.Note("line end: the courtesy key and meter of that bar");
    f.SB(3).DrawLineEndLead(f.dc, f.row, 3000);

    f.SB(4)._barlineType = 7;
    f.Leads(4);
    f.dc.Note("a repeat :|: at a system break: dots before the barline at the line end");
    f.SB(4).DrawLineEndLead(f.dc, f.row, 9000);
    f.dc.Note("and after the barline at the next line start");
    f.SB(4).DrawLineStartLead(f.dc, 1000, f.row);
    f.dc.Note("the same repeat inside a system: dots on both sides");
    f.SB(4).DrawBarLead(f.dc, f.row, 5000);

    f.SB(5).SetClef(2);
    f.SB(5).SetClefChange(true, true);
    f.Leads(5);
    f.dc.Note("a bass clef change at the barline, small");
    f.SB(5).DrawBarLead(f.dc, f.row, 3000);
    AppSettings::_drawMovedRed = true;
    f.SB(5)._clefShift = 60;
    f.dc.Note("moved by the user: red on the screen");
    f.SB(5).DrawBarLead(f.dc, f.row, 3000);
    f.dc._printing = true;
    f.dc.Note("but black on paper");
    f.SB(5).DrawBarLead(f.dc, f.row, 3000);
    f.dc._printing = false;

    f.SB(2)._barlineType = 12;
    f.SetKeys(2, -1, -1);
    f.Leads(2);
    f.dc.Note("the special barline glyph on the middle line");
    f.SB(2).DrawBarLead(f.dc, f.row, 3000);

    ExpectMatchesGolden(f.dc.Text(), "voices/tests/data/staffbar-leads.draw");
}

TEST(StaffBarDraw, TheFinalRepeatsDotsStandBeforeItsLinesAsAtASystemBreak)
{
    // The piece's last line is drawn by the staff's end bar; its dots must keep the room of the
    // line's strokes, as a repeat's dots at any system break do, not stand on the strokes.
    for (int type : {6, 7, 8}) {
        SCOPED_TRACE(type);
        BarDrawFixture f;
        const int end = f.Staff().NumBars();
        ASSERT_EQ(&f.SB(end), f.Staff()._endBar.get());
        f.SB(4)._barlineType = type;
        f.SB(end)._barlineType = type;
        f.Leads(4);
        f.Leads(end);
        RecordingDC inner, last;
        f.SB(4).DrawLineEndLead(inner, f.row, 9000);
        f.SB(end).DrawLineEndLead(last, f.row, 9000);
        EXPECT_FALSE(last.Text().empty());
        EXPECT_EQ(last.Text(), inner.Text());
    }
}

TEST(StaffBarDraw, ClefsThroughTheRecordingDevice)
{
    BarDrawFixture f;
    StaffBar& sb = f.SB(0);
    struct Case { const char* note; const char* clef; bool small; };
    const Case cases[] = {
        {"G clef on step 2", "G", false},
        {"F clef on step 6", "F", false},
        {"alto clef on the middle line", "A", false},
        {"G clef with an 8 above", "G+8", false},
        {"G clef with an 8 below, small", "G-8", true},
        {"F clef with an 8 below", "F-8", false},
        {"double G clef: a second G", "GG", false},
        {"percussion clef on the middle line", "D", false},
    };
    for (const Case& c : cases) {
        f.dc.Note(c.note);
        sb.DrawClef(f.dc, 1000, Clef::FromName(c.clef).Kind(), c.small, 0, f.row);
    }
    AppSettings::_bassdigit8 = 600;
    f.dc.Note("F clef with an 8 below moved by the setting bassdigit8");
    sb.DrawClef(f.dc, 1000, Clef::FromName("F-8").Kind(), false, 0, f.row);
    AppSettings::_hideDrumClef = true;
    f.Staff()._type = 1;
    f.dc.Note("hidden drum clef on a percussion staff: nothing");
    sb.DrawClef(f.dc, 1000, Clef::FromName("D").Kind(), false, 0, f.row);
    f.Staff()._type = 0;

    f.Staff().AddClefChange(Clef(2), BarTime{1, 1920}, 0);
    f.Staff().AddClefChange(Clef(1), BarTime{1, 2880}, 50);
    f.SB(1).SetClefChange(false, false);
    f.Bar(1)._nominalLength = 3840;
    f.Bar(1)._endX = 4000;
    f.SB(1).PlaceClefChanges(1);
    AppSettings::_drawMovedRed = true;
    f.dc.Note("clef changes inside bar 2: halfway, and three quarters moved by 50 (red)");
    f.SB(1).DrawClefChanges(f.dc, 2000, 1, f.row);
    ExpectMatchesGolden(f.dc.Text(), "voices/tests/data/staffbar-clefs.draw");
}

namespace {

std::string Directions(const StaffBar& sb)
{
    XMLDocument doc;
    doc.AddElement("measure");
    doc.EnterElement();
    sb.WriteMusicXMLDirections(doc);
    std::string out;
    for (char c : doc.GetDocText())
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

BarText* AddText(StaffBar& sb, const std::string& markup, int x, int y)
{
    TextParams p = TextParams::TextParamsForStyle(sb._pMS->_pStyles, TextStyleRef(14, 0));
    p._text = markup;
    auto* text = new BarText(&sb, p);
    text->SetPos(CPoint(x, y));
    sb.AddAddition(text);
    return text;
}

std::string Attribute(const std::string& xml, const std::string& name)
{
    const size_t at = xml.find(" " + name + "=\"");
    if (at == std::string::npos)
        return "<none>";
    const size_t from = at + name.size() + 3;
    return xml.substr(from, xml.find('"', from) - from);
}

}  // namespace

TEST(StaffBarDraw, StaffTextsAsMusicXmlDirections)
{
    VoicePiece f;
    StaffBar& sb = *f.piece.GetStaff(0)->GetStaffBar(0);
    EXPECT_EQ(Directions(sb), "<measure/>");

    AddText(sb, "pizz.", 300, -250);
    const std::string plain = Directions(sb);
    EXPECT_NE(plain.find("<direction placement=\"above\"><direction-type><words"), std::string::npos) << plain;
    EXPECT_NE(plain.find(">pizz.</words></direction-type></direction>"), std::string::npos) << plain;
    EXPECT_EQ(Attribute(plain, "default-y"), "65");
    EXPECT_EQ(Attribute(plain, "default-x"), "30");
    EXPECT_NE(Attribute(plain, "font-family"), "<none>");
    EXPECT_EQ(plain.find("metronome"), std::string::npos);

    sb.DeleteAllAdditions();
    AddText(sb, "Allegro \\note{4} = 132", 0, 120);
    const std::string tempo = Directions(sb);
    EXPECT_NE(tempo.find("<direction placement=\"below\">"), std::string::npos) << tempo;
    EXPECT_NE(tempo.find(">Allegro </words>"), std::string::npos) << tempo;
    EXPECT_NE(tempo.find("<metronome><beat-unit>quarter</beat-unit><per-minute>132</per-minute></metronome>"),
              std::string::npos)
        << tempo;
    EXPECT_NE(tempo.find("<sound tempo=\"132\"/>"), std::string::npos) << tempo;
    EXPECT_EQ(Attribute(tempo, "default-y"), "28");   // 40 - 120 / 10, tenths cut

    sb.DeleteAllAdditions();
    AddText(sb, "\\note{4.} = 80", 0, -100);
    const std::string dotted = Directions(sb);
    EXPECT_NE(dotted.find("<beat-unit>quarter</beat-unit><beat-unit-dot/><per-minute>80</per-minute>"),
              std::string::npos)
        << dotted;
    EXPECT_NE(dotted.find("<sound tempo=\"120\"/>"), std::string::npos) << dotted;
}
