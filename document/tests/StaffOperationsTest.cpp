// StaffOperationsTest.cpp: a staff's names, transposition, type changes and voice operations on pieces read from Oxel text,
// with the result written as Oxel and read back.
#include "core/MusicTerms/Pitch.h"
#include "document/ChordDetection.h"
#include "document/Doc.h"
#include "document/Drummap.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/tests/DocumentTestSupport.h"
#include "document/tests/PieceOxelFixture.h"
#include "document/Snapshots.h"
#include "commands/undo/UndoManager.h"
#include "files/native/NativeDocument.h"
#include "files/native/NativeSnapshots.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "files/oxel/document/DocWriter.h"
#include "notation/ChordTable.h"
#include "notation/EventChord.h"
#include "notation/EventLyrics.h"
#include "core/text/Language.h"
#include "testing/RecordingUi.h"
#include "text/MBarText.h"
#include "text/PieceText.h"
#include "text/TextBase.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// Messages in English, as the texts the tests compare.
class EnglishEnvironment : public testing::Environment
{
public:
    void SetUp() override { SetLanguage(0); }
};
const testing::Environment* const theEnvironment = testing::AddGlobalTestEnvironment(new EnglishEnvironment);

using StaffOperationsLoaded = PieceFromOxel;

// The MIDI keys of every chord of a voice, chord by chord.
std::vector<std::vector<int>> StaffKeys(const Voice& voice)
{
    std::vector<std::vector<int>> all;
    for (Event* e = voice.GetFirstEvent(); e; e = e->_next) {
        auto* chord = dynamic_cast<SONote*>(e);
        if (!chord)
            continue;
        std::vector<int> keys;
        for (int i = 0; i < chord->GetNoteCount(); ++i)
            keys.push_back(Pitch(chord->GetNote(i)._step, chord->GetNote(i)._alter).Val());
        all.push_back(keys);
    }
    return all;
}

// Sounding keys: the written keys moved by the staff's transposition.
std::vector<std::vector<int>> SoundingKeys(const MasterStaff& staff)
{
    auto keys = StaffKeys(*staff._voices[0]);
    for (auto& chord : keys)
        for (int& k : chord)
            k += staff._transposition.GetChromaticStep();
    return keys;
}

std::vector<std::vector<int>> Shifted(std::vector<std::vector<int>> keys, int n)
{
    for (auto& chord : keys)
        for (int& k : chord)
            k += n;
    return keys;
}

// One head of each chord: 0 the lowest, -1 the highest, 1 the second.
std::vector<std::vector<int>> Head(const std::vector<std::vector<int>>& keys, int rank)
{
    std::vector<std::vector<int>> out;
    for (const auto& chord : keys) {
        const int n = static_cast<int>(chord.size());
        const int i = rank >= 0 ? std::min(rank, n - 1) : n + rank;
        out.push_back({chord[static_cast<size_t>(i)]});
    }
    return out;
}

const char* const kChords = "Music\nVoice\n Time{4/4} 2<ceg> <df/a> | 1<ce> |\nEnd\nEnd\n";
const char* const kTwoVoices = "Music\nVoice\n Time{4/4} 2e f |\nEnd\nAddVoice\n Time{4/4} 2c d |\nEnd\nEnd\n";

} // namespace

// -- names

TEST(StaffNames, TextsFollowTheStringsAndReportBack)
{
    StaffOperationsLoaded f("Music\nStaff{name=\"Flute\" abbrev=\"Fl.\"}\nStaff{}\nStaff{}\nVoice\n 1c |\nEnd\n"
             "Voice\n 1c |\nEnd\nVoice\n 1c |\nEnd\nEnd\n");
    MasterStaff& flute = f.Staff(0);
    for (int i = 0; i < 3; ++i)
        f.Staff(i).CreateNameTexts();
    ASSERT_NE(flute.GetNameText(), nullptr);
    ASSERT_NE(flute.GetAbbrevText(), nullptr);
    EXPECT_EQ(flute.GetNameGroupText(), nullptr);
    EXPECT_EQ(flute.GetNameText()->GetPlainText(), "Flute");
    EXPECT_EQ(flute.GetShortName(), "Fl.");
    EXPECT_TRUE(flute.HasName());

    MasterStaff& third = f.Staff(2);
    EXPECT_EQ(third.GetNameText(), nullptr);
    EXPECT_EQ(third.GetShortName(), "3");
    EXPECT_EQ(third.GetSystemName(4), "System 4");
    EXPECT_EQ(third.GetNameHeight(), 0);

    // A dragged name stores its place in staff units, so a resize keeps the relative place.
    TextObject* name = flute.GetNameText();
    name->_x = flute.ScalePoint(40, 0).x;
    name->_y = flute.ScalePoint(0, -120).y;
    flute.OnTextNotify(1, *name);
    EXPECT_EQ(flute._nameShift, CPoint(40, -120));
    flute.ResizeToSmall();
    EXPECT_EQ(flute._nameShift, CPoint(40, -120));
    EXPECT_EQ(flute.GetNameText()->_y, flute.ScalePoint(0, -120).y);

    flute.GetNameText()->SetText("Piccolo");
    flute.OnTextNotify(2, *flute.GetNameText());
    EXPECT_EQ(flute._name, "Piccolo");
}

TEST(StaffNames, NamesAreAsSmallAsTheirStaff)
{
    // A score of small staves (an orchestral score at two thirds of the usual size) has names
    // in proportion, whether the staff was small before its names were made or became small after.
    StaffOperationsLoaded f("Music\nStaff{name=\"Contrabassoon\" abbrev=\"C Bsn\"}\nStaff{}\nVoice\n 1c |\nEnd\n"
                            "Voice\n 1c |\nEnd\nEnd\n");
    MasterStaff& usual = f.Staff(0);
    usual.CreateNameTexts();
    ASSERT_NE(usual.GetNameText(), nullptr);
    ASSERT_EQ(usual._size, 700);
    const CRect full = usual.GetNameText()->GetBox();
    const CRect abbrev = usual.GetAbbrevText()->GetBox();

    MasterStaff& small = f.Staff(1);
    small.SetSize(466, 2);
    small.SetNames("Contrabassoon", "C Bsn");
    MasterStaff& shrunk = usual;
    shrunk.SetSize(466, 2);
    for (const MasterStaff* staff : {&small, &shrunk}) {
        for (const auto& [text, before] : {std::pair{staff->GetNameText(), full}, std::pair{staff->GetAbbrevText(), abbrev}}) {
            ASSERT_NE(text, nullptr);
            const CRect box = text->GetBox();
            EXPECT_NEAR(box.Height(), before.Height() * 2 / 3, before.Height() / 10) << text->GetPlainText();
            EXPECT_NEAR(box.Width(), before.Width() * 2 / 3, before.Width() / 10) << text->GetPlainText();
        }
    }
    // Back at the usual size, the usual names.
    shrunk.SetSize(700, 0);
    EXPECT_EQ(shrunk.GetNameText()->GetBox().Height(), full.Height());
}

TEST(StaffNames, GroupModeMovesThePairAndBack)
{
    StaffOperationsLoaded f("Music\nStaff{name=\"Violin\" abbrev=\"Vl.\"}\nVoice\n 1c |\nEnd\nEnd\n");
    MasterStaff& s = f.Staff(0);
    EXPECT_FALSE(s.SetGroupMode(false));
    EXPECT_TRUE(s.SetGroupMode(true));
    EXPECT_EQ(s._nameGroup, "Violin");
    EXPECT_EQ(s._abbrevGroup, "Vl.");
    EXPECT_TRUE(s._name.empty());
    EXPECT_TRUE(s._abbrev.empty());
    EXPECT_TRUE(s.HasName());
    EXPECT_FALSE(s.SetGroupMode(true));

    s._abbrev = "V";
    EXPECT_TRUE(s.SetGroupMode(false));
    EXPECT_EQ(s._name, "Violin");
    EXPECT_EQ(s._abbrev, "V");          // only an empty pair takes the group string
    EXPECT_EQ(s._nameGroup, "Violin");  // the group strings stay
}

