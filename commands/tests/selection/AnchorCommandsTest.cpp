// AnchorCommandsTest.cpp: chord symbols from bars, chord-symbol scaling and texts moved between anchorings.
#include "commands/selection/AnchorCommands.h"

#include "commands/pool/DocFlexCommmander.h"
#include "commands/tests/ContentSnapshots.h"
#include "commands/tests/ToldLayout.h"
#include "commands/undo/UndoManager.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeSnapshots.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "layout/format/PieceLayout.h"
#include "notation/ChordMetric.h"
#include "notation/ChordSymbol.h"
#include "notation/ChordTable.h"
#include "notation/EventChord.h"
#include "notation/LyricsLineSettings.h"
#include "testing/Golden.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/TextFontManager.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct AnchorCommandsFixture
{
    AnchorCommandsFixture()
    {
        EXPECT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
        TheUndoManager().Clear();
    }
    ~AnchorCommandsFixture() { TheUndoManager().Clear(); }
    NativeSnapshots native;
    ScopedSnapshots hook{&native};
    std::unique_ptr<Doc> doc = MakeScore(4, 2);
    Piece& piece() { return *doc->GetPiece(0); }
    Voice& voice(int v) { return *piece().GetVoice(v); }
    // Makes the C-E chord at the start of every bar of voice v a C major triad.
    void Triads(int v)
    {
        for (int b = 0; b < 4; ++b)
            static_cast<SONote*>(EventAt(voice(v), 4 * b))->AddHead(Note(8, 39, 0));
    }
    EventText* AddEventText(Event& e, const std::string& text, CPoint at)
    {
        TextParams params;
        params._text = text;
        auto* t = new EventText(nullptr, params);
        e.AddAddition(t);
        t->SetPos(at);
        return t;
    }
};

std::string ChordAt(Event* e)
{
    for (EventAddition* a : e->_additions)
        if (auto* chord = dynamic_cast<EventChord*>(a))
            return chord->Symbol()._chord.GetText();
    return "";
}

template <class T>
int CountOf(const std::vector<T*>& list)
{
    return static_cast<int>(list.size());
}

} // namespace

TEST(CreateChords, TheBlockBarsOfItsFirstStaffOnly)
{
    AnchorCommandsFixture f;
    f.Triads(0);
    f.Triads(1);
    f.piece()._selectedBlocks.push_back({1, 1, 2, 1});   // bars 1-2 of staff 1
    EXPECT_EQ(CreateChords(f.piece()), 2);
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(ChordAt(EventAt(f.voice(1), 4 * b)), b == 1 || b == 2 ? "C" : "") << b;
        EXPECT_EQ(ChordAt(EventAt(f.voice(0), 4 * b)), "") << b;
    }
}

TEST(CreateChords, WithoutABlockEveryBarOfTheFirstStaff)
{
    AnchorCommandsFixture f;
    f.Triads(0);
    EXPECT_EQ(CreateChords(f.piece()), 4);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(ChordAt(EventAt(f.voice(0), 4 * b)), "C") << b;
    EXPECT_EQ(ChordAt(EventAt(f.voice(1), 0)), "");
}

TEST(ScaleChordSymbols, ScalesTheStyleAndTheLayoutLengths)
{
    AnchorCommandsFixture f;
    TextStyleManager* styles = f.piece()._pStyles;
    ASSERT_NE(styles, nullptr);
    const TextStyleRef chords(ChordMetric::kStyleSlot, 0);
    ASSERT_TRUE(styles->IsValidSlot(chords));
    ScaleChordSymbols(f.piece(), 1.0);   // refreshes only
    const int height = styles->GetSlot(chords.slot)->_font.height;
    const int gap = f.piece()._chordMetric._gap;
    ASSERT_GT(gap, 0);
    f.piece()._chordMetric._penWidth = 30;
    ScaleChordSymbols(f.piece(), 1.1);
    EXPECT_EQ(styles->GetSlot(chords.slot)->_font.height, static_cast<int>(height * 1.1 + 0.5));
    EXPECT_NEAR(f.piece()._chordMetric._gap, gap * 1.1, 1.0);
    EXPECT_EQ(f.piece()._chordMetric._penWidth, 33);
    ScaleChordSymbols(f.piece(), 1.0);
    EXPECT_EQ(f.piece()._chordMetric._penWidth, 33);
    EXPECT_EQ(styles->GetSlot(chords.slot)->_font.height, static_cast<int>(height * 1.1 + 0.5));
}

