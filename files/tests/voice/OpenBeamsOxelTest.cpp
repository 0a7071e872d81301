// OpenBeamsOxelTest.cpp: beams the voice reader opens and closes, beams left open at the end of a
// voice, beams given up, and beams through Oxel text, the document and Oxel text again.
#include "files/oxel/voice/VoiceParser.h"

#include "document/Piece.h"
#include "files/oxel/document/DocParser.h"
#include "files/tests/OxelDocumentFixture.h"
#include "files/tests/voice/VoiceTestSupport.h"
#include "notation/Beam.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each event's user beam marks (1 start, 2 end, 3 both), with "m" when it is in a beam.
std::string Marks(const Voice& v)
{
    std::string out;
    for (const Event* e = v.GetFirstEvent(); e; e = e->_next) {
        out += (out.empty() ? "" : " ") + std::to_string(e->_beamUser);
        if (e->_beamMember)
            out += "m";
    }
    return out;
}

const char* const kOpenAtTheEnd = "Offener Balken am Ende der Stimme wird ignoriert!";

}  // namespace

// ---------------------------------------------------------------- reading

TEST(OpenBeamsOxel, BeamsLeftOpenAtTheEndOfTheVoiceAreGivenUp)
{
    const struct
    {
        const char* text;
        const char* beams;
        const char* marks;
        int warnings;   // how often the open beam was reported
    } cases[] = {
        // Closed beams stay as they are.
        {"8 [c d e f] g a End", "0-3", "1m 0m 0m 2m 0 0", 0},
        // A beam never closed: its first note gives its mark back.
        {"8 [c d e f End", "", "0 0 0 0", 1},
        {"8 [c d e f", "", "0 0 0 0", 1},   // the end of the input ends the voice too
        {"8 c d [e f End", "", "0 0 0 0", 1},
        // A closed beam before it keeps its marks.
        {"8 [c d] [e f End", "0-1", "1m 2m 0 0", 1},
        // Opened and never started: nothing to give back, but still reported.
        {"8 c d [ End", "", "0 0", 1},
        // The beam command left open loses its settings with it.
        {"8 Beam{dy=2 fan=open} c d e End", "", "0 0 0", 1},
        // A grace beam closed by its group stays; the outer beam left open goes.
        {"8 [c G{[16 d e} f End", "1-2", "0 1m 2m 0", 1},
        // Both left open: the group was not closed either.
        {"8 [c G{[16 d e End", "", "0 0 0", 2},
    };
    for (const auto& c : cases) {
        VoiceFixture f;
        f.Read(c.text);
        EXPECT_EQ(BeamRanges(f.V()), c.beams) << c.text;
        EXPECT_EQ(Marks(f.V()), c.marks) << c.text;
        int said = 0;
        for (const std::string& m : f.messages)
            if (m.find(kOpenAtTheEnd) != std::string::npos)
                ++said;
        EXPECT_EQ(said, c.warnings) << c.text << "\n" << f.Messages();
    }
}

TEST(OpenBeamsOxel, ABeamOpenedTwiceOutsideGraceNotesClosesTheFirst)
{
    // The second '[' ends the running beam at the last note and opens a new one.
    VoiceFixture f;
    f.Read("8 [c d [e f] End");
    EXPECT_EQ(BeamRanges(f.V()), "0-1 2-3");
    EXPECT_EQ(Marks(f.V()), "1m 2m 1m 2m");
    EXPECT_TRUE(f.Said("Verschachtelte Balken nur bei Vorschlagnoten zugelassen!"));
    EXPECT_FALSE(f.Said(kOpenAtTheEnd));
}

TEST(OpenBeamsOxel, AThirdBeamHasNoPlace)
{
    VoiceFixture f;
    f.Read("8 [c G{[16 d [e} f] End");
    EXPECT_TRUE(f.Said("Falscher Balkenstart")) << f.Messages();
    EXPECT_EQ(BeamRanges(f.V()), "1-2 0-3");
    EXPECT_FALSE(f.Said(kOpenAtTheEnd));

    VoiceFixture command;
    command.Read("8 [c G{[16 d Beam{dy=3} e} f] End");
    EXPECT_TRUE(command.Said("Falscher Balkenstart")) << command.Messages();
    EXPECT_EQ(BeamRanges(command.V()), "1-2 0-3");
}

TEST(OpenBeamsOxel, AClosingBracketWithoutARunningBeamIsIgnored)
{
    VoiceFixture f;
    f.Read("8 c] d [e f] End");
    EXPECT_TRUE(f.Said("_V->beamStatus falsch (nicht offen) ignoriere ")) << f.Messages();
    EXPECT_EQ(BeamRanges(f.V()), "2-3");
    EXPECT_EQ(Marks(f.V()), "0 0 1m 2m");
}

// ---------------------------------------------------------------- Oxel -> document -> Oxel

TEST(OpenBeamsOxel, BeamsComeBackThroughTheDocument)
{
    const std::string text = "Music\n"
                             "Voice\n"
                             " Time{4/4} 8 [c d e f] [g a h c] |\n"
                             " [c d] [e f g] 4c |\n"
                             " 8 [c d []] e f] Beam{ DY=30 fan=close}g a] 4c |\n"
                             " 8 [c G{[16 d e} f] 2c |\n"
                             " 8 [c d e f] [g a h c\n"
                             "End\n"
                             "End\n";
    OxelDocument first(text);
    ASSERT_EQ(first.result, DocParser::kReadToEnd) << first.Problems();
    const std::string written = PiecesText(first.doc);
    // The closed beams are written back; the one left open at the end is not.
    EXPECT_NE(written.find("[c d e f ] [g a h c ] |"), std::string::npos) << written;
    EXPECT_NE(written.find("[c d e f ] 8g a h c |"), std::string::npos) << written;
    EXPECT_NE(written.find("G{[16"), std::string::npos) << written;
    EXPECT_NE(written.find("Beamdiv{2}"), std::string::npos) << written;
    EXPECT_NE(written.find(" Beam{ DY=30 fan=close}"), std::string::npos) << written;

    OxelDocument second(written);
    ASSERT_EQ(second.result, DocParser::kReadToEnd) << second.Problems();
    EXPECT_EQ(PiecesText(second.doc), written);
    const Voice& a = *first.doc.GetPiece(0)->GetVoice(0);
    const Voice& b = *second.doc.GetPiece(0)->GetVoice(0);
    EXPECT_EQ(BeamRanges(b), BeamRanges(a));
    EXPECT_EQ(Marks(b), Marks(a));
}
