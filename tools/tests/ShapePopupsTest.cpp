// ShapePopupsTest.cpp: the menus of rectangles and guitar bends at a note,
// opened by a right click in the score window, the property dialogs they
// open, a left click on a rectangle that carries an action, and the page
// entries of a rectangle placed on a page; each change one undo step that
// undo and redo restore exactly, a cancel none.
#include "commands/pool/ArgumentPrompts.h"
#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/GuitarBend.h"
#include "layout/shapes/RectBase.h"
#include "layout/shapes/VShape.h"
#include "Lib/widgets/MenuDefinition.h"
#include "tools/GraphicTool.h"
#include "tools/ShapePopups.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/ActionHolder.h"
#include "voices/ActionRunner.h"
#include "voices/Event.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The bleed prompt of the page-size entry: the offered value, or cancelled.
class ShapePopupPrompts : public ArgumentPrompts
{
public:
    bool PromptNumber(const char*, const char*, int& value) override
    {
        offered = value;
        return answer;
    }
    bool PromptString(const char*, const char*, std::string&) override { return false; }
    bool PickColor(uint32_t, uint32_t&) override { return false; }
    bool SelectImageFile(std::string&) override { return false; }
    bool ChooseNotehead(int&) override { return false; }
    bool ChooseMusicSymbol(int&, int&) override { return false; }
    bool answer = true;
    int offered = -1;
};

struct ShapePopupActions : ActionRunner
{
    std::vector<std::string> posted;
    void Post(const std::string& command) override { posted.push_back(command); }
};

// The shape held by note 1 of bar 0, null when it has none.
ShapeBase* ShapeAtNote(ScoreSession& s)
{
    for (EventAddition* a : s.EventAt(0, 1)->_additions)
        if (auto* holder = dynamic_cast<EventShape*>(a))
            return holder->GetShape();
    return nullptr;
}

class ShapePopupsTest : public ToolWindowFixture
{
protected:
    // Draws graphic `number` at note 1 of bar 0 (press there, drag by 40, 30
    // pixels), runs `prepare`, then right-clicks the shape's start corner and
    // answers its menu with `entry` (and the dialog that opens with `button`).
    EditTrace Choose(int number, const QString& entry, const std::function<void(ScoreSession&)>& check,
                     const char* button = nullptr, QStringList* labels = nullptr,
                     const std::function<void(ScoreSession&)>& prepare = {})
    {
        EditTrace trace;
        EXPECT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
            const QPoint corner = s.AtEvent(0, 1, 4);
            DrawGraphicWithTool(s, number, TGraphicTool::kOnEvent, corner, corner + QPoint(40, 30));
            s.Score().ReformatActivePiece();
            if (prepare)
                prepare(s);
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            if (button)
                AnswerNextDialog(button);
            AnswerNextMenu(entry, labels);
            s.Click(corner, Qt::RightButton);
            check(s);
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        }));
        return trace;
    }
};

constexpr int kRectangle = 32;
constexpr int kGuitarBend = 43;

} // namespace