TEST(StaffNames, PartsOfSeveralNames)
{
    struct Case
    {
        const char* name;
        int index;
        const char* kept;
    } const cases[] = {
        {"Flute", 1, "Flute"},          {"A\\\\B\\\\C", 1, "B"},   {"A\\\\B\\\\C", 0, "A"},
        {"A\\\\B\\\\C", 2, "C"},        {"A\\\\B", 2, "B"},        {"A\\\\B", 3, "B"},
        {"A\\\\B\\\\C\\\\D", 3, "D"},   {"A\\\\B", 7, "A\\\\B"},   {"", 2, ""},
    };
    Piece piece(nullptr);
    MasterStaff* staff = piece.AppendStaff();
    for (const Case& c : cases) {
        staff->_name = c.name;
        staff->KeepNamePart(c.index);
        EXPECT_EQ(staff->_name, c.kept) << c.name << " part " << c.index;
    }

    MasterStaff* other = piece.AppendStaff();
    staff->SetNames("Oboe", "");
    other->SetNames("Clarinet", "Cl.");
    staff->AppendNamesOf(*other);
    EXPECT_EQ(staff->_name, "Oboe\\\\Clarinet");
    EXPECT_EQ(staff->_abbrev, "\\\\Cl.");
}

TEST(StaffNames, NamesRecordRoundTrip)
{
    Piece piece(nullptr);
    MasterStaff* staff = piece.AppendStaff();
    StaffNamesRecord r;
    r.volta = true;
    r.showBarNumbers = true;
    r.name = "Horn";
    r.abbrev = "Hn.";
    r.nameGroup = "Horns";
    r.nameShift = CPoint(10, 20);
    r.abbrevGrpShift = CPoint(-5, 5);
    r.group = 1;
    r.sizeKind = 1;
    staff->SetNamesRecord(r);
    EXPECT_EQ(staff->_size, piece._smallStaff);
    EXPECT_TRUE(piece.TestUpdateFlags(Piece::kLineBreaks));
    StaffNamesRecord back;
    staff->GetNamesRecord(back);
    EXPECT_EQ(back.volta, r.volta);
    EXPECT_EQ(back.showBarNumbers, r.showBarNumbers);
    EXPECT_EQ(back.name, r.name);
    EXPECT_EQ(back.abbrev, r.abbrev);
    EXPECT_EQ(back.nameGroup, r.nameGroup);
    EXPECT_EQ(back.nameShift, r.nameShift);
    EXPECT_EQ(back.abbrevGrpShift, r.abbrevGrpShift);
    EXPECT_EQ(back.group, r.group);
    EXPECT_EQ(back.sizeKind, 1);
    ASSERT_NE(staff->GetNameGroupText(), nullptr);
}

TEST(StaffNames, NamesSurviveTheNativeRecordAndOxel)
{
    StaffOperationsLoaded f("Music\nStaff{name=\"Alto \\\"Sax\\\"\" abbrev=\"A.Sx.\"}\nVoice\n 1c |\nEnd\nEnd\n");
    MasterStaff& s = f.Staff(0);
    s.CreateNameTexts();
    const std::string bytes = WriteBytes(s);
    MasterStaff read(f.piece);
    ReadBytes(read, bytes);
    EXPECT_EQ(read._name, s._name);
    ASSERT_NE(read.GetNameText(), nullptr);
    EXPECT_EQ(WriteBytes(read), bytes);

    const std::string text = PieceOxel(*f.piece);
    StaffOperationsLoaded back(text);
    EXPECT_EQ(back.Staff(0)._name, s._name);
    EXPECT_EQ(back.Staff(0)._abbrev, "A.Sx.");
}

// -- transposition

TEST(StaffTransposition, RewritingKeepsTheSound)
{
    StaffOperationsLoaded f(kChords);
    MasterStaff& s = f.Staff(0);
    const auto sounding = SoundingKeys(s);
    const auto before = StaffKeys(*s._voices[0]);
    s.SetTransposition(Interval(1, 0, -1));   // a major second down: written a tone higher
    EXPECT_EQ(SoundingKeys(s), sounding);
    EXPECT_EQ(StaffKeys(*s._voices[0]), Shifted(before, 2));
    // Saved natively and loaded again: the same written notes and interval, the same bytes.
    const std::string bytes = WriteNativeBytes(f.doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, NativeReadOptions()).code, 0);
    MasterStaff& back = *loaded.GetPiece(0)->GetStaff(0);
    EXPECT_EQ(StaffKeys(*back._voices[0]), StaffKeys(*s._voices[0]));
    EXPECT_EQ(back._transposition, s._transposition);
    EXPECT_EQ(back._keyDiff, s._keyDiff);
    EXPECT_EQ(WriteNativeBytes(loaded), bytes);

    // Keeping the written notes lets the sound follow.
    const auto written = StaffKeys(*s._voices[0]);
    s.SetTranspositionKeepWritten(Interval(5, -1, -1));   // a minor sixth down
    EXPECT_EQ(StaffKeys(*s._voices[0]), written);
    EXPECT_TRUE(s.TestUpdateFlags(MasterStaff::kAlterations));
}

TEST(StaffTransposition, SameIntervalChangesNothing)
{
    StaffOperationsLoaded f(kChords);
    MasterStaff& s = f.Staff(0);
    const auto keys = StaffKeys(*s._voices[0]);
    s.SetTransposition(Interval(0, 0, 1));
    s.SetTransposition(Interval(0, 0, -1));
    EXPECT_EQ(StaffKeys(*s._voices[0]), keys);
    EXPECT_TRUE(MasterStaff::SameTransposition(Interval(0, 1, 1), Interval(0, -1, -1)));
    EXPECT_FALSE(MasterStaff::SameTransposition(Interval(0, 1, 1), Interval(0, -1, 1)));
    EXPECT_FALSE(MasterStaff::SameTransposition(Interval(1, 0, 1), Interval(1, 0, -1)));
}

TEST(StaffTransposition, DisplayPitchSuspension)
{
    StaffOperationsLoaded f(kChords);
    MasterStaff& s = f.Staff(0);
    const auto keys = StaffKeys(*s._voices[0]);
    s.SetTranspositionSuspended(true);   // no transposition: nothing changes, nothing saved
    EXPECT_EQ(StaffKeys(*s._voices[0]), keys);
    EXPECT_EQ(s._savedTransposition, Interval(0, 0, 1));
    s.SetTransposition(Interval(1, 0, -1));   // only stored while suspended
    EXPECT_EQ(StaffKeys(*s._voices[0]), keys);
    EXPECT_EQ(s._transposition, Interval(0, 0, 1));
    s.SetTranspositionSuspended(false);   // applied now
    EXPECT_FALSE(s._transpositionSuspended);
    EXPECT_EQ(s._transposition, Interval(1, 0, -1));
    EXPECT_EQ(StaffKeys(*s._voices[0]), Shifted(keys, 2));
    s.SetTranspositionSuspended(true);   // back to sounding pitch, the interval saved
    EXPECT_EQ(StaffKeys(*s._voices[0]), keys);
    EXPECT_EQ(s._savedTransposition, Interval(1, 0, -1));
}

TEST(StaffTransposition, SemitonesUpAndDownRestoreThePitches)
{
    StaffOperationsLoaded f(kChords);
    MasterStaff& s = f.Staff(0);
    const auto keys = StaffKeys(*s._voices[0]);
    s.TransposeUpSemitone();
    EXPECT_EQ(StaffKeys(*s._voices[0]), Shifted(keys, 1));
    EXPECT_FALSE(f.piece->_midiTracksValid);
    s.TransposeDownSemitone();
    EXPECT_EQ(StaffKeys(*s._voices[0]), keys);
    EXPECT_NE(s.DumpTranspositionText().find("Tonartdifferenz = 0"), std::string::npos);
}

