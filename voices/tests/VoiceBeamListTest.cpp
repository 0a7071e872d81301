// VoiceBeamListTest.cpp: the voice's operations on its beam list: finding by first event,
// removing, size and fan, range updates, locations, user marks and subdivisions.
#include "core/diag/Trace.h"
#include "midi/MidiTrack.h"
#include "notation/Beam.h"
#include "voices/BarRecord.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two bars of four eighths each, beamed in pairs: beams 0-1, 2-3 in bar 0 and 4-5, 6-7 in bar 1.
struct BeamedBars : VoicePiece
{
    std::vector<SONote*> e;
    std::vector<Beam*> beams;
    BeamedBars() : VoicePiece(2, Meter(1, 2, 4))
    {
        for (int i = 0; i < 8; ++i)
            e.push_back(Chord(i / 4, kEighthValue));
        for (int i = 0; i < 8; i += 2)
            beams.push_back(V().CreateBeam(e[static_cast<size_t>(i)], e[static_cast<size_t>(i + 1)]));
        for (Beam* b : beams)
            b->_analysis |= 1;
    }
    std::string Valid() const
    {
        std::string out;
        for (const Beam* b : beams)
            out += (b->_analysis & 1) ? '1' : '0';
        return out;
    }
};

TEST(VoiceBeamList, BeamsAreFoundByTheirFirstEventOnly)
{
    BeamedBars f;
    EXPECT_EQ(f.V().FindBeamStartingAt(f.e[2]), f.beams[1]);
    EXPECT_EQ(f.V().FindBeamStartingAt(f.e[3]), nullptr);

    f.V().SetBeamFan(f.e[2], 1);
    EXPECT_EQ(f.beams[1]->_userFlags & 3, Beam::kFanOpen);
    f.V().SetBeamFan(f.e[2], -1);
    EXPECT_EQ(f.beams[1]->_userFlags & 3, Beam::kFanClose);
    f.V().SetBeamFan(f.e[2], 0);
    EXPECT_EQ(f.beams[1]->_userFlags & 3, 0);
    f.V().SetBeamFan(f.e[3], 1);   // not a first event: nothing
    EXPECT_EQ(f.beams[1]->_userFlags & 3, 0);

    f.V().SetBeamNoteSize(f.e[4], 1);
    EXPECT_EQ(f.beams[2]->_noteSize, 1);
    EXPECT_NE(f.beams[2]->_userFlags & Beam::kUserSize, 0);
}

TEST(VoiceBeamList, RangeOperationsTakeTheBeamsOfTheirBars)
{
    BeamedBars f;
    f.V().InvalidateBeams(1, 1);
    EXPECT_EQ(f.Valid(), "1100");
    f.V().InvalidateBeams(0, -1);
    EXPECT_EQ(f.Valid(), "0000");

    // Locations: only beams with a location become undecided; user settings may stay.
    f.beams[0]->_location = Beam::ABOVE;
    f.beams[0]->_analysis |= 1;
    f.beams[1]->_locSetting = Beam::USER;
    f.beams[1]->_location = Beam::BELOW;
    f.V().ResetBeamLocations(true);
    EXPECT_EQ(f.beams[0]->_location, Beam::TODO);
    EXPECT_EQ(f.beams[0]->_analysis & 1, 0);
    EXPECT_EQ(f.beams[0]->_locSetting, Beam::VOICE);
    EXPECT_EQ(f.beams[1]->_location, Beam::BELOW);
    EXPECT_EQ(f.beams[1]->_locSetting, Beam::USER);
    f.V().ResetBeamLocations(false);
    EXPECT_EQ(f.beams[1]->_location, Beam::TODO);
    EXPECT_EQ(f.beams[1]->_locSetting, Beam::VOICE);
}

TEST(VoiceBeamList, InvalidatingTheBeamOfAnUnbeamedEventLeavesATrace)
{
    BeamedBars f;
    f.V().InvalidateBeamOf(f.e[5]);
    EXPECT_EQ(f.Valid(), "1101");

    std::vector<std::string> traced;
    ScopedDebugOutput hook{[&traced](const char* text) { traced.emplace_back(text); }};
    SORest* rest = f.Rest(1, kQuarterValue);
    f.V().InvalidateBeamOf(rest);
    std::string all;
    for (const std::string& t : traced)
        all += t;
    EXPECT_NE(all.find("Fehler: Beam-Note ohne Balken:\n"), std::string::npos) << all;
}