TEST(TextAnchoring, AnEventTextBecomesABarTextOfTheTopStaffAndComesBackOnUndo)
{
    AnchorCommandsFixture f;
    Event& e = *EventAt(f.voice(1), 6);   // staff 1, bar 1
    EventText* text = f.AddEventText(e, "cresc.", CPoint(30, -200));
    BarText* made = EventTextToBarText(f.piece(), *text);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetOwner(), f.piece().GetStaff(0)->GetStaffBar(1));
    EXPECT_EQ(made->GetMarkupText(), "cresc.");
    EXPECT_EQ(made->GetPos(), CPoint(30 + e.GetX(), -200));
    EXPECT_EQ(CountOf(e._additions), 0);
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);
    EXPECT_STREQ(TheUndoManager().GetUndoNames().c_str(),
                 _7_("Change eventtext to bartext", "Eventtext zu Takttext machen", nullptr, nullptr, nullptr, nullptr,
                     nullptr));
    TheUndoManager().Undo();
    Event& back = *EventAt(f.voice(1), 6);
    ASSERT_EQ(CountOf(back._additions), 1);
}

TEST(TextAnchoring, EventBarAndSystemTextsChangeIntoOneAnother)
{
    AnchorCommandsFixture f;
    Event& e = *EventAt(f.voice(0), 4);   // bar 1
    MBarText* system = EventTextToSystemText(f.piece(), *f.AddEventText(e, "rit.", CPoint(0, -300)));
    ASSERT_NE(system, nullptr);
    MasterBar* bar1 = f.piece().GetBarList().GetBar(1);
    EXPECT_EQ(system->GetOwner(), bar1);
    EXPECT_EQ(system->GetMarkupText(), "rit.");

    f.piece().GetStaff(0)->_hide = true;   // the first staff that is not hidden takes it
    BarText* staffText = SystemTextToBarText(f.piece(), *system);
    ASSERT_NE(staffText, nullptr);
    EXPECT_EQ(staffText->GetOwner(), f.piece().GetStaff(1)->GetStaffBar(1));
    EXPECT_EQ(staffText->GetPos(), CPoint(e.GetX(), -300));
    for (int i = 0; i < bar1->NumAdditions(); ++i)
        EXPECT_EQ(dynamic_cast<MBarText*>(bar1->GetAddition(i)), nullptr);

    MBarText* again = BarTextToSystemText(f.piece(), *staffText);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetOwner(), bar1);
    EXPECT_EQ(again->GetMarkupText(), "rit.");
    EXPECT_EQ(TheUndoManager().UndoCount(), 3);

    f.piece().GetStaff(1)->_hide = true;   // no staff left to take it: it stays
    EXPECT_EQ(SystemTextToBarText(f.piece(), *again), nullptr);
    EXPECT_EQ(again->GetOwner(), bar1);
}

