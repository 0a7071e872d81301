// VoiceTieRoundTripTest.cpp: ties written as Oxel come back from the reader, whether or not the
// piece was laid out in between: single heads, chords, ties across bar lines, meter and clef
// changes, and ties in a second voice.
#include "document/tests/PieceOxelFixture.h"
#include "notation/TieGroup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Music(const std::string& voices)
{
    return "Music\n" + voices + "End\n";
}

// How many ties a voice's groups hold, and how many groups it has.
std::string TieCounts(Piece& piece)
{
    std::string out;
    for (Voice* v : piece._voices) {
        size_t ties = 0;
        for (const TieGroup* g : v->_tieGroups)
            ties += g->_ties.size();
        out += std::to_string(v->_tieGroups.size()) + "/" + std::to_string(ties) + " ";
    }
    return out;
}

}  // namespace

TEST(VoiceTieOxel, TiesSurviveAReadWriteReadWithAndWithoutLayout)
{
    const char* const cases[] = {
        "Voice\n 4c~ c\nEnd\n",
        "Voice\n 4c~ c d e | f g a h |\nEnd\n",
        "Voice\n 4c d e f~ | f g a h |\nEnd\n",
        "Voice\n 4<ceg>~ <ceg> <df>~ <df> |\nEnd\n",
        "Voice\n 4<ceg>~ <cg> 2c |\nEnd\n",
        "Voice\n 4c d e f~ | Time{3/4} f g a |\nEnd\n",
        "Voice\n 4c d e f~ | $F f g a h |\nEnd\n",
        "Voice\n 1c |\nEnd\nAddVoice\n 4c d e f~ | f g a h |\nEnd\n",
        "Voice\n 1c | 1d |\nEnd\nVoice\n 2c~ c | 4g~ g~ g~ g |\nEnd\n",
        "Voice\n 4c d e <#fa>~ | <fa> g a h |\nEnd\n",
        "Voice\n 4c d e #f~ | f g a h |\nEnd\n",
        "Voice\n 4c d e <fa>~ | $F <fa> g a h |\nEnd\n",
    };
    for (const char* voices : cases) {
        SCOPED_TRACE(voices);
        for (const bool layout : {false, true}) {
            SCOPED_TRACE(layout ? "laid out" : "as read");
            PieceFromOxel first(Music(voices));
            if (layout)
                first.P().PrepareFormatting();
            // Writing builds the ties that are still to be matched to their heads.
            const std::string text = PieceOxel(first.P());
            PieceFromOxel back(text);
            EXPECT_EQ(PieceOxel(back.P()), text);
            EXPECT_EQ(TieCounts(back.P()), TieCounts(first.P())) << text;
        }
    }
}


