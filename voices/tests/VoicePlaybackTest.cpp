// VoicePlaybackTest.cpp: small pieces read from Oxel text, played into a MIDI track, compared message by message.
#include "document/tests/PieceOxelFixture.h"

#include "document/MasterBarList.h"
#include "midi/MidiTrack.h"
#include "midi/SymbolPlayback.h"
#include "voices/Note.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "time on|off key velocity", "time ctl number value", "time prg program", "time text 'x'"
// in time order (messages of one time in the order they were made).
std::string Played(Piece& piece, int staff = 0, int voice = 0)
{
    MidiTrack track;
    track.EnsureAbsolute();
    // The sounding keys as the accidentals in force give them.
    for (int i = 0; i < piece.NumStaves(); ++i)
        for (int bar = 0; bar < piece.NumBars(); ++bar)
            piece.GetStaff(i)->SetAlterationsByContext(bar);
    const std::vector<PlayOrderEntry> order = piece.BuildPlayOrder();
    Voice* v = piece.GetStaff(staff)->_voices.at(static_cast<size_t>(voice));
    v->BuildPlaybackData(track, order, piece._playSettings, false);
    track.SortByTime();
    std::ostringstream out;
    for (const MidiEvent& e : track.Events()) {
        if (!out.str().empty())
            out << ", ";
        out << e.time;
        switch (e.status & 0xF0) {
        case 0x90: out << " on " << int(e.data1) << " " << int(e.data2); break;
        case 0x80: out << " off " << int(e.data1) << " " << int(e.data2); break;
        case 0xB0: out << " ctl " << int(e.data1) << " " << int(e.data2); break;
        case 0xC0: out << " prg " << int(e.data1); break;
        default:
            if (e.status == kText)
                out << " text '" << track.Texts()[static_cast<size_t>(e.data1 * 256 + e.data2)] << "'";
            else
                out << " kind " << int(e.status);
        }
    }
    return out.str();
}

std::string Piece1(const std::string& body)
{
    return "Music\nVoice\n " + body + "\nEnd\nEnd\n";
}

}  // namespace

TEST(VoicePlayback, PlainQuartersEndTwoTicksEarly)
{
    PieceFromOxel g(Piece1("Time{4/4} 4c d e f |"));
    ASSERT_NE(g.piece, nullptr);
    EXPECT_EQ(Played(g.P()), "0 on 72 100, 958 off 72 100, 960 on 74 100, 1918 off 74 100, "
                             "1920 on 76 100, 2878 off 76 100, 2880 on 77 100, 3838 off 77 100");
}
