// SymbolPopupsTest.cpp: the menus of a music symbol, a fret number and a
// tuplet opened by a right click in the score window; each change one undo
// step that undo and redo restore exactly, a dismissed menu none.
#include "commands/pool/ArgumentPrompts.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "notation/EventSymbol.h"
#include "notation/MusicString.h"
#include "notation/MusicSymbol.h"
#include "notation/Tuplet.h"
#include "notation/VSymbol.h"
#include "tools/SymbolPlacementTools.h"
#include "tools/SymbolPopups.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr int kFermata = 53;
constexpr int kAccent = 2;

// The symbol chooser of the test: the accent, or cancelled.
class SymbolPopupPrompts : public ArgumentPrompts
{
public:
    bool PromptNumber(const char*, const char*, int&) override { return false; }
    bool PromptString(const char*, const char*, std::string&) override { return false; }
    bool PickColor(uint32_t, uint32_t&) override { return false; }
    bool SelectImageFile(std::string&) override { return false; }
    bool ChooseNotehead(int&) override { return false; }
    bool ChooseMusicSymbol(int& symbol, int& size) override
    {
        offered = symbol;
        symbol = _symbol;
        size = 1;
        return _symbol >= 0;
    }
    int _symbol = kAccent;
    int offered = -2;
};

class SymbolPopupsTest : public ToolWindowFixture
{
protected:
    SymbolPopupPrompts _prompts;
    ScopedPrompts _installedPrompts{&_prompts};

    void TearDown() override
    {
        AppSettings::_useSymbolPainter = true;
        ToolWindowFixture::TearDown();
    }

    // Puts symbol `id` (value `value`) on note 1 of bar 0 with the symbol tool,
    // then right-clicks it and answers the menu with `entry`.
    EditTrace Choose(int id, int value, const QString& entry, const std::function<void(ScoreSession&)>& check,
                     std::string* stack = nullptr)
    {
        EditTrace trace;
        EXPECT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
            AppSettings::_useSymbolPainter = false;
            TSymbolTool tool(&s.GetDoc());
            tool.SetPaletteParams(id, value);
            Tool* base = s.Score().GetBaseTool();
            s.Score().SetBaseTool(&tool);
            const QPoint p = s.AtEvent(0, 1, 4);
            s.Press(p);
            s.Release(p);
            s.Score().SetBaseTool(base);
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            const QPoint on = s.AtAttachment(0, 1);
            AnswerNextMenu(entry);
            s.Press(on, Qt::RightButton);
            if (stack)
                *stack = s.Stack();
            s.Release(on, Qt::RightButton);
            check(s);
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        }));
        return trace;
    }
};

const MusicSymbol* FirstSymbol(ScoreSession& s)
{
    Event* e = s.EventAt(0, 1);
    return e->_additions.empty() ? nullptr : dynamic_cast<const MusicSymbol*>(e->_additions[0]->GetSymbol());
}

const FretNumeral* FirstFret(ScoreSession& s)
{
    Event* e = s.EventAt(0, 1);
    return e->_additions.empty() ? nullptr : dynamic_cast<const FretNumeral*>(e->_additions[0]->GetSymbol());
}

} // namespace

