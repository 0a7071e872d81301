// EventServicesTest.cpp: tempo texts at events, beam marks, the user move, the staff kind,
// synchronisation nodes and the full refresh of an event.
#include "core/app/DebugSwitches.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "notation/Beam.h"
#include "notation/Ottava.h"
#include "text/EventText.h"
#include "text/TextParams.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class EventServicesTest : public ::testing::Test
{
protected:
    EventText* Text(Event& e, const std::string& text)
    {
        TextParams params;
        params._style = TextStyleRef(3, 0);
        params._text = text;
        auto* t = new EventText(nullptr, params);
        e.AddAddition(t);
        return t;
    }

    VoicePiece p{3};
};

TEST_F(EventServicesTest, AnEditedTempoTextSetsTheTempoAtTheEventAndRemovingItTakesItBack)
{
    p.Chord(1, kQuarterValue);
    SONote* second = p.Chord(1, kQuarterValue);
    p.piece.DeleteTempoChanges();
    EventText* text = Text(*second, "\\note{4} = 120");
    EXPECT_EQ(text->GetListener(), static_cast<TextListener*>(second));

    // Moving or changing the text while it is edited does nothing; the end of the edit sets the tempo.
    second->OnTextNotify(1, *text);
    second->OnTextNotify(2, *text);
    EXPECT_TRUE(p.piece._tempoChanges.empty());
    p.piece._midiTracksValid = true;
    second->OnTextNotify(0, *text);
    ASSERT_EQ(p.piece._tempoChanges.size(), 1u);
    EXPECT_EQ(p.piece._tempoChanges[0].position.bar, 1);
    EXPECT_EQ(p.piece._tempoChanges[0].position.time, 960);
    EXPECT_EQ(p.piece._tempoChanges[0].tempo, 500000);
    EXPECT_FALSE(p.piece._midiTracksValid);

    // Taking the text off the event takes its tempo change with it; the text is not deleted.
    p.piece._midiTracksValid = true;
    second->RemoveShape(text);
    EXPECT_TRUE(second->_additions.empty());
    EXPECT_TRUE(p.piece._tempoChanges.empty());
    EXPECT_FALSE(p.piece._midiTracksValid);
    EXPECT_EQ(text->GetListener(), nullptr);
    delete text;
}

TEST_F(EventServicesTest, TextsWithoutATempoAndForeignShapesLeaveTheTempoAlone)
{
    SONote* chord = p.Chord(0, kQuarterValue);
    p.piece.DeleteTempoChanges();
    p.piece.SetTempoChange(400000, BarTime{0, 0});
    EventText* word = Text(*chord, "dolce");
    chord->OnTextNotify(0, *word);
    ASSERT_EQ(p.piece._tempoChanges.size(), 1u);
    chord->RemoveShape(nullptr);   // not one of the event's: nothing happens
    EXPECT_EQ(chord->_additions.size(), 1u);
    chord->RemoveShape(word);
    EXPECT_EQ(p.piece._tempoChanges.size(), 1u);
    delete word;
}

TEST_F(EventServicesTest, BeamDivisionAndUserMarksFollowTheBeam)
{
    SONote* a = p.Chord(0, kEighthValue);
    SONote* b = p.Chord(0, kEighthValue);
    SONote* c = p.Chord(0, kEighthValue);

    // No beam member: the division is not taken.
    a->SetBeamDivision(1);
    EXPECT_EQ(a->_beamDiv, 0);

    ASSERT_NE(p.V().CreateBeam(a, c), nullptr);
    b->SetBeamDivision(1);
    EXPECT_EQ(b->_beamDiv, 1);

    // User marks at both ends of the beam go, whichever end is asked.
    a->_beamUser = 1;
    c->_beamUser = 2;
    p.V()._updateFlags = 0;
    c->ClearUserBeam();
    EXPECT_EQ(a->_beamUser, 0);
    EXPECT_EQ(c->_beamUser, 0);
    EXPECT_EQ(p.V()._updateFlags & 12, 12);

    // Without marks nothing changes; without a beam the event's own marks go.
    p.V()._updateFlags = 0;
    b->ClearUserBeam();
    EXPECT_EQ(p.V()._updateFlags, 0);
    SONote* lone = p.Chord(1, kEighthValue);
    lone->_beamUser = 3;
    lone->ClearUserBeam();
    EXPECT_EQ(lone->_beamUser, 0);

    b->SetUserMove(120);
    b->ResetUserMove();
    EXPECT_EQ(b->_dxUser, 0);
}

