// TimeCommandBytesTest.cpp: every form of the voice reader's Time command and the meter record it leaves in the bar.
#include "core/stream/BinaryStream.h"
#include "document/MasterBar.h"
#include "files/oxel/voice/VoiceParser.h"
#include "files/tests/voice/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The seven meter bytes of a record, as "kind n1 d1 n2 d2 n3 d3".
std::string Bytes(Meter m)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    m.Serialize(s);
    s.Close();
    const std::string record = out.str();
    std::string text;
    for (size_t i = 0; i < 7 && i < record.size(); ++i)
        text += (i ? " " : "") + std::to_string(static_cast<unsigned char>(record[i]));
    return text;
}

}  // namespace

TEST(TimeCommand, EveryFormGivesItsBytes)
{
    // Bytes in record order: kind, n1, d1, n2, d2, n3, d3.
    const struct
    {
        const char* time;
        const char* bytes;
    } cases[] = {
        {"Time{3/4}", "1 3 4 4 4 4 4"},
        {"Time 7/8", "1 7 8 4 4 4 4"},
        {"Time{c}", "2 4 4 4 4 4 4"},
        {"Time{c|}", "3 4 4 4 4 4 4"},
        {"Time{c||}", "1 4 2 4 4 4 4"},   // read as 4/2, not as the third sign
        {"Time{*}", "0 4 4 4 4 4 4"},
        {"Time{5/32768}", "0 4 4 4 4 4 4"},
        {"Time{3+2/8}", "5 3 8 2 0 0 0"},
        {"Time{3+2+2/8}", "6 3 8 2 0 2 0"},
        {"Time{2/4+3/8}", "7 2 4 3 8 4 4"},
        {"Time{1/4+3/8+1/16}", "8 1 4 3 8 1 16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        VoiceFixture f;
        f.Read(std::string(c.time) + " c | d End");
        ASSERT_GE(f.piece.NumBars(), 1);
        EXPECT_EQ(Bytes(f.piece.GetBarList()[0]->_meter), c.bytes);
        EXPECT_TRUE(f.messages.empty()) << f.Messages();
    }
}

TEST(TimeCommand, TwoNumeratorsWithoutDenominatorKeepTheMeter)
{
    VoiceFixture f;
    f.Read("Time{3/4} c | Time{3+2} d | e End");
    ASSERT_GE(f.piece.NumBars(), 2);
    EXPECT_EQ(Bytes(f.piece.GetBarList()[1]->_meter), "1 3 4 4 4 4 4");
}

// A meter whose bars could hold nothing is taken as 4/4, with the warning the
// MusicXML import gives for the same fault.
TEST(TimeCommand, AMeterWithoutLengthBecomesFourFour)
{
    for (const char* time : {"Time{3/0}", "Time{3+2/0}", "Time{2/4+3/0}", "Time{1/4+1/4+1/0}", "Time{0/4}",
                             "Time{256/4}", "Time{0+0/8}"}) {
        SCOPED_TRACE(time);
        VoiceFixture f;
        f.Read(std::string(time) + " c d e f | g End");
        ASSERT_GE(f.piece.NumBars(), 2);
        EXPECT_EQ(Bytes(f.piece.GetBarList()[0]->_meter), "1 4 4 4 4 4 4");
        EXPECT_TRUE(f.Said("Fehler in den Taktart-Daten. Nehme 4/4-Takt.")) << f.Messages();
    }
}