TEST_F(SymbolPopupsTest, TheSymbolMenuChangesSizeSymbolOrDeletesAsOneStep)
{
    struct Case
    {
        const char* entry;
        const char* caption;
        const char* expected;   // id/size byte of the symbol after, or "none"
    };
    const Case cases[] = {
        {"cuesize", "Change symbol", "53/1"},
        {"normal", "Change symbol", "53/0"},
        {"Delete", "Delete symbol", "none"},
        {"Symbol...", "Change symbol", "2/128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::string after, stack;
        const EditTrace trace = Choose(kFermata, 0, c.entry, [&](ScoreSession& s) {
            const MusicSymbol* symbol = FirstSymbol(s);
            after = symbol ? std::to_string(symbol->GetId()) + "/" + std::to_string(symbol->SizeByte()) : "none";
        }, &stack);
        EXPECT_EQ(stack, "Tool => TSymbolPopup  Stack=[TSymbolPopup, TNoteTool]") << c.entry;
        EXPECT_EQ(after, c.expected) << c.entry;
        EXPECT_EQ(trace.captions, c.caption) << c.entry;
        EXPECT_EQ(trace.steps, 1) << c.entry;
        ExpectUndoAndRedoExact(trace);
    }
    // The chooser was offered the fermata itself.
    EXPECT_EQ(_prompts.offered, kFermata);
}

namespace {

// The pages: how many, what each holds, the page of each system and where each symbol of the
// vertical list stands: what the pages' layout and a format from scratch must agree on besides the
// systems' places.
std::string PagesAndSymbolsText(Doc& doc, Piece& piece)
{
    std::string text = "pages " + std::to_string(doc.NumPages());
    for (int p = 0; p < doc.NumPages(); ++p)
        text += " " + std::to_string(doc.GetPage(p)->GetEntries().size());
    text += "\nsystems on pages";
    const PieceLayout& layout = piece.GetLayout();
    for (int i = 0; i < layout.NumSystems(); ++i)
        text += " " + std::to_string(layout.GetSystem(i)->_pageIndex);
    for (int i = 0; i < doc.NumVListElements(); ++i)
        if (const auto* placed = dynamic_cast<const VSymbol*>(doc.GetVListElement(i)))
            text += "\nsymbol page " + std::to_string(placed->_pageFrom) + " at " + std::to_string(placed->GetPos().x)
                    + "," + std::to_string(placed->GetPos().y);
    return text + "\n";
}

} // namespace

// A symbol of the vertical list of a score of several systems, fixed on the first page, standing in
// the flow before the piece (where it takes room above the systems) or attached at the flow's
// place, made small or normal, given another symbol or deleted from its menu: only the page elements change,
// so the edit, its Undo and its Redo lay out the pages and no bar (no told layout), the document
// waits for no layout, the systems and the pages stand as a format from scratch places them, and
// the symbol's page lists it; Undo and Redo put the document back byte for byte.
TEST_F(SymbolPopupsTest, APageSymbolsSizeOrDeletionLaysOutThePagesAlone)
{
    struct Case
    {
        const char* what;
        std::string before;     // the score text before the piece: the symbol's record
        const char* entry;
        const char* caption;
        const char* expected;   // the symbol's id/size byte and page after the edit, or "none"
    };
    const char* fixed = "PageSymbol{fer x=1000 y=800 origin=PAGE page=0}\n";
    const char* fixedCue = "PageSymbol{fer x=1000 y=800 origin=PAGE size=SMALL page=0}\n";
    const char* flowing = "Symbol{fer x=1000 y=0 origin=TYPEAREA}\n";
    const Case cases[] = {
        {"fixed, made small", fixed, "cuesize", "Change symbol", "53/1 page 0"},
        {"fixed, made normal", fixedCue, "normal", "Change symbol", "53/0 page 0"},
        {"fixed, deleted", fixed, "Delete", "Delete symbol", "none"},
        {"fixed, another symbol", fixed, "Symbol...", "Change symbol", "2/128 page 0"},
        {"flowing, made small", flowing, "cuesize", "Change symbol", "53/1 page 0"},
        {"flowing, deleted", flowing, "Delete", "Delete symbol", "none"},
        {"flowing, another symbol", flowing, "Symbol...", "Change symbol", "2/128 page 0"},
        {"attached at the flow, another symbol", "AddSymbol{fer x=1000 y=0 origin=TYPEAREA}\n", "Symbol...",
         "Change symbol", "2/128 page 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct Stage : PageElementsStage
        {
            std::string symbol;
            bool listed = false;
        };
        Stage edit, undone, redone;
        std::string bytesBefore, symbolBefore, captions;
        int steps = 0;
        ASSERT_TRUE(Run(c.before + VoiceScore(std::vector<std::string>(40, "c d e f")), [&](ScoreSession& s) {
            ASSERT_GE(s.GetPiece().FindLayout()->NumSystems(), 4);
            AppSettings::_useSymbolPainter = false;
            Doc& doc = s.GetDoc();
            const auto symbol = [&doc]() -> VSymbol* {
                for (int i = 0; i < doc.NumVListElements(); ++i)
                    if (auto* element = dynamic_cast<VSymbol*>(doc.GetVListElement(i)))
                        return element;
                return nullptr;
            };
            const auto describe = [&symbol]() -> std::string {
                const VSymbol* now = symbol();
                if (!now)
                    return "none";
                const auto* music = dynamic_cast<const MusicSymbol*>(now->GetSymbol());
                return std::to_string(music ? music->GetId() : -1) + "/" + std::to_string(now->GetSymbol()->SizeByte())
                       + " page " + std::to_string(now->_pageFrom);
            };
            ASSERT_NE(symbol(), nullptr);
            FormatFromScratch(doc, s.GetPiece());
            QApplication::processEvents();
            if (std::string(c.entry) == "One page fore") {
                ASSERT_GE(doc.NumPages(), 2);
            }
            TheUndoManager().Clear();
            bytesBefore = DocBytes(doc);
            symbolBefore = describe();
            // The click goes to the middle of the symbol's ink, where the page shows it.
            const CRect box = symbol()->GetBounds();
            const CPoint at(symbol()->GetPos().x + (box.left + box.right) / 2,
                            symbol()->GetPos().y + (box.top + box.bottom) / 2);
            ScopedToldLines told;
            const auto record = [&](Stage& stage) {
                QApplication::processEvents();
                stage.layouts = told.Take();
                stage.waits = doc._reformatPending;
                stage.bytes = DocBytes(doc);
                stage.symbol = describe();
                const VSymbol* now = symbol();
                if (now && now->_pageFrom < doc.NumPages()) {
                    const DocPage& page = *doc.GetPage(now->_pageFrom);
                    stage.listed = std::any_of(page.GetEntries().begin(), page.GetEntries().end(),
                                               [&](const DocPage::Entry& entry) { return entry.element == now; });
                }
                stage.laidOut = PagesAndSymbolsText(doc, s.GetPiece()) + PlacesText(s.GetPiece());
                FormatFromScratch(doc, s.GetPiece());
                stage.fromScratch = PagesAndSymbolsText(doc, s.GetPiece()) + PlacesText(s.GetPiece());
                told.Take();
            };
            AnswerNextMenu(c.entry);
            s.Click(s.AtPage(0, at), Qt::RightButton);
            steps = TheUndoManager().UndoCount();
            captions = TheUndoManager().GetUndoNames();
            record(edit);
            s.Window().ExecuteCommand("Undo");
            record(undone);
            s.Window().ExecuteCommand("Redo");
            record(redone);
        }));
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(captions, c.caption);
        EXPECT_EQ(edit.symbol, c.expected);
        EXPECT_EQ(undone.symbol, symbolBefore);
        EXPECT_EQ(redone.symbol, c.expected);
        ExpectPageElementsAloneAsAFormatFromScratch(edit, undone, redone, bytesBefore);
        for (const Stage* stage : {&edit, &undone, &redone})
            EXPECT_EQ(stage->listed, stage->symbol != "none")
                << (stage == &edit ? "the edit" : stage == &undone ? "its undo" : "its redo");
    }
}

TEST_F(SymbolPopupsTest, ADismissedMenuOrACancelledChooserLeavesNoStep)
{
    for (const QString& entry : {QString(), QString("Symbol...")}) {
        _prompts._symbol = -1;
        std::string after;
        const EditTrace trace = Choose(kFermata, 0, entry, [&](ScoreSession& s) {
            after = std::to_string(FirstSymbol(s)->GetId());
        });
        EXPECT_EQ(after, "53") << entry.toStdString();
        EXPECT_EQ(trace.steps, 0) << entry.toStdString();
        EXPECT_EQ(trace.after, trace.before) << entry.toStdString();
    }
}

TEST_F(SymbolPopupsTest, TheFretNumberMenuSetsTheNumberAndTheCapoAndPropertiesIsToDo)
{
    struct Case
    {
        const char* entry;
        const char* expected;   // fret and barre after
        int steps;
    };
    const Case cases[] = {
        {"7", "7/0", 1},
        {"23", "23/0", 1},
        {"Capo", "2/1", 1},
        {"Properties...", "2/0", 0},
    };
    for (const Case& c : cases) {
        _ui.boxes.clear();
        std::string after;
        const EditTrace trace = Choose(TSymbolTool::kFretNumber, 2, c.entry, [&](ScoreSession& s) {
            const FretNumeral* fret = FirstFret(s);
            after = fret ? std::to_string(fret->GetFret()) + "/" + std::to_string(fret->HasBarre() ? 1 : 0) : "none";
        });
        EXPECT_EQ(after, c.expected) << c.entry;
        EXPECT_EQ(trace.steps, c.steps) << c.entry;
        if (c.steps) {
            EXPECT_EQ(trace.captions, "Change symbol") << c.entry;
            ExpectUndoAndRedoExact(trace);
        } else {
            ASSERT_EQ(_ui.boxes.size(), 1u) << c.entry;
            EXPECT_NE(_ui.boxes.front().find("To do"), std::string::npos) << _ui.boxes.front();
        }
    }
}

TEST_F(SymbolPopupsTest, TheTupletMenuFlipsTheSideTogglesTheBracketAndDiscardsTheTuplet)
{
    struct Case
    {
        const char* entry;
        const char* caption;
        std::function<bool(Voice&)> check;
    };
    const Case cases[] = {
        {"below", "Change tripletposition",
         [](Voice& v) { return !v._tuplets.empty() && v._tuplets[0]->_location == Tuplet::BELOW; }},
        {"above", "", [](Voice& v) { return !v._tuplets.empty() && v._tuplets[0]->_location == Tuplet::ABOVE; }},
        {"bracket", "Change tripletstyle", [](Voice& v) { return !v._tuplets.empty(); }},
        {"Discard triplets", "Delete triplet", [](Voice& v) { return v._tuplets.empty(); }},
    };
    for (const Case& c : cases) {
        EditTrace trace;
        bool checked = false;
        std::string stack;
        ASSERT_TRUE(Run("Music\nVoice\n Time{2/4} 8Tuplet{3:2} c'' d'' e'' EndTuplet 4f'' |\nEnd\nEnd\n",
                        [&](ScoreSession& s) {
            Voice& voice = *s.GetPiece().GetVoice(0);
            ASSERT_FALSE(voice._tuplets.empty());
            Tuplet& tuplet = *voice._tuplets[0];
            // Above by the user's choice, so that "above" is the side already set.
            if (tuplet._location != Tuplet::ABOVE)
                tuplet.FlipLocation();
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            const QPoint corner = s.At(0, 0.0, 0);
            const MasterBar* master = s.GetPiece().GetBarList().GetBar(0);
            const double scale = s.Score().Scale();
            const QPoint on = corner + QPoint(static_cast<int>((tuplet._start.x - master->_xPos) * scale),
                                              static_cast<int>(tuplet._start.y * scale));
            AnswerNextMenu(c.entry);
            s.Press(on, Qt::RightButton);
            stack = s.Stack();
            s.Release(on, Qt::RightButton);
            checked = c.check(voice);
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        })) << c.entry;
        EXPECT_EQ(stack, "Tool => TTupletPopup  Stack=[TTupletPopup, TNoteTool]") << c.entry;
        EXPECT_TRUE(checked) << c.entry;
        EXPECT_EQ(trace.captions, c.caption) << c.entry;
        EXPECT_EQ(trace.steps, *c.caption ? 1 : 0) << c.entry;
        if (*c.caption)
            ExpectUndoAndRedoExact(trace);
    }
}
