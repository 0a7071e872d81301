// PieceStaffEditsTest.cpp: staves and voices of a piece added, copied, deleted and split, with
// the active voice, the groupings and the staff's own contents; the work a staff hands to its bars.
#include "document/tests/PieceOxelFixture.h"
#include "files/native/NativeDocument.h"
#include "layout/shapes/ShapeBase.h"
#include "testing/OwnBug.h"
#include "text/BarText.h"
#include "text/TextParams.h"
#include "text/TextVisitor.h"
#include "voices/StaffBar.h"
#include "voices/StaffGrouping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kThree = "Music\nStaff{name=\"A\"}\nStaff{name=\"B\"}\nStaff{name=\"C\"}\n"
                           "Voice\n 1c |\nEnd\nVoice\n 1d |\nEnd\nVoice\n 1e |\nEnd\nEnd\n";

std::vector<int> Keys(const Voice& voice)
{
    std::vector<int> keys;
    for (Event* e = voice.GetFirstEvent(); e; e = e->_next)
        if (auto* chord = dynamic_cast<SONote*>(e))
            for (int i = 0; i < chord->GetNoteCount(); ++i)
                keys.push_back(chord->GetNote(i)._step);
    return keys;
}

void ExpectConsistent(const Piece& piece)
{
    int total = 0;
    for (int s = 0; s < piece.NumStaves(); ++s) {
        const MasterStaff& staff = *piece.GetStaff(s);
        for (int v = 0; v < staff.NumVoices(); ++v) {
            EXPECT_EQ(staff._voices[static_cast<size_t>(v)]->GetStaffIndex(), s);
            EXPECT_EQ(staff._voices[static_cast<size_t>(v)]->GetVoiceIndex(), v);
            ++total;
        }
    }
    EXPECT_EQ(total, piece.NumVoices());
}

} // namespace

// ---------------------------------------------------------------- voices

TEST(PieceStaffEdits, NewVoiceBecomesTheActiveOne)
{
    PieceFromOxel f(kThree);
    Piece& piece = *f.piece;
    Voice* added = piece.AddVoice(1);
    EXPECT_EQ(piece._activeStaff, 1);
    EXPECT_EQ(piece.GetStaff(1)->GetActiveVoice(), added);
    EXPECT_EQ(added->GetBarCount(), piece.NumBars());

    // Inserted in front of the staff's first voice: it is voice 0 and active.
    Voice* front = piece.InsertVoiceAt(2, 0);
    EXPECT_EQ(piece.GetStaff(2)->_voices.front(), front);
    EXPECT_EQ(piece._activeStaff, 2);
    EXPECT_EQ(piece.GetStaff(2)->_activeVoice, 0);
    EXPECT_EQ(Keys(*piece.GetStaff(2)->_voices[1]), (std::vector<int>{44}));   // the staff's e moved to voice 1
    ExpectConsistent(piece);
}

TEST(PieceStaffEdits, SwitchingToAVoiceTheStaffLacks)
{
    // One voice with notes gets a second one, made active; an empty only voice stays active.
    PieceFromOxel f("Music\nStaff\nStaff\nVoice\n 1c |\nEnd\nVoice\nEnd\nEnd\n");
    Piece& piece = *f.piece;
    piece.SwitchAllStavesToVoice(1);
    EXPECT_EQ(piece.GetStaff(0)->NumVoices(), 2);
    EXPECT_EQ(piece.GetStaff(0)->_activeVoice, 1);
    EXPECT_EQ(piece.GetStaff(1)->NumVoices(), 1);
    EXPECT_EQ(piece.GetStaff(1)->_activeVoice, 0);
    // Back to voice 0: both voices stay where the staff has them.
    piece.SwitchAllStavesToVoice(0);
    EXPECT_EQ(piece.GetStaff(0)->_activeVoice, 0);
    ExpectConsistent(piece);
}

// ---------------------------------------------------------------- staves

