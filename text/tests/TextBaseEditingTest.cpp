// TextBaseEditingTest.cpp: caret movement, typing, deleting, switches and the
// clipboard of a text being edited.
#include "text/TextBase.h"

#include "core/diag/ProblemList.h"
#include "text/TextAttributes.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

namespace {

class TextBaseEditingTest : public TextTest
{
protected:
    std::unique_ptr<PlainText> Make(const std::string& markup, int fixedWidth = 0)
    {
        TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(14, 0));
        p._text = markup;
        p.SetFixedWidth(fixedWidth, fixedWidth);
        auto t = std::make_unique<PlainText>(&styles, p);
        t->CreateCursor();
        t->Format();
        return t;
    }
    static std::string Caret(const TextBase& t)
    {
        const TextCursor& c = *t.GetCursor();
        return std::to_string(c._line) + ":" + std::to_string(c._column) + "@" + std::to_string(c._position);
    }

    TextStyleManager styles;
    MemoryTextClipboard clipboard;
    ScopedTextClipboard scopedClipboard{&clipboard};
};

} // namespace

TEST_F(TextBaseEditingTest, MovingAcrossLineEnds)
{
    auto t = Make("aaaa aaaa aaaa", 1000);   // lines of 5, 5 and 4 characters
    ASSERT_EQ(t->GetLineCount(), 3);
    for (int i = 0; i < 4; ++i)
        t->MoveRight(false);
    EXPECT_EQ(Caret(*t), "0:4@4");
    t->MoveRight(false);
    EXPECT_EQ(Caret(*t), "1:0@5");   // past the closing blank into the next line
    t->SetCursorToLineStart(2, false);
    EXPECT_EQ(Caret(*t), "2:0@10");
    t->MoveLeft(false);
    EXPECT_EQ(Caret(*t), "1:4@9");   // before line 1's closing blank
    t->SetCursorToLineEnd(-1, false);
    EXPECT_EQ(Caret(*t), "1:4@9");
    t->SetCursorToLineEnd(2, false);
    EXPECT_EQ(Caret(*t), "2:4@14");
    t->MoveUp(false);
    EXPECT_EQ(Caret(*t), "1:4@9");
    t->SetCursorToStart(false);
    t->MoveUp(false);
    EXPECT_EQ(Caret(*t), "0:0@0");
    t->MoveDown(false);
    EXPECT_EQ(Caret(*t), "1:0@5");
}

TEST_F(TextBaseEditingTest, EmptyTextAndSelections)
{
    auto e = Make("");
    e->MoveRight(false);
    e->MoveLeft(false);
    EXPECT_EQ(Caret(*e), "0:0@0");
    e->SetCursorToEnd(true);
    EXPECT_FALSE(e->GetCursor()->_selecting);

    auto t = Make("abc def");
    t->SelectAll();
    EXPECT_EQ(t->GetCursor()->GetSelectionRange(), std::make_pair(0, 7));
    t->MoveLeft(false);   // collapses to the start
    EXPECT_EQ(Caret(*t), "0:0@0");
    EXPECT_FALSE(t->GetCursor()->_selecting);
    t->MoveToNextWord(true);
    EXPECT_EQ(t->GetCursor()->_position, 4);
    EXPECT_EQ(t->GetCursor()->GetSelectionRange(), std::make_pair(0, 4));
    t->MoveRight(false);   // collapses to the end
    EXPECT_EQ(t->GetCursor()->_position, 4);
    t->SetCursorToEnd(false);
    t->MoveToPreviousWord(false);
    EXPECT_EQ(t->GetCursor()->_position, 4);
}

TEST_F(TextBaseEditingTest, TypingTakesTheCaretsFont)
{
    auto t = Make("\\b{}B");
    const int styleFont = styles.GetFontID(TextStyleRef(14, 0));
    EXPECT_EQ(t->GetCursorFontID(), styleFont);   // at position 0
    t->SetCursorToEnd(false);
    EXPECT_EQ(t->GetCursorFontID(), AttrFontID(t->GetAttributes()[0]));
    t->InsertChar('x');
    EXPECT_EQ(t->GetChars(), "Bx");
    EXPECT_TRUE(t->GetAttributes()[1] & kAttrBold);
    EXPECT_EQ(t->GetCursor()->_position, 2);
    t->ToggleAttribute('b');
    t->InsertChar('y');
    EXPECT_FALSE(t->GetAttributes()[2] & kAttrBold);
    EXPECT_EQ(t->GetMarkupText(), "\\b{}Bx\\nb{}y");
}

TEST_F(TextBaseEditingTest, TypingWithoutACaretIsReported)
{
    TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(14, 0));
    PlainText t(&styles, p);
    const size_t before = TheProblemList().Count();
    t.InsertChar('x');
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(TheProblemList().Count(), before + 1);
    EXPECT_EQ(TheProblemList().Newest(), "Interner Fehler 203.");
}