// -- type, size, steps

TEST(StaffType, ChangesWithLinesClefsAndSounds)
{
    StaffOperationsLoaded f(kChords);
    MasterStaff& s = f.Staff(0);
    s._midi.sound = 0;
    s.ChangeStaffType(3, false);
    EXPECT_EQ(s._type, 3);
    EXPECT_EQ(s._lines, 6);
    EXPECT_EQ(s._midi.sound, 25);
    EXPECT_EQ(s._startClef.Kind(), 15);
    EXPECT_DOUBLE_EQ(s._scale, 1.3);

    s._midi.channel = 9;
    s.ChangeStaffType(0, false);
    EXPECT_EQ(s._lines, 5);
    EXPECT_EQ(s._startClef.Kind(), 1);
    EXPECT_EQ(s._midi.channel, 0);

    s._midi.sound = 0;
    s.SetTransposition(Interval(1, 0, -1));
    s.ChangeStaffType(3, true);
    EXPECT_EQ(s._lines, 4);
    EXPECT_EQ(s._midi.sound, 33);
    EXPECT_EQ(s._transposition, Interval(0, 0, 1));
    EXPECT_TRUE(s.IsValidStep(6));
    EXPECT_FALSE(s.IsValidStep(8));
    EXPECT_FALSE(s.IsValidStep(3));
    EXPECT_FALSE(s.IsValidStep(-2));

    s.ChangeStaffType(1, false);
    EXPECT_EQ(s._lines, 1);
    EXPECT_EQ(s._midi.channel, 9);
    EXPECT_EQ(s._startClef.Kind(), 14);
    EXPECT_FALSE(s.IsPitchedAndAudible());
    EXPECT_TRUE(s.IsSingleVoicePercussion());

    s.ChangeStaffType(2, false);
    EXPECT_EQ(s._type, 2);
    ASSERT_NE(s._pDrummap, nullptr);
    EXPECT_TRUE(s.IsValidStep(s._pDrummap->lostep));
    EXPECT_FALSE(s.IsValidStep(s._pDrummap->histep + 1));
    s.ChangeStaffType(0, false);
    EXPECT_EQ(s._pDrummap, nullptr);
    EXPECT_EQ(s._startClef.Kind(), 1);
}

TEST(StaffType, TuningsAndSteps)
{
    Piece piece(nullptr);
    MasterStaff* s = piece.AppendStaff();
    s->ChangeStaffType(3, false);
    s->SetTuning({28, 33, 38, 43});
    EXPECT_EQ(s->_lines, 4);
    EXPECT_EQ(s->_tuning.size(), 4u);

    s->ChangeStaffType(0, false);
    s->SetDrawScale(1.0);
    const int space = s->_drawSpace;
    EXPECT_EQ(s->StepToY(1), -(space / 2));
    EXPECT_EQ(s->StepToY(-1), -(space / 2) + space);
    EXPECT_EQ(s->StepToY(4), -2 * space);
}

// -- voices

