// UndoRecordsTest.cpp: the editable records of a bar, a staff and the document written back give the stored form from before
// the edit; spacing entries by time; where a staff takes a clicked value; a new text paragraph at a place of the flow.
#include "document/Doc.h"
#include "document/Drummap.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/UndoRecords.h"
#include "document/tests/DocumentTestSupport.h"
#include "document/tests/PieceOxelFixture.h"
#include "files/native/NativeSnapshots.h"
#include "text/VText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kThreeBars = "Music\nStaff{name=\"Flute\" abbrev=\"Fl.\"}\nVoice\n Time{4/4} 2c d | 1e | 4f g a h |\nEnd\nEnd\n";

std::string BarBytes(Piece& piece, int bar) { return WriteBytes(*piece.GetBarList().GetBar(static_cast<unsigned>(bar))); }

struct BarEdit
{
    const char* name;
    std::function<void(MasterBar&)> edit;
};

} // namespace

TEST(MasterBarUndoData, EveryEditOfTheBarIsTakenBackByItsRecord)
{
    const std::vector<BarEdit> edits = {
        {"barline", [](MasterBar& b) { b.SetBarlineType(3); }},
        {"meter shown", [](MasterBar& b) { b._meterDisplay = 2; }},
        {"key", [](MasterBar& b) { b._key = Key(-3); b._keyChange = true; }},
        {"meter", [](MasterBar& b) { b._meter = Meter(0, 3, 4); b._meterChange = true; }},
        {"number step", [](MasterBar& b) { b.SetStep(5); }},
        {"stretch", [](MasterBar& b) { b.SetStretch(40); }},
        {"spacing entry", [](MasterBar& b) { b._nodeShifts[static_cast<size_t>(b.GetDistIndex(480))].shift = 250; }},
        {"line break wish", [](MasterBar& b) { b._lineBreakWish = 1; }},
        {"rehearsal mark", [](MasterBar& b) { b.CreateRehearsalMark(CPoint(100, -600)); }},
        {"swing", [](MasterBar& b) { b._swing = 6; }},
    };
    for (const BarEdit& e : edits) {
        PieceFromOxel f(kThreeBars);
        MasterBar& bar = *f.piece->GetBarList().GetBar(1);
        const std::string before = BarBytes(*f.piece, 1);
        MasterBarUndoData record;
        bar.GetUndoData(record);
        e.edit(bar);
        ASSERT_NE(BarBytes(*f.piece, 1), before) << e.name << " changed nothing the bar stores";
        MasterBarUndoData after;
        bar.GetUndoData(after);

        bar.SetUndoData(record);
        EXPECT_EQ(BarBytes(*f.piece, 1), before) << e.name;
        bar.SetUndoData(after);
        EXPECT_NE(BarBytes(*f.piece, 1), before) << e.name << ": the after record brings the edit back";
    }
}

TEST(MasterBarUndoData, RehearsalTextComesBackAsTheBarsOwnMark)
{
    PieceFromOxel f(kThreeBars);
    MasterBar& bar = *f.piece->GetBarList().GetBar(0);
    ASSERT_TRUE(bar.CreateRehearsalMark(CPoint(0, -600)));
    MasterBarUndoData withMark;
    bar.GetUndoData(withMark);
    EXPECT_EQ(withMark.properties.rehearsalIndex, 0);
    bar.RemoveRehearsalMark();
    EXPECT_EQ(bar._rehearsalText, nullptr);
    bar.SetUndoData(withMark);
    ASSERT_NE(bar._rehearsalText, nullptr);
    EXPECT_EQ(bar.GetAddition(0), bar._rehearsalText);
    EXPECT_NE(bar._rehearsalMark, 0);
}

TEST(MasterBar, SpacingEntryOfATimeIsFoundOrMadeOnce)
{
    PieceFromOxel f(kThreeBars);
    MasterBar& bar = *f.piece->GetBarList().GetBar(2);
    const size_t entries = bar._nodeShifts.size();
    const int i = bar.GetDistIndex(960);
    ASSERT_EQ(bar._nodeShifts.size(), entries + 1);
    EXPECT_EQ(bar._nodeShifts[static_cast<size_t>(i)].shift, 0);
    EXPECT_EQ(bar._nodeShifts[static_cast<size_t>(i)].time, 960);
    bar._nodeShifts[static_cast<size_t>(i)].shift = 120;
    EXPECT_EQ(bar.GetDistIndex(960), i);
    EXPECT_EQ(bar._nodeShifts.size(), entries + 1);
    EXPECT_EQ(bar._nodeShifts[static_cast<size_t>(i)].shift, 120);
    EXPECT_NE(bar.GetDistIndex(0), i);
}

