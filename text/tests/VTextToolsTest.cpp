// VTextToolsTest.cpp: the tools a click on a page text asks for, in the page view
// and in the layout view.
#include "text/VText.h"

#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "notation/MoverSettings.h"
#include "platform/UiServices.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

namespace {

class VTextToolsTest : public TextTest
{
protected:
    std::unique_ptr<VText> Make(unsigned char placement, const std::string& action = "")
    {
        TextParams p = TextParams::TextParamsForStyle(doc._pTextStyles.get(), TextStyleRef(14, 0));
        p._text = "Absatz";
        p._fixedWidth = -1;
        p._action = action;
        auto t = std::make_unique<VText>(&doc, p, placement);
        t->SetPos(CPoint(1000, 2000));
        return t;
    }
    static CRect Box(const VText& t)
    {
        const CRect& b = t.GetBox();
        return CRect(b.left + t._x, b.top + t._y, b.right + t._x, b.bottom + t._y);
    }
    static CPoint OnText(const VText& t) { return CPoint(Box(t).left + 20, Box(t).top + 20); }

    Doc doc;
    bool keptQuickDelete = AppSettings::_quickDelete;
    ~VTextToolsTest() override
    {
        AppSettings::_quickDelete = keptQuickDelete;
        VText::LastDragSide() = 0;
    }
};

} // namespace

TEST_F(VTextToolsTest, PageViewClicks)
{
    AppSettings::_quickDelete = false;
    auto flowing = Make(VListElement::kFlow);
    const TextToolRequest move = flowing->CreateTool(OnText(*flowing), false, false, false, 30, 30);
    EXPECT_EQ(move.kind, TextToolRequest::kMover);
    EXPECT_TRUE(move.verticalOnly);   // a text in the flow moves only up and down
    ASSERT_NE(move.undoCaption, nullptr);

    auto fixed = Make(VListElement::kFixed);
    EXPECT_FALSE(fixed->CreateTool(OnText(*fixed), false, false, false, 30, 30).verticalOnly);
    EXPECT_EQ(fixed->CreateTool(OnText(*fixed), true, false, false, 30, 30).kind, TextToolRequest::kChanger);
    const TextToolRequest remove = fixed->CreateTool(OnText(*fixed), true, true, false, 30, 30);
    EXPECT_EQ(remove.kind, TextToolRequest::kRemover);   // Shift turns the quick-delete choice
    ASSERT_NE(remove.undoCaption, nullptr);
    EXPECT_EQ(fixed->CreateTool(CPoint(-50000, 0), false, false, false, 30, 30).kind, TextToolRequest::kNone);

    auto linked = Make(VListElement::kFixed, "Program_Help");
    const TextToolRequest action = linked->CreateTool(OnText(*linked), false, false, false, 30, 30);
    EXPECT_EQ(action.kind, TextToolRequest::kAction);
    EXPECT_EQ(action.action, "Program_Help");
    EXPECT_EQ(linked->CreateTool(OnText(*linked), true, false, false, 30, 30).kind, TextToolRequest::kChanger);
    EXPECT_EQ(linked->CreateTool(OnText(*linked), false, true, false, 30, 30).kind, TextToolRequest::kMover);
}