TEST(StaffVoices, SplitAndMergeChords)
{
    StaffOperationsLoaded f(kChords);
    MasterStaff& s = f.Staff(0);
    EXPECT_EQ(s.ProposeSplitCount(), 3);
    const auto chords = StaffKeys(*s._voices[0]);
    const auto created = s.SplitVoice(0);
    ASSERT_EQ(created.size(), 2u);
    ASSERT_EQ(s.NumVoices(), 3);
    EXPECT_EQ(f.piece->NumVoices(), 3);
    // The first voice keeps the top notes, the new voices the second and the first.
    EXPECT_EQ(StaffKeys(*s._voices[0]), Head(chords, -1));
    EXPECT_EQ(StaffKeys(*s._voices[1]), Head(chords, 1));
    EXPECT_EQ(StaffKeys(*s._voices[2]), Head(chords, 0));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s._voices[static_cast<size_t>(i)]->GetVoiceIndex(), i);

    // Written and read back, the split voices stay apart.
    StaffOperationsLoaded back(PieceOxel(*f.piece));
    ASSERT_EQ(back.Staff(0).NumVoices(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(StaffKeys(*back.Staff(0)._voices[static_cast<size_t>(i)]), StaffKeys(*s._voices[static_cast<size_t>(i)]));

    s.MergeVoices();
    ASSERT_EQ(s.NumVoices(), 1);
    EXPECT_EQ(f.piece->NumVoices(), 1);
    EXPECT_EQ(StaffKeys(*s._voices[0]), chords);
}

TEST(StaffVoices, DeletingKeepingAndCounting)
{
    StaffOperationsLoaded f(kTwoVoices);
    MasterStaff& s = f.Staff(0);
    ASSERT_EQ(s.NumVoices(), 2);
    const auto lower = StaffKeys(*s._voices[1]);
    EXPECT_EQ(s.CountUpToLastFilledVoice(), 2);
    EXPECT_EQ(s.ExtraEventCount(), 0);
    EXPECT_FALSE(s.AllVoicesEmptyInBar(0));
    EXPECT_TRUE(s.AllVoicesEmptyInBar(1));
    EXPECT_FALSE(s.VoiceBarIsEmpty(1, 0));
    EXPECT_THROW(s.VoiceBarIsEmpty(2, 0), std::out_of_range);

    s.SetActiveVoice(1);
    s.MoveActiveVoice();   // the last voice swaps with the one before and stays active
    EXPECT_EQ(s._activeVoice, 0);
    EXPECT_EQ(StaffKeys(*s._voices[0]), lower);
    s.MoveActiveVoice();
    EXPECT_EQ(s._activeVoice, 1);

    s.DeleteVoice(1);   // the active last voice: the new last one becomes active
    EXPECT_EQ(s._activeVoice, 0);
    EXPECT_EQ(f.piece->NumVoices(), 1);
    EXPECT_THROW(s.DeleteVoice(3), std::out_of_range);

    StaffOperationsLoaded g(kTwoVoices);
    g.Staff(0)._name = "Sop.\\\\Alt.";
    g.Staff(0).KeepOnlyVoice(1);
    ASSERT_EQ(g.Staff(0).NumVoices(), 1);
    EXPECT_EQ(g.Staff(0)._name, "Alt.");
    EXPECT_EQ(StaffKeys(*g.Staff(0)._voices[0]), lower);
    EXPECT_EQ(g.piece->NumVoices(), 1);
}

TEST(StaffVoices, EmptyVoicesGoButOneStays)
{
    StaffOperationsLoaded f("Music\nVoice\n 1c |\nEnd\nAddVoice\n 1p |\nEnd\nAddVoice\n 1p |\nEnd\nEnd\n");
    MasterStaff& s = f.Staff(0);
    ASSERT_EQ(s.NumVoices(), 3);
    EXPECT_EQ(s.CountUpToLastFilledVoice(), 2);
    s.DeleteEmptyVoicesExceptLast();
    EXPECT_EQ(s.NumVoices(), 2);
    s.DeleteEmptyVoices();
    EXPECT_EQ(s.NumVoices(), 1);
    s.DeleteEmptyVoices();
    EXPECT_EQ(s.NumVoices(), 1);
}

TEST(StaffVoices, StemsPerBarAndRestPairs)
{
    StaffOperationsLoaded f("Music\nVoice\n 2e 4p p |\nEnd\nAddVoice\n 2c 4p a |\nEnd\nAddVoice\n 1\\a |\nEnd\nEnd\n");
    MasterStaff& s = f.Staff(0);
    for (Voice* v : s._voices)
        v->_stemOptions.mode = 2;
    s.SetStemDirectionsPerBar();
    EXPECT_EQ(s._voices[0]->GetBarRecord(0)._stemDirection, 0);
    EXPECT_EQ(s._voices[1]->GetBarRecord(0)._stemDirection, 1);
    EXPECT_EQ(s._voices[2]->GetBarRecord(0)._stemDirection, 1);

    s.ArrangeRestsOfTwoVoices();
    // The rests at time 1920 meet: the upper one moves up, the lower one down.
    Event* upper = s._voices[0]->FindEventAtTime(0, 1920);
    Event* lower = s._voices[1]->FindEventAtTime(0, 1920);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    f.piece->_joinRests = false;
    s.ArrangeRestsOfTwoVoices();
    EXPECT_GT(upper->GetYShift(), 0);
    EXPECT_LT(lower->GetYShift(), 0);
}

TEST(StaffVoices, OwnMeterCarriesOnUntilTheNextChange)
{
    StaffOperationsLoaded f("Music\nVoice\n Time{4/4} 1c | c | c | c | c | c | c | c |\nEnd\nEnd\n");
    MasterStaff& s = f.Staff(0);
    s.GetStaffBar(7)->meterchange = true;
    s.GetStaffBar(7)->SetMeter(Meter(1, 3, 4, 0, 0, 0, 0));
    const Meter threeFour(1, 3, 4, 0, 0, 0, 0);
    s.SetBarMeter(threeFour, 5);
    EXPECT_EQ(s.GetStaffBar(5)->meter, threeFour);
    EXPECT_TRUE(s.GetStaffBar(5)->meterchange);
    EXPECT_EQ(s.GetStaffBar(6)->meter, threeFour);
    EXPECT_FALSE(s.GetStaffBar(7)->meterchange);   // now the same meter as before it
    EXPECT_FALSE(s.GetStaffBar(4)->meter == threeFour);
    EXPECT_THROW(s.SetBarMeter(threeFour, 99), std::out_of_range);
}

TEST(StaffVoices, BarContentsMoveWithTheirVoices)
{
    StaffOperationsLoaded f("Music\nVoice\n 1c | d | e | f |\nEnd\nEnd\n");
    MasterStaff& s = f.Staff(0);
    s.AddClefChange(Clef(2), {3, 0}, 0);
    s.RemoveBarContents(1, 2);
    EXPECT_EQ(StaffKeys(*s._voices[0]).size(), 3u);
    EXPECT_EQ(StaffKeys(*s._voices[0])[1][0] - StaffKeys(*s._voices[0])[0][0], 4);   // c, then e
    EXPECT_EQ(s._voices[0]->GetBarRecord(2)._first->GetNoteValue(), s._voices[0]->GetBarRecord(0)._first->GetNoteValue());
    EXPECT_EQ(s._clefChanges[0].bar, 2);
    EXPECT_TRUE(s.VoiceBarIsEmpty(0, 3));
    s.InsertBarContents(1, 1);
    EXPECT_TRUE(s.VoiceBarIsEmpty(0, 1));
    EXPECT_EQ(s._clefChanges[0].bar, 3);
    EXPECT_EQ(s._voices[0]->GetBarRecord(2)._first->_ibar, 2);
    EXPECT_THROW(s.RemoveBarContents(2, 1), std::out_of_range);

    s.FillEmptyBarWithRest(1);
    EXPECT_FALSE(s.VoiceBarIsEmpty(0, 1));
    EXPECT_TRUE(s._voices[0]->GetBarRecord(1)._first->IsRest());
}

// -- chord detection and teaching aids

namespace {

// A chord table of three types: major, minor and dominant seventh.
struct StaffOperationsSmallChordTable
{
    StaffOperationsSmallChordTable()
    {
        std::istringstream in("3 5, , \n3- 5, m, m\n3 5 7-, 7, 7\n");
        TheChordTable().Clear();
        TheChordTable().Read(in);
    }
    ~StaffOperationsSmallChordTable() { TheChordTable().Clear(); }
};

// Time nodes for every event time of the bar, each naming the piece voices with an event there.
void BuildTimeNodes(Piece& piece, int bar)
{
    MasterBar* mb = piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    mb->_timeNodes.clear();
    for (int v = 0; v < piece.NumVoices(); ++v) {
        const BarRecord& r = piece.GetVoice(v)->GetBarRecord(bar);
        Event* e = r._first;
        for (int i = 0; e && i < r._count; ++i, e = e->_next) {
            auto it = std::find_if(mb->_timeNodes.begin(), mb->_timeNodes.end(),
                                   [e](const TimeNode& n) { return n.time == e->_time; });
            if (it == mb->_timeNodes.end()) {
                mb->_timeNodes.push_back(TimeNode{e->_time, 0, {}});
                it = mb->_timeNodes.end() - 1;
            }
            it->voices.set(static_cast<size_t>(v));
        }
    }
    std::sort(mb->_timeNodes.begin(), mb->_timeNodes.end(),
              [](const TimeNode& a, const TimeNode& b) { return a.time < b.time; });
}

const ChordBase* SymbolOf(const Event* e)
{
    for (EventAddition* a : e->_additions)
        if (a->GetAdditionType() == 4)
            return &static_cast<EventChord*>(a)->Symbol()._chord;
    return nullptr;
}

} // namespace

TEST(ChordDetection, ChordsFromEveryPitchedStaffAtEachNode)
{
    StaffOperationsSmallChordTable table;
    StaffOperationsLoaded f("Music\nStaff{}\nStaff{}\nStaff{type=singleline}\nVoice\n 2c a |\nEnd\nVoice\n 2<eg> <ce> |\nEnd\n"
             "Voice\n 2c c |\nEnd\nEnd\n");
    BuildTimeNodes(*f.piece, 0);
    EXPECT_EQ(f.piece->GetBarList().GetBar(0)->DetectChords(0, 0), 2);
    const Voice& melody = *f.piece->GetVoice(0);
    const ChordBase* first = SymbolOf(melody.FindEventAtTime(0, 0));
    const ChordBase* second = SymbolOf(melody.FindEventAtTime(0, 1920));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->_type, 0);                       // C major
    EXPECT_EQ(first->_root, Pitch(0, 0));
    EXPECT_EQ(second->_type, 1);                      // A minor
    EXPECT_EQ(second->_root, Pitch(5, 0));
    EXPECT_FALSE(second->HasBass());                  // a triad names no bass
    EXPECT_EQ(SymbolOf(f.piece->GetVoice(1)->FindEventAtTime(0, 0)), nullptr);

    // The same chord again in the bar is written once while repeated chords are suppressed.
    StaffOperationsLoaded g("Music\nVoice\n 2<ceg> <ceg> |\nEnd\nEnd\n");
    BuildTimeNodes(*g.piece, 0);
    EXPECT_EQ(g.piece->GetBarList().GetBar(0)->DetectChords(0, 0), 1);
    EXPECT_THROW(g.piece->GetBarList().GetBar(0)->DetectChords(0, 128), std::out_of_range);

    // Written natively and loaded again, the symbols stay.
    const std::string bytes = WriteNativeBytes(f.doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, NativeReadOptions()).code, 0);
    const ChordBase* kept = SymbolOf(loaded.GetPiece(0)->GetVoice(0)->FindEventAtTime(0, 1920));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->_type, 1);
    EXPECT_EQ(kept->_root, Pitch(5, 0));
}

TEST(ChordDetection, InversionsKeepTheirBassFromFourSteps)
{
    StaffOperationsSmallChordTable table;
    struct Case
    {
        std::vector<Pitch> pitches;
        int bassFrom;
        int type;
        Pitch root;
        bool bass;
    } const cases[] = {
        {{Pitch(30, 0), Pitch(32, 0), Pitch(35, 0)}, 4, 0, Pitch(0, 0), false},                 // e g c
        {{Pitch(30, 0), Pitch(32, 0), Pitch(35, 0)}, 0, 0, Pitch(0, 0), true},                  // bass named
        {{Pitch(30, 0), Pitch(32, 0), Pitch(35, 0), Pitch(34, -1)}, 4, 2, Pitch(0, 0), true},   // C7/E
        {{Pitch(33, 0), Pitch(35, 0), Pitch(37, 0)}, 4, 1, Pitch(5, 0), false},                 // a c e
        {{Pitch(35, 0), Pitch(37, 0), Pitch(39, 0), Pitch(42, 0)}, 4, 0, Pitch(0, 0), false},   // doubled c
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        ChordBase chord;
        ASSERT_TRUE(RecognizeChordOfPitches(c.pitches, 3, chord, c.bassFrom));
        EXPECT_EQ(chord._type, c.type);
        EXPECT_EQ(chord._root, c.root);
        EXPECT_EQ(chord.HasBass(), c.bass);
        if (c.bass) {
            EXPECT_EQ(chord._bass, Pitch(2, 0));
        }
    }
    ChordBase none;
    EXPECT_FALSE(RecognizeChordOfPitches({Pitch(35, 0), Pitch(36, 0), Pitch(37, 0)}, 3, none, 4));   // c d e
    EXPECT_FALSE(RecognizeChordOfPitches({Pitch(35, 0), Pitch(37, 0)}, 3, none, 4));
}

