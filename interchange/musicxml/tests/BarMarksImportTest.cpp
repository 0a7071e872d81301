// BarMarksImportTest.cpp: marks that belong to a barline or run over several notes: fermatas
// over barlines, trill waves from their start to their stop.
#include "interchange/musicxml/tests/NoteImportSupport.h"

#include "core/text/Language.h"
#include "interchange/musicxml/MusicXMLExport.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "testing/CoreScopes.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "notation/EventAddition.h"
#include "notation/TrillWave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace importtest;

namespace {

// The fermatas (upright 53, inverted 54) an event holds.
std::vector<const EventAddition*> Fermatas(const Event* e)
{
    std::vector<const EventAddition*> out;
    for (const EventAddition* a : e->_additions)
        if (a->GetSymbolInfo() == 53 || a->GetSymbolInfo() == 54)
            out.push_back(a);
    return out;
}

// Where the layout draws an event's attachments from, in its system.
int DrawnX(const Piece& piece, const Event& e)
{
    return piece.GetBarList().GetBar(static_cast<unsigned>(e._ibar))->_xPos + e._xPos + e._xShift + e._dxUser;
}

// The last event of a bar in a voice.
const Event* LastOfBar(const Voice* voice, int bar)
{
    const Event* last = nullptr;
    for (const Event* e = voice->GetBarRecord(bar)._first; e && e->_ibar == bar; e = e->_next)
        last = e;
    return last;
}

// The fermatas and trill waves of a piece, one line each: staff, bar, time of their note and
// the model's symbol.
std::vector<std::string> Marks(const Piece& piece)
{
    std::vector<std::string> out;
    for (int v = 0; v < piece.NumVoices(); ++v)
        for (const Event* e = piece.GetVoice(v)->GetFirstEvent(); e; e = e->_next)
            for (const EventAddition* a : e->_additions) {
                const int symbol = a->GetSymbolInfo();
                if (symbol == 53 || symbol == 54 || a->GetAdditionType() == 2)
                    out.push_back(std::to_string(piece.GetVoice(v)->GetStaffIndex()) + " " + std::to_string(e->_ibar)
                                  + "@" + std::to_string(e->_time) + (a->GetAdditionType() == 2 ? " wave " : " ")
                                  + std::to_string(symbol));
            }
    return out;
}

}  // namespace

// A fermata the file gives a barline stands over (or, inverted, under) that barline: on the
// last note or rest before it in the part's first staff, at the end of that note's room, and
// no other staff or bar gets one.
TEST(BarMarksImport, FermatasOverBarlinesStandAtTheBarlineOfTheirPartsFirstStaff)
{
    auto r = ImportText(ReadData("barline-fermatas.musicxml"));
    ASSERT_EQ(r->result, 0);
    ASSERT_NE(r->piece, nullptr);
    ASSERT_EQ(r->piece->NumStaves(), 3);
    // Laid out once more, as the print does.
    r->piece->Rebuild();
    r->doc->Reformat();
    struct Case
    {
        int staff, bar;
        int symbol;   // -1: none
    } cases[] = {
        {0, 0, 53},  {0, 1, 53}, {0, 2, 54},   // the flute: every barline
        {1, 0, 53},  {1, 1, -1}, {1, 2, -1},   // the piano's upper staff: the first barline
        {2, 0, -1},  {2, 1, -1}, {2, 2, -1},   // its lower staff never
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("staff " + std::to_string(c.staff) + " bar " + std::to_string(c.bar));
        const MasterStaff* staff = r->piece->GetStaff(c.staff);
        ASSERT_FALSE(staff->_voices.empty());
        std::vector<const EventAddition*> found;
        for (const Voice* voice : staff->_voices)
            for (const Event* e = voice->GetBarRecord(c.bar)._first; e && e->_ibar == c.bar; e = e->_next)
                for (const EventAddition* f : Fermatas(e))
                    found.push_back(f);
        if (c.symbol < 0) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        const Event* owner = LastOfBar(staff->_voices.front(), c.bar);
        ASSERT_NE(owner, nullptr);
        const EventAddition& f = *found.front();
        EXPECT_EQ(Fermatas(owner).size(), 1u);
        EXPECT_EQ(f.GetSymbolInfo(), c.symbol);
        // As printed: its middle within half a space of the barline, on its side of the staff,
        // whether the note's stem stands up, down or not at all.
        const MasterBar* bar = r->piece->GetBarList().GetBar(static_cast<unsigned>(c.bar));
        const CRect box = f.GetBounds();
        const int middle = DrawnX(*r->piece, *owner) + f.GetPos().x + (box.left + box.right) / 2;
        EXPECT_NEAR(middle, bar->_endX, staff->ScaleByUnit(1));
        const int top = f.GetPos().y + box.top, bottom = f.GetPos().y + box.bottom;
        if (c.symbol == 53)
            EXPECT_LE(bottom, -staff->_height);
        else
            EXPECT_GE(top, 0);
    }
}

