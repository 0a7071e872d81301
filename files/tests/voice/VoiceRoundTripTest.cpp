// VoiceRoundTripTest.cpp: voice texts read, written by the voice's own writer, compared with reference texts and read again.
#include "files/oxel/voice/VoiceParser.h"

#include "files/tests/StaffHeightOxel.h"
#include "files/tests/voice/VoiceTestSupport.h"
#include "testing/Golden.h"
#include "voices/OxelWriter.h"

#include <gtest/gtest.h>

namespace {

// The document's End removes a last bar that is empty in every voice.
int ReadPiece(VoiceFixture& f, const std::string& text)
{
    const int result = f.Read(text);
    f.piece.CutEmptyBars(true);
    return result;
}

struct VoiceRoundTripCase
{
    const char* name;   // reference file files/tests/data/voice/<name>-ref.oxel
    const char* text;
};

const VoiceRoundTripCase kRoundTrips[] = {
    {"notes", "c d e f | g a h c | 2 d e | End"},
    {"values", "1 c | 2. d 4 e | 8 f g 16 a h c d 4 e 8.. f 32 g | End"},
    {"accidentals", "#c bd \xA7" "e ##f bbg | /c \\\\c //d \\e | End"},
    {"rests", "4 c p 2 p | 1 p | P | | End"},
    {"chords", "<c e g> <d f a> 2 <e g h c> | End"},
    {"bars", "Time 3/4 c d e || f g a :| h c d |: e f g | End"},
    {"keys", "Key 2 c d e f | Key -3 g a h c | d e f g | End"},
    {"beams", "8 [c d e f] [g a] 4 h c | End"},
    {"ties", "c ~ c d ~ d | ~ e f g a | End"},
    {"ottava", "c Ottava d e f | g EndOttava a h c | End"},
    {"pedal", "c PedalLine{len=3} d e f | g a h c | End"},
    {"tiesacrossbars", "Time{4/4} 2c 2c~ | 1c | 2 <ce>~ <ce> | End"},
    {"triplets", "T 8 c d e f g a T0 4 h c | End"},
    {"graces", "c G{16 d} e G/{16 f} g a | End"},
    {"slurs", "(c d )e f | (:^g (a )h )c | End"},
    {"wedges", "Cresc c d EndCresc e Dim f | g EndDim a h c | End"},
    {"clefs", "$F c d $G e f | Clef{A} g a h c | End"},
    {"settings", "H^ c H, d Smallsize e Normalsize f | Break g Hide a HideStem h c | End"},
    {"meters", "Time 6/8 8 c d e f g a Time{3+2/8} | c d e f g Time c| | 2 c d | End"},
    {"tremolos", "RTremolo 16 c 8 d ATremolo 32 d 4 e f | End"},
    {"voltas", "c | Wh d | e :| f | g | End"},
    {"emptyfirstbar", "| c d e f | End"},
};

}  // namespace

class VoiceRoundTripTest : public ::testing::TestWithParam<VoiceRoundTripCase>
{
};

TEST_P(VoiceRoundTripTest, ReadWriteReadGivesTheSameText)
{
    const VoiceRoundTripCase& c = GetParam();
    VoiceFixture first;
    ASSERT_EQ(ReadPiece(first, c.text), VoiceParser::kReadToEnd) << first.Messages();
    const std::string written = WriteVoice(first.V());
    ExpectMatchesGolden(written, std::string("files/tests/data/voice/") + c.name + "-ref.oxel");

    VoiceFixture second;
    ASSERT_EQ(ReadPiece(second, written + " End"), VoiceParser::kReadToEnd)
        << second.Messages() << written;
    EXPECT_EQ(DescribeEvents(second.V()), DescribeEvents(first.V())) << written;
    EXPECT_EQ(second.piece.NumBars(), first.piece.NumBars()) << written;
    for (int b = 0; b < first.piece.NumBars() && b < second.piece.NumBars(); ++b) {
        EXPECT_EQ(second.piece.GetBarList()[b]->_barlineType, first.piece.GetBarList()[b]->_barlineType) << b;
        EXPECT_EQ(second.piece.GetBarList()[b]->_key.Value(), first.piece.GetBarList()[b]->_key.Value()) << b;
        EXPECT_EQ(second.piece.GetBarList()[b]->_meter, first.piece.GetBarList()[b]->_meter) << b;
    }
    EXPECT_EQ(WriteVoice(second.V()), written);
}

INSTANTIATE_TEST_SUITE_P(Voice, VoiceRoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<VoiceRoundTripCase>& info) { return std::string(info.param.name); });