TEST(StaffOptions, NoteNamesAsTextsAndAsLyrics)
{
    StaffOperationsLoaded f("Music\nVoice\n 2<ceg> 4c~ c |\nEnd\nEnd\n");
    MasterStaff& s = f.Staff(0);
    NoteNamesOption& names = s.GetNoteNames();
    EXPECT_EQ(names.actionMode, 2);
    Voice& v = *s._voices[0];
    Event* chord = v.FindEventAtTime(0, 0);
    ASSERT_NE(chord, nullptr);
    s.ApplyNoteNames(*chord);
    const std::string text = s.NoteNamesText(*chord);
    EXPECT_EQ(text, "c\\\\e\\\\g");   // from the highest note down
    ASSERT_EQ(chord->_additions.size(), 1u);
    EXPECT_EQ(chord->_additions[0]->generatorid, names.textKind);
    s.ApplyNoteNames(*chord);   // updated, not added again
    EXPECT_EQ(chord->_additions.size(), 1u);

    names.mode = 100;
    auto* so = static_cast<SONote*>(chord);
    so->GetNote(0)._step = 32;   // g3 c4 e4
    so->GetNote(1)._step = 35;
    so->GetNote(2)._step = 37;
    for (int i = 0; i < 3; ++i)
        so->GetNote(i)._midiKey = 255;
    EXPECT_EQ(s.NoteNamesText(*chord), "64@100\\\\60@100\\\\55@100");

    names.mode = 0;
    names.actionMode = 3;
    s.RefreshNoteNames();   // every chord, but not the one that continues a tie
    EXPECT_EQ(v.FindEventAtTime(0, 1920)->_additions.size(), 1u);
    EXPECT_EQ(v.FindEventAtTime(0, 2880)->_additions.size(), 0u);

    names.asLyrics = true;
    s.ApplyNoteNames(*chord);
    ASSERT_NE(chord->_pLyrics, nullptr);
    ASSERT_EQ(chord->_pLyrics->GetCount(), 3);
    EXPECT_EQ(chord->_pLyrics->LineToText(0), "e");   // the highest name on the first line
    EXPECT_EQ(chord->_pLyrics->LineToText(2), "g");
}

TEST(StaffOptions, GeneratedTextsSurviveANativeSave)
{
    StaffOperationsLoaded f("Music\nVoice\n 2<ceg> 4c d |\nEnd\nEnd\n");
    MasterStaff& s = f.Staff(0);
    s.GetNoteNames().actionMode = 3;
    s.RefreshNoteNames();
    const std::string bytes = WriteNativeBytes(f.doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, NativeReadOptions()).code, 0);
    EXPECT_TRUE(WriteNativeBytes(loaded) == bytes);
    const Event* e = loaded.GetPiece(0)->GetVoice(0)->FindEventAtTime(0, 0);
    ASSERT_EQ(e->_additions.size(), 1u);
    EXPECT_EQ(e->_additions[0]->generatorid, s._noteNames.textKind);
    EXPECT_EQ(dynamic_cast<const TextBase*>(e->_additions[0])->GetPlainText(), "c e g");
}

TEST(StaffOptions, CountingColoursAndRecognisedChords)
{
    StaffOperationsSmallChordTable table;
    StaffOperationsLoaded f("Music\nVoice\n 4.c 8d 4e f | 2<ace> <fac> |\nEnd\nEnd\n");
    MasterStaff& s = f.Staff(0);
    Voice& v = *s._voices[0];
    s.ActivateCounting();
    for (Event* e = v.GetFirstEvent(); e && e->_ibar == 0; e = e->_next)
        s.ApplyCounting(*e);
    auto textAt = [&](int time) {
        Event* e = v.FindEventAtTime(0, time);
        return e && !e->_additions.empty() ? dynamic_cast<TextBase*>(e->_additions[0])->GetPlainText() : std::string();
    };
    EXPECT_EQ(textAt(0), "1");
    EXPECT_EQ(textAt(1440), "+");
    EXPECT_EQ(textAt(1920), "3");
    EXPECT_EQ(textAt(2880), "4");

    s.GetColorShapes();
    EXPECT_EQ(s.ColorShapeColor(*v.FindEventAtTime(0, 0)), ColorShapesOption::DefaultColor(0));
    EXPECT_EQ(s.ColorShapeColor(*v.FindEventAtTime(0, 1440)), ColorShapesOption::DefaultColor(2));

    Event* minor = v.FindEventAtTime(1, 0);
    ASSERT_TRUE(s.RecognizeChord(*minor));
    EXPECT_EQ(SymbolOf(minor)->_type, 1);
    EXPECT_EQ(SymbolOf(minor)->_root, Pitch(5, 0));
    Event* inverted = v.FindEventAtTime(1, 1920);
    ASSERT_TRUE(s.RecognizeChord(*inverted));
    EXPECT_EQ(SymbolOf(inverted)->_root, Pitch(3, 0));
    EXPECT_FALSE(s.RecognizeChord(*v.FindEventAtTime(0, 0)));
}

// -- header texts

TEST(PieceHeaderTexts, CreatedReplacedAndStored)
{
    StaffOperationsLoaded f("Music\nVoice\n 1c |\nEnd\nEnd\n");
    Piece& piece = *f.piece;
    struct KeepLanguage
    {
        int language = GetLanguage();
        ~KeepLanguage() { SetLanguage(language); }
    } keep;
    SetLanguage(0);
    EXPECT_TRUE(piece.CreateTitle());
    TextObject* title = piece.GetPieceText(PieceHeader::kTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetPlainText(), "Title");
    title->SetText("Sonata");
    EXPECT_FALSE(piece.CreateTitle());   // a title stays as it is
    EXPECT_EQ(piece.GetPieceText(PieceHeader::kTitle)->GetPlainText(), "Sonata");

    SetLanguage(1);
    EXPECT_TRUE(piece.CreateCopyright());
    EXPECT_TRUE(piece.CreateComposer());
    SetLanguage(5);
    EXPECT_TRUE(piece.CreateSubtitle());   // no French wording: the English one
    SetLanguage(0);
    EXPECT_EQ(piece.GetPieceText(PieceHeader::kCopyright)->GetPlainText(), "Copyright \xa9 ...");
    EXPECT_TRUE(dynamic_cast<PieceText&>(*piece.GetPieceText(PieceHeader::kCopyright))._locked);
    EXPECT_EQ(piece.GetPieceText(PieceHeader::kComposer)->GetPlainText(), "Komponist");
    EXPECT_EQ(piece.GetPieceText(PieceHeader::kSubtitle)->GetPlainText(), "Subtitle");

    const TextObject* old = piece.GetPieceText(PieceHeader::kComposer);
    (void)old;
    TextObject* composer = piece.SetComposer("J. S. B.");
    EXPECT_EQ(composer->GetPlainText(), "J. S. B.");
    EXPECT_EQ(dynamic_cast<PieceText&>(*composer)._slotIndex, PieceHeader::kComposer);
    EXPECT_EQ(piece.GetPieceText(7), nullptr);
    EXPECT_THROW(piece.SetHeaderText(5, "x"), std::out_of_range);

    // The native form: each slot as a piece text with its slot and flag; read back to the same bytes.
    const std::string bytes = WriteNativeBytes(f.doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, NativeReadOptions()).code, 0);
    Piece& back = *loaded.GetPiece(0);
    ASSERT_NE(back.GetPieceText(PieceHeader::kComposer), nullptr);
    EXPECT_EQ(back.GetPieceText(PieceHeader::kComposer)->GetPlainText(), "J. S. B.");
    EXPECT_EQ(dynamic_cast<PieceText&>(*back.GetPieceText(PieceHeader::kComposer))._slotIndex, PieceHeader::kComposer);
    EXPECT_TRUE(dynamic_cast<PieceText&>(*back.GetPieceText(PieceHeader::kCopyright))._locked);
    EXPECT_EQ(back.GetPieceText(PieceHeader::kLyricist), nullptr);
    EXPECT_TRUE(WriteNativeBytes(loaded) == bytes);

    // Written as Oxel and read back, the texts stay.
    StaffOperationsLoaded oxel(PieceOxel(piece));
    ASSERT_NE(oxel.piece->_header.text[PieceHeader::kTitle], nullptr);
    EXPECT_EQ(oxel.piece->_header.text[PieceHeader::kTitle]->GetPlainText(), "Sonata");
}

