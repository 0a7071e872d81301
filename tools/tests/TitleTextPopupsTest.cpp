// TitleTextPopupsTest.cpp: the menus of heading texts and page paragraphs,
// opened by a right press and release in the score window on a base tool
// that hands the press to the menu the text's click asks for; each edit one
// undo step with its caption, undone and redone byte for byte.
#include "tools/TitleTextPopups.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "tools/tests/WindowUndo.h"

#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "text/PieceText.h"
#include "text/TextObject.h"
#include "text/VText.h"
#include "tools/ToolFactory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kTitledScore = "Music\nSet title \"Probe\"\nSet composer \"Anon\"\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n";

std::string ParagraphScore(const std::string& paragraph)
{
    return paragraph + "Music\nSet title \"Probe\"\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n";
}

class TitleTextPopupsTest : public ToolWindowFixture
{
protected:
    // Hands a right press to the menu of the text `pick` finds (with the
    // quick-delete rule met when `quick`) and answers it with `entry`.
    EditTrace Choose(const std::string& score, const std::function<TextObject*(ScoreSession&)>& pick,
                     const char* entry, bool quick = false, QStringList* labels = nullptr,
                     std::string* stack = nullptr, const std::function<void()>& arm = {})
    {
        EditTrace out;
        const bool looked = Run(score, [&](ScoreSession& s) {
            TextObject* text = pick(s);
            ASSERT_NE(text, nullptr);
            HandOutTool base(&s.GetDoc(), [&](ClickInfo& click, unsigned keys) -> Tool* {
                TextToolRequest request;
                request.kind = TextToolRequest::kChanger;
                request.text = text;
                request.quickDelete = quick;
                ToolContext context{&s.GetDoc(), &click, keys, nullptr};
                return TheToolFactory().Create(request, context);
            });
            Tool* old = s.Score().GetBaseTool();
            s.Score().SetBaseTool(&base);
            TheUndoManager().Clear();
            out.before = s.Oxel();
            out.bytesBefore = DocBytes(s.GetDoc());
            const QPoint p = s.AtEvent(0, 1, 4);
            if (arm)
                arm();
            if (quick)
                RefuseNextMenu();
            else
                AnswerNextMenu(entry, labels);
            s.Press(p, Qt::RightButton);
            if (stack)
                *stack = s.Stack();
            s.Release(p, Qt::RightButton);
            QApplication::processEvents();
            RecordEditAndUndo(out, s.GetDoc(), [&] { return s.Oxel(); });
            s.Score().SetBaseTool(old);
        });
        EXPECT_TRUE(looked);
        return out;
    }
};

TextObject* TitleOf(ScoreSession& s)
{
    return s.GetPiece().GetPieceText(0);
}

TextObject* FirstParagraph(ScoreSession& s)
{
    Doc& doc = s.GetDoc();
    for (int i = 0; i < doc.NumVListElements(); ++i)
        if (auto* text = dynamic_cast<VText*>(doc.GetVListElement(i)))
            return text;
    return nullptr;
}

// The second page text, which stands where the first page's systems would begin.
TextObject* RoomTakingParagraph(ScoreSession& s)
{
    Doc& doc = s.GetDoc();
    int found = 0;
    for (int i = 0; i < doc.NumVListElements(); ++i)
        if (auto* text = dynamic_cast<VText*>(doc.GetVListElement(i)); text && text->IsFixed() && ++found == 2)
            return text;
    return nullptr;
}

// The paragraph in the vertical chain.
TextObject* ChainParagraph(ScoreSession& s)
{
    Doc& doc = s.GetDoc();
    for (int i = 0; i < doc.NumVListElements(); ++i)
        if (auto* text = dynamic_cast<VText*>(doc.GetVListElement(i)); text && text->IsFlowing())
            return text;
    return nullptr;
}

} // namespace

