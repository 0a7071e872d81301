// PopupBarsTest.cpp: the popups' edits of one text, rest, symbol or note in a score of several
// systems, chosen in the score window: each lays out only the bars its step tells, and so do the
// window's Undo and Redo of it; after each the score stands as a format from scratch lays it out.
#include "tools/SymbolPlacementTools.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"

#include "commands/pool/ArgumentPrompts.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/ChordTable.h"
#include "testing/Golden.h"
#include "text/BarText.h"
#include "text/MBarText.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kFermata = 53;

// The staff or system text of the score whose plain text begins with `name`.
TextObject* BarTextNamed(Piece& piece, const std::string& name)
{
    for (int b = 0; b < piece.NumBars(); ++b) {
        for (StaffbarAddition* a : piece.GetStaff(0)->GetStaffBar(b)->_additions)
            if (auto* t = dynamic_cast<BarText*>(a); t && t->GetPlainText().rfind(name, 0) == 0)
                return t;
        MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(b));
        for (int i = 0; i < bar->NumAdditions(); ++i)
            if (auto* t = dynamic_cast<MBarText*>(bar->GetAddition(i)); t && t->GetPlainText().rfind(name, 0) == 0)
                return t;
    }
    return nullptr;
}

// The window point in the middle of a staff or system text, where the placement draws it.
QPoint AtBarText(ScoreSession& s, const std::string& name)
{
    TextObject* text = BarTextNamed(s.GetPiece(), name);
    if (!text)
        return {};
    int bar = 0;
    const void* held = nullptr;
    if (auto* onStaff = dynamic_cast<BarText*>(text)) {
        bar = onStaff->StaffbarAddition::GetOwner()->GetBarIndex();
        held = static_cast<const StaffbarAddition*>(onStaff);
    } else if (auto* onSystem = dynamic_cast<MBarText*>(text)) {
        bar = onSystem->MasterbarAddition::GetOwner()->GetIndex();
        held = static_cast<const MasterbarAddition*>(onSystem);
    }
    const CRect box = text->GetBox();
    return s.AtBar(bar, text->_x + (box.left + box.right) / 2,
                   text->_y + s.BarTextLift(held) + (box.top + box.bottom) / 2, 0);
}

// The menu entry of a text style other than the text's own, named as no other entry is (the
// kinds of heading a text may become are entries too).
std::string OtherStyleEntry(const TextObject& text)
{
    const TextStyleManager* styles = text.GetManager();
    if (!styles)
        return {};
    const std::vector<std::string> kinds{"Title", "Subtitle", "Composer", "Lyricist", "Copyright"};
    for (const TextStyleRef& ref : styles->BuildChooserList()) {
        if (ref.slot < 0 || ref.slot == text.GetStyle().slot)
            continue;
        const std::string name = styles->GetSlot(ref.slot)->GetDisplayName();
        if (!name.empty() && std::find(kinds.begin(), kinds.end(), name) == kinds.end())
            return name;
    }
    return {};
}

// Every page as the recording device prints it.
std::string PrintedPages(Doc& doc)
{
    std::string text;
    for (int p = 0; p < doc.NumPages(); ++p) {
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = true;
        doc.PaintPage(dc, p);
        text += "---- page " + std::to_string(p + 1) + "\n" + dc.Text();
    }
    return text;
}

// The number the popups ask for: the count of bars typed into a multibar rest's properties.
class CountPrompts : public ArgumentPrompts
{
public:
    bool PromptNumber(const char*, const char*, int& value) override
    {
        value = _number;
        return _number > 0;
    }
    bool PromptString(const char*, const char*, std::string&) override { return false; }
    bool PickColor(uint32_t, uint32_t&) override { return false; }
    bool SelectImageFile(std::string&) override { return false; }
    bool ChooseNotehead(int&) override { return false; }
    bool ChooseMusicSymbol(int&, int&) override { return false; }
    int _number = 6;
};