TEST(PieceHeaderTexts, TitleBecomesASystemText)
{
    StaffOperationsLoaded f("Music\nVoice\n 1c | c |\nEnd\nEnd\n");
    Piece& piece = *f.piece;
    EXPECT_EQ(piece.HeaderTextToSystemText(PieceHeader::kSubtitle, -800), nullptr);
    piece.SetTitle("Largo");
    MBarText* text = piece.HeaderTextToSystemText(PieceHeader::kTitle, -1000);
    ASSERT_NE(text, nullptr);
    MasterBar* bar = piece.GetBarList().GetBar(0);
    ASSERT_EQ(bar->NumAdditions(), 1);
    EXPECT_EQ(bar->GetAddition(0), static_cast<MasterbarAddition*>(text));
    EXPECT_EQ(text->GetPlainText(), "Largo");
    EXPECT_EQ(text->xmode, SpannedPosition::CENTERED);
    EXPECT_NE(piece.GetPieceText(PieceHeader::kTitle), nullptr);   // the header text stays
}

// -- staves of a piece

namespace {

const char* const kStaffOperationsThreeStaves = "Music\nStaff{name=\"A\"}\nStaff{name=\"B\"}\nStaff{name=\"C\"}\n"
                                 "Voice\n 1c |\nEnd\nAddVoice\n 1e |\nEnd\nAddVoice\n 1g |\nEnd\n"
                                 "Voice\n 1d |\nEnd\nVoice\n 1f |\nEnd\nEnd\n";

// Every voice's staff index and number agree with the lists it stands in.
void ExpectConsistentVoices(const Piece& piece)
{
    int total = 0;
    for (int s = 0; s < piece.NumStaves(); ++s) {
        const MasterStaff& staff = *piece.GetStaff(s);
        for (int v = 0; v < staff.NumVoices(); ++v) {
            EXPECT_EQ(staff._voices[static_cast<size_t>(v)]->GetStaffIndex(), s);
            EXPECT_EQ(staff._voices[static_cast<size_t>(v)]->GetVoiceIndex(), v);
            EXPECT_EQ(piece.GetVoice(total), staff._voices[static_cast<size_t>(v)]);
            ++total;
        }
    }
    EXPECT_EQ(total, piece.NumVoices());
}

} // namespace

TEST(PieceStaves, SplitByVoiceAndImplode)
{
    StaffOperationsLoaded f(kStaffOperationsThreeStaves);
    Piece& piece = *f.piece;
    ASSERT_EQ(piece.GetStaff(0)->NumVoices(), 3);
    const auto thirdVoice = StaffKeys(*piece.GetStaff(0)->_voices[2]);
    piece.SplitStaffIntoVoices(0);
    ASSERT_EQ(piece.NumStaves(), 5);
    EXPECT_EQ(piece.GetStaff(0)->NumVoices(), 1);
    EXPECT_EQ(piece.GetStaff(1)->_name, "#2");
    EXPECT_EQ(piece.GetStaff(2)->_name, "#3");
    EXPECT_EQ(StaffKeys(*piece.GetStaff(2)->_voices[0]), thirdVoice);
    EXPECT_EQ(piece.GetStaff(3)->_name, "B");
    EXPECT_EQ(piece.GetStaff(3)->_voices[0]->GetStaffIndex(), 3);
    ExpectConsistentVoices(piece);

    // Written as Oxel and read back: five staves, the voices where they were.
    StaffOperationsLoaded back(PieceOxel(piece));
    ASSERT_EQ(back.piece->NumStaves(), 5);
    EXPECT_EQ(back.Staff(2)._name, "#3");
    EXPECT_EQ(StaffKeys(*back.Staff(2)._voices[0]), thirdVoice);

    StaffOperationsLoaded g(kStaffOperationsThreeStaves);
    g.piece->_hideEmptyLines = 1;
    g.piece->SplitAllStaves();
    EXPECT_TRUE(g.piece->_splitIntoStaves);
    EXPECT_EQ(g.piece->NumStaves(), 5);
    EXPECT_EQ(g.piece->_hideEmptyLines, 0);
    g.piece->ImplodeStaves();
    ASSERT_EQ(g.piece->NumStaves(), 3);
    EXPECT_EQ(g.piece->GetStaff(0)->NumVoices(), 3);
    EXPECT_EQ(g.piece->GetStaff(1)->NumVoices(), 1);
    EXPECT_EQ(g.piece->_hideEmptyLines, 1);
    EXPECT_FALSE(g.piece->_splitIntoStaves);
    ExpectConsistentVoices(*g.piece);
}

TEST(PieceStaves, InsertingAndDeletingKeepsGroupings)
{
    StaffOperationsLoaded f("Music\nVoice\n 1c |\nEnd\nEnd\n");
    Piece& piece = *f.piece;
    piece.GetStaff(0)->SetDy(1234);
    EXPECT_EQ(piece.InsertStaff(0), 0);
    ASSERT_EQ(piece.NumStaves(), 2);
    EXPECT_EQ(piece.GetStaff(1)->_distMode, 0);   // no longer the first: its distance is automatic again
    ASSERT_EQ(piece._bracketGroup->Size(), 1);
    EXPECT_EQ(piece._bracketGroup->_groups[0].last, 1);
    ASSERT_FALSE(piece._vBarlineGroups.empty());
    EXPECT_EQ(piece._vBarlineGroups.front()->_groups[0].last, 1);
    ExpectConsistentVoices(piece);
    EXPECT_TRUE(piece.DeleteStaff(0));
    EXPECT_EQ(piece._bracketGroup->Size(), 0);
    EXPECT_FALSE(piece.DeleteStaff(0));   // the only staff stays

    StaffOperationsLoaded g(kStaffOperationsThreeStaves);
    g.piece->_bracketGroup->Clear();
    g.piece->_bracketGroup->Add(0, 2);
    g.piece->_activeStaff = 0;
    EXPECT_TRUE(g.piece->DeleteStaff(0));
    EXPECT_EQ(g.piece->_activeStaff, 0);
    EXPECT_EQ(g.piece->GetStaff(0)->_name, "B");
    EXPECT_EQ(g.piece->_bracketGroup->_groups[0].last, 1);
    ExpectConsistentVoices(*g.piece);

    StaffOperationsLoaded h(kStaffOperationsThreeStaves);
    h.piece->KeepOnlyStaff(1);
    ASSERT_EQ(h.piece->NumStaves(), 1);
    EXPECT_EQ(h.piece->GetStaff(0)->_name, "B");
    EXPECT_EQ(h.piece->NumVoices(), 1);
}

