// SpanMenusDocTest.cpp: the context menus of wedges and slurs change the voice in
// one undo step each, which takes the change back.
#include "commands/selection/SpanMenus.h"

#include "document/Snapshots.h"
#include "commands/undo/UndoManager.h"
#include "core/text/Language.h"
#include "files/native/NativeSnapshots.h"
#include "notation/Crescendo.h"
#include "notation/Slur.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The caption of the newest undo step.
std::string NewestStep()
{
    const std::string names = TheUndoManager().GetUndoNames();
    return names.substr(0, names.find('|'));
}

// A document with one piece of one staff and voice, two quarters in its first bar;
// the piece belongs to the document, so that undo finds the voice again.
struct MenuPiece
{
    int language = GetLanguage();
    RecordingUi recording;
    ScopedUi ui{&recording};
    NativeSnapshots native;
    ScopedSnapshots hook{&native};
    Doc doc;
    Piece* piece = nullptr;
    Voice* voice = nullptr;
    Event* a = nullptr;
    Event* b = nullptr;

    MenuPiece()
    {
        auto owned = std::make_unique<Piece>(&doc);
        owned->GetBarList().AppendBars(2, Meter(1, 4, 4), Key(0));
        owned->AppendStaff();
        voice = new Voice(&owned->GetBarList(), &owned->_staves);
        owned->AddVoice(voice, owned->GetStaff(0));
        piece = doc.AddPiece(std::move(owned));
        a = Chord();
        b = Chord();
        TheUndoManager().Clear();
        SetLanguage(kEnglish);
    }
    ~MenuPiece()
    {
        TheUndoManager().Clear();
        SetLanguage(language);
    }
    Event* Chord()
    {
        auto* e = new SONote(voice);
        e->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
        e->AddHead(Note(-2, 35, 0));
        voice->AddEventToBar(e, 0);
        voice->CalcEventtimesForBar(0);
        return e;
    }
};

}  // namespace

TEST(SpanMenus, WedgeItemsDeleteAndFlipInTheirSteps)
{
    MenuPiece p;
    const std::vector<MenuItemEntry> items = WedgeMenuEntries();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_STREQ(items[0].text, "Delete");
    EXPECT_STREQ(items[1].text, "Flip");
    EXPECT_EQ(items[2].text, nullptr);   // the separator
    EXPECT_STREQ(items[3].text, "Properties...");
    EXPECT_EQ(items[3].id, 3);

    auto* wedge = new Crescendo(p.voice, p.a, p.b, Crescendo::kCrescendo, false);
    p.voice->AddSpan(wedge);
    EXPECT_EQ(RunWedgeMenuChoice(*wedge, 2), MenuChoiceResult::kChanged);
    EXPECT_EQ(wedge->_direction, Crescendo::kDiminuendo);
    EXPECT_EQ(NewestStep(), "Change wedge");
    // The dialog is not there: the item changes nothing and says so.
    EXPECT_EQ(RunWedgeMenuChoice(*wedge, 3), MenuChoiceResult::kNeedsDialog);
    EXPECT_EQ(RunWedgeMenuChoice(*wedge, 0), MenuChoiceResult::kNothing);
    EXPECT_EQ(RunWedgeMenuChoice(*wedge, 1), MenuChoiceResult::kDeleted);
    EXPECT_TRUE(p.voice->_spans.empty());
    EXPECT_EQ(NewestStep(), "Delete wedge");
    TheUndoManager().Undo();
    Voice* restored = p.piece->GetVoice(0);   // undo may put back a new voice object
    ASSERT_EQ(restored->_spans.size(), 1u);
    auto* back = dynamic_cast<Crescendo*>(restored->_spans[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->_direction, Crescendo::kDiminuendo);
}

TEST(SpanMenus, SlurItemsShowTheCurrentChoiceAndChangeIt)
{
    MenuPiece p;
    auto* slur = new Slur(p.voice, p.a, p.b, 0, Slur::SOLID);
    p.voice->AddSpan(slur);
    slur->Layout(-1, -1);
    auto checkedOf = [&](int id) {
        for (const MenuItemEntry& e : SlurMenuEntries(*slur))
            if (e.id == id)
                return e.checked;
        ADD_FAILURE() << "no item " << id;
        return false;
    };
    EXPECT_TRUE(checkedOf(2));   // solid
    EXPECT_TRUE(checkedOf(5));   // auto
    EXPECT_FALSE(checkedOf(6));
    SetLanguage(kGerman);
    EXPECT_STREQ(SlurMenuEntries(*slur)[0].text, "Bogen l\xF6schen");
    SetLanguage(kEnglish);
    EXPECT_STREQ(SlurMenuEntries(*slur)[0].text, "Delete slur");

    EXPECT_EQ(RunSlurMenuChoice(*slur, 4), MenuChoiceResult::kChanged);
    EXPECT_EQ(slur->_style, Slur::DASHED);
    EXPECT_TRUE(checkedOf(4));
    EXPECT_EQ(NewestStep(), "Change slur");
    EXPECT_EQ(RunSlurMenuChoice(*slur, 6), MenuChoiceResult::kChanged);
    EXPECT_EQ(slur->_dir, 2);
    EXPECT_TRUE(checkedOf(6));
    EXPECT_EQ(RunSlurMenuChoice(*slur, 7), MenuChoiceResult::kChanged);
    EXPECT_EQ(slur->_dir, -2);
    EXPECT_EQ(RunSlurMenuChoice(*slur, 0), MenuChoiceResult::kNothing);
    EXPECT_EQ(RunSlurMenuChoice(*slur, 1), MenuChoiceResult::kDeleted);
    EXPECT_TRUE(p.voice->_spans.empty());
    EXPECT_EQ(NewestStep(), "Delete slur");
    TheUndoManager().Undo();
    Voice* restored = p.piece->GetVoice(0);
    ASSERT_EQ(restored->_spans.size(), 1u);
    auto* back = dynamic_cast<Slur*>(restored->_spans[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->_style, Slur::DASHED);
    EXPECT_EQ(back->_dir, -2);
}