TEST_F(ShapePopupsTest, TheRectangleMenuOffersItsEntriesAndDeletesTheRectangleAsOneStep)
{
    QStringList labels;
    bool gone = false;
    const EditTrace trace = Choose(
        kRectangle, "Delete shape", [&](ScoreSession& s) { gone = ShapeAtNote(s) == nullptr; }, nullptr, &labels);
    EXPECT_EQ(labels, (QStringList{"Delete shape", "Properties...", "Setze auf Seitengr\u00F6\u00DFe",
                                   "Setze auf Seitengr\u00F6\u00DFe plus Rand"}));
    EXPECT_TRUE(gone);
    EXPECT_EQ(trace.captions, "Delete shape");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

TEST_F(ShapePopupsTest, TheRectangleDialogOpensFromTheMenuAndACancelChangesNothing)
{
    struct Case
    {
        const char* button;
        int steps;
    };
    for (const Case& c : {Case{"Cancel", 0}, Case{"OK", 1}}) {
        const EditTrace trace = Choose(kRectangle, "Properties...", [](ScoreSession&) {}, c.button);
        SCOPED_TRACE(c.button);
        EXPECT_EQ(trace.steps, c.steps);
        if (c.steps == 1)
            EXPECT_EQ(trace.captions, "Set object propeties");
        else
            EXPECT_EQ(trace.after, trace.before);
    }
}

TEST_F(ShapePopupsTest, TheBendMenuSetsKindAndAmountOnceAsOneStep)
{
    struct Case
    {
        const char* entry;
        int type, amount;
        int steps;
        bool prepared;   // the bend already has this kind and amount
    };
    for (const Case& c : {Case{"Bend 1/2", 0, 2, 1, false}, Case{"Prebend-Release full", 3, 6, 1, false},
                          Case{"Bend 1/2", 0, 2, 0, true}}) {
        int type = -1, amount = -1;
        const EditTrace trace = Choose(
            kGuitarBend, c.entry,
            [&](ScoreSession& s) {
                if (auto* bend = dynamic_cast<GuitarBend*>(ShapeAtNote(s))) {
                    type = bend->_bendType;
                    amount = bend->_grade;
                }
            },
            nullptr, nullptr,
            [&](ScoreSession& s) {
                if (!c.prepared)
                    return;
                if (auto* bend = dynamic_cast<GuitarBend*>(ShapeAtNote(s))) {
                    bend->_bendType = static_cast<uint8_t>(c.type);
                    bend->_grade = static_cast<uint8_t>(c.amount);
                }
            });
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(amount, c.amount);
        EXPECT_EQ(trace.steps, c.steps);
        if (c.steps == 1) {
            EXPECT_EQ(trace.captions, "Change bend");
            ExpectUndoAndRedoExact(trace);
        }
    }
}

TEST_F(ShapePopupsTest, TheBendMenuListsTwentyEightBendsInFourGroups)
{
    GuitarBend bend;
    TGuitarBendPopup popup(nullptr, &bend, nullptr);
    PopupMenuBuilder menu;
    popup.BuildMenu(menu);
    EXPECT_EQ(menu.ItemCount(), 29);
    EXPECT_EQ(std::string(TGuitarBendPopup::kBendEntries[9].text), "Bend 1/2");
    EXPECT_EQ(TGuitarBendPopup::kBendEntries[9].type, 0);
    EXPECT_EQ(TGuitarBendPopup::kBendEntries[9].amount, 2);
}

TEST_F(ShapePopupsTest, ALeftClickOnARectangleWithAnActionRunsItOnTheRelease)
{
    ShapePopupActions log;
    std::vector<std::string> afterPress;
    std::string stackDuring;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
        // The program's own runner is in place once its window is: this one replaces it.
        ScopedActionRunner runner(&log);
        const QPoint corner = s.AtEvent(0, 1, 4);
        DrawGraphicWithTool(s, kRectangle + 1, TGraphicTool::kOnEvent, corner, corner + QPoint(40, 30));
        ShapeBase* shape = ShapeAtNote(s);
        ASSERT_NE(shape, nullptr);
        shape->CreateAction("ZoomIn");
        s.Score().ReformatActivePiece();
        TheUndoManager().Clear();
        const QPoint inside = corner + QPoint(20, 15);
        s.Press(inside);
        afterPress = log.posted;
        stackDuring = s.Stack();
        s.Release(inside);
        EXPECT_EQ(TheUndoManager().UndoCount(), 0);
    }));
    EXPECT_TRUE(afterPress.empty());
    EXPECT_NE(stackDuring.find("TActionTool"), std::string::npos) << stackDuring;
    EXPECT_EQ(log.posted, (std::vector<std::string>{"ZoomIn"}));
}

