// PlacementImportTest.cpp: where the import puts what it reads so that the page
// shows it: octave lines and the heads under them, credits of the first page
// in the title block and the footer, and the characters of the file's texts.
#include "interchange/musicxml/tests/NoteImportSupport.h"
#include "interchange/musicxml/tests/ReaderTestSupport.h"

#include "notation/Ottava.h"
#include "voices/Note.h"
#include "voices/SONote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace importtest;

namespace {

std::vector<const Ottava*> OttavasOf(const Voice* voice)
{
    std::vector<const Ottava*> out;
    for (const SpannedObject* s : voice->_spans)
        if (const auto* o = dynamic_cast<const Ottava*>(s))
            out.push_back(o);
    return out;
}

} // namespace

// -- octave lines

TEST(PlacementImport, OctaveShiftsBecomeOctaveLinesAndKeepTheHeadsInTheStaff)
{
    // Two A6 under a 15ma (written two octaves lower), a C3 under an 8vb (written
    // an octave higher, as C4), and an A5 after the stop, written where it sounds.
    const auto r = ImportText(Score({
        "<direction placement=\"above\"><direction-type><octave-shift type=\"down\" size=\"15\"/></direction-type></direction>" +
            N("A", 6, 1, "quarter") + N("A", 6, 1, "quarter") +
            "<direction><direction-type><octave-shift type=\"stop\" size=\"15\"/></direction-type></direction>"
            "<direction placement=\"below\"><direction-type><octave-shift type=\"up\" size=\"8\"/></direction-type></direction>" +
            N("C", 3, 1, "quarter") +
            "<direction><direction-type><octave-shift type=\"stop\" size=\"8\"/></direction-type></direction>" +
            N("A", 5, 1, "quarter"),
    }));
    ASSERT_EQ(r->result, 0);
    const std::vector<Event*> ev = r->Visible();
    ASSERT_EQ(ev.size(), 4u);
    const std::vector<const Ottava*> lines = OttavasOf(r->GetVoice());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->_ottavaKind, 2);
    EXPECT_EQ(lines[0]->_from, ev[0]);
    EXPECT_EQ(lines[0]->_to, ev[1]);
    EXPECT_EQ(lines[1]->_ottavaKind, -1);
    EXPECT_EQ(lines[1]->_from, ev[2]);
    EXPECT_EQ(lines[1]->_to, ev[2]);
    // The staff knows its lines, so that edits find the shift there.
    EXPECT_EQ(r->piece->GetStaff(0)->_octChange.size(), 2u);

    struct Head
    {
        int ottava;
        int line;    // treble clef: 0 the bottom line (E4), 8 the top line (F5)
    };
    const Head heads[] = {{2, 3}, {2, 3}, {-1, -2}, {0, 10}};
    for (size_t i = 0; i < ev.size(); ++i) {
        SCOPED_TRACE(i);
        const auto* chord = dynamic_cast<const SONote*>(ev[i]);
        ASSERT_TRUE(chord);
        EXPECT_EQ(chord->GetOttava(), heads[i].ottava);
        EXPECT_EQ(chord->GetNote(0)._line, heads[i].line);
    }
    // The pitch stays the sounding one.
    EXPECT_EQ(dynamic_cast<const SONote*>(ev[0])->GetNote(0)._step, dynamic_cast<const SONote*>(ev[3])->GetNote(0)._step + 7);
}

TEST(PlacementImport, AnOctaveShiftWithoutStopRunsToItsStaffsLastNote)
{
    const auto r = ImportText(Score({
        "<direction><direction-type><octave-shift type=\"down\"/></direction-type></direction>" + N("C", 6, 2, "half") +
            N("D", 6, 2, "half"),
        N("E", 6, 4, "whole"),
    }));
    ASSERT_EQ(r->result, 0);
    const std::vector<Event*> ev = r->Visible();
    ASSERT_EQ(ev.size(), 3u);
    const std::vector<const Ottava*> lines = OttavasOf(r->GetVoice());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->_ottavaKind, 1);
    EXPECT_EQ(lines[0]->_from, ev[0]);
    EXPECT_EQ(lines[0]->_to, ev[2]);
}