TEST_F(EventServicesTest, StaffKindIsThatOfTheEventsOwnStaff)
{
    SONote* chord = p.Chord(0, kQuarterValue);
    struct Case { int type; bool drumMap, percussion, anyPercussion, tab; };
    const Case cases[] = {
        {0, false, false, false, false},
        {1, false, true, true, false},
        {2, true, false, true, false},
        {3, false, false, false, true},
    };
    for (const Case& c : cases) {
        p.piece.GetStaff(0)->_type = static_cast<unsigned char>(c.type);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(chord->GetOwnStaffType(), c.type);
        EXPECT_EQ(chord->IsOnDrumMapStaff(), c.drumMap);
        EXPECT_EQ(chord->IsOnPercussionStaff(), c.percussion);
        EXPECT_EQ(chord->IsOnAnyPercussionStaff(), c.anyPercussion);
        EXPECT_EQ(chord->IsOnTabStaff(), c.tab);
    }
    EXPECT_EQ(chord->GetDistanceTable(), &p.piece.GetDistanceTable());
}

TEST_F(EventServicesTest, AnEventKeepsTheFirstSyncNodeItIsGivenUntilRemoved)
{
    SONote* chord = p.Chord(0, kQuarterValue);
    chord->_iSyncnode = -1;
    chord->AddSyncNode(2);
    chord->AddSyncNode(5);
    EXPECT_EQ(chord->_iSyncnode, 2);
    chord->RemoveSyncNode();
    EXPECT_EQ(chord->_iSyncnode, -1);
}

TEST_F(EventServicesTest, RefreshAllRaisesEveryLayoutRequestAndRestoresTheDuration)
{
    SONote* chord = p.Chord(0, kHalfValue);
    chord->_duration = 5;
    p.V()._updateFlags = 0;
    chord->RefreshAll();
    EXPECT_EQ(chord->_duration, 1920);
    EXPECT_NE(p.V()._updateFlags & 4, 0);
    // A lone alternating tremolo has no partner and turns into a repeated one.
    chord->_tremoloKind = 2;
    chord->RefreshAll();
    EXPECT_EQ(chord->_tremoloKind, 1);
}

// The bytes of a rest's record and a reader of them.
std::string WriteRest(SORest& rest)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    rest.Write(s);
    s.Close();
    return out.str();
}

void ReadRest(const std::string& bytes, SORest& into)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    int32_t kind = -1;
    s.Serialize(kind);
    into.Read(s);
}

// Where the stem direction stands in a record: after the kind, the reserved byte, the empty
// extension block, the staff and bar fields, the spring, the timing and the grace and force bytes.
constexpr size_t kStemUpAt = 4 + 1 + 4 + 1 + 1 + 2 + 2 + 2 + 4 + 16 + 4 + 4 + 4 + 2 + 1 + 1;

TEST(EventRecordBytes, StemDirectionIsStoredAsTheStreamsBoolAndAnythingElseIsCorruption)
{
    SORest rest(nullptr);
    rest.SetNoteValue(kQuarterValue, 1);
    rest._stemUp = 1;
    std::string bytes = WriteRest(rest);
    ASSERT_EQ(bytes.substr(kStemUpAt, 4), std::string("\xB2\xFA\xB1\xFA", 4));

    struct Case { const char* stored; int expected; };
    const Case cases[] = {{"\xB2\xFA\xB1\xFA", 1}, {"\xD2\xBA\xD1\xBA", 0}, {"\x01\x00\x00\x00", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        bytes.replace(kStemUpAt, 4, std::string(c.stored, 4));
        SORest back(nullptr);
        back._stemUp = 7;
        if (c.expected < 0) {
            try {
                ReadRest(bytes, back);
                ADD_FAILURE() << "a damaged bool was read";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "wrong bool - data corruption");
            }
        } else {
            ReadRest(bytes, back);
            EXPECT_EQ(back._stemUp, c.expected);
        }
    }
}