TEST_F(ShapePopupsTest, ARectangleOnThePageCoversThePageAndChangesItsAnchor)
{
    ShapePopupPrompts prompts;
    ScopedPrompts installed(&prompts);
    CRect covered, plain;
    bool wasFixed = false, nowFlowing = false, grayedInChain = false;
    std::string pageEntries;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        Doc& doc = s.GetDoc();
        auto element = std::make_unique<VShape>(&doc);
        element->SetPlacementMode(VListElement::kFixed);
        element->origin = 1;
        auto rect = std::make_unique<RectBase>();
        rect->SetStartPoint(CPoint(3000, 4000));
        rect->_e = CPoint(5000, 6000);
        RectBase* shape = rect.get();
        element->SetShape(std::move(rect));
        VListElement* placed = doc.InsertIntoVList(std::move(element), 0);
        doc.Reformat();
        const int width = doc._pageLayout.width, height = doc._pageLayout.height;
        for (const bool margin : {false, true}) {
            TRectPopup popup(&doc, shape, placed, nullptr);
            PopupMenuBuilder menu;
            popup.BuildMenu(menu);
            ToolResult result;
            ClickInfo click(&doc, 0, 0);
            // The page-size entries are the two items before the end.
            popup.Act(menu.ItemCount() - (margin ? 0 : 1), result, click);
            const CRect r(shape->_a.x, shape->_a.y, shape->_e.x, shape->_e.y);
            (margin ? covered : plain) = CRect(r.left, r.top, r.right - width, r.bottom - height);
        }
        wasFixed = placed->IsFixed();
        {
            TRectPopup popup(&doc, shape, placed, nullptr);
            PopupMenuBuilder menu;
            popup.BuildMenu(menu);
            pageEntries = menu.Text();
            ToolResult result;
            ClickInfo click(&doc, 0, 0);
            // "Vertical chain" follows the page entries: delete, 2 page steps, 4 order entries.
            popup.Act(8, result, click);
            nowFlowing = placed->IsFlowing();
        }
        TRectPopup chained(&doc, shape, placed, nullptr);
        PopupMenuBuilder menu;
        chained.BuildMenu(menu);
        grayedInChain = menu.Text().find("One page back") == std::string::npos;
    }));
    EXPECT_EQ(prompts.offered, 200);
    EXPECT_EQ(plain, CRect(0, 0, 0, 0));
    EXPECT_EQ(covered, CRect(-200, -200, 200, 200));
    EXPECT_TRUE(wasFixed);
    EXPECT_NE(pageEntries.find("One page fore"), std::string::npos);
    EXPECT_NE(pageEntries.find("ganz nach vorne"), std::string::npos);
    EXPECT_TRUE(nowFlowing);
    EXPECT_TRUE(grayedInChain);
}

