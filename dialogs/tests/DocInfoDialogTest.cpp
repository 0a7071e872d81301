// Tests of the document information dialog: OK without typing leaves no
// step, a typed keyword is one step that undo takes back, Cancel changes
// nothing (not even the offered title), and the statistics texts.
#include "dialogs/DocInfoDialog.h"

#include "Lib/Controls.h"
#include "Lib/WinControls.h"
#include "Lib/widgets/ovMenu.h"
#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/diag/Trace.h"
#include "core/lua/CLua.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/DocOptionsText.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>

namespace {

const char* const kInfoTitledPiece = "Music\nSet title \"Gigue\"\nVoice\n Time{3/4} g a b | c' d' e' |\nEnd\nEnd\n";

class DocInfoDialogTest : public NotationDialogFixture
{
protected:
    void TearDown() override
    {
        AppSettings::_upd3 = false;
        AppSettings::_upd15 = false;
        ovGetApp()->_extendedFunctions = false;
        // A menu that never came must not be answered in a later test.
        delete menuTimer.data();
        NotationDialogFixture::TearDown();
    }
    // Chooses the line of the next popup menu that is `line` (none when empty).
    void ChooseFromNextMenu(const std::string& line, std::vector<std::string>* offered)
    {
        auto* timer = new QTimer;
        menuTimer = timer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, line, offered] {
            QMenu* menu = ActivePopupMenu();
            if (!menu)
                return;
            timer->stop();
            timer->deleteLater();
            QAction* wanted = nullptr;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                offered->push_back(a->text().toStdString());
                if (a->text().toStdString() == line)
                    wanted = a;
            }
            if (wanted)
                wanted->trigger();
            menu->close();
        });
        timer->start();
    }
    QPointer<QTimer> menuTimer;
};

TEST_F(DocInfoDialogTest, StatisticTriplesShowTheirSpread)
{
    EXPECT_EQ(DlgDocInfo::StatisticText(4, 6, 14), "14 (per piece 4 to 6)");
    EXPECT_EQ(DlgDocInfo::StatisticText(5, 5, 10), "10 (per piece 5)");
    EXPECT_EQ(DlgDocInfo::StatisticText(3, 3, 3), "3");
}

TEST_F(DocInfoDialogTest, CancelKeepsTheDocumentAndOkWithoutTypingLeavesNoStep)
{
    Read(kInfoTitledPiece);
    doc->_docTitle = "Suite";
    TheUndoManager().Clear();
    const std::string before = Text();
    for (const char* close : {"Cancel", "OK"}) {
        DlgDocInfo d(doc.get());
        std::string pieces;
        WhileOpen([&] {
            pieces = FieldText(d, "pie");
            if (std::string(close) == "Cancel")
                SetField(d, "key", "dance");
            ClickButton(close);
        });
        d.DoModal();
        EXPECT_EQ(pieces, "1");
        EXPECT_EQ(Text(), before) << close;
        EXPECT_EQ(UndoNames(), "") << close;
    }
}