class PopupBarsTest : public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        ToolWindowFixture::SetUp();
        ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
    }
    void TearDown() override
    {
        AppSettings::_useSymbolPainter = true;
        ToolWindowFixture::TearDown();
    }
};

} // namespace

// Each case edits its own bar of one score: the step over its text's event, staff bar or system
// texts, over its rest or symbol's event, or over its note's voice, tells its bars (the bar and one
// on either side where the step is over one object, the bar alone where it is over a voice that
// changed there only). A text deleted by a shift right click, without its menu, takes the same step.
// A note's text made a text of its bar takes one step over its note and over its staff bar or its
// bar's system texts, whose two parts each lay out the bars at the Undo and the Redo, and so do the
// properties of a staff or system text, whose dialog may move it between the two; a text made a
// heading text takes one step over its owner and the heading, whose second part lays out the pages
// alone. The switch of the metronome marks' print changes nothing the layout reads and lays out
// nothing.
TEST_F(PopupBarsTest, APopupsEditOfOneObjectInALongScoreLaysOutOnlyItsBars)
{
    struct Case
    {
        const char* what;
        int bar;
        // Where the right click goes, and the entry chosen (empty: a style other than the text's).
        std::function<QPoint(ScoreSession&)> at;
        std::string entry;
        const char* text;   // the staff or system text whose style changes
        std::string told;   // the bars of each stage's layout, empty for none
        // A shift right click, which deletes a text at once without a menu.
        bool quick = false;
        // A step of two parts, each of which lays out its bars at the Undo and the Redo.
        bool twoParts = false;
        // The button that answers the dialog the entry opens.
        const char* dialog = nullptr;
        // The step's second part is over the heading texts, which lays out the pages and no bar.
        bool headingPart = false;
    };
    const auto onAttachment = [](int bar) { return [bar](ScoreSession& s) { return s.AtAttachment(bar, 0); }; };
    const auto onText = [](const char* name) { return [name](ScoreSession& s) { return AtBarText(s, name); }; };
    // On the rest, or on the head of the second note, d.
    const auto onEvent = [](int bar, int index, int step) {
        return [bar, index, step](ScoreSession& s) {
            return s.AtEvent(bar, index, step, s.EventAt(bar, index)->GetFullRightWidth() / 3);
        };
    };
    const std::vector<Case> cases = {
        {"a note's text deleted", 4, onAttachment(4), "Delete text", nullptr, "3..5"},
        {"a note's text given another style", 8, onAttachment(8), "", nullptr, "7..9"},
        {"a note's text made a chord symbol", 10, onAttachment(10), "Mache zu Akkord", nullptr, "9..11"},
        {"a staff text deleted", 12, onText("pizz."), "Delete text", nullptr, "11..13"},
        {"a staff text given another style", 16, onText("arco"), "", "arco", "15..17"},
        {"a system text deleted", 20, onText("Allegro"), "Delete text", nullptr, "19..21"},
        {"a system text given another style", 24, onText("Presto"), "", "Presto", "23..25"},
        // Beside a rehearsal mark the step over the bar's texts keeps the mark, one more text there.
        {"a system text beside a rehearsal mark given another style", 26, onText("Vivace"), "", "Vivace", "25..27"},
        {"a rest hidden", 28, onEvent(28, 1, 4), "hidden", nullptr, "27..29"},
        {"a symbol made cue size", 32, [](ScoreSession& s) { return s.AtAttachment(32, 1); }, "cuesize", nullptr,
         "31..33"},
        {"a symbol deleted", 34, [](ScoreSession& s) { return s.AtAttachment(34, 1); }, "Delete", nullptr, "33..35"},
        {"a note hidden", 36, onEvent(36, 1, 6), "hidden", nullptr, "36..36"},
        {"a staff text deleted by a shift right click", 38, onText("sul pont."), "-", nullptr, "37..39", true},
        // The text leaves its note for the system texts of its bar: one step over both.
        {"a note's text made a bar text", 14, onAttachment(14), "Mache zu Takttext", nullptr, "13..15", false, true},
        {"a lower staff's note's text made a bar text", 22, [](ScoreSession& s) { return s.AtAttachment(22, 0, 0, 1); },
         "Mache zu Takttext", nullptr, "21..23", false, true},
        // The properties' dialog may move the text between the staff bar and the bar's system
        // texts: one step over both.
        {"a staff text's properties confirmed", 6, onText("con sord."), "Properties...", nullptr, "5..7", false, true,
         "OK"},
        {"a system text's properties confirmed", 30, onText("Largo"), "Properties...", nullptr, "29..31", false, true,
         "OK"},
        // A text made a heading text: one step over its owner and the heading, whose pages are laid
        // out beside the owner's bars.
        {"a staff text made the subtitle", 2, onText("espressivo"), "Subtitle", nullptr, "1..3", false, true, nullptr,
         true},
        {"a note's text made the lyricist", 42, onAttachment(42), "Lyricist", nullptr, "41..43", false, true, nullptr,
         true},
        // Nothing the layout reads: no layout at all.
        {"the metronome marks' print switched", 18, onText("Tempo"), "\"Dont print metronome-marks\"", nullptr, ""},
    };
    std::vector<std::string> bars(44, "c d e f");
    for (int b : {4, 8})
        bars[b] = "Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{dolce} c d e f";
    bars[10] = "Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{Am7} c d e f";
    bars[12] = "Stafftext{STYLE=\"Standardtext\" y=-1200 x=0 }{pizz.} c d e f";
    bars[16] = "Stafftext{STYLE=\"Standardtext\" y=-1200 x=0 }{arco} c d e f";
    bars[38] = "Stafftext{STYLE=\"Standardtext\" y=-1200 x=0 }{sul pont.} c d e f";
    bars[20] = "Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Allegro} c d e f";
    bars[24] = "Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Presto} c d e f";
    bars[26] = "RehearsalMark Systemtext{STYLE=\"Tempo\" y=1000 x=900 }{Vivace} c d e f";
    bars[28] = "c p e f";
    bars[2] = "Stafftext{STYLE=\"Standardtext\" y=-1200 x=0 }{espressivo} c d e f";
    bars[42] = "Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{nach Schiller} c d e f";
    bars[6] = "Stafftext{STYLE=\"Standardtext\" y=-1200 x=0 }{con sord.} c d e f";
    bars[30] = "Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Largo} c d e f";
    bars[14] = "Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{espr.} c d e f";
    bars[18] = "Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Tempo \\note{4} = 120} c d e f";
    struct Outcome
    {
        std::string entry;
        int steps = 0;
        std::vector<std::string> layouts[3];
        bool matches[3] = {false, false, false};
        std::string firstDifference[3];
    };
    std::vector<Outcome> outcomes(cases.size());
    // A second staff below, whose note's text in bar 22 becomes a text of its staff bar.
    std::string score = VoiceScore(bars);
    std::string lower = "\nVoice\n";
    for (int b = 0; b < 44; ++b)
        lower += b == 22 ? " Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{rit.} 1c |" : " 1c |";
    score.replace(score.rfind("\nEnd\nEnd\n"), 9, "\nEnd" + lower + "\nEnd\nEnd\n");
    score.replace(score.find("\nVoice\n"), 7, "\nStaff{}\nStaff{}\nVoice\n");
    int systems = 0;
    ASSERT_TRUE(Run(score, [&](ScoreSession& s) {
        AppSettings::_useSymbolPainter = false;
        // The symbols the symbol popup edits, put with the symbol tool.
        {
            TSymbolTool tool(&s.GetDoc());
            tool.SetPaletteParams(kFermata, 0);
            Tool* base = s.Score().GetBaseTool();
            s.Score().SetBaseTool(&tool);
            for (int bar : {32, 34}) {
                const QPoint p = s.AtEvent(bar, 1, 4);
                s.Press(p);
                s.Release(p);
            }
            s.Score().SetBaseTool(base);
        }
        FormatFromScratch(s.GetDoc(), s.GetPiece());
        systems = s.GetPiece().GetLayout().NumSystems();
        ScopedToldLines told;
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            Outcome& out = outcomes[i];
            TheUndoManager().Clear();
            told.Take();
            out.entry = c.entry;
            if (out.entry.empty())
                if (TextObject* text = c.text ? BarTextNamed(s.GetPiece(), c.text)
                                              : s.EventAt(c.bar, 0)->_additions.empty()
                                                    ? nullptr
                                                    : dynamic_cast<TextObject*>(s.EventAt(c.bar, 0)->_additions[0]))
                    out.entry = OtherStyleEntry(*text);
            const QPoint at = c.at(s);
            const Qt::KeyboardModifiers keys = c.quick ? Qt::ShiftModifier : Qt::NoModifier;
            if (!c.quick)
                AnswerNextMenu(QString::fromStdString(out.entry));
            if (c.dialog)
                AnswerNextDialog(c.dialog);
            s.Press(at, Qt::RightButton, keys);
            s.Release(at, Qt::RightButton, keys);
            out.steps = TheUndoManager().UndoCount();
            for (int stage = 0; stage < 3; ++stage) {
                if (stage == 1)
                    s.Window().ExecuteCommand("Undo");
                else if (stage == 2)
                    s.Window().ExecuteCommand("Redo");
                QApplication::processEvents();
                out.layouts[stage] = told.Take();
                Piece& piece = s.GetPiece();
                const std::string laidOut = PlacesText(piece) + PrintedPages(s.GetDoc());
                FormatFromScratch(s.GetDoc(), piece);
                const std::string fromScratch = PlacesText(piece) + PrintedPages(s.GetDoc());
                told.Take();
                out.matches[stage] = laidOut == fromScratch;
                out.firstDifference[stage] = FirstDifference(laidOut, fromScratch);
            }
        }
    }));
    EXPECT_GT(systems, 3);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Outcome& out = outcomes[i];
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(out.entry.empty());
        EXPECT_EQ(out.steps, 1);
        const char* stages[3] = {"the edit", "its undo", "its redo"};
        for (int stage = 0; stage < 3; ++stage) {
            SCOPED_TRACE(stages[stage]);
            std::vector<std::string> told;
            if (!c.told.empty())
                told.assign(c.twoParts && stage > 0 ? 2 : 1, c.told);
            if (c.headingPart && stage > 0)
                told[stage == 1 ? 1 : 0] = "0..-1";
            EXPECT_EQ(out.layouts[stage], told);
            EXPECT_TRUE(out.matches[stage]) << out.firstDifference[stage];
        }
    }
}