TEST(PieceStaves, DuplicateSwapJoinAndVoiceSwitch)
{
    StaffOperationsLoaded f(kStaffOperationsThreeStaves);
    Piece& piece = *f.piece;
    EXPECT_EQ(piece.DuplicateStaff(1, false), 2);
    ASSERT_EQ(piece.NumStaves(), 4);
    EXPECT_EQ(StaffKeys(*piece.GetStaff(2)->_voices[0]), StaffKeys(*piece.GetStaff(1)->_voices[0]));
    piece.SwapStaves(0, 3);
    EXPECT_EQ(piece.GetStaff(0)->_name, "C");
    ExpectConsistentVoices(piece);

    piece.SwitchAllStavesToVoice(1);
    EXPECT_EQ(piece.GetStaff(0)->NumVoices(), 2);   // a voice with notes gets a second one
    EXPECT_EQ(piece.GetStaff(0)->_activeVoice, 1);
    ExpectConsistentVoices(piece);

    StaffOperationsLoaded g("Music\nStaff{type=singleline}\nStaff{type=singleline}\nVoice\n 1c |\nEnd\nVoice\n 1c |\nEnd\n"
             "AddVoice\n 1c |\nEnd\nEnd\n");
    const CommentedBool refused = g.piece->CanJoinStaves(0);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.comment, "Only single-voiced drum-lines can be joined.");

    // A second voice on a percussion line: stems up for the first, down for the new one.
    Piece drums(nullptr);
    drums.AppendBars(1);
    drums.AppendNewStaff(14);
    drums.GetStaff(0)->ChangeStaffType(1, false);
    drums.AddVoice(0);
    Voice* second = drums.AddVoice(0);
    EXPECT_EQ(drums.GetStaff(0)->_voices[0]->_stemOptions.direction, 1);
    EXPECT_EQ(second->_stemOptions.direction, 2);
}

TEST(PieceStaves, DistancesAndPositions)
{
    Piece piece(nullptr);
    piece.AppendBars(1);
    piece.AppendNewStaff(1);
    piece.AppendNewStaff(2);
    std::vector<int> positions;
    piece.ComputeStaffPositions(positions);
    EXPECT_EQ(positions, (std::vector<int>{0, 2100}));

    MasterStaff* second = piece.GetStaff(1);
    second->_y = 2110;
    piece.MarkMovedStaffDistances();
    EXPECT_EQ(second->_distMode, 0);
    second->_y = 2111;
    piece.MarkMovedStaffDistances();
    EXPECT_EQ(second->_distMode, 2);
    EXPECT_EQ(piece.GetStaff(0)->_distMode, 0);

    second->SetSizeSimple(800);
    second->_dy = 500;
    second->_distMode = 3;
    piece.UpdateStaffHeights();
    EXPECT_EQ(second->_distMode, 2);
    EXPECT_EQ(second->_dy, 1300);
    second->_dy = 1001;
    piece.ScaleStaffDistances(1.5);
    EXPECT_EQ(second->_dy, 1502);
    EXPECT_EQ(second->_y, 1502);

    second->_midi.channel = 9;
    second->_hideClef = true;
    piece.SetDrumChannelClefs();
    EXPECT_EQ(second->_startClef.Kind(), 14);
    EXPECT_FALSE(second->_hideClef);
    EXPECT_EQ(piece.GetStaff(0)->_startClef.Kind(), 1);
}

// -- bar structure

TEST(PieceBarStructure, VoltasBarlinesAndSplitBars)
{
    StaffOperationsLoaded f("Music\nVoice\n 1c | d | e | f | g | a | h | c |\nEnd\nEnd\n");
    Piece& piece = *f.piece;
    EXPECT_TRUE(piece.AddVolta(2, 3, "1."));
    EXPECT_FALSE(piece.AddVolta(3, 4, "2."));   // overlaps
    EXPECT_TRUE(piece.AddVolta(4, 4, "2."));
    EXPECT_FALSE(piece.ExtendVolta(2, 5));       // the second volta lies between
    EXPECT_TRUE(piece.ExtendVolta(4, 6));
    ASSERT_EQ(piece.FindVoltaAtBar(6), piece.FindVoltaAtBar(4));
    EXPECT_EQ(piece._voltas[static_cast<size_t>(piece.FindVoltaAtBar(6))]->_text, "2.");

    piece.GetBarList().GetBar(3)->_barlineType = 3;
    piece.GetBarList().GetBar(5)->_barlineType = 6;
    piece.GetBarList().GetBar(5)->_keyChange = true;
    EXPECT_EQ(piece.CollectSplitBars(), (std::vector<int>{3, 5}));
    piece.SyncStaffBarlines();
    EXPECT_EQ(piece.GetStaff(0)->GetStaffBar(3)->_barlineType, 3);

    // Saved natively and loaded again, the voltas stay.
    const std::string bytes = WriteNativeBytes(f.doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, NativeReadOptions()).code, 0);
    Piece& back = *loaded.GetPiece(0);
    ASSERT_EQ(back._voltas.size(), 2u);
    EXPECT_EQ(back._voltas[1]->_fromBar, 4);
    EXPECT_EQ(back._voltas[1]->_toBar, 6);
    EXPECT_EQ(back.FindVoltaAtBar(5), 1);
    EXPECT_TRUE(WriteNativeBytes(loaded) == bytes);

    // Two short bars that together fill the first one are joined by an invisible barline.
    MasterBar* a = piece.GetBarList().GetBar(0);
    MasterBar* b = piece.GetBarList().GetBar(1);
    a->_actualLength = 2880;
    b->_actualLength = 960;
    b->_barlineType = 0;
    piece.JoinSplitBars();
    EXPECT_EQ(b->_barlineType, 9);
    EXPECT_EQ(piece.GetStaff(0)->GetStaffBar(1)->_barlineType, 9);
}

TEST(PieceBarStructure, TempoSettingsAndClear)
{
    StaffOperationsLoaded f(kTwoVoices);
    Piece& piece = *f.piece;
    piece.SetTempo(120);
    EXPECT_EQ(piece._playSettings.tempo, 500000);
    piece.SetTempo(600000);
    EXPECT_EQ(piece._playSettings.tempo, 600000);

    Piece other(&f.doc);
    piece._systemDist = 1234;
    piece._barsPerLine = 7;
    piece.CopySettingsTo(other);
    EXPECT_EQ(other._systemDist, 1234);
    EXPECT_EQ(other._barsPerLine, 7);
    EXPECT_EQ(other._playSettings.tempo, 600000);
    EXPECT_EQ(other.NumStaves(), 0);

    piece.Clear();
    EXPECT_EQ(piece.NumStaves(), 0);
    EXPECT_EQ(piece.NumVoices(), 0);
    EXPECT_GT(piece.NumBars(), 0);
}

// -- whole pieces

namespace {

std::vector<int> BarCounts(const Doc& doc)
{
    std::vector<int> counts;
    for (int i = 0; i < doc.NumPieces(); ++i)
        counts.push_back(doc.GetPiece(i)->NumBars());
    return counts;
}

} // namespace

TEST(DocPieces, CopyIsTheSamePiece)
{
    StaffOperationsLoaded f("Music\nSet title \"Air\"\nVoice\n 2<ceg> d | e f |\nEnd\nAddVoice\n 1c | c |\nEnd\nEnd\n");
    f.doc.SetActivePiece(0);
    Piece* copy = f.doc.CopyActivePiece();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(f.doc.NumPieces(), 2);
    EXPECT_EQ(f.doc.GetPiece(1), copy);
    EXPECT_EQ(PieceOxel(*copy), PieceOxel(*f.doc.GetPiece(0)));
    EXPECT_TRUE(f.doc._modified);
}