TEST_F(TitleTextPopupsTest, QuickDeleteRemovesTheTitleAtOnce)
{
    std::string stack;
    const EditTrace out = Choose(kTitledScore, TitleOf, "", true, nullptr, &stack);
    EXPECT_EQ(stack, "Tool => TPieceTextChanger  Stack=[TPieceTextChanger, HandOutTool]");
    EXPECT_EQ(out.captions, "Delete titletext");
    EXPECT_EQ(out.steps, 1);
    EXPECT_NE(out.before.find("Probe"), std::string::npos);
    EXPECT_EQ(out.after.find("Probe"), std::string::npos) << out.after.substr(0, 600);
    ExpectUndoAndRedoExact(out);
}

TEST_F(TitleTextPopupsTest, TheTitleMenuAndItsEdits)
{
    QStringList labels;
    const EditTrace own = Choose(kTitledScore, TitleOf, "Title", false, &labels);
    EXPECT_EQ(labels.value(0).toStdString(), "Delete text");
    for (const char* entry : {"left", "center", "right", "Subtitle", "Free text", "Edit...", "Setup textstyle..."})
        EXPECT_TRUE(labels.contains(entry)) << entry << ": " << labels.join("|").toStdString();
    EXPECT_FALSE(labels.contains("full width"));
    // Its own type changes nothing and leaves no step.
    EXPECT_EQ(own.steps, 0);
    EXPECT_EQ(own.after, own.before);

    struct Case
    {
        const char* entry;
        const char* caption;
        const char* gone;
        const char* added;
    };
    const Case cases[] = {
        {"Delete text", "Delete titletext", "Set title {Probe}", ""},
        {"Subtitle", "Change text to other type", "Set title {Probe}", "Set subtitle {Probe}"},
        {"Free text", "Change text to other type", "Set title {Probe}", "Systemtext{"},
        {"right", "Change Textposition", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const EditTrace out = Choose(kTitledScore, TitleOf, c.entry);
        EXPECT_EQ(out.captions, c.caption);
        EXPECT_EQ(out.steps, 1);
        if (*c.gone) {
            EXPECT_EQ(out.after.find(c.gone), std::string::npos) << out.after.substr(0, 800);
        }
        if (*c.added) {
            EXPECT_NE(out.after.find(c.added), std::string::npos) << FirstDifference(out.before, out.after);
        }
        ExpectUndoAndRedoExact(out);
    }
}

TEST_F(TitleTextPopupsTest, ChangingToAFilledTypeAsksNoKeepsAllYesAppends)
{
    const EditTrace no = Choose(kTitledScore, TitleOf, "Composer", false, nullptr, nullptr,
                                [] { AnswerNextDialog("No"); });
    EXPECT_EQ(no.steps, 0);
    EXPECT_EQ(no.after, no.before);
    const EditTrace yes = Choose(kTitledScore, TitleOf, "Composer", false, nullptr, nullptr,
                                 [] { AnswerNextDialog("Yes"); });
    EXPECT_EQ(yes.captions, "Change text to other type");
    EXPECT_EQ(yes.steps, 1);
    EXPECT_EQ(yes.after.find("Set title {Probe}"), std::string::npos) << FirstDifference(yes.before, yes.after);
    EXPECT_NE(yes.after.find("Anon"), std::string::npos);
    EXPECT_NE(yes.after.find("Probe}"), std::string::npos) << FirstDifference(yes.before, yes.after);
    ExpectUndoAndRedoExact(yes);
}

TEST_F(TitleTextPopupsTest, TheWidthMenuComesWithTheExtendedFunctions)
{
    QStringList labels;
    // Set in the session: the program reads its switches when it starts.
    const EditTrace out = Choose(kTitledScore, TitleOf, "full width", false, &labels, nullptr,
                                 [] { ovGetApp()->_extendedFunctions = true; });
    ovGetApp()->_extendedFunctions = false;
    EXPECT_TRUE(labels.contains("automatic"));
    EXPECT_EQ(out.captions, "change width-mode");
    EXPECT_EQ(out.steps, 1);
    ExpectUndoAndRedoExact(out);
}

namespace {

// The heading texts' rows and height, which the page pass places the first system below, and the
// pages with the count of what each holds and the places of the document's page texts.
std::string HeaderAndPagesText(Doc& doc, const Piece& piece)
{
    std::string text = "header " + std::to_string(piece._header.height);
    for (const HeaderRows::Row& row : piece._headerRows.rows)
        text += " " + std::to_string(row.y) + "/" + std::to_string(row.height);
    text += "\npages " + std::to_string(doc.NumPages());
    for (int p = 0; p < doc.NumPages(); ++p)
        text += " " + std::to_string(doc.GetPage(p)->GetEntries().size());
    for (int i = 0; i < doc.NumVListElements(); ++i)
        if (const auto* paragraph = dynamic_cast<const VText*>(doc.GetVListElement(i)))
            text += "\ntext " + std::to_string(paragraph->_pageFrom) + " " + std::to_string(paragraph->GetPos().x) + " "
                    + std::to_string(paragraph->GetPos().y) + " " + std::to_string(paragraph->GetWidth());
    return text + "\n";
}

// Gives the heading dialog, once it shows, a composer and closes it with OK.
void EditNextHeadingDialog(const char* composer)
{
    auto* timer = new QTimer(QApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [timer, composer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("com"));
        EXPECT_NE(field, nullptr) << "the dialog has no composer field";
        if (field)
            field->setText(QString::fromLatin1(composer));
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->text().remove('&').trimmed() == QStringLiteral("OK")) {
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
                return;
            }
        ADD_FAILURE() << "the dialog has no OK button";
        dialog->close();
    });
    timer->start(5);
}

} // namespace