TEST(PieceStaffEdits, DuplicateCopiesClefChangesAndPlacesTheCopy)
{
    PieceFromOxel f("Music\nStaff{name=\"A\"}\nStaff{name=\"B\"}\nVoice\n 1c | $F 1c | 1d |\nEnd\n"
                    "Voice\n 1e | 1f | 1g |\nEnd\nEnd\n");
    Piece& piece = *f.piece;
    const int clefInBar1 = piece.GetStaff(0)->GetClefAt({1, 0})._kind;
    ASSERT_NE(clefInBar1, piece.GetStaff(0)->GetClefAt({0, 0})._kind);

    EXPECT_EQ(piece.DuplicateStaff(0, false), 1);
    ASSERT_EQ(piece.NumStaves(), 3);
    EXPECT_EQ(piece.GetStaff(1)->_name, "A");
    EXPECT_EQ(piece.GetStaff(2)->_name, "B");
    EXPECT_EQ(piece.GetStaff(1)->GetClefAt({1, 0})._kind, clefInBar1);
    EXPECT_EQ(Keys(*piece.GetStaff(1)->_voices[0]), Keys(*piece.GetStaff(0)->_voices[0]));
    EXPECT_FALSE(piece.HasSelection());
    ExpectConsistent(piece);

    // Above: the copy takes the staff's place, the staff moves down.
    EXPECT_EQ(piece.DuplicateStaff(2, true), 2);
    ASSERT_EQ(piece.NumStaves(), 4);
    EXPECT_EQ(piece.GetStaff(2)->_name, "B");
    EXPECT_EQ(piece.GetStaff(3)->_name, "B");
    EXPECT_EQ(Keys(*piece.GetStaff(2)->_voices[0]), Keys(*piece.GetStaff(3)->_voices[0]));
    ExpectConsistent(piece);

    // Written as Oxel and read back, the copy keeps its clef change.
    PieceFromOxel back(PieceOxel(piece));
    ASSERT_EQ(back.piece->NumStaves(), 4);
    EXPECT_EQ(back.Staff(1).GetClefAt({1, 0})._kind, clefInBar1);
}

