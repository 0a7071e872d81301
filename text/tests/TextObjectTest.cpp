// TextObjectTest.cpp: placed texts: position, binary form, hit tests, keys,
// listeners and drawing with the anchor line.
#include "text/TextObject.h"

#include "core/app/App.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/MoverSettings.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"
#include "text/QuickTexts.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class Listener : public TextListener
{
public:
    void OnTextNotify(int code, TextObject&) override { codes.push_back(code); }
    std::vector<int> codes;
};

class TextObjectTest : public TextTest
{
protected:
    std::unique_ptr<TextObject> Make(const std::string& markup, int x = 1000, int y = 2000)
    {
        TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(14, 0));
        p._text = markup;
        p._x = x;
        p._y = y;
        return std::make_unique<TextObject>(&styles, p);
    }

    TextStyleManager styles;
    RecordingUi ui;
    ScopedUi scopedUi{&ui};
    MemoryTextClipboard clipboard;
    ScopedTextClipboard scopedClipboard{&clipboard};
};

} // namespace

TEST_F(TextObjectTest, BuiltFromParamsAndFormatted)
{
    TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(14, 0));
    p._text = "ab";
    p._x = 10;
    p._y = 20;
    p._action = "File_Save";
    TextObject t(&styles, p);
    EXPECT_EQ(t.GetPos(), CPoint(10, 20));
    EXPECT_EQ(t.GetAction(), "File_Save");
    EXPECT_EQ(t.GetLineCount(), 1);

    const TextParams copy = TextParams::FromTextObject(t);
    EXPECT_EQ(copy._action, "");
    TextObject again(&styles, copy);
    EXPECT_EQ(again.GetChars(), "ab");
    EXPECT_EQ(again.GetAttributes(), t.GetAttributes());
    EXPECT_FALSE(again.HasAction());
}

TEST_F(TextObjectTest, BinaryShapeRoundTrip)
{
    auto t = Make("Coda \\b{}fine");
    t->CreateAction("Program_Help");
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    t->SerializeShape(w);
    w.Close();

    auto back = Make("", 0, 0);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    back->SerializeShape(r);
    EXPECT_EQ(back->GetPos(), CPoint(1000, 2000));
    EXPECT_EQ(back->GetChars(), t->GetChars());
    EXPECT_EQ(back->GetAction(), "Program_Help");
}

TEST_F(TextObjectTest, HitTests)
{
    auto t = Make("ab");
    t->Frame().hmargin = 300;
    t->Format();
    const CRect box = t->GetBox();
    const CPoint inMargin(1000 + box.left + 50, 2000 + box.top + 50);
    EXPECT_TRUE(t->HitTest(inMargin));
    EXPECT_FALSE(t->HitTestText(inMargin));   // in the frame margin, on no character
    EXPECT_TRUE(t->HitTestText(CPoint(1000 + box.left + 350, 2000 + box.top + 50)));
    EXPECT_FALSE(t->HitTest(CPoint(0, 0)));
}

TEST_F(TextObjectTest, MovingAndListeners)
{
    auto t = Make("x");
    MoverSettings drag(1, 0);
    t->MoveTo(5, 6, drag);
    EXPECT_EQ(t->GetPos(), CPoint(1000, 2000));
    MoverSettings plain;
    t->MoveTo(5, 6, plain);
    EXPECT_EQ(t->GetPos(), CPoint(5, 6));

    Listener l;
    t->SetListener(&l);
    t->NotifyListenerCode1(1, 1);
    t->NotifyListenerCode2();
    t->CreateCursor();
    t->Detach();
    EXPECT_EQ(l.codes, (std::vector<int>{1, 2, 0}));
    EXPECT_FALSE(t->HasCursor());
}

TEST_F(TextObjectTest, ChangingTheVerticalAnchorKeepsThePlace)
{
    auto t = Make("ab");
    t->RefPos().vrefpos = kVRefTop;
    t->Format();
    const int top = t->_y + t->GetBox().top;
    t->ChangeVRefPos(kVRefBottom);
    EXPECT_EQ(t->GetVRefPos(), kVRefBottom);
    EXPECT_EQ(t->_y + t->GetBox().top, top);
    EXPECT_EQ(t->_y, 2000 + 421);
}

TEST_F(TextObjectTest, KeysApplyQuickTexts)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "quicktext.lua").string();
    ScopedQuickTextPath scopedPath(path);
    std::ofstream(path, std::ios::binary) << "P = 'Ausdruck'\ntext = {\n  {\"dolce\"},\n  {\"dim.\", P},\n"
                                          << "  {\"D.C.\", \"Wiederholung\"},\n}\n";
    TheQuickTextIndex() = 0;
    TheLastQuickText().clear();
    auto t = Make("dolce");   // sorted: "D.C.", "dim.", "dolce"
    MoverSettings s;
    t->OnKey('1', s);
    EXPECT_EQ(t->GetChars(), "dolce");
    t->OnKey('D', s);   // the current entry "D.C." differs from the text: applied
    EXPECT_EQ(t->GetChars(), "D.C.");
    EXPECT_EQ(t->GetStyle(), TextStyleRef(20, 0));
    t->OnKey('D', s);
    EXPECT_EQ(t->GetChars(), "dim.");
    EXPECT_EQ(t->GetStyle().slot, 15);
    ui.shift = true;
    t->OnKey('D', s);
    EXPECT_EQ(t->GetChars(), "D.C.");
    ui.shift = false;
    ui.ctrl = true;
    t->OnKey('D', s);   // Ctrl+D: the markup to the clipboard
    EXPECT_EQ(clipboard.GetPlainText(), "D.C.");
    TheLastQuickText().clear();
}

TEST_F(TextObjectTest, DrawingWithTheAnchorLine)
{
    auto t = Make("ab", 500, 0);
    t->_state = Selectable::kPicked;
    RecordingDC dc;
    dc.SetScale(0.1f);
    t->Draw(dc, CPoint(100, 300));
    const std::string drawn = dc.Text();
    EXPECT_NE(drawn.find("text \"a\""), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("line 10,30 60,30"), std::string::npos) << drawn;
    dc.Clear();
    t->DrawWithFlags(dc, CPoint(100, 300), 1 | 4);
    EXPECT_EQ(("\n" + dc.Text()).find("\nline "), std::string::npos) << dc.Text();
    EXPECT_NE(dc.Text().find("color=#FA0000"), std::string::npos) << dc.Text();
}

// Only capital letters and digits choose quick texts; every other key code leaves the
// text, its style and the last quick text alone.
TEST_F(TextObjectTest, KeysOutsideLettersAndDigitsChangeNothing)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "quicktext.lua").string();
    ScopedQuickTextPath scopedPath(path);
    std::ofstream(path, std::ios::binary) << "text = {\n  {\"@home\"},\n  {\"[a]\"},\n  {\"a1\"},\n  {\"zz\"},\n}\n";
    TheQuickTextIndex() = 0;
    TheLastQuickText().clear();
    struct Case { int key; bool applies; };
    const Case cases[] = {
        {'@', false}, {'A', true}, {'Z', true}, {'[', false}, {'a', false}, {'z', false},
        {'/', false}, {'0', false}, {'9', false}, {':', false}, {' ', false}, {46, false}, {112, false},
    };
    for (const Case& c : cases) {
        TheLastQuickText().clear();
        auto t = Make("plain");
        MoverSettings s;
        t->OnKey(c.key, s);
        EXPECT_EQ(t->GetChars() != "plain", c.applies) << c.key;
        EXPECT_EQ(TheLastQuickText().empty(), !c.applies) << c.key;
    }
    TheLastQuickText().clear();
}
