// StaffBarTextsTest.cpp: a staff bar's texts: tempo texts set and take back the piece's tempo,
// the bar listens to its texts, the walks over texts and shapes, styles and the bar's place.
#include "document/MasterBar.h"
#include "document/StaffBarDump.h"
#include "document/tests/PieceOxelFixture.h"
#include "layout/shapes/ShapeBase.h"
#include "text/BarText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextVisitor.h"
#include "voices/StaffBar.h"
#include "voices/StaffBarLeads.h"
#include "voices/StaffGeometry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kFourBars = "Music\nStaff{}\nVoice\n 4c d e f | g a b c | c d e f | g a b c |\nEnd\nEnd\n";

struct Staffed : PieceFromOxel
{
    Staffed() : PieceFromOxel(kFourBars) {}
    StaffBar& Bar(int i) { return *Staff(0).GetStaffBar(i); }
    BarText* NewText(int bar, const std::string& markup)
    {
        auto* text = new BarText(&Bar(bar), TextParams());
        text->SetText(markup);
        return text;
    }
    int Tempos() const { return static_cast<int>(piece->_tempoChanges.size()); }
};

struct Location
{
    int index, type;
    std::string text;
};

class RecordingTextVisitor : public TextVisitor
{
public:
    void VisitText(TextObject& text) override { seen.push_back({_reserved2, _type, text.GetPlainText()}); }
    std::vector<Location> seen;
};

class CountingShapeVisitor : public ShapeVisitor
{
public:
    void Visit(ShapeBase&) override { ++count; }
    int count = 0;
};

}  // namespace

TEST(StaffBarTexts, ATempoTextSetsTheTempoAtTheBarAndRemovingItTakesItBack)
{
    Staffed g;
    ASSERT_NE(g.piece, nullptr);
    g.piece->DeleteTempoChanges();
    g.piece->_midiTracksValid = true;
    BarText* text = g.NewText(2, "\\note{4} = 120");
    g.Bar(2).AddAddition(text);
    // The tempo takes effect on insertion, at the bar's start.
    ASSERT_EQ(g.Tempos(), 1);
    EXPECT_EQ(g.piece->_tempoChanges[0].position.bar, 2);
    EXPECT_EQ(g.piece->_tempoChanges[0].position.time, 0);
    EXPECT_EQ(g.piece->_tempoChanges[0].tempo, 500000);
    EXPECT_FALSE(g.piece->_midiTracksValid);
    EXPECT_EQ(text->GetListener(), &g.Bar(2));

    // An edit that ends (code 0) sets the new tempo; moves and other codes change nothing.
    text->SetText("\\note{4} = 60");
    g.Bar(2).OnTextNotify(1, *text);
    EXPECT_EQ(g.piece->_tempoChanges[0].tempo, 500000);
    g.Bar(2).OnTextNotify(0, *text);
    ASSERT_EQ(g.Tempos(), 1);
    EXPECT_EQ(g.piece->_tempoChanges[0].tempo, 1000000);

    // Removing the text takes its tempo back; the text is not deleted and no longer listened to.
    g.piece->_midiTracksValid = true;
    g.Bar(2).RemoveShape(text);
    EXPECT_EQ(g.Tempos(), 0);
    EXPECT_FALSE(g.piece->_midiTracksValid);
    EXPECT_EQ(text->GetListener(), nullptr);
    EXPECT_TRUE(g.Bar(2)._additions.empty());
    // Removing it again does nothing.
    g.Bar(2).RemoveShape(text);
    EXPECT_EQ(g.Tempos(), 0);
    delete text;
}

TEST(StaffBarTexts, RemovingATempoTextKeepsAChangedTempoAndOtherTextsLeaveTheTempoAlone)
{
    Staffed g;
    ASSERT_NE(g.piece, nullptr);
    g.piece->DeleteTempoChanges();
    BarText* tempo = g.NewText(1, "\\note{4} = 120");
    g.Bar(1).AddAddition(tempo);
    // The tempo at the bar was changed since: removing the text leaves it.
    g.piece->SetTempoChange(400000, BarTime{1, 0});
    g.Bar(1).RemoveShape(tempo);
    ASSERT_EQ(g.Tempos(), 1);
    EXPECT_EQ(g.piece->_tempoChanges[0].tempo, 400000);
    delete tempo;

    g.piece->DeleteTempoChanges();
    BarText* plain = g.NewText(1, "dolce");
    g.Bar(1).AddAddition(plain);
    EXPECT_EQ(g.Tempos(), 0);
    g.Bar(1).RemoveShape(plain);
    EXPECT_EQ(g.Tempos(), 0);
    delete plain;
}