TEST(DocPieces, SplitAtSeveralBars)
{
    // The split is one undo step: it needs the snapshots.
    NativeSnapshots native;
    ScopedSnapshots hook{&native};
    StaffOperationsLoaded f("Music\nSet title \"Suite\"\nVoice\n 1c | d | e | f | g | a | h | c | d | e | f | g |\nEnd\nEnd\n");
    f.doc.SetActivePiece(0);
    f.piece->GetBarList().GetBar(4)->SetBarlineType(5);   // a repeat start at the first split
    const auto notes = StaffKeys(*f.piece->GetVoice(0));
    EXPECT_FALSE(f.doc.SplitPieceAt({4, 13}, false));       // beyond the last bar: refused whole
    EXPECT_EQ(f.doc.NumPieces(), 1);
    EXPECT_TRUE(f.doc.SplitPieceAt({10, 4}, false));
    EXPECT_EQ(BarCounts(f.doc), (std::vector<int>{4, 6, 2}));
    EXPECT_EQ(f.doc.GetActivePieceIndex(), 2);
    EXPECT_EQ(f.doc.GetPiece(0)->GetBarList().GetEndBar()->_barlineType, 3);   // ends "|<|"
    EXPECT_EQ(f.doc.GetPiece(1)->GetBarList().GetBar(0)->_barlineType, 5);     // starts "|:"
    EXPECT_NE(f.doc.GetPiece(0)->_header.text[PieceHeader::kTitle], nullptr);
    EXPECT_EQ(f.doc.GetPiece(1)->_header.text[PieceHeader::kTitle], nullptr);
    // Every half keeps its own notes.
    const auto half = StaffKeys(*f.doc.GetPiece(1)->GetVoice(0));
    ASSERT_EQ(half.size(), 6u);
    EXPECT_EQ(std::vector<std::vector<int>>(notes.begin() + 4, notes.begin() + 10), half);
    EXPECT_EQ(std::vector<std::vector<int>>(notes.begin(), notes.begin() + 4), StaffKeys(*f.doc.GetPiece(0)->GetVoice(0)));
    EXPECT_EQ(StaffKeys(*f.doc.GetPiece(2)->GetVoice(0)).size(), 2u);

    EXPECT_TRUE(f.doc.DeleteActivePiece());
    EXPECT_EQ(f.doc.NumPieces(), 2);
    EXPECT_EQ(f.doc.GetActivePieceIndex(), 1);
}

// -- joining pieces

TEST(PieceJoins, CompatibilityAndAppending)
{
    StaffOperationsLoaded f("Music\nStaff{}\nStaff{}\nStaff{}\nVoice\n 1c | d |\nEnd\nVoice\n 1e | f |\nEnd\nVoice\n 1g | a |\nEnd\nEnd\n"
             "Music\nSet title \"Second\"\nStaff{}\nStaff{}\nStaff{type=singleline}\nVoice\n 1c | d | e |\nEnd\n"
             "Voice\n 1e | f | g |\nEnd\nVoice\n 1g | a | h |\nEnd\nEnd\n");
    ASSERT_EQ(f.doc.NumPieces(), 2);
    Piece& first = *f.doc.GetPiece(0);
    Piece& second = *f.doc.GetPiece(1);
    const CommentedInt typed = first.CheckCompatible(second);
    EXPECT_EQ(typed.code, 4);
    EXPECT_EQ(typed.comment, "The staff no. 2 has different type in both pieces.");

    // A refused join changes neither piece: the title stays a header text, no system text appears.
    EXPECT_EQ(first.AppendPiece(second).code, 4);
    EXPECT_EQ(second.GetBarList().GetBar(0)->NumAdditions(), 0);
    EXPECT_EQ(first.NumBars(), 2);

    second.GetStaff(2)->ChangeStaffType(0, false);
    second.GetStaff(0)->SetTranspositionRaw(Interval(1, 0, -1));
    EXPECT_EQ(first.CheckCompatible(second).code, 2);
    second.GetStaff(0)->SetTranspositionRaw(Interval(0, 0, 1));
    EXPECT_EQ(first.CheckCompatible(second).code, 0);

    ASSERT_TRUE(second.AddVolta(1, 2, "1."));
    second.GetBarList().GetBar(0)->SetBarlineType(5);
    const auto appended = StaffKeys(*second.GetStaff(1)->_voices[0]);
    EXPECT_EQ(first.AppendPiece(second).code, 0);
    ASSERT_EQ(first.NumBars(), 5);
    const auto joined = StaffKeys(*first.GetStaff(1)->_voices[0]);
    ASSERT_EQ(joined.size(), 5u);
    EXPECT_EQ(std::vector<std::vector<int>>(joined.begin() + 2, joined.end()), appended);
    ASSERT_EQ(first._voltas.size(), 1u);
    EXPECT_EQ(first._voltas[0]->_fromBar, 3);
    EXPECT_EQ(first._voltas[0]->_toBar, 4);
    EXPECT_EQ(second.GetBarList().GetBar(0)->NumAdditions(), 1);   // the title as a system text
    ExpectConsistentVoices(first);

    // Saved natively and loaded again: the joined piece reads back to the same bytes.
    const std::string bytes = WriteNativeBytes(f.doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, NativeReadOptions()).code, 0);
    EXPECT_EQ(loaded.GetPiece(0)->NumBars(), 5);
    ASSERT_EQ(loaded.NumPieces(), 2);   // the second piece with its title as a system text
    EXPECT_EQ(loaded.GetPiece(1)->GetBarList().GetBar(0)->NumAdditions(), 1);
    EXPECT_TRUE(WriteNativeBytes(loaded) == bytes);
}

TEST(PieceJoins, OneBarPiece)
{
    Doc doc;
    Piece& piece = *doc.AppendNewPiece();
    piece.SetupSingleBar(Key(2), Meter(1, 3, 4), piece._smallStaff);
    EXPECT_EQ(piece.NumBars(), 1);
    ASSERT_EQ(piece.NumStaves(), 1);
    EXPECT_EQ(piece.NumVoices(), 1);
    EXPECT_EQ(piece.GetStaff(0)->_sizeKind, 1);
    EXPECT_EQ(piece.GetBarList().GetBar(0)->_key, Key(2));
    EXPECT_EQ(piece._lineBreakMode, 3);
}

TEST(PieceJoins, DocumentJoinsPieces)
{
    const char* const text = "Music\nStaff{name=\"Up\"}\nVoice\n 1c | d |\nEnd\nEnd\n"
                             "Music\nStaff{name=\"Down\"}\nVoice\n 1e | f |\nEnd\nEnd\n"
                             "Music\nStaff{}\nStaff{}\nVoice\n 1g |\nEnd\nVoice\n 1a |\nEnd\nEnd\n";
    StaffOperationsLoaded f(text);
    ASSERT_EQ(f.doc.NumPieces(), 3);
    EXPECT_EQ(f.doc.JoinPiecesHorizontally(0, 2).code, 1);   // two staves against one: refused
    EXPECT_EQ(f.doc.NumPieces(), 3);
    f.doc.JoinPiecesVertically(0, 1);
    ASSERT_EQ(f.doc.NumPieces(), 2);
    Piece& joined = *f.doc.GetPiece(0);
    ASSERT_EQ(joined.NumStaves(), 2);
    EXPECT_EQ(joined.GetStaff(1)->_name, "Down");
    EXPECT_EQ(StaffKeys(*joined.GetStaff(1)->_voices[0]).size(), 2u);
    ExpectConsistentVoices(joined);
    EXPECT_EQ(f.doc.GetActivePieceIndex(), 0);

    EXPECT_EQ(f.doc.JoinPiecesHorizontally(0, 1).code, 0);
    ASSERT_EQ(f.doc.NumPieces(), 1);
    EXPECT_EQ(f.doc.GetPiece(0)->NumBars(), 3);
    EXPECT_THROW(f.doc.JoinPiecesVertically(0, 4), std::out_of_range);

    StaffOperationsLoaded back(PieceOxel(*f.doc.GetPiece(0)));
    ASSERT_EQ(back.piece->NumStaves(), 2);
    EXPECT_EQ(back.piece->NumBars(), 3);
    EXPECT_EQ(StaffKeys(*back.Staff(1)._voices[0]), StaffKeys(*f.doc.GetPiece(0)->GetStaff(1)->_voices[0]));
}
