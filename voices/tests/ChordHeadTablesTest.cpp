// ChordHeadTablesTest.cpp: a chord's dump by the kind of its staff (pitched, percussion, drum
// map, tablature) and its first syllable; heads of an old record on a drum-map staff; the stem
// of a voice whose bars set the direction.
#include "VoicePieceFixture.h"
#include "document/Clef.h"
#include "document/Drummap.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "voices/SONote.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A staff of `type`; a drum-map staff plays the General MIDI map (a plain head on line 5 is
// key 38, none sits on line 12).
void MakeStaff(MasterStaff& staff, int type)
{
    staff._type = static_cast<uint8_t>(type);
    if (type == 2) {
        staff._pDrummap = std::make_unique<Drummap>();
        staff._pDrummap->MakeGMStandard();
    }
}

std::string After(const std::string& text, const std::string& marker)
{
    const size_t at = text.find(marker);
    return at == std::string::npos ? std::string() : text.substr(at + marker.size());
}

}  // namespace

TEST(ChordHeadTables, TheDumpListsTheHeadsInTheFormOfTheStaff)
{
    struct Case
    {
        const char* name;
        int type;
        const char* table;
    };
    const Case cases[] = {
        {"percussion", 1, "Nr.  Pitch DStep Step Vel. Soundname\n 1 :  38  37   5 100 Acoustic Snare\n"
                          " 2 :  -1  39  12  90 NOSOUND\n"},
        {"drum map", 2, "Nr.  Pitch DStep/Alt Step Vel. Soundname\n 1 : c=38 d=37 a=0 s= 5 v=100   Acoustic Snare\n"
                        " 2 : c=-1 d=39 a=0 s=12 v= 90   NOSOUND\n"},
        {"tablature", 3, "Nr.  String  Fret   Pitch\n 1 :  2    3   38 \n 2 :  4    0   -1 \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoicePiece f(2);
        MakeStaff(*f.piece.GetStaff(0), c.type);
        SONote* chord = f.Chord(0, NoteValue(NVQuarter, 1));
        chord->_notes.clear();
        Note low(5, 37, 0);
        low._midiKey = 38;
        low._vel = 100;
        low._string = 2;
        low._fret = 3;
        Note high(12, 39, 0);
        high._midiKey = 255;
        high._vel = 90;
        high._string = 4;
        high._fret = 0;
        chord->_notes = {low, high};
        chord->_noteCount = 2;
        EXPECT_EQ(chord->DumpHeads(), c.table);
        EXPECT_EQ(After(chord->Dump(), "keine Lyrics\n"), std::string(c.table) + "\n");
    }

    // A pitched staff keeps the head records' own table.
    VoicePiece f(2);
    SONote* chord = f.Chord(0, NoteValue(NVQuarter, 1));
    EXPECT_EQ(chord->DumpHeads(), Note::DumpHeader() + chord->_notes[0].Dump());
}

TEST(ChordHeadTables, TheDumpShowsTheFirstSyllable)
{
    VoicePiece f(2);
    SONote* chord = f.Chord(0, NoteValue(NVQuarter, 1));
    EXPECT_NE(chord->Dump().find("Lyrics:\nkeine Lyrics\n"), std::string::npos);
    auto* lyrics = new EventLyrics();
    lyrics->AppendLine();
    lyrics->GetSyllable(0)->SetText("la");
    chord->SetLyrics(lyrics);
    EXPECT_NE(chord->Dump().find("Lyrics:\n  la\n"), std::string::npos) << chord->Dump();
}

TEST(ChordHeadTables, AnOldRecordOnADrumMapStaffTakesKeysAndStepsFromTheMap)
{
    VoicePiece f(2);
    MasterStaff& staff = *f.piece.GetStaff(0);
    SONote* chord = f.Chord(0, NoteValue(NVQuarter, 1));
    Note placed(5, 0, 0);
    Note unplaced(12, 0, 0);
    chord->_notes = {placed, unplaced};
    chord->_noteCount = 2;

    // Not on a drum-map staff: nothing changes.
    chord->TakeOldDrumHeads();
    EXPECT_EQ(chord->_notes[0]._step, 0);

    MakeStaff(staff, 2);
    chord->TakeOldDrumHeads();
    const int bottom = staff.GetClefAt(BarTime{0, 0}).BottomStep();
    EXPECT_EQ(chord->_notes[0]._midiKey, 38);
    EXPECT_EQ(chord->_notes[0]._step, 5 + bottom);
    EXPECT_EQ(chord->_notes[1]._midiKey, 255);
    EXPECT_EQ(chord->_notes[1]._step, 12 + bottom);
}

TEST(ChordHeadTables, AVoiceWhoseBarsSetTheStemFollowsTheBar)
{
    struct Case
    {
        int barDirection;
        int line;
        int up;
    };
    // 0 stems up, 1 stems down, 2 the chord's own automatic direction.
    const Case cases[] = {{0, 8, 1}, {1, 0, 0}, {2, 0, 1}, {2, 8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barDirection * 100 + c.line);
        VoicePiece f(2);
        f.V()._stemOptions.mode = 1;
        f.V().GetBarRecord(0)._stemDirection = static_cast<uint8_t>(c.barDirection);
        SONote* chord = f.Chord(0, NoteValue(NVQuarter, 1), 37 + c.line);
        chord->UpdateAutoStemDirection();
        chord->UpdateStemDirection();
        EXPECT_EQ(chord->_stemUp, c.up);
    }
}