TEST_F(VTextToolsTest, LayoutViewGrabsEdgesTopAndText)
{
    auto fixed = Make(VListElement::kFixed);
    const CRect box = Box(*fixed);
    const int midY = (box.top + box.bottom) / 2;
    VText::LastDragSide() = 1;
    struct Case { CPoint p; TextToolRequest::Kind kind; int handle; bool vertical; };
    const Case cases[] = {
        {{box.left + 5, midY}, TextToolRequest::kHandleMover, 1, false},
        {{box.right - 5, midY}, TextToolRequest::kHandleMover, 2, false},
        {{(box.left + box.right) / 2, box.top - 5}, TextToolRequest::kMover, -1, true},
        {{box.right + 500, midY}, TextToolRequest::kNone, -1, false},
    };
    for (const Case& c : cases) {
        const TextToolRequest r = fixed->CreateTool(c.p, false, false, true, 30, 30);
        EXPECT_EQ(r.kind, c.kind) << c.p.x << "," << c.p.y;
        if (r.kind == TextToolRequest::kHandleMover) {
            EXPECT_EQ(r.handle, c.handle);
            EXPECT_EQ(r.side, 1);   // the side of the last edge drag
        }
        EXPECT_EQ(r.verticalOnly, c.vertical);
    }
    // On a character: the text's own handle, vertical only in the flow.
    auto flowing = Make(VListElement::kFlow);
    const CPoint inside(Box(*flowing).left + 100, (Box(*flowing).top + Box(*flowing).bottom) / 2);
    const TextToolRequest r = flowing->CreateTool(inside, false, false, true, 30, 30);
    EXPECT_EQ(r.kind, TextToolRequest::kHandleMover);
    EXPECT_EQ(r.handle, 3);
    EXPECT_TRUE(r.verticalOnly);
    const CPoint fixedInside(box.left + 100, midY);
    EXPECT_EQ(fixed->CreateTool(fixedInside, false, false, true, 30, 30).handle, 0);

    // A drop remembers its side for the next edge drag.
    MoverSettings drop(1, 0);
    fixed->OnDrop(drop);
    EXPECT_EQ(VText::LastDragSide(), 0);
}

TEST_F(VTextToolsTest, CtrlDCopiesAFixedTextToTheCurrentPage)
{
    HeadlessUi ui;
    ScopedUi scopedUi(&ui);
    MemoryTextClipboard clipboard;
    ScopedTextClipboard scopedClipboard{&clipboard};
    doc.SetPageFormat(21000, 29700, 1000, 2000, 1200, 1500);
    auto* fixed = static_cast<VText*>(doc.InsertVListElement(Make(VListElement::kFixed)));
    fixed->_pageFrom = fixed->_pageTo = 0;
    auto* flowing = static_cast<VText*>(doc.InsertVListElement(Make(VListElement::kFlow)));
    doc.InsertVListElement(std::make_unique<Formfeed>(&doc));
    doc.ReformatDocumentVertical();
    ASSERT_EQ(doc.NumPages(), 2);
    doc.SetCurrentPage(1);
    const int before = doc.NumVListElements();
    MoverSettings settings(0, 0);
    ui.SetModifiers(false, true);
    flowing->OnKey('D', settings);
    EXPECT_EQ(doc.NumVListElements(), before);   // a flowing text is only copied as markup
    fixed->OnKey('D', settings);
    ASSERT_EQ(doc.NumVListElements(), before + 1);
    ui.SetModifiers(false, false);
    fixed->OnKey('D', settings);                 // without Ctrl: a quick-text key
    EXPECT_EQ(doc.NumVListElements(), before + 1);
}

