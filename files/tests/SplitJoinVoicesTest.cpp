// SplitJoinVoicesTest.cpp: a staff's chords split into voices and joined again
// keep their pitches, also after the document went through Oxel text.
#include "files/oxel/document/DocParser.h"

#include "core/MusicTerms/Pitch.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocWriter.h"
#include "files/tests/OxelScriptReader.h"
#include "testing/RecordingUi.h"
#include "voices/Event.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Reader = OxelScriptReader;

// The MIDI keys of every chord of a voice.
std::vector<std::vector<int>> Keys(const Voice& voice)
{
    std::vector<std::vector<int>> all;
    for (Event* e = voice.GetFirstEvent(); e; e = e->_next)
        if (auto* chord = dynamic_cast<SONote*>(e)) {
            std::vector<int> keys;
            for (int i = 0; i < chord->GetNoteCount(); ++i)
                keys.push_back(Pitch(chord->GetNote(i)._step, chord->GetNote(i)._alter).Val());
            all.push_back(keys);
        }
    return all;
}

std::string SplitJoinPieceOxel(Piece& piece)
{
    std::ostringstream out;
    WritePieceOxel(piece, out, OxelExportOptions(), false);
    return out.str();
}

}  // namespace

TEST(SplitJoinVoices, ChordsComeBackInTheirOctaves)
{
    const char* const pieces[] = {
        "Music Voice <ceg>2 <dfa>2 | <ceg>1 | End End\n",
        "Music Voice 2<cegc> \\<gdh> | 1/<aceg> | End End\n",
        "Music Voice 4<cegc> <d#fa> <ceg> \\<hdg> | 1<cgce> | End End\n",
    };
    for (const char* piece : pieces) {
        SCOPED_TRACE(piece);
        Reader original(piece);
        ASSERT_EQ(original.Read(), DocParser::kReadToEnd);
        const auto keys = Keys(*original.P(0).GetStaff(0)->_voices[0]);

        Reader joined(std::string(piece) + "SplitVoice 1\nJoinVoices 1\n");
        ASSERT_EQ(joined.Read(), DocParser::kReadToEnd);
        ASSERT_EQ(joined.P(0).GetStaff(0)->NumVoices(), 1);
        EXPECT_EQ(Keys(*joined.P(0).GetStaff(0)->_voices[0]), keys);

        // The split staff written as Oxel and read back, then joined.
        Reader split(std::string(piece) + "SplitVoice 1\n");
        ASSERT_EQ(split.Read(), DocParser::kReadToEnd);
        const std::string text = SplitJoinPieceOxel(split.P(0));
        Reader back(text + "JoinVoices 1\n");
        ASSERT_EQ(back.Read(), DocParser::kReadToEnd) << text;
        ASSERT_EQ(back.P(0).GetStaff(0)->NumVoices(), 1) << text;
        EXPECT_EQ(Keys(*back.P(0).GetStaff(0)->_voices[0]), keys) << text;
    }
}