TEST_F(DocInfoDialogTest, ATypedKeywordIsOneStepThatUndoTakesBack)
{
    Read(kInfoTitledPiece);
    doc->_docTitle = "Suite";
    TheUndoManager().Clear();
    const std::string before = Text();
    DlgDocInfo d(doc.get());
    WhileOpen([&] {
        SetField(d, "key", "dance");
        SetField(d, "rem", "first line");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(doc->_docKeywords, "dance");
    EXPECT_EQ(doc->_docComment, "first line");
    EXPECT_EQ(UndoNames(), "Change document-infos");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(DocInfoDialogTest, TheFirstPiecesTitleIsOfferedAndTakenOnlyByOk)
{
    Read(kInfoTitledPiece);
    doc->_docTitle.clear();
    const std::string before = Text();
    {
        DlgDocInfo d(doc.get());
        std::string offered;
        WhileOpen([&] {
            offered = FieldText(d, "tit");
            ClickButton("Cancel");
        });
        EXPECT_EQ(d.DoModal(), 0);
        EXPECT_EQ(offered, "Gigue");
        EXPECT_EQ(doc->_docTitle, "");
        EXPECT_EQ(Text(), before);
    }
    DlgDocInfo d(doc.get());
    WhileOpen([&] { ClickButton("OK"); });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(doc->_docTitle, "Gigue");
    EXPECT_EQ(UndoNames(), "Change document-infos");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(DocInfoDialogTest, TheSnippetButtonInsertsASwitchLineAtTheCaretAsOneStep)
{
    Read(kInfoTitledPiece);
    doc->_docTitle = "Suite";
    doc->_docComment = "Proofs";
    TheUndoManager().Clear();
    const std::string before = Text();
    {
        // Without the developer switches there is no such button.
        DlgDocInfo d(doc.get());
        bool shown = true;
        WhileOpen([&] {
            shown = d.GetItem("tok") != nullptr;
            ClickButton("Cancel");
        });
        d.DoModal();
        EXPECT_FALSE(shown);
    }
    AppSettings::_upd15 = true;
    ovGetApp()->_extendedFunctions = true;
    std::vector<std::string> offered;
    DlgDocInfo d(doc.get());
    WhileOpen([&] {
        ChooseFromNextMenu("snapScreenMode", &offered);
        Click(d, "tok");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(offered, (std::vector<std::string>{"snapIncludeCursor", "snapScreenMode"}));
    EXPECT_TRUE(DocOptionIsSet(*doc, "snapScreenMode")) << doc->_docComment;
    EXPECT_NE(doc->_docComment.find("Proofs"), std::string::npos);
    EXPECT_EQ(UndoNames(), "Change document-infos");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(DocInfoDialogTest, CollectTextPutsEveryTextOfTheDocumentIntoTheScript)
{
    Read(kInfoTitledPiece);
    doc->_docTitle = "Suite";
    TheUndoManager().Clear();
    const std::string collected = DlgDocInfo::CollectedTexts(*doc);
    EXPECT_NE(collected.find("  [ [[Gigue]] ] = [[Gigue]],\n"), std::string::npos) << collected;
    // The lines are entries of a Lua table: each text is key and value.
    CLua lua;
    ASSERT_TRUE(lua.Init(1));
    lua_State* L = lua.State();
    ASSERT_EQ(luaL_loadstring(L, ("return {\n" + collected + "}").c_str()), 0) << collected;
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    lua_getfield(L, -1, "Gigue");
    ASSERT_TRUE(lua_isstring(L, -1));
    EXPECT_STREQ(lua_tostring(L, -1), "Gigue");
    AppSettings::_upd3 = true;
    DlgDocInfo d(doc.get());
    std::string family;
    WhileOpen([&] {
        family = ControlFontFamily(d.GetItem("rem"));
        // The button is on the third tab.
        auto* tabs = OpenDialog()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), 3);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(2).center());
        Click(d, "collect");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(family, "DejaVu Sans Mono");
    // The multi-line field ends its lines with carriage return and line feed.
    std::string script = doc->_docScript;
    script.erase(std::remove(script.begin(), script.end(), '\r'), script.end());
    EXPECT_EQ(script, collected);
    EXPECT_EQ(UndoNames(), "Change document-infos");
}

TEST_F(DocInfoDialogTest, DateInsertsTodayAtTheCaretOfTheCommentsAsOneStep)
{
    Read(kInfoTitledPiece);
    doc->_docTitle = "Suite";
    doc->_docComment = "Played on  in Leipzig";
    TheUndoManager().Clear();
    const std::string before = Text();
    std::tm march3{};
    march3.tm_mday = 3;
    march3.tm_mon = 2;
    march3.tm_year = 109;
    ScopedLocalTimeSource clock([march3] { return march3; });
    DlgDocInfo d(doc.get());
    WhileOpen([&] {
        dynamic_cast<ovEdit*>(d.GetControl("rem"))->SetCaret(10);
        Click(d, "date");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(doc->_docComment, "Played on 3. March 2009 in Leipzig");
    EXPECT_EQ(UndoNames(), "Change document-infos");
    Undo();
    EXPECT_EQ(Text(), before);
}

} // namespace