// A rectangle placed before the piece of a score of several systems, in the flow of the page's
// elements or fixed on the page, given another anchor, place in the list or size from its menu:
// only the page elements change, so the edit, its Undo and its Redo lay out the pages and no bar
// (no told layout), the document waits for no layout, the systems stand as a format from scratch
// places them and the rectangle where the edit put it; Undo and Redo put the document back byte
// for byte.
TEST_F(ShapePopupsTest, APageRectanglesAnchorOrderOrPageSizeInALongScoreLaysOutThePagesAlone)
{
    ShapePopupPrompts prompts;
    ScopedPrompts installed(&prompts);
    struct Case
    {
        const char* what;
        unsigned char placement;   // before the edit
        QString entry;
        const char* caption;
        const char* expected;      // the placement after the edit, and the rectangle where asked
    };
    const QString pageSize = QString::fromLatin1("Setze auf Seitengr\xF6\xDF" "e plus Rand");
    const Case cases[] = {
        {"a rectangle in the flow anchored to its page", VListElement::kFlow, "Page", "Change anchor", "fixed"},
        {"a rectangle on the page put into the flow", VListElement::kFixed, "Vertical chain", "Change anchor", "flow"},
        {"a rectangle on the page put before the piece", VListElement::kFixed, "ganz nach vorne",
         "Objektreihenfolge \xE4ndern", "fixed"},
        {"a rectangle on the page made page-sized with a margin", VListElement::kFixed, pageSize,
         "Set object propeties", "fixed -200,-200 +200,+200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct Stage : PageElementsStage
        {
            std::string shape;
        };
        Stage edit, undone, redone;
        std::string bytesBefore, shapeBefore, captions;
        int steps = 0;
        ASSERT_TRUE(Run(VoiceScore(std::vector<std::string>(40, "c d e f")), [&](ScoreSession& s) {
            Doc& doc = s.GetDoc();
            auto narrow = std::make_unique<VShape>(&doc);
            narrow->SetPlacementMode(c.placement);
            narrow->origin = 1;
            narrow->SetShape(std::make_unique<RectBase>());
            narrow->SetRect(CPoint(3000, 4000), CPoint(2000, 2000));
            doc.InsertIntoVList(std::move(narrow), 0);
            // Another rectangle fixed on the page, wider, which the first can go before.
            auto other = std::make_unique<VShape>(&doc);
            other->SetPlacementMode(VListElement::kFixed);
            other->origin = 1;
            other->SetShape(std::make_unique<RectBase>());
            other->SetRect(CPoint(8000, 4000), CPoint(3000, 2000));
            doc.InsertIntoVList(std::move(other), 0);
            FormatFromScratch(doc, s.GetPiece());
            ASSERT_GE(s.GetPiece().FindLayout()->NumSystems(), 4);
            QApplication::processEvents();
            // The rectangle the menu edits: not the wider one.
            const auto element = [&doc]() -> VShape* {
                for (int i = 0; i < doc.NumVListElements(); ++i)
                    if (auto* placed = dynamic_cast<VShape*>(doc.GetVListElement(i)))
                        if (auto* r = dynamic_cast<RectBase*>(placed->GetShape()); r && r->_e.x - r->_a.x != 3000)
                            return placed;
                return nullptr;
            };
            const auto shape = [&element]() -> RectBase* {
                return element() ? dynamic_cast<RectBase*>(element()->GetShape()) : nullptr;
            };
            const auto where = [&doc, &shape, &element]() -> std::string {
                const RectBase* r = shape();
                const VListElement* placed = element();
                if (!r || !placed)
                    return "none";
                std::string text = placed->IsFlowing() ? "flow" : "fixed";
                const int width = doc._pageLayout.width, height = doc._pageLayout.height;
                if (r->_a.x < 0)
                    text += " " + std::to_string(r->_a.x) + "," + std::to_string(r->_a.y) + " +"
                            + std::to_string(r->_e.x - width) + ",+" + std::to_string(r->_e.y - height);
                return text;
            };
            ASSERT_NE(shape(), nullptr);
            const CPoint corner = shape()->_a;
            TheUndoManager().Clear();
            bytesBefore = DocBytes(doc);
            shapeBefore = where();
            ScopedToldLines told;
            const auto record = [&](Stage& stage) {
                QApplication::processEvents();
                stage.layouts = told.Take();
                stage.waits = doc._reformatPending;
                stage.bytes = DocBytes(doc);
                stage.shape = where();
                stage.laidOut = PlacesText(s.GetPiece());
                FormatFromScratch(doc, s.GetPiece());
                stage.fromScratch = PlacesText(s.GetPiece());
                told.Take();
            };
            AnswerNextMenu(c.entry);
            s.Click(s.AtPage(0, corner), Qt::RightButton);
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
        EXPECT_EQ(edit.shape, c.expected);
        EXPECT_EQ(undone.shape, shapeBefore);
        EXPECT_EQ(redone.shape, c.expected);
        ExpectPageElementsAloneAsAFormatFromScratch(edit, undone, redone, bytesBefore);
    }
}