TEST(VoiceBeamList, RemovingABeamTakesItOutOfTheList)
{
    BeamedBars f;
    f.V().RemoveBeamOf(f.e[3]);
    EXPECT_EQ(f.V().FindBeamStartingAt(f.e[2]), nullptr);
    EXPECT_EQ(f.V().FindBeamStartingAt(f.e[0]), f.beams[0]);
    f.V().RemoveBeamOf(nullptr);
}

TEST(VoiceBeamList, UserMarksAndAutomaticRequests)
{
    BeamedBars f;
    f.e[0]->_beamUser = 1;
    f.e[1]->_beamUser = 2;
    f.e[6]->_beamUser = 1;
    for (int bar = 0; bar < 2; ++bar)
        f.V().GetBarRecord(bar)._flags &= static_cast<uint8_t>(~1);
    f.V()._updateFlags = 0;
    f.V().ResetUserBeams(f.e[0], f.e[3]);
    EXPECT_EQ(f.e[0]->_beamUser, 0);
    EXPECT_EQ(f.e[1]->_beamUser, 0);
    EXPECT_EQ(f.e[6]->_beamUser, 1);   // outside the range
    EXPECT_EQ(f.V()._updateFlags & 12, 12);
    EXPECT_NE(f.V().GetBarRecord(0)._flags & 1, 0);
    EXPECT_EQ(f.V().GetBarRecord(1)._flags & 1, 0);

    f.V().RequestAutoBeams();
    EXPECT_NE(f.V().GetBarRecord(1)._flags & 1, 0);
}

TEST(VoiceBeamList, SubdividingAroundARangeKeepsOnlyThePrimaryBeamThere)
{
    VoicePiece p(1);
    std::vector<SONote*> e;
    for (int i = 0; i < 4; ++i)
        e.push_back(p.Chord(0, NoteValue(NV16th, 0, 1, 1)));
    ASSERT_NE(p.V().CreateBeam(e[0], e[3]), nullptr);
    for (SONote* x : e)
        x->_beamMember = 1;
    e[0]->_beamStart = 1;
    e[3]->_beamEnd = 1;
    p.V().SubdivideBeamsAround(e[2], e[2]);
    EXPECT_EQ(e[1]->_beamDiv, 1);
    EXPECT_EQ(e[2]->_beamDiv, 1);
    // At the beam's own ends there is nothing to subdivide.
    e[1]->_beamDiv = e[2]->_beamDiv = 0;
    p.V().SubdivideBeamsAround(e[0], e[3]);
    EXPECT_EQ(e[0]->_beamDiv + e[1]->_beamDiv + e[2]->_beamDiv + e[3]->_beamDiv, 0);
}

} // namespace

namespace {

TEST(VoiceTrack, TheActiveVoiceIsTheStaffsChoice)
{
    VoicePiece p(1);
    Voice* second = new Voice(&p.piece.GetBarList(), &p.piece._staves);
    p.piece.AddVoice(second, p.piece.GetStaff(0));
    EXPECT_TRUE(p.V().IsActiveVoice());
    EXPECT_FALSE(second->IsActiveVoice());
    second->MakeActiveVoice();
    EXPECT_TRUE(second->IsActiveVoice());
    EXPECT_FALSE(p.V().IsActiveVoice());
}

TEST(VoiceTrack, TheVolumeComesBackFromThePlayingTrackOnly)
{
    VoicePiece p(1);
    p.V()._trackVolume = 90;
    p.V().TakeTrackVolume();   // no track: unchanged
    EXPECT_EQ(p.V()._trackVolume, 90);
    MidiTrack track;
    track.SetVolume(64);
    p.V()._pMidiTrack = &track;
    p.V().TakeTrackVolume();
    EXPECT_EQ(p.V()._trackVolume, 64);
    p.V()._pMidiTrack = nullptr;
}

TEST(VoiceTrack, NotePairsEndTwoTicksEarly)
{
    MidiTrack track;
    Voice::AddNotePairs({{60, 100}, {64, 80}}, 3, track, 960, 480, false);
    ASSERT_EQ(track.NumEvents(), 4);
    struct Want { int time, status, key, velocity; };
    const Want want[] = {{960, 0x93, 60, 100}, {1438, 0x83, 60, 100}, {960, 0x93, 64, 80}, {1438, 0x83, 64, 80}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const MidiEvent& m = track.Events()[static_cast<size_t>(i)];
        EXPECT_EQ(m.time, want[i].time);
        EXPECT_EQ(m.status, want[i].status);
        EXPECT_EQ(m.data1, want[i].key);
        EXPECT_EQ(m.data2, want[i].velocity);
    }
}

} // namespace