TEST(EventRecordBytes, AnExtensionBlockFromANewerWriterIsSkipped)
{
    SORest rest(nullptr);
    rest.SetNoteValue(NoteValue(NVEighth, 1, 3, 2), 1);
    rest._color = 0x123456;
    rest._ibar = 3;
    const std::string plain = WriteRest(rest);
    // The block's length (after kind and reserved byte) becomes 12, with 12 bytes of content.
    std::string extended = plain;
    extended.replace(5, 4, std::string("\x0C\x00\x00\x00", 4));
    extended.insert(9, std::string(12, '\x5A'));
    SORest back(nullptr);
    ReadRest(extended, back);
    EXPECT_EQ(back._color, 0x123456u);
    EXPECT_EQ(back._ibar, 3);
    EXPECT_EQ(back._noteValue, rest._noteValue);
    EXPECT_EQ(WriteRest(back), plain);
}

} // namespace

namespace {

std::string WriteVoiceRecord(Voice& v)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    s._version = BinaryStream::kCurrentVersion;
    v.Write(s);
    s.Close();
    return out.str();
}

void ReadVoiceRecord(const std::string& bytes, Voice& v)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    v.Read(s);
}

// Restores the timing switch a test turns on.
struct TimingSwitch
{
    int saved = DebugSwitches::_time1;
    TimingSwitch() { DebugSwitches::_time1 = 1; }
    ~TimingSwitch() { DebugSwitches::_time1 = saved; }
};

TEST(VoiceRecordLoad, OctaveLinesReadBackAreKnownToTheStaff)
{
    VoicePiece p{2};
    SONote* first = p.Chord(0, kQuarterValue);
    p.Chord(0, kQuarterValue);
    SONote* third = p.Chord(1, kQuarterValue);
    p.V().CreateOttava(first, third, 1);
    const std::string bytes = WriteVoiceRecord(p.V());

    p.V().Clear();
    ASSERT_TRUE(p.piece.GetStaff(0)->_octChange.empty());
    ReadVoiceRecord(bytes, p.V());
    const auto& lines = p.piece.GetStaff(0)->_octChange;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->_from, p.V().GetFirstEvent());
    EXPECT_EQ(lines[0]->_to->_ibar, 1);
    EXPECT_EQ(lines[0]->_ottavaKind, 1);

    // Reading the same record again (an undo snapshot) does not list the line twice.
    p.V().UnregisterOttavas();
    p.V().Clear();
    ReadVoiceRecord(bytes, p.V());
    EXPECT_EQ(p.piece.GetStaff(0)->_octChange.size(), 1u);
}

TEST(VoiceRecordLoad, TheTimingSwitchTracesTheEventsAndTheWholeVoice)
{
    VoicePiece p{1};
    p.Chord(0, kQuarterValue);
    const std::string bytes = WriteVoiceRecord(p.V());
    p.V().Clear();

    std::vector<std::string> traced;
    ScopedDebugOutput hook{[&traced](const char* text) { traced.emplace_back(text); }};
    {
        TimingSwitch on;
        ReadVoiceRecord(bytes, p.V());
    }
    std::string all;
    for (const std::string& t : traced)
        all += t;
    const size_t events = all.find("Gesamtzeit f\xFCr Events  ");
    const size_t voice = all.find("Gesamtzeit f\xFCr Voice  ");
    ASSERT_NE(events, std::string::npos) << all;
    ASSERT_NE(voice, std::string::npos) << all;
    EXPECT_LT(events, voice);

    traced.clear();
    p.V().Clear();
    ReadVoiceRecord(bytes, p.V());
    EXPECT_TRUE(traced.empty());
}

} // namespace