// A trill's wavy line that the file starts on one note and stops on a later one runs over the
// notes between to the end of its last note: up to the next note or the barline after it,
// across the barlines between. A line that stops on its own note keeps to that note's room; one
// that a system break comes into ends with its system.
TEST(BarMarksImport, TrillLinesRunFromTheirStartToTheEndOfTheirLastNote)
{
    auto r = ImportText(ReadData("trill-lines.musicxml"));
    ASSERT_EQ(r->result, 0);
    ASSERT_NE(r->piece, nullptr);
    r->piece->Rebuild();
    r->doc->Reformat();
    const std::vector<Event*> events = r->Events();
    ASSERT_EQ(events.size(), 140u);
    const MasterStaff* staff = r->piece->GetStaff(0);
    const MasterBarList& bars = r->piece->GetBarList();
    const auto bar = [&bars](int b) { return bars.GetBar(static_cast<unsigned>(b)); };
    struct Case
    {
        int start, stop;   // the events the file starts and stops the line at
        int sign;          // the model's symbol: 43 the sign with its line, 45 the line alone
        bool broken;       // a system break comes between them
    } cases[] = {
        {0, 2, 43, false},     // a half note's trill over the two quarters after it
        {3, 3, 43, false},     // started and stopped on one quarter, too short a room for more
        {4, 6, 45, false},     // a line alone, over the half note and the next bar's whole note
        {7, 9, 43, false},     // over the next bar's whole note, to the last barline
        {10, 139, 43, true},   // over eight bars of sixteenths
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from event " + std::to_string(c.start) + " to " + std::to_string(c.stop));
        const Event& start = *events[static_cast<size_t>(c.start)];
        const Event& stop = *events[static_cast<size_t>(c.stop)];
        const TrillWave* wave = nullptr;
        for (const EventAddition* a : start._additions)
            if (const auto* w = dynamic_cast<const TrillWave*>(a))
                wave = w;
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->GetSymbolInfo(), c.sign);
        const int right = DrawnX(*r->piece, start) + wave->GetPos().x + wave->_x2;
        ASSERT_EQ(bar(stop._ibar)->_lineNumber != bar(start._ibar)->_lineNumber, c.broken);
        if (c.broken) {
            // To the end of the start's system, short of its last barline.
            int last = start._ibar;
            while (last + 1 < bars.Count() && bar(last + 1)->_lineNumber == bar(start._ibar)->_lineNumber)
                ++last;
            EXPECT_LE(right, bar(last)->_endX);
            EXPECT_GT(right, bar(last)->_endX - 3 * staff->ScaleByUnit(1));
            continue;
        }
        // Where the last note's room ends: the next note, or the barline.
        const Event* next = stop._next;
        const int end = next && next->_ibar == stop._ibar ? DrawnX(*r->piece, *next) : bar(stop._ibar)->_endX;
        // Short of it, unless the room is shorter than the sign and the two waves the model
        // draws at the least.
        if (wave->_waveCount > 2) {
            EXPECT_LE(right, end);
        }
        // It reaches past the last note's head, by no less than most of its room.
        EXPECT_GT(right, DrawnX(*r->piece, stop) + staff->ScaleByUnit(2));
        EXPECT_GT(right, end - (end - DrawnX(*r->piece, stop)) / 2 - staff->ScaleByUnit(2));
    }
}

// Written as MusicXML and read again, the fermatas stand on the same notes and the trills start
// on theirs, a trill sign with its line and a line alone as they were.
TEST(BarMarksImport, FermatasAndTrillLinesComeBackFromTheExport)
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    ScopedLanguage english{kEnglish};
    TempFolder folder;
    for (const char* file : {"barline-fermatas.musicxml", "trill-lines.musicxml"}) {
        SCOPED_TRACE(file);
        Doc first;
        ASSERT_TRUE(ImportMusicXMLFromTemplate(first, DataPath(file), false, nullptr).Succeeded());
        const std::vector<std::string> before = Marks(*first.GetActivePiece());
        ASSERT_FALSE(before.empty());
        const std::string path = (folder / "trip.xml").string();
        const MusicXMLExportResult written = ExportMusicXML(first, path, false);
        ASSERT_TRUE(written.ok) << written.message;
        Doc second;
        ASSERT_TRUE(ImportMusicXMLFromTemplate(second, path, false, nullptr).Succeeded());
        EXPECT_EQ(Marks(*second.GetActivePiece()), before);
    }
}
