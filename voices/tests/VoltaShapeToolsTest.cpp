// VoltaShapeToolsTest.cpp: a volta piece's text object and its edits, what a click on its
// hooks, line and text asks for, the move-tool slots, and the pieces leaving with their volta.
#include "VoicePieceFixture.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "notation/MoverSettings.h"
#include "notation/SymbolTools.h"
#include "voices/KeyCodes.h"
#include "voices/StaffBar.h"
#include "voices/Volta.h"
#include "voices/VoltaShape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(VoltaShapeTools, TheTextObjectCarriesTheVoltaTextBothWays)
{
    VoicePiece f(4);
    MasterStaff* staff = f.piece.GetStaff(0);
    Volta volta("1.", 1, 2, false, false);
    VoltaSegment segment{&volta, 1000, 5000, 0, 1, 2};
    VoltaShape shape(&segment, staff, 1, -800, false);
    ASSERT_NE(shape.GetText(), nullptr);
    EXPECT_EQ(shape.GetText()->GetPlainText(), "1.");
    EXPECT_EQ(shape.GetText()->GetListener(), &shape);

    // A key writes the volta and the text; a digit makes the piece play anew.
    f.piece._midiTracksValid = true;
    EXPECT_TRUE(shape.OnKey('F'));
    EXPECT_EQ(volta._text, "Folge");
    EXPECT_EQ(shape.GetText()->GetPlainText(), "Folge");
    EXPECT_TRUE(f.piece._midiTracksValid);
    EXPECT_TRUE(shape.OnKey('3'));
    EXPECT_EQ(volta._text, "3.");
    EXPECT_EQ(shape.GetText()->GetPlainText(), "3.");
    EXPECT_FALSE(f.piece._midiTracksValid);
    // Through the move tool's slot as well.
    MoverSettings settings;
    static_cast<IMoveable&>(shape).OnKey('I', settings);
    EXPECT_EQ(volta._text, "Fine");

    // An edit of the text comes back to the volta when its editing ends (code 0) only.
    shape.GetText()->SetText("2.-4.");
    shape.OnTextNotify(2, *shape.GetText());
    EXPECT_EQ(volta._text, "Fine");
    shape.OnTextNotify(0, *shape.GetText());
    EXPECT_EQ(volta._text, "2.-4.");
}

