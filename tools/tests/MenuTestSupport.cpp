// MenuTestSupport.cpp: answering menus and comparing documents.
#include "tools/tests/MenuTestSupport.h"

#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "tools/tests/ToolTestSupport.h"

#include <gtest/gtest.h>

#include "Lib/widgets/ovMenu.h"
#include "tools/ClickSearch.h"

#include <QAction>
#include <QMenu>
#include <QAbstractButton>
#include <QTest>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <QPixmap>

#include <cstdlib>
#include <sstream>

std::string VoicePart(const std::string& oxel)
{
    const size_t at = oxel.find("Voice{");
    return at == std::string::npos ? oxel : oxel.substr(at);
}

std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream left(a), right(b);
    std::string l, r;
    for (int line = 1;; ++line) {
        const bool hasLeft = static_cast<bool>(std::getline(left, l));
        const bool hasRight = static_cast<bool>(std::getline(right, r));
        if (!hasLeft && !hasRight)
            return "no difference";
        if (!hasLeft || !hasRight || l != r)
            return "line " + std::to_string(line) + ":\n  " + (hasLeft ? l : "<end>") + "\n  " + (hasRight ? r : "<end>");
    }
}

namespace {

QAction* FindMenuItem(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            if (QAction* found = FindMenuItem(action->menu(), text))
                return found;
        } else if (!action->isSeparator() && action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

void CollectMenuLabels(QMenu* menu, QStringList& labels)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            CollectMenuLabels(action->menu(), labels);
        else if (!action->isSeparator())
            labels << action->text();
    }
}

} // namespace

void AnswerNextMenu(const QString& text, QStringList* labels)
{
    QTimer::singleShot(0, [text, labels] {
        QMenu* popup = ActivePopupMenu();
        ASSERT_NE(popup, nullptr) << "no menu opened";
        // With TAVRIN_SHOT_DIR set each answered menu is saved as a picture to look at.
        if (const char* folder = std::getenv("TAVRIN_SHOT_DIR")) {
            static int shots = 0;
            popup->grab().save(QString("%1/menu-%2.png").arg(folder).arg(++shots));
        }
        if (labels)
            CollectMenuLabels(popup, *labels);
        QAction* item = text.isEmpty() ? nullptr : FindMenuItem(popup, text);
        EXPECT_TRUE(text.isEmpty() || item) << "no item " << text.toStdString();
        if (item)
            item->trigger();
        popup->close();
    });
}

void AnswerNextDialog(const QString& button)
{
    auto* timer = new QTimer(QApplication::instance());
    auto* waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, button] {
        QWidget* dialog = QApplication::activeModalWidget();
        const bool open = dialog && dialog->isVisible();
        QAbstractButton* found = nullptr;
        if (open)
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                if (b->text().remove('&').trimmed() == button)
                    found = b;
        if (!found && ++*waited <= 1500)
            return;
        timer->stop();
        timer->deleteLater();
        delete waited;
        EXPECT_NE(found, nullptr) << "no dialog with the button " << button.toStdString();
        if (found)
            QTest::mouseClick(found, Qt::LeftButton, {}, QPoint(5, 5));
        else if (open)
            dialog->close();
    });
    timer->start(20);
}

void RefuseNextMenu()
{
    QTimer::singleShot(0, [] {
        if (QMenu* popup = ActivePopupMenu()) {
            ADD_FAILURE() << "a menu opened";
            popup->close();
        }
    });
}

void HandOutTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_right)
        return;
    Tool* tool = _right(click, keys);
    if (!tool)
        return;
    tool->_pHost = _pHost;
    tool->OnRButtonDown(result, click, keys);
    DisposeIfNotTaken(tool, result);
}

void HandOutTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_left)
        return;
    Tool* tool = _left(click, keys);
    if (!tool)
        return;
    tool->_pHost = _pHost;
    tool->OnLButtonDown(result, click, keys);
    DisposeIfNotTaken(tool, result);
}

void RecordEditAndUndo(EditTrace& out, Doc& doc, const std::function<std::string()>& oxel)
{
    out.after = oxel();
    out.bytesAfter = DocBytes(doc);
    out.steps = TheUndoManager().UndoCount();
    out.captions = TheUndoManager().GetUndoNames();
    if (out.steps == 0)
        return;
    TheUndoManager().Undo();
    out.undone = oxel();
    out.bytesUndone = DocBytes(doc);
    TheUndoManager().Redo();
    out.redone = oxel();
    out.bytesRedone = DocBytes(doc);
}

void RecordEditAndUndoLaidOut(EditTrace& out, Doc& doc, const std::function<std::string()>& oxel,
                              const std::function<void()>& layOut)
{
    out.after = oxel();
    out.bytesAfter = DocBytes(doc);
    out.steps = TheUndoManager().UndoCount();
    out.captions = TheUndoManager().GetUndoNames();
    if (out.steps == 0)
        return;
    TheUndoManager().Undo();
    layOut();
    out.undone = oxel();
    out.bytesUndone = DocBytes(doc);
    TheUndoManager().Redo();
    layOut();
    out.redone = oxel();
    out.bytesRedone = DocBytes(doc);
}

void ExpectUndoAndRedoExact(const EditTrace& out)
{
    EXPECT_TRUE(out.undone == out.before) << FirstDifference(out.undone, out.before);
    EXPECT_TRUE(out.bytesUndone == out.bytesBefore) << "undo does not restore the bytes";
    EXPECT_TRUE(out.redone == out.after) << FirstDifference(out.redone, out.after);
    EXPECT_TRUE(out.bytesRedone == out.bytesAfter) << "redo does not restore the bytes";
}