TEST_F(TextBaseEditingTest, SoftBreaksOnlyBetweenLetters)
{
    auto t = Make("abc de");
    t->MoveRight(false);
    t->ToggleSoftBreak();   // the first character
    EXPECT_FALSE(t->IsSoftBreak(0));
    t->MoveRight(false);
    t->ToggleSoftBreak();   // after "b": between two letters
    EXPECT_TRUE(t->IsSoftBreak(1));
    t->MoveRight(false);
    t->ToggleSoftBreak();   // after "c": next to the blank
    EXPECT_FALSE(t->IsSoftBreak(2));
    t->SetCursorToEnd(false);
    t->ToggleSoftBreak();   // the last character
    EXPECT_FALSE(t->IsSoftBreak(5));

    // Deleting the character after the point makes it border a blank.
    auto d = Make("ab\\-c d");
    ASSERT_TRUE(d->IsSoftBreak(1));
    d->SetCursorToStart(false);
    d->MoveRight(false);
    d->MoveRight(false);
    d->DeleteForward();
    EXPECT_EQ(d->GetChars(), "ab d");
    EXPECT_FALSE(d->IsSoftBreak(1));
}

TEST_F(TextBaseEditingTest, DeletingAndBackspace)
{
    auto t = Make("abcd");
    t->SetCursorToEnd(false);
    t->Backspace();
    EXPECT_EQ(t->GetChars(), "abc");
    t->SetCursorToStart(false);
    t->MoveRight(true);
    t->MoveRight(true);
    t->DeleteForward();
    EXPECT_EQ(t->GetChars(), "c");
    EXPECT_EQ(t->GetCursor()->_position, 0);
    t->Backspace();
    EXPECT_EQ(t->GetChars(), "c");
}

TEST_F(TextBaseEditingTest, CharacterCodes)
{
    auto t = Make("x233");
    t->SetCursorToEnd(false);
    EXPECT_TRUE(t->ApplyCharCode());
    EXPECT_EQ(t->GetChars(), "x\xE9");
    EXPECT_EQ(t->GetCursor()->_position, 2);

    auto letters = Make("2a3");
    letters->SetCursorToEnd(false);
    EXPECT_FALSE(letters->ApplyCharCode());
    EXPECT_EQ(letters->GetChars(), "2a3");
}

TEST_F(TextBaseEditingTest, NotesSymbolsAndLineEnds)
{
    auto t = Make("");
    t->InsertNote(5);
    t->InsertSymbol(300);
    t->InsertHardReturn();
    t->InsertChar('z');
    EXPECT_EQ(t->GetMarkupText(), "\\note{4.}\\symbol{sym300}\\\\z");
    EXPECT_EQ(t->GetLineCount(), 2);
    EXPECT_EQ(t->GetCursor()->_line, 1);
}

TEST_F(TextBaseEditingTest, SwitchesOverTheWholeTextAndSelections)
{
    auto t = Make("ab\\b{}c");
    t->ToggleBoldAll();
    for (uint16_t a : t->GetAttributes())
        EXPECT_TRUE(a & kAttrBold);
    t->SetCursorToStart(false);
    t->MoveRight(true);
    t->ToggleAttribute('i');
    EXPECT_TRUE(t->GetAttributes()[0] & kAttrItalic);
    EXPECT_FALSE(t->GetAttributes()[1] & kAttrItalic);
}

TEST_F(TextBaseEditingTest, ClipboardRoundTrip)
{
    auto t = Make("ab \\b{}cd\\nb{}\\\\e\\note{4}");
    t->SetCursorToStart(false);
    for (int i = 0; i < 6; ++i)
        t->MoveRight(true);
    t->CopyToClipboard();
    EXPECT_EQ(clipboard.GetPlainText(), "ab cd\n");
    EXPECT_EQ(clipboard.GetMarkup(), "ab \\b{}cd\\nb{}\\\\");

    auto target = Make("XY");
    target->SetCursorToStart(false);
    target->MoveRight(false);
    target->Paste();
    EXPECT_EQ(target->GetChars(), "Xab cd Y");
    EXPECT_TRUE(target->GetAttributes()[4] & kAttrBold);
    EXPECT_TRUE(target->IsHardReturn(6));
    EXPECT_EQ(target->GetCursor()->_position, 7);

    t->CutToClipboard();
    EXPECT_EQ(t->GetChars(), std::string("e\x04", 2));
}

TEST_F(TextBaseEditingTest, PastedPlainTextKeepsItsBlanks)
{
    clipboard.Set("a  b~c", "");
    auto t = Make("");
    t->Paste();
    EXPECT_EQ(t->GetChars(), "a  b~c");
    EXPECT_EQ(t->GetCursor()->_position, 6);

    auto whole = Make("q \\i{}r");
    whole->CopyToClipboard();   // no selection: the markup as plain text
    EXPECT_EQ(clipboard.GetPlainText(), "q \\i{}r");
    EXPECT_FALSE(clipboard.HasMarkup());
}

TEST_F(TextBaseEditingTest, HitTestsAndPoints)
{
    auto t = Make("aaaa aaaa", 1000);
    const CRect box = t->GetBox();
    EXPECT_TRUE(t->HitTest(box.left + 10, box.top + 10));
    EXPECT_FALSE(t->HitTest(box.left + 950, box.top + 10));
    EXPECT_FALSE(t->HitTest(box.left + 10, box.bottom + 10));
    t->SetCursorAtPoint(box.left + 360, box.top + 421 + 10, false);
    EXPECT_EQ(Caret(*t), "1:2@7");
    t->SetCursorAtPoint(box.left + 990, box.top + 10, false);
    EXPECT_EQ(Caret(*t), "0:4@4");
    EXPECT_THROW(t->SetCursorAtPoint(box.left, box.bottom + 1000, false), std::out_of_range);
    EXPECT_EQ(t->GetColumnAtX(0, -10), 0);
}