TEST(PieceStaffEdits, DeletingStavesKeepsTheActiveVoiceAndGroupings)
{
    struct Case
    {
        int active;          // active staff before
        int deleted;
        const char* name;    // the active staff's name after
    };
    const Case cases[] = {{0, 0, "B"}, {2, 1, "C"}, {1, 1, "A"}, {2, 0, "C"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        PieceFromOxel f(kThree);
        Piece& piece = *f.piece;
        piece._bracketGroup->Clear();
        piece._bracketGroup->Add(0, 2);
        piece.SetActiveStaffVoice(c.active, 0);
        ASSERT_TRUE(piece.DeleteStaff(c.deleted));
        ASSERT_EQ(piece.NumStaves(), 2);
        ASSERT_GE(piece._activeStaff, 0);
        EXPECT_EQ(piece.GetStaff(piece._activeStaff)->_name, c.name);
        ASSERT_EQ(piece._bracketGroup->Size(), 1);
        EXPECT_EQ(piece._bracketGroup->_groups[0].first, 0);
        EXPECT_EQ(piece._bracketGroup->_groups[0].last, 1);
        ExpectConsistent(piece);
    }
}

TEST(PieceStaffEdits, OneStaffIsNeverDeletedButTheSelectionGoes)
{
    PieceFromOxel f("Music\nVoice\n 1c | 1d |\nEnd\nEnd\n");
    Piece& piece = *f.piece;
    piece.AddBlockSelection(0, 0, 1, 1);
    EXPECT_FALSE(piece.DeleteStaff(0));
    EXPECT_EQ(piece.NumStaves(), 1);
    EXPECT_FALSE(piece.HasSelection());
    piece.DeleteEmptyStaves();
    piece.KeepOnlyStaff(0);
    EXPECT_EQ(piece.NumStaves(), 1);
    EXPECT_FALSE(piece.DeleteStaff(5));
}

TEST(PieceStaffEdits, InsertingIntoOneStaffGroupsBoth)
{
    PieceFromOxel f("Music\nStaff{name=\"A\"}\nVoice\n 1c |\nEnd\nEnd\n");
    Piece& piece = *f.piece;
    f.doc.SetActivePiece(0);
    EXPECT_EQ(piece.InsertStaff(-1), 1);
    ASSERT_EQ(piece.NumStaves(), 2);
    EXPECT_EQ(piece.GetStaff(0)->_name, "A");
    ASSERT_EQ(piece._bracketGroup->Size(), 1);
    EXPECT_EQ(piece._bracketGroup->_groups[0], (StaffGroup{0, 1, 0, 0}));
    EXPECT_EQ(piece._vBarlineGroups.front()->_groups[0].last, 1);
    EXPECT_EQ(piece.GetStaff(1)->NumVoices(), 1);
    ExpectConsistent(piece);
}

TEST(PieceStaffEdits, SplitByVoicesKeepsTheMatchingNameParts)
{
    PieceFromOxel f("Music\nStaff\nStaff{name=\"Bass\"}\nVoice\n 1c |\nEnd\nAddVoice\n 1e |\nEnd\nAddVoice\nEnd\n"
                    "Voice\n 1d |\nEnd\nEnd\n");
    Piece& piece = *f.piece;
    piece.GetStaff(0)->SetNames("Flute\\\\Oboe", "Fl.\\\\Ob.");
    ASSERT_EQ(piece.GetStaff(0)->NumVoices(), 3);
    piece.SplitStaffByVoices(0);
    ASSERT_EQ(piece.NumStaves(), 3);   // the empty third voice went first
    EXPECT_EQ(piece.GetStaff(0)->_name, "Flute");
    EXPECT_EQ(piece.GetStaff(1)->_name, "Oboe");
    EXPECT_EQ(piece.GetStaff(1)->_abbrev, "Ob.");
    EXPECT_EQ(piece.GetStaff(2)->_name, "Bass");
    EXPECT_EQ(Keys(*piece.GetStaff(0)->_voices[0]), (std::vector<int>{42}));
    EXPECT_EQ(Keys(*piece.GetStaff(1)->_voices[0]), (std::vector<int>{44}));
    ExpectConsistent(piece);

    // A staff with one part gives nothing.
    piece.SplitStaffByVoices(2);
    EXPECT_EQ(piece.NumStaves(), 3);
}

TEST(PieceStaffEdits, SpreadChordsTopHoldsTheLastNote)
{
    for (const char* chord : {"1<ce>", "1<ceg>", "1<cegh>", "1c d"}) {
        SCOPED_TRACE(chord);
        PieceFromOxel f(std::string("Music\nVoice\n ") + chord + " |\nEnd\nEnd\n");
        Piece& piece = *f.piece;
        const std::vector<int> notes = Keys(*piece.GetStaff(0)->_voices[0]);
        const bool single = std::string(chord).find('<') == std::string::npos;
        piece.SpreadChordsToStaves(0);
        if (single) {
            // Single notes give one part: nothing is copied.
            ASSERT_EQ(piece.NumStaves(), 1);
            EXPECT_EQ(Keys(*piece.GetStaff(0)->_voices[0]), notes);
            continue;
        }
        // From the top: the chord's last note, then the others falling.
        const int n = static_cast<int>(notes.size());
        ASSERT_EQ(piece.NumStaves(), n);
        EXPECT_EQ(Keys(*piece.GetStaff(0)->_voices[0]), (std::vector<int>{notes.back()}));
        for (int s = 1; s < n; ++s)
            EXPECT_EQ(Keys(*piece.GetStaff(s)->_voices[0]), (std::vector<int>{notes[static_cast<size_t>(n - 1 - s)]}))
                << s;
        EXPECT_FALSE(piece.HasSelection());
        ExpectConsistent(piece);
    }
}

// ---------------------------------------------------------------- the staff's bars

namespace {

struct CountedCache : StaffBarLayoutCache
{
    explicit CountedCache(int& count) : dropped(count) {}
    ~CountedCache() override { ++dropped; }
    int& dropped;
};

} // namespace

TEST(StaffBarWork, OverridesCachesAndAttachments)
{
    PieceFromOxel f("Music\nVoice\n 1c | 1d | 1e |\nEnd\nEnd\n");
    MasterStaff& staff = f.Staff(0);
    int dropped = 0;
    for (int b = 0; b < staff.NumBars(); ++b) {
        staff.GetStaffBar(b)->_layoutOverride = 10 + b;
        staff.GetStaffBar(b)->_layoutCache = std::make_unique<CountedCache>(dropped);
    }
    staff.ResetBarOverrides();
    staff.DropBarCaches();
    for (int b = 0; b < staff.NumBars(); ++b) {
        EXPECT_EQ(staff.GetStaffBar(b)->_layoutOverride, 0);
        EXPECT_EQ(staff.GetStaffBar(b)->_layoutCache, nullptr);
    }
    EXPECT_EQ(dropped, staff.NumBars());

    // The visitors reach the staff texts, resp. the shapes of the bar shapes, bar by bar.
    StaffBar* bar = staff.GetStaffBar(1);
    TextParams params;
    params._text = "cresc.";
    bar->AddAddition(new BarText(bar, f.doc._pTextStyles.get(), params));
    params._text = "dim.";
    staff.GetStaffBar(2)->AddAddition(new BarText(staff.GetStaffBar(2), f.doc._pTextStyles.get(), params));
    struct Texts : TextVisitor
    {
        void VisitText(TextObject& text) override { seen.push_back(text.GetPlainText() + "@" + std::to_string(_type)); }
        std::vector<std::string> seen;
    } texts;
    staff.ApplyToBarTexts(texts);
    EXPECT_EQ(texts.seen, (std::vector<std::string>{"cresc.@4", "dim.@4"}));
    struct Shapes : ShapeVisitor
    {
        void Visit(ShapeBase&) override { ++count; }
        int count = 0;
    } shapes;
    staff.ApplyToBarShapes(shapes);
    EXPECT_EQ(shapes.count, 0);   // texts are no shapes
}

TEST(PieceStaffForwards, RefreshAndStaffDefaults)
{
    PieceFromOxel f("Music\nVoice\n 1c |\nEnd\nEnd\n");
    EXPECT_NO_THROW(f.piece->RefreshStaffVoices(0));
    EXPECT_OWN_BUG(f.piece->RefreshStaffVoices(1));

    Piece other(&f.doc);
    f.piece->_normalStaff = 800;
    f.piece->_smallStaff = 560;
    f.piece->_staffDist = 900;
    f.piece->_postMinGapStaff = 250;
    f.piece->_fullStaff = false;
    f.piece->_detectStaffCollision = false;
    f.piece->_systemDist = 1234;
    f.piece->CopyStaffTemplate(other);
    EXPECT_EQ(other._normalStaff, 800);
    EXPECT_EQ(other._smallStaff, 560);
    EXPECT_EQ(other._staffDist, 900);
    EXPECT_EQ(other._postMinGapStaff, 250);
    EXPECT_FALSE(other._fullStaff);
    EXPECT_FALSE(other._detectStaffCollision);
    EXPECT_NE(other._systemDist, 1234);   // not a staff default
}

// ---------------------------------------------------------------- the staff's texts

namespace {

// Each text met, with where the walk says it is.
struct WhereVisitor : TextVisitor
{
    void VisitText(TextObject& text) override
    {
        seen.push_back(text.GetPlainText() + "@" + std::to_string(_type) + "/" + std::to_string(_iBar) + "/" +
                       std::to_string(_reserved2));
    }
    std::vector<std::string> seen;
};

} // namespace

TEST(StaffNameTexts, VisitedNamesFirstThenTheBarsTexts)
{
    PieceFromOxel f("Music\nVoice\n 1c | 1d |\nEnd\nEnd\n");
    MasterStaff& staff = f.Staff(0);
    staff.SetNames("Flute", "Fl.");
    staff.SetGroupNames("Flutes", "");
    StaffBar* bar = staff.GetStaffBar(1);
    TextParams params;
    params._text = "solo";
    bar->AddAddition(new BarText(bar, f.doc._pTextStyles.get(), params));
    WhereVisitor visitor;
    staff.VisitTextObjects(visitor);
    EXPECT_EQ(visitor.seen, (std::vector<std::string>{"Fl.@6/-1/-1", "Flute@6/-1/-1", "Flutes@6/-1/-1", "solo@4/1/0"}));
    EXPECT_EQ(visitor._iBar, -1);
    EXPECT_EQ(visitor._type, TextVisitor::kOther);

    // A style change reaches the bar texts as well as the names.
    EXPECT_NO_THROW(staff.RefreshNameStyles());
    EXPECT_TRUE(bar->TestUpdateFlags(1));
}

TEST(PieceStaffEdits, NativeFileKeepsTheVoicesAsStored)
{
    // A percussion line's first voice with stems by bar: reading the file adds the second voice
    // without turning the first one's stems up, and the bytes come back the same.
    PieceFromOxel f("Music\nStaff{type=singleline}\nVoice\n 1c |\nEnd\nAddVoice\n 1c |\nEnd\nEnd\n");
    Voice& first = *f.Staff(0)._voices[0];
    first._stemOptions = StemOptions{1, 0, false};
    f.piece->SetActiveStaffVoice(0, 0);
    const std::string bytes = WriteNativeBytes(f.doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, NativeReadOptions()).code, 0);
    const MasterStaff& staff = *loaded.GetPiece(0)->GetStaff(0);
    ASSERT_EQ(staff.NumVoices(), 2);
    EXPECT_EQ(staff._voices[0]->_stemOptions.mode, 1);
    EXPECT_EQ(staff._activeVoice, 0);
    EXPECT_TRUE(WriteNativeBytes(loaded) == bytes);

    // Added by an edit, the second voice does settle the stems.
    Voice* third = loaded.GetPiece(0)->AddVoice(0);
    EXPECT_EQ(staff._voices[0]->_stemOptions.direction, 1);
    EXPECT_EQ(third->_stemOptions.direction, 2);
    EXPECT_EQ(staff._activeVoice, 2);
}