TEST(StaffBarTexts, TextsListenToTheBarThatHoldsThemThroughSwapsCopiesAndUndo)
{
    Staffed g;
    ASSERT_NE(g.piece, nullptr);
    g.Bar(0).AddAddition(g.NewText(0, "a"));
    g.Bar(3).AddAddition(g.NewText(3, "b"));
    g.Bar(0).SwapAdditions(g.Bar(3));
    ASSERT_EQ(g.Bar(0)._additions.size(), 1u);
    ASSERT_EQ(g.Bar(3)._additions.size(), 1u);
    EXPECT_EQ(dynamic_cast<BarText*>(g.Bar(0)._additions[0])->GetListener(), &g.Bar(0));
    EXPECT_EQ(dynamic_cast<BarText*>(g.Bar(3)._additions[0])->GetListener(), &g.Bar(3));

    StaffBarSnapshot snapshot;
    g.Bar(0).CloneAdditions(snapshot);
    g.Bar(1).RestoreAdditions(snapshot);
    ASSERT_EQ(g.Bar(1)._additions.size(), 1u);
    EXPECT_EQ(dynamic_cast<BarText*>(g.Bar(1)._additions[0])->GetListener(), &g.Bar(1));

    // A different volta offset from the snapshot is taken over.
    snapshot.voltaY = -250;
    g.Bar(1).RestoreAdditions(snapshot);
    EXPECT_EQ(g.Bar(1)._voltaY, -250);

    g.Bar(2).TakeAdditions(g.Bar(1));
    ASSERT_EQ(g.Bar(2)._additions.size(), 1u);
    EXPECT_EQ(dynamic_cast<BarText*>(g.Bar(2)._additions[0])->GetListener(), &g.Bar(2));
    EXPECT_TRUE(g.Bar(1)._additions.empty());
}

TEST(StaffBarTexts, VisitTextsTellsEachTextItsPlaceAndEndsWithKindZero)
{
    Staffed g;
    ASSERT_NE(g.piece, nullptr);
    g.Bar(1).AddAddition(g.NewText(1, "first"));
    g.Bar(1).AddAddition(g.NewText(1, "second"));
    RecordingTextVisitor visitor;
    g.Bar(1).VisitTexts(visitor);
    ASSERT_EQ(visitor.seen.size(), 2u);
    EXPECT_EQ(visitor.seen[0].index, 0);
    EXPECT_EQ(visitor.seen[0].type, 4);
    EXPECT_EQ(visitor.seen[0].text, "first");
    EXPECT_EQ(visitor.seen[1].index, 1);
    EXPECT_EQ(visitor.seen[1].text, "second");
    EXPECT_EQ(visitor._type, 0);

    // A bar without texts visits nothing; shapes are not texts.
    RecordingTextVisitor none;
    g.Bar(2).VisitTexts(none);
    EXPECT_TRUE(none.seen.empty());
    CountingShapeVisitor shapes;
    g.Bar(1).VisitShapes(shapes);
    EXPECT_EQ(shapes.count, 0);
}

TEST(StaffBarTexts, StylesAreTakenAgainAtTheStaffsSize)
{
    Staffed g;
    ASSERT_NE(g.piece, nullptr);
    BarText* text = g.NewText(1, "espressivo");
    g.Bar(1).AddAddition(text);
    ASSERT_NE(text->GetManager(), nullptr);
    const std::vector<int32_t>& scales = text->GetManager()->Scales();
    int wanted = 0;
    for (size_t i = 0; i < scales.size(); ++i)
        if (scales[i] == g.Staff(0)._size)
            wanted = static_cast<int>(i);
    if (scales.size() > 1)
        text->SetScale(wanted == 0 ? 1 : 0);
    g.Bar(1).RefreshTextStyles();
    // The text takes the size the document keeps for the staff's height.
    EXPECT_EQ(text->GetStyle().scale, wanted);
}

TEST(StaffBarTexts, UnitsOriginAndHiddenStateComeFromTheStaffAndItsSystem)
{
    Staffed g;
    ASSERT_NE(g.piece, nullptr);
    const StaffUnits units = g.Bar(0).GetUnits();
    const StaffUnits wanted = UnitsOfStaff(&g.Staff(0));
    EXPECT_EQ(units.scaled.base, wanted.scaled.base);
    EXPECT_EQ(units.scale, wanted.scale);

    // Before the piece has systems the bar is shown and starts at its master bar's x.
    g.Bar(2)._pMB->_xPos = 1234;
    EXPECT_FALSE(g.Bar(2).IsHiddenInSystem());
    EXPECT_EQ(g.Bar(2).GetOrigin().x, 1234);

    g.piece->PrepareFormatting();
    g.piece->FormatToLines();
    ASSERT_GT(g.piece->NumSystems(), 0);
    EXPECT_FALSE(g.Bar(2).IsHiddenInSystem());
    const CPoint origin = g.Bar(2).GetOrigin();
    EXPECT_EQ(origin.x, g.Bar(2)._pMB->_xPos);
}

TEST(StaffBarTexts, TheDumpIsTheStaffsBarDump)
{
    Staffed g;
    ASSERT_NE(g.piece, nullptr);
    EXPECT_EQ(g.Bar(1).DumpHeader(), "\n* StaffBar: ib=1 iMS=0 ");
    EXPECT_EQ(g.Bar(1).Dump(1), StaffBarDumpText(g.Bar(1), 1));
    EXPECT_NE(g.Bar(1).Dump(1).find("beaminggrade"), std::string::npos);
}