TEST(MasterStaffUndoData, EveryDialogEditIsTakenBackByItsRecord)
{
    const std::vector<std::pair<const char*, std::function<void(MasterStaff&)>>> edits = {
        {"names", [](MasterStaff& s) { s.SetNames("Oboe", "Ob."); }},
        {"group names", [](MasterStaff& s) { s.SetGroupNames("Winds", "W."); }},
        {"name place", [](MasterStaff& s) { s._nameShift = CPoint(300, -40); }},
        {"midi", [](MasterStaff& s) { s._midi.sound = 68; s._midi.volume = 40; s._midi.pan = 10; }},
        {"hidden", [](MasterStaff& s) { s._hide = true; }},
        {"clef and meter hidden", [](MasterStaff& s) { s._hideClef = true; s._hideMeter = true; }},
        {"stems hidden", [](MasterStaff& s) { s._hideStems = true; }},
        {"chord offsets", [](MasterStaff& s) { s._yChord = -900; s._yGrid = -1400; }},
        {"beaming", [](MasterStaff& s) { s._beaming = 2; s._restBeaming = 0; }},
        {"line colour", [](MasterStaff& s) { s._lineColor = 0x00ff0000; }},
        {"pitch range", [](MasterStaff& s) { s._minPitch = 40; s._maxPitch = 90; }},
        {"small", [](MasterStaff& s) { s.ResizeToSmall(); }},
    };
    for (const auto& [name, edit] : edits) {
        PieceFromOxel f(kThreeBars);
        MasterStaff& staff = f.Staff(0);
        staff.CreateNameTexts();
        const std::string before = WriteBytes(staff);
        MasterStaffUndoData record;
        staff.GetUndoData(record);
        edit(staff);
        ASSERT_NE(WriteBytes(staff), before) << name << " changed nothing the staff stores";
        staff.SetUndoData(record);
        EXPECT_EQ(WriteBytes(staff), before) << name;
        ASSERT_NE(staff.GetNameText(), nullptr) << name;
        EXPECT_EQ(staff.GetNameText()->GetPlainText(), "Flute") << name;
    }
}

TEST(MasterStaff, AcceptsPitchByStaffType)
{
    Piece piece(nullptr);
    MasterStaff* normal = piece.AppendStaff();
    MasterStaff* drums = piece.AppendStaff();
    drums->ChangeStaffType(2, false);
    ASSERT_NE(drums->_pDrummap, nullptr);
    MasterStaff* tab = piece.AppendStaff();
    tab->ChangeStaffType(3, false);
    tab->SetTuning({40, 45, 50, 55, 59, 64});
    const int lo = drums->_pDrummap->lostep, hi = drums->_pDrummap->histep;
    struct Case
    {
        MasterStaff* staff;
        int value;
        bool accepted;
    };
    const Case cases[] = {
        {normal, -20, true}, {normal, 0, true}, {normal, 70, true},
        {drums, lo, true}, {drums, hi, true}, {drums, lo - 1, false}, {drums, hi + 1, false},
        {tab, 0, true}, {tab, 10, true}, {tab, 12, false}, {tab, 3, false}, {tab, -2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.staff->AcceptsPitch(c.value), c.accepted) << "type " << int(c.staff->_type) << " value " << c.value;
}

TEST(DocData, SettingsEditsAreTakenBackByTheRecord)
{
    const std::vector<std::pair<const char*, std::function<void(Doc&)>>> edits = {
        {"information", [](Doc& d) { d._docTitle = "Suite"; d._docComposer = "Anon."; d._docComment = "draft"; }},
        {"page format", [](Doc& d) { d.SetPageFormat(29700, 21000, 800, 800, 900, 900); }},
        {"header and footer", [](Doc& d) { d._pageLayout.headerC = "x"; d._pageLayout.footerL = "y"; }},
        {"snap", [](Doc& d) { d._snapResolution = 48; d._snapCursor = false; d._snapPath = "shots"; }},
        {"grid", [](Doc& d) { d._pageGrid.visible = true; d._pageGrid.delta = CPoint(250, 250); }},
        {"frames", [](Doc& d) { d._stretchPieceFrames = 80; d._fixedPages = true; d._maxVerticalOvershoot = 300; }},
        {"spacing", [](Doc& d) { d._distances._wholeDistance = 1200; d._distances.Recalculate(); }},
        {"export", [](Doc& d) { d._htmlExport.title = "Web"; d._htmlExport.pagesPerRow = 2; }},
    };
    NativeSnapshots native;
    for (const auto& [name, edit] : edits) {
        PieceFromOxel f(kThreeBars);
        const std::string before = native.TakeDoc(f.doc);
        DocData record;
        f.doc.GetDocData(record);
        edit(f.doc);
        ASSERT_NE(native.TakeDoc(f.doc), before) << name << " changed nothing the document stores";
        f.doc.SetDocData(record);
        EXPECT_EQ(native.TakeDoc(f.doc), before) << name;
    }
}

TEST(DocData, PrintableAreaFollowsThePageFormatWrittenBack)
{
    PieceFromOxel f(kThreeBars);
    DocData record;
    f.doc.GetDocData(record);
    const int width = f.doc._printableWidth;
    f.doc.SetPageFormat(29700, 21000, 800, 800, 900, 900);
    EXPECT_NE(f.doc._printableWidth, width);
    f.doc.SetDocData(record);
    EXPECT_EQ(f.doc._printableWidth, width);
}

TEST(Doc, InsertVTextPutsAnEmptyParagraphAtThePlace)
{
    PieceFromOxel f(kThreeBars);
    const int count = f.doc.NumVListElements();
    VText* first = f.doc.InsertVText(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(f.doc.FindVListElement(first), 0);
    EXPECT_EQ(first->GetPlainText(), "");
    VText* last = f.doc.InsertVText(f.doc.NumVListElements());
    EXPECT_EQ(f.doc.FindVListElement(last), count + 1);
    EXPECT_EQ(f.doc.NumVListElements(), count + 2);
    EXPECT_THROW(f.doc.InsertVText(-1), std::out_of_range);
    EXPECT_THROW(f.doc.InsertVText(f.doc.NumVListElements() + 1), std::out_of_range);
    EXPECT_EQ(f.doc.NumVListElements(), count + 2);
}