// Popup edits that reach a voice's bars or a bar's count, in a one-staff score of several systems
// that shows every fifth bar's number: a note divided in two takes a step over its voice, which
// tells the bar it changed; a multibar rest deleted or given another count takes one step over its
// voice and over its bar's count, which tells the rest's bar (the layout finds the later systems
// whose numbers moved). At the Undo and the Redo each part lays out its own bars. After each stage
// the score stands as a format from scratch lays it out.
TEST_F(PopupBarsTest, APopupsEditOfAVoiceOrABarsCountLaysOutOnlyItsBars)
{
    struct Case
    {
        const char* what;
        std::function<QPoint(ScoreSession&)> at;
        std::string entry;
        // The bars of each stage's layouts: the edit, its Undo, its Redo.
        std::vector<std::string> told[3];
    };
    const auto onEvent = [](int bar, int index, int step) {
        return [bar, index, step](ScoreSession& s) {
            return s.AtEvent(bar, index, step, s.EventAt(bar, index)->GetFullRightWidth() / 3);
        };
    };
    const auto onRest = [](int bar) {
        return [bar](ScoreSession& s) {
            const Event* e = s.EventAt(bar, 0);
            return s.AtBar(bar, e->_xPos + e->_xShift + e->_dxUser + (e->_xLeft + e->_xRight) / 2,
                           (e->_yTop + e->_yBot) / 2);
        };
    };
    const std::vector<Case> cases = {
        // The step records the ties the division makes before any layout has built them: its
        // Redo builds them as the edit's layout did. A note tied to the next keeps that tie too.
        {"a note divided in two", onEvent(30, 1, 6), "split in two parts", {{"30..30"}, {"30..30"}, {"30..30"}}},
        {"a tied note divided in two", onEvent(40, 1, 6), "split in two parts", {{"40..40"}, {"40..40"}, {"40..40"}}},
        {"a beamed note divided in two", onEvent(44, 1, 6), "split in two parts", {{"44..44"}, {"44..44"}, {"44..44"}}},
        {"a multibar rest deleted", onRest(10), "Delete", {{"10..10"}, {"9..11", "10..10"}, {"10..10", "9..11"}}},
        {"a multibar rest given six bars", onRest(20), "Properties...",
         {{"20..20"}, {"19..21", "20..20"}, {"20..20", "19..21"}}},
        // Its bar and the empty bars put in after it across the staff; the step's Undo takes them
        // out and puts the rest's bar back as it stood, byte for byte, laid out with its
        // neighbours (not the whole piece); its Redo resolves the rest again.
        {"a multibar rest resolved", onRest(36), "Resolve multibar rest", {{"36..39"}, {"35..37"}, {"36..39"}}},
    };
    std::vector<std::string> bars(48, "c d e f");
    bars[10] = "P{4}";
    bars[20] = "P{4}";
    bars[36] = "P{4}";
    bars[40] = "c d~ d f";
    bars[44] = "8c d e f g a b c";
    bars[45] = "4c d e f";
    struct Outcome
    {
        int steps = 0;
        std::vector<std::string> layouts[3];
        bool matches[3] = {false, false, false};
        std::string firstDifference[3];
    };
    std::vector<Outcome> outcomes(cases.size());
    CountPrompts prompts;
    ScopedPrompts installed{&prompts};
    int systems = 0;
    ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
        s.GetPiece()._barNumbersAtBar = 5;
        s.GetPiece()._barNumbersAtLine = false;
        FormatFromScratch(s.GetDoc(), s.GetPiece());
        systems = s.GetPiece().GetLayout().NumSystems();
        ScopedToldLines told;
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            Outcome& out = outcomes[i];
            TheUndoManager().Clear();
            told.Take();
            const QPoint at = c.at(s);
            AnswerNextMenu(QString::fromStdString(c.entry));
            s.Press(at, Qt::RightButton);
            s.Release(at, Qt::RightButton);
            out.steps = TheUndoManager().UndoCount();
            for (int stage = 0; stage < 3; ++stage) {
                if (stage == 1)
                    s.Window().ExecuteCommand("Undo");
                else if (stage == 2)
                    s.Window().ExecuteCommand("Redo");
                QApplication::processEvents();
                out.layouts[stage] = told.Take();
                Piece& piece = s.GetPiece();
                const std::string laidOut = PlacesText(piece) + PrintedPages(s.GetDoc());
                FormatFromScratch(s.GetDoc(), piece);
                const std::string fromScratch = PlacesText(piece) + PrintedPages(s.GetDoc());
                told.Take();
                out.matches[stage] = laidOut == fromScratch;
                out.firstDifference[stage] = FirstDifference(laidOut, fromScratch);
            }
        }
    }));
    EXPECT_GT(systems, 3);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Outcome& out = outcomes[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(out.steps, 1);
        const char* stages[3] = {"the edit", "its undo", "its redo"};
        for (int stage = 0; stage < 3; ++stage) {
            SCOPED_TRACE(stages[stage]);
            EXPECT_EQ(out.layouts[stage], c.told[stage]);
            EXPECT_TRUE(out.matches[stage]) << out.firstDifference[stage];
        }
    }
}
