// MenuTestSupport.h: what the tests of popups and editors add to the score
// window session: menus answered by their item texts, the document's own
// bytes for undo checks, and a base tool that hands a press to a tool the test
// has the model and the factory make.
#pragma once

#include "tools/Tool.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class Doc;

// The voices of an Oxel text (from the first "Voice{"), for messages.
std::string VoicePart(const std::string& oxel);
// The first line in which two texts differ, from both, for messages.
std::string FirstDifference(const std::string& a, const std::string& b);

// An edit's trace: the document's Oxel text and undo bytes before and after it,
// after its undo and after its redo, with the undo steps it made.
struct EditTrace
{
    std::string before, after, undone, redone;
    std::string bytesBefore, bytesAfter, bytesUndone, bytesRedone;
    std::string captions;
    int steps = 0;
};

// Fills the trace's after-edit fields from the document (its Oxel text through
// `oxel`), then, when the edit made a step, undoes and redoes it and records both.
void RecordEditAndUndo(EditTrace& out, Doc& doc, const std::function<std::string()>& oxel);
// The same, with the active piece laid out again after undo and after redo,
// as the window does: what a piece's layout derives (its pages, indents from
// the names) follows the layout, not the step.
void RecordEditAndUndoLaidOut(EditTrace& out, Doc& doc, const std::function<std::string()>& oxel,
                              const std::function<void()>& layOut);
// Undo gave back the document before the edit, redo the one after it, byte for byte.
void ExpectUndoAndRedoExact(const EditTrace& out);

// The menu that opens next is answered by triggering the item with the text
// (searched through its submenus); an empty text dismisses it. The menu's
// numbered item texts, in order, go to `labels` when given.
void AnswerNextMenu(const QString& text, QStringList* labels = nullptr);

// The next modal dialog that opens (within thirty seconds) is answered by
// clicking its push button with the text (without '&').
void AnswerNextDialog(const QString& button);

// No menu may open now: one that does is closed and the test fails.
void RefuseNextMenu();

// A base tool that hands every right press (and, when set, left press) to the
// tool the test makes for the click, as the click search would.
class HandOutTool : public Tool
{
public:
    using Maker = std::function<Tool*(ClickInfo& click, unsigned keys)>;
    HandOutTool(Doc* doc, Maker right, Maker left = {}) : Tool(doc), _right(std::move(right)), _left(std::move(left)) {}

    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;

private:
    Maker _right, _left;
};