// Each answer names what its tool removes the text with and the undo step it runs in.
TEST_F(VTextToolsTest, AnswersNameTheirRemoverAndUndoStep)
{
    const int keptLanguage = GetLanguage();
    SetLanguage(0);   // the English captions
    struct Restore { int language; ~Restore() { SetLanguage(language); } } restore{keptLanguage};
    using R = TextToolRequest;
    AppSettings::_quickDelete = false;
    doc.InsertVListElement(std::make_unique<VSkip>(&doc, 100));
    auto* fixed = static_cast<VText*>(doc.InsertVListElement(Make(VListElement::kFixed)));
    const CPoint on = OnText(*fixed);
    const CRect box = Box(*fixed);

    const TextToolRequest move = fixed->CreateTool(on, false, false, false, 30, 30);
    EXPECT_EQ(move.remover, R::kVTextRemover);
    EXPECT_EQ(move.command, R::kDocWrapCommand);
    EXPECT_STREQ(move.undoCaption, "Move textparagraph");

    const TextToolRequest quick = fixed->CreateTool(on, true, true, false, 30, 30);
    EXPECT_EQ(quick.kind, R::kRemover);
    EXPECT_EQ(quick.remover, R::kBoxRemover);
    EXPECT_EQ(quick.listIndex, 1);   // the element's place in the vertical list
    EXPECT_EQ(quick.command, R::kDocWrapCommand);
    EXPECT_STREQ(quick.undoCaption, "Delete textparagraph");

    const TextToolRequest popup = fixed->CreateTool(on, true, false, false, 30, 30);
    EXPECT_EQ(popup.kind, R::kChanger);
    EXPECT_EQ(popup.command, R::kNoCommand);

    // The layout view prepares the text's before-and-after record for every grip.
    const TextToolRequest top = fixed->CreateTool(CPoint((box.left + box.right) / 2, box.top - 5), false, false,
                                                  true, 30, 30);
    EXPECT_EQ(top.kind, R::kMover);
    EXPECT_EQ(top.remover, R::kVTextRemover);
    EXPECT_EQ(top.command, R::kVTextCommand);
    EXPECT_STREQ(top.undoCaption, "Change textproperties");
    const TextToolRequest edge = fixed->CreateTool(CPoint(box.left, box.top), false, false, true, 30, 30);
    EXPECT_EQ(edge.kind, R::kHandleMover);
    EXPECT_EQ(edge.command, R::kVTextCommand);
    EXPECT_EQ(edge.remover, R::kNoRemover);
}

// An unclickable element answers nothing; in the actions-only interaction mode only
// texts with an action answer.
TEST_F(VTextToolsTest, UnclickableAndActionsOnlyMode)
{
    auto plain = Make(VListElement::kFixed);
    auto linked = Make(VListElement::kFixed, "Program_Help");
    const int mode = VText::kActionsOnlyMode;
    EXPECT_EQ(plain->CreateTool(OnText(*plain), false, false, false, 30, 30, mode).kind, TextToolRequest::kNone);
    EXPECT_EQ(plain->CreateTool(OnText(*plain), false, false, true, 30, 30, mode).kind, TextToolRequest::kNone);
    EXPECT_EQ(plain->CreateTool(OnText(*plain), false, false, false, 30, 30, 0).kind, TextToolRequest::kMover);
    EXPECT_EQ(linked->CreateTool(OnText(*linked), false, false, false, 30, 30, mode).kind, TextToolRequest::kAction);

    plain->_unclickable = true;
    linked->_unclickable = true;
    for (bool context : {false, true})
        for (bool layout : {false, true}) {
            EXPECT_EQ(plain->CreateTool(OnText(*plain), context, false, layout, 30, 30).kind, TextToolRequest::kNone);
            EXPECT_EQ(linked->CreateTool(OnText(*linked), context, false, layout, 30, 30).kind,
                      TextToolRequest::kNone);
        }
}

TEST_F(VTextToolsTest, ContextMenuEntriesInTheProgramLanguage)
{
    const int keptLanguage = GetLanguage();
    struct Restore { int language; ~Restore() { SetLanguage(language); } } restore{keptLanguage};
    struct Case { int language; const char* remove; const char* properties; };
    const Case cases[] = {
        {0, "Delete", "Properties"},
        {1, "L\xF6schen", "Eigenschaften..."},
        {2, "Wis tekst", "Eigenschappen..."},
        {5, "Delete", "Properties"},   // no French texts: English
        {6, "Vymazat", "Vlastnosti..."},
    };
    for (const Case& c : cases) {
        SetLanguage(c.language);
        const std::vector<const char*> entries = VText::ContextMenuEntries();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_STREQ(entries[0], c.remove) << c.language;
        EXPECT_STREQ(entries[1], c.properties) << c.language;
    }
}