TEST(VoltaShapeTools, AClickOnTheHooksTheLineOrTheText)
{
    VoicePiece f(4);
    MasterStaff* staff = f.piece.GetStaff(0);
    using R = SymbolToolRequest;
    struct Case
    {
        const char* name;
        bool upwards;
        CPoint p;
        R::Kind kind;
        int handle;
        R::Command command;
        const char* caption;
        bool editing;
    };
    // The bracket runs from x 1000 to 5000 at y -800; its hooks reach 400 down (up when
    // the bracket opens upwards).
    const Case cases[] = {
        {"left hook", false, CPoint(1000, -600), R::kVoltaExtender, 1, R::kNoCommand, nullptr, true},
        {"right hook", false, CPoint(5010, -500), R::kVoltaExtender, 2, R::kNoCommand, nullptr, true},
        {"left hook upwards", true, CPoint(1000, -1000), R::kVoltaExtender, 1, R::kNoCommand, nullptr, true},
        {"line", false, CPoint(3000, -805), R::kMover, 0, R::kPieceDataCommand, "Change Systembracket", true},
        {"inside, on nothing", false, CPoint(3000, -500), R::kNone, 0, R::kNoCommand, nullptr, false},
        {"outside", false, CPoint(3000, 2000), R::kNone, 0, R::kNoCommand, nullptr, false},
        {"left of the box", false, CPoint(800, -800), R::kNone, 0, R::kNoCommand, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Volta volta("1.", 1, 2, false, false);
        VoltaSegment segment{&volta, 1000, 5000, 0, 1, 2};
        VoltaShape shape(&segment, staff, 1, -800, c.upwards);
        const R r = shape.CreateTool(c.p, 20);
        EXPECT_EQ(r.kind, c.kind);
        if (c.kind != R::kNone) {
            EXPECT_EQ(r.holder, &shape);
            EXPECT_EQ(r.handle, c.handle);
        }
        EXPECT_EQ(r.command, c.command);
        if (c.caption)
            EXPECT_STREQ(r.undoCaption, c.caption);
        else
            EXPECT_EQ(r.undoCaption, nullptr);
        EXPECT_EQ(volta._editing, c.editing);
    }
}

TEST(VoltaShapeTools, AClickOnTheTextMovesTheTextInItsOwnStep)
{
    FormattedPiece f("Music\nVoice\n Time{4/4} c d e f | Volta{\"1.\" } g a b c EndVolta :| 1c |\nEnd\nEnd\n");
    StaffBar* bar = f.P().GetStaff(0)->GetStaffBar(1);
    ASSERT_NE(bar->_pVoltaShape, nullptr);
    VoltaShape& shape = *bar->_pVoltaShape;
    TextObject& text = *shape.GetText();
    EXPECT_EQ(text.GetPlainText(), "1.");
    // A point of the text's box that lies on neither the line nor a hook.
    const CRect box = text.GetBox();
    ASSERT_GT(box.right - box.left, 1);
    ASSERT_GT(box.bottom - box.top, 1);
    const CPoint p(text._x + (box.left + box.right) / 2, text._y + (box.top + box.bottom) / 2);
    const SymbolToolRequest r = shape.CreateTool(p, 5);
    EXPECT_EQ(r.kind, SymbolToolRequest::kTextMover);
    EXPECT_EQ(r.holder, static_cast<IMoveable*>(&text));
    EXPECT_EQ(r.position, CPoint(text._x, text._y));
    EXPECT_EQ(r.command, SymbolToolRequest::kPieceWrapCommand);
    EXPECT_STREQ(r.undoCaption, "Edit voltabracket");
    EXPECT_FALSE(shape._segment->volta->_editing);
}

TEST(VoltaShapeTools, TheMoveSlotsAndThePiecesLeavingWithTheirVolta)
{
    VoicePiece f(4);
    MasterStaff* staff = f.piece.GetStaff(0);
    auto volta = std::make_unique<Volta>("1.", 1, 2, false, true);
    auto* segment = new VoltaSegment{volta.get(), 1000, 5000, 0, 1, 2};
    volta->_segments.push_back(segment);
    StaffBar& bar = *staff->GetStaffBar(1);
    bar.CreateVoltaShape(segment, staff, 1, false);
    VoltaShape& shape = *bar._pVoltaShape;
    ASSERT_EQ(volta->_shapes.size(), 1u);

    // The move slot takes the drag's mode and the shape's own single flag.
    MoverSettings settings(0, 0);
    static_cast<IMoveable&>(shape).Hook2();   // one bar only
    EXPECT_TRUE(shape._single);
    static_cast<IMoveable&>(shape).MoveTo(0, -900, settings);
    EXPECT_EQ(shape._y, -900);
    EXPECT_EQ(staff->GetStaffBar(2)->_voltaY, 0);
    settings.mode = 1;
    static_cast<IMoveable&>(shape).MoveTo(0, -1000, settings);
    EXPECT_EQ(shape._y, -900);

    // The segments go, and the shapes with them, out of their staff bars.
    volta->DeleteSegments();
    EXPECT_EQ(bar._pVoltaShape, nullptr);
    EXPECT_TRUE(volta->_shapes.empty());

    // A shape deleted by its staff bar leaves the volta's list.
    auto* again = new VoltaSegment{volta.get(), 1000, 5000, 0, 1, 2};
    volta->_segments.push_back(again);
    bar.CreateVoltaShape(again, staff, 1, false);
    EXPECT_EQ(volta->_shapes.size(), 1u);
    bar.DeleteVoltaShape();
    EXPECT_TRUE(volta->_shapes.empty());
    bar.CreateVoltaShape(again, staff, 1, false);
    volta.reset();
    EXPECT_EQ(bar._pVoltaShape, nullptr);
}
