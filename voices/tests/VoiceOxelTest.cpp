// VoiceOxelTest.cpp: the Oxel text of a whole voice block.
#include "voices/Voice.h"

#include "voices/OxelWriter.h"
#include "voices/SONote.h"

#include <gtest/gtest.h>

namespace {

void AddQuarters(Voice& v, int bar, int n, int step = 41)
{
    for (int i = 0; i < n; ++i) {
        auto* e = new SONote(&v);
        e->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
        e->AddHead(Note(step - 30, step, 0));
        v.AddEventToBar(e, bar);
    }
}

}  // namespace

TEST(VoiceOxel, OneBarOfQuarters)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(1);
    AddQuarters(v, 0, 4);
    OxelWriter w;
    v.WriteOxel(w);
    EXPECT_EQ(w.Text(), "{}\n$G Time{4/4} 4h h h h | ");
}

TEST(VoiceOxel, FirstNoteOctaveCountsFromTheMiddleLine)
{
    // The treble staff's middle line is b' (step 41): the b an octave lower needs one mark.
    Voice v(nullptr, nullptr);
    v.AppendBars(1);
    AddQuarters(v, 0, 1, 34);
    AddQuarters(v, 0, 1, 41);
    OxelWriter w;
    v.WriteOxel(w);
    EXPECT_EQ(w.Text(), "{}\n$G Time{4/4} 4\\h /h | ");
}

TEST(VoiceOxel, HeaderBarCommentsStaffJumpsAndEmptyBars)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(6);
    v._stemOptions.mode = 3;
    v._stemOptions.direction = 2;
    v._stemOptions.interaction = true;
    AddQuarters(v, 0, 1);
    AddQuarters(v, 5, 1);
    v.GetLastEvent()->_extern = 1;
    OxelWriter w;
    v.WriteOxel(w);
    const std::string text = w.Text();
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "{stemdir=down steminteraction=0 }\n");
    EXPECT_NE(text.find("\n%------Takt 1:6-10\nJumpDown h | Back "), std::string::npos) << text;
    EXPECT_EQ(text.find("EmptyBar"), std::string::npos);   // only an empty first bar says so

    Voice empty(nullptr, nullptr);
    empty.AppendBars(1);
    OxelWriter e;
    empty.WriteOxel(e);
    EXPECT_EQ(e.Text(), "{}\n$G Time{4/4}  EmptyBar | ");
}