// A heading text's edit, or an edit of a paragraph placed free on its page, in a score of several
// systems reaches no bar: the heading's step over the piece's heading texts lays out the pages
// alone, no line, the paragraph's step over its element no piece at all, and so do the window's
// Undo and Redo of them; after each the score stands as a format from scratch lays it out, and the
// Undo and Redo put the document back byte for byte. The heading dialog's edit is such a step. A
// heading text made a system text takes a step over the heading texts and the first bar's system
// texts, which lays out the bars the new text reaches and the pages.
TEST_F(TitleTextPopupsTest, AHeadingTextsOrAFreeParagraphsEditInALongScoreLaysOutNoBar)
{
    struct Case
    {
        const char* what;
        const char* entry;
        bool quick;                             // the quick delete, without the menu
        TextObject* (*pick)(ScoreSession&);
        std::vector<std::string> layouts;       // of each stage
        bool dialog = false;                    // the entry opens the heading dialog, which gets a composer
        // Of the Undo and the Redo where they differ from the edit's: a pair of steps lays out what
        // each part puts back, in turn.
        std::vector<std::string> undoLayouts = {}, redoLayouts = {};
        bool extended = false;                  // the program's extended functions on (the order entries)
        const char* dialogButton = nullptr;     // the button that closes the dialog the entry opens
    };
    const std::vector<std::string> pagesAlone{"0..-1"};
    const Case cases[] = {
        {"the title deleted", "Delete text", false, TitleOf, pagesAlone},
        {"the title deleted at once", "", true, TitleOf, pagesAlone},
        {"the title made the subtitle", "Subtitle", false, TitleOf, pagesAlone},
        {"a page text given the automatic width", "automatic", false, FirstParagraph, {}},
        {"the title made a free text", "Free text", false, TitleOf, {"0..1"}, false, {"0..1", "0..-1"}, {"0..-1", "0..1"}},
        {"the heading texts edited in their dialog", "Edit...", false, TitleOf, pagesAlone, true},
        // A page text the systems of its page stand below takes their room: they move on the pages,
        // and no bar is laid out again; so does a paragraph in the vertical chain, which the piece
        // follows down the page.
        {"a page text taking room deleted", "Delete text", false, RoomTakingParagraph, {}},
        {"a page text taking room given the automatic width", "automatic", false, RoomTakingParagraph, {}},
        {"a page text taking room put into the vertical chain", "Vertical chain", false, RoomTakingParagraph, {}},
        {"a page text taking room put behind the other", "ganz nach hinten", false, RoomTakingParagraph, {}, false,
         {}, {}, true},
        {"the page objects from the page text taking room on moved a page on",
         "Move all page text objects from here...", false, RoomTakingParagraph, {}, false, {}, {}, true, "OK"},
        {"a paragraph in the vertical chain deleted", "Delete text", false, ChainParagraph, {}},
        {"a paragraph in the vertical chain put on its page", "Page", false, ChainParagraph, {}},
        {"a paragraph in the vertical chain given the automatic width", "automatic", false, ChainParagraph, {}},
    };
    std::string score = "PageText{x=2000 y=4000 page=0}{Fest}\nPageText{x=2000 y=9000 page=0}{Mitte}\n"
                        "Text{} Absatz\\End\nMusic\nSet title \"Probe\"\nSet composer \"Anon\"\n"
                        "Voice\n Time{4/4}";
    for (int b = 0; b < 40; ++b)
        score += " c d e f |";
    score += "\nEnd\nEnd\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStage stages[3];
        std::string bytesBefore;
        int steps = 0, systems = 0;
        ASSERT_TRUE(Run(score, [&](ScoreSession& s) {
            systems = s.GetPiece().GetLayout().NumSystems();
            TextObject* text = c.pick(s);
            ASSERT_NE(text, nullptr);
            HandOutTool base(&s.GetDoc(), [&](ClickInfo& click, unsigned keys) -> Tool* {
                TextToolRequest request;
                request.kind = TextToolRequest::kChanger;
                request.text = text;
                request.quickDelete = c.quick;
                ToolContext context{&s.GetDoc(), &click, keys, nullptr};
                return TheToolFactory().Create(request, context);
            });
            Tool* old = s.Score().GetBaseTool();
            s.Score().SetBaseTool(&base);
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            ScopedToldLines told;
            const QPoint p = s.AtEvent(0, 1, 4);
            ovGetApp()->_extendedFunctions = c.extended;
            if (c.quick)
                RefuseNextMenu();
            else
                AnswerNextMenu(c.entry);
            if (c.dialog)
                QTimer::singleShot(0, [] { EditNextHeadingDialog("J. Ph. Rameau"); });
            if (c.dialogButton)
                AnswerNextDialog(c.dialogButton);
            s.Press(p, Qt::RightButton);
            s.Release(p, Qt::RightButton);
            steps = TheUndoManager().UndoCount();
            ovGetApp()->_extendedFunctions = false;
            RecordEditUndoAndRedo(s, told, stages, [](Doc& doc, Piece& piece) {
                return HeaderAndPagesText(doc, piece) + PlacesText(piece);
            });
            s.Score().SetBaseTool(old);
        }));
        EXPECT_GT(systems, 3);
        EXPECT_EQ(steps, 1);
        const std::vector<std::string> told[3] = {c.layouts, c.undoLayouts.empty() ? c.layouts : c.undoLayouts,
                                                  c.redoLayouts.empty() ? c.layouts : c.redoLayouts};
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, told);
    }
}