// A text moved between a note, its staff bar and its bar's system texts in a score of several
// systems: the step holds only those, and its Undo and Redo tell the layout their bar alone (no
// step over the piece laid out whole) and leave the score as a format from scratch lays it out.
TEST(TextAnchoring, TextsMovedBetweenAnchoringsAreUndoneAndRedoneTellingTheirBar)
{
    constexpr int kBar = 20;
    // Each case makes its text in bar 21 of the only staff (`make`), then moves it.
    struct Case
    {
        const char* what;
        std::function<TextObject*(Piece&)> make;
        std::function<bool(Piece&, TextObject&)> move;
    };
    const auto params = [] {
        TextParams p;
        p._text = "rit.";
        return p;
    };
    const auto eventText = [&](Piece& piece) -> TextObject* {
        Event* e = piece.GetVoice(0)->GetBarRecord(kBar)._first;
        auto* text = new EventText(nullptr, params());
        e->AddAddition(text);
        text->SetPos(CPoint(0, -300));
        return text;
    };
    const auto barText = [&](Piece& piece) -> TextObject* {
        StaffBar* owner = piece.GetStaff(0)->GetStaffBar(kBar);
        auto* text = new BarText(owner, params());
        owner->AddAddition(text);
        text->SetPos(CPoint(0, -300));
        return text;
    };
    const auto systemText = [&](Piece& piece) -> TextObject* {
        MasterBar* master = piece.GetBarList().GetBar(kBar);
        auto* text = new MBarText(master, params());
        master->AddAddition(text);
        text->SetPos(CPoint(0, -300));
        return text;
    };
    const std::vector<Case> cases = {
        {"a note's text made a text of its staff bar", eventText,
         [](Piece& p, TextObject& t) { return EventTextToBarText(p, static_cast<EventText&>(t)) != nullptr; }},
        {"a note's text made a system text", eventText,
         [](Piece& p, TextObject& t) { return EventTextToSystemText(p, static_cast<EventText&>(t)) != nullptr; }},
        {"a staff bar's text made a system text", barText,
         [](Piece& p, TextObject& t) { return BarTextToSystemText(p, static_cast<BarText&>(t)) != nullptr; }},
        {"a system text made a text of the staff's bar", systemText,
         [](Piece& p, TextObject& t) { return SystemTextToBarText(p, static_cast<MBarText&>(t)) != nullptr; }},
    };
    std::string score = "Music\nSet title \"Probe\"\nVoice\n Time{4/4}";
    for (int b = 0; b < 48; ++b)
        score += " c d e f |";
    score += "\nEnd\nEnd\n";
    NativeSnapshots native;
    ScopedSnapshots hook{&native};
    const std::vector<std::string> told(2, std::to_string(kBar - 1) + ".." + std::to_string(kBar + 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TheUndoManager().Clear();
        Doc doc;
        ASSERT_EQ(ReadOxelText(doc, score, true), DocParser::kReadToEnd);
        ASSERT_TRUE(doc.SetActivePiece(0) || doc.GetActivePieceIndex() == 0);
        Piece& piece = *doc.GetActivePiece();
        TextObject* text = c.make(piece);
        FormatFromScratch(doc, piece);
        ASSERT_GT(piece.GetLayout().NumSystems(), 3);
        const std::string before = PlacesText(piece);
        ScopedToldLines passes;
        ASSERT_TRUE(c.move(piece, *text));
        ASSERT_EQ(TheUndoManager().UndoCount(), 1);
        // The caller lays out the bar, as a tool tells it to the window.
        piece.NoteEditedBars(kBar, kBar);
        doc.ReformatActivePiece();
        const std::string after = PlacesText(piece);
        passes.Take();
        for (int stage = 0; stage < 4; ++stage) {
            const bool undo = stage % 2 == 0;
            SCOPED_TRACE(undo ? "its undo" : "its redo");
            if (undo)
                TheUndoManager().Undo();
            else
                TheUndoManager().Redo();
            LayOutAfterStep(doc);
            const std::vector<std::string> layouts = passes.Take();
            // Each part of the step lays out what it puts back: the bar with one on either side.
            EXPECT_EQ(layouts, told);
            EXPECT_EQ(FirstDifference(PlacesText(*doc.GetActivePiece()), undo ? before : after), "");
        }
    }
    TheUndoManager().Clear();
}

TEST(ScaleLyrics, EachSharedLyricStyleIsScaledOnce)
{
    AnchorCommandsFixture f;
    Voice* second = AddVoiceTo(f.piece(), 0);   // shares the staff's lyric style with its first voice
    for (Voice* v : {&f.voice(0), second})
        v->ResetLyricSettings();
    LyricsLineSettings* settings = f.voice(0)._pLyricSettings;
    ASSERT_NE(settings, nullptr);
    TextStyleManager& styles = *f.piece().GetStaff(0)->_pStyles;
    const int before = TheTextFontManager().GetTextFont(styles.GetFontID(settings->_style)).height;
    const float scale = settings->_scale;
    ScaleLyrics(f.piece(), 2.0);
    const int after = TheTextFontManager().GetTextFont(styles.GetFontID(settings->_style)).height;
    EXPECT_EQ(after, static_cast<int>(before * 2.0 + 0.5));
    EXPECT_FLOAT_EQ(settings->_scale, scale * 2.0f);
    EXPECT_FLOAT_EQ(second->_pLyricSettings->_scale, scale * 2.0f);
    EXPECT_EQ(f.piece()._updateFlags & Piece::kAllFormatting, Piece::kAllFormatting);
}
