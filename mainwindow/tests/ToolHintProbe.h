// ToolHintProbe.h: a mouse tool's hint window as the user meets it: the
// bar-line insert tool taken through its command, and the mouse moved over a
// bar of the first staff, so that the tool shows its own hint beside the
// pointer (in the language of the user interface).
#pragma once

#include "Lib/WinHandles.h"
#include "commands/tables/CommandManagerList.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "mainwindow/DocController.h"
#include "mainwindow/HintWindow.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

// The window point of the middle of `bar` on the first staff of the active piece.
inline QPoint BarMiddleInScoreWindow(MainController& window, int bar)
{
    DocController& score = window.ScoreWindow();
    CRect rect(2000, 5000, 4000, 6000);
    int page = 0;
    if (Piece* piece = window.GetDoc().GetActivePiece())
        page = std::max(0, piece->GetBarRect(rect, bar, 0));
    const CPoint origin = score.Book().GetPageOrigin(page);
    return QPoint(score.DocOffset().x + origin.x + static_cast<int>((rect.left + rect.right) / 2 * score.Scale()),
                  score.DocOffset().y + origin.y + static_cast<int>((rect.top + rect.bottom) / 2 * score.Scale()));
}

// Takes the bar-line insert tool and moves the mouse to the middle of `bar`;
// the tool's hint, or null when the tool did not come.
inline HelpWinHolder* PointInsertBarlineToolAt(MainController& window, int bar)
{
    CommandManagerList& commands = CommandManagerList::Get();
    commands.Execute(commands.Find("PushInsertBarlineTool"));
    auto* hint = dynamic_cast<HelpWinHolder*>(window.ScoreWindow().GetCurrentTool());
    QWidget* widget = WidgetOf(window.ClientWindow().Handle());
    const QPoint at = BarMiddleInScoreWindow(window, bar);
    QCursor::setPos(widget->mapToGlobal(at));
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return hint;
}