TEST_F(TitleTextPopupsTest, TheParagraphMenuAndItsEdits)
{
    const std::string score = ParagraphScore("Text{} Erster Absatz\\End\n");
    QStringList labels;
    std::string stack;
    Choose(score, FirstParagraph, "", false, &labels, &stack);
    EXPECT_EQ(stack, "Tool => TVTextPopup  Stack=[TVTextPopup, HandOutTool]");
    for (const char* entry : {"Delete text", "Setup textstyle...", "Vertical chain", "Page", "fixed", "automatic"})
        EXPECT_TRUE(labels.contains(entry)) << entry << ": " << labels.join("|").toStdString();
    EXPECT_FALSE(labels.contains("One page back"));
    EXPECT_FALSE(labels.contains("Action"));

    struct Case
    {
        const char* entry;
        const char* caption;
    };
    const Case cases[] = {
        {"Delete text", "Delete textparagraph"},
        {"Page", "Change textanchor"},
        {"automatic", "change width-mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const EditTrace out = Choose(score, FirstParagraph, c.entry);
        EXPECT_EQ(out.captions, c.caption);
        EXPECT_EQ(out.steps, 1);
        EXPECT_NE(out.after, out.before);
        ExpectUndoAndRedoExact(out);
    }
}

TEST_F(TitleTextPopupsTest, TheAnchorStepSavesTheSameBytesAfterItsRedo)
{
    SavedUndoTrace saved;
    std::string anchored;
    ASSERT_TRUE(Run(ParagraphScore("Text{} Erster Absatz\\End\n"), [&](ScoreSession& s) {
        TextObject* text = FirstParagraph(s);
        ASSERT_NE(text, nullptr);
        HandOutTool base(&s.GetDoc(), [&](ClickInfo& click, unsigned keys) -> Tool* {
            TextToolRequest request;
            request.kind = TextToolRequest::kChanger;
            request.text = text;
            ToolContext context{&s.GetDoc(), &click, keys, nullptr};
            return TheToolFactory().Create(request, context);
        });
        Tool* old = s.Score().GetBaseTool();
        s.Score().SetBaseTool(&base);
        TheUndoManager().Clear();
        saved.before = SavedBytes(s);
        AnswerNextMenu("Page");
        const QPoint p = s.AtEvent(0, 1, 4);
        s.Press(p, Qt::RightButton);
        s.Release(p, Qt::RightButton);
        QApplication::processEvents();
        anchored = TheUndoManager().GetUndoNames();
        RecordSavedUndo(saved, s);
        s.Score().SetBaseTool(old);
    }));
    EXPECT_EQ(anchored, "Change textanchor");
    ExpectSavedUndoExact(saved);
}

TEST_F(TitleTextPopupsTest, APageTextMovesNeitherBeforeTheFirstNorPastTheLastPage)
{
    const std::string score = ParagraphScore("PageText{x=2000 y=4000 page=0}{Fest}\n");
    QStringList labels;
    const EditTrace back = Choose(score, FirstParagraph, "One page back", false, &labels);
    EXPECT_TRUE(labels.contains("One page fore"));
    EXPECT_EQ(back.steps, 0);
    EXPECT_EQ(back.after, back.before);
    const EditTrace fore = Choose(score, FirstParagraph, "One page fore");
    EXPECT_EQ(fore.steps, 0);
    EXPECT_EQ(fore.after, fore.before);
}

TEST_F(TitleTextPopupsTest, PageObjectsMoveOnlyWhenNoneGoesBeforeTheFirstPage)
{
    ASSERT_TRUE(Run(ParagraphScore("PageText{x=2000 y=4000 page=0}{Fest}\n"), [&](ScoreSession& s) {
        auto* text = dynamic_cast<VText*>(FirstParagraph(s));
        ASSERT_NE(text, nullptr);
        const int page = text->_pageFrom;
        EXPECT_FALSE(TVTextPopup::MovePageObjects(s.GetDoc(), 0, -page - 1));
        EXPECT_EQ(text->_pageFrom, page);
        EXPECT_TRUE(TVTextPopup::MovePageObjects(s.GetDoc(), 0, 2));
        EXPECT_EQ(text->_pageFrom, page + 2);
        EXPECT_FALSE(TVTextPopup::MovePageObjects(s.GetDoc(), 0, 0));
    }));
}
