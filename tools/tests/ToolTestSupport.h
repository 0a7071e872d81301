// ToolTestSupport.h: a formatted document in the real score window of the
// program, offscreen, driven as a user drives it: presses, moves, releases,
// double clicks, wheel turns and keys through the window's widget. The body
// of a test runs inside the program's message loop.
#pragma once

#include "core/diag/ProblemList.h"
#include "document/Piece.h"
#include "document/PieceFormatter.h"
#include "document/tests/ToldLines.h"
#include "mainwindow/DocController.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/tests/MainWindowProbe.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <QPoint>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QWidget;
class Doc;
class Event;
class Piece;

// The document as Oxel, without its comment lines (they note layout state).
std::string ToolOxelOf(Doc& doc);

// A score in Oxel with one voice of 4/4 bars, each given as the bar's notes
// ("c d e f"); an empty text makes an empty bar.
std::string VoiceScore(const std::vector<std::string>& bars);
// A piece of two staves of one voice each, `upper`'s bars in the first and `lower`'s in the second.
std::string TwoStaffScore(const std::vector<std::string>& upper, const std::vector<std::string>& lower);

// The score window of a running program.
class ScoreSession
{
public:
    explicit ScoreSession(MainController& window) : _window(window) {}

    MainController& Window() { return _window; }
    DocController& Score() { return _window.ScoreWindow(); }
    Doc& GetDoc() { return _window.GetDoc(); }
    Piece& GetPiece();
    QWidget* Widget();

    // The window point of a staff position: bar `bar` (0-based) of staff
    // `staff`, `fraction` of the way through the bar's width, `step` half
    // spaces above the staff's bottom line.
    QPoint At(int bar, double fraction, int step, int staff = 0);
    // The window point of an event's x (plus dx page units) at a staff step.
    QPoint AtEvent(int bar, int index, int step, int dx = 0, int staff = 0, int voice = 0);
    // The window point `dx` page units right of bar `bar`'s left edge and `dy`
    // below the staff's bottom line (negative: above it).
    QPoint AtBar(int bar, int dx, int dy, int staff = 0);
    // The window point of a point of page `page` (1/100 mm from the paper's corner).
    QPoint AtPage(int page, CPoint p);
    // The window point in the middle of attachment `n` of event `index` in bar `bar`, where
    // it is drawn (its own place and the automatic placement's move).
    QPoint AtAttachment(int bar, int index, int n = 0, int staff = 0, int voice = 0);
    // How far the automatic placement moved a staff or system text (`addition` as the bar
    // holds it) from the place it was given: 0 where it stays there.
    int BarTextLift(const void* addition);
    // `p` moved by `dx`, `dy` page units at the window's zoom.
    QPoint By(QPoint p, int dx, int dy);
    // The event `index` of bar `bar` of the staff's voice `voice`.
    Event* EventAt(int bar, int index, int staff = 0, int voice = 0);

    void Press(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {});
    void Release(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {});
    void Move(QPoint p, Qt::MouseButtons held = Qt::LeftButton, Qt::KeyboardModifiers keys = {});
    void Click(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {});
    void DoubleClick(QPoint p, Qt::MouseButton button = Qt::LeftButton);
    void Wheel(QPoint p, int delta, Qt::KeyboardModifiers keys = {});
    // One key press and release (a letter also gives its character).
    void Key(Qt::Key key, Qt::KeyboardModifiers keys = {});
    void KeyDown(Qt::Key key, Qt::KeyboardModifiers keys = {});
    void KeyUp(Qt::Key key, Qt::KeyboardModifiers keys = {});

    std::string Oxel() { return ToolOxelOf(GetDoc()); }
    std::string Stack() { return Score().ToolStackText(); }

private:
    MainController& _window;
};

class ToolWindowFixture : public AppFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes `oxel` as the score, opens it in the program and runs `body` in
    // the message loop; false when the window never looked.
    bool Run(const std::string& oxel, const std::function<void(ScoreSession&)>& body);
    // Starts the program as a user does without naming a file (it opens a
    // new score) and runs `body` in the message loop.
    bool RunNew(const std::function<void(ScoreSession&)>& body);

    MainWindowLook _look;
    RecordingUi _ui;
    ProblemList _problems;

private:
    bool RunProgramWith(const std::vector<std::string>& args, const std::function<void(ScoreSession&)>& body);
};

// Draws graphic `number` of the graphics palette with the graphic tool, held
// as `anchor` says (a TGraphicTool::Anchor): a press at `press`, a drag to
// `release` and the release there.
void DrawGraphicWithTool(ScoreSession& s, int number, int anchor, QPoint press, QPoint release);

// The document's undo snapshot, byte for byte.
std::string DocBytes(Doc& doc);

// An edit, its undo and its redo compared byte for byte: the bytes before,
// after the edit, after undo and after redo.
struct UndoRoundTrip
{
    std::string before, after, undone, redone;
    bool Holds() const { return before != after && undone == before && redone == after; }
};

// The same, the line layouts since the last call space-separated ("9..11", "0..-1" for none).
class ToldBarsFormatter
{
public:
    std::string Take();

private:
    ScopedToldLines _lines;
};

// The systems with their bars, places and boxes, the bars' places, each event's place and its
// additions' places, and the events each beam joins: what a told layout and a format from scratch
// must agree on.
std::string PlacesText(Piece& piece);

// The score laid out again from scratch, as a document just opened is: what a told layout is held
// against.
void FormatFromScratch(Doc& doc, Piece& piece);

// What a drag, its Undo or its Redo left: the layouts the window was told, the score's places as
// laid out and as a format from scratch lays them out, and where the dragged thing stands.
struct DragStage
{
    std::vector<std::string> layouts;
    std::string laidOut, fromScratch;
    CPoint place{-1, -1};
};

// The stages of a drag just released, of the window's Undo of it and of its Redo; `place` finds
// where the dragged thing stands.
void RecordDragUndoAndRedo(ScoreSession& s, ScopedToldLines& told, const std::function<CPoint(Piece&)>& place,
                           DragStage& drag, DragStage& undone, DragStage& redone);

// What an edit, the window's Undo of it or its Redo left: the layouts the window was told, the
// score as laid out and as a format from scratch lays it out, and the document's bytes.
struct EditStage
{
    std::vector<std::string> layouts;
    std::string laidOut, fromScratch, bytes;
    std::string fromScratchAgain;   // a second format from scratch right after the first
    int preparations = 0;   // how often the bars were prepared
};

// The stages of an edit just made, of the window's Undo of it and of its Redo (0, 1, 2); `places`
// writes what the told layout and the format from scratch must agree on (PlacesText by default).
void RecordEditUndoAndRedo(ScoreSession& s, ScopedToldLines& told, EditStage (&stages)[3],
                           const std::function<std::string(Doc&, Piece&)>& places = {});

// Each stage was told the layouts `told[stage]` and stands as a format from scratch lays it out, which
// a second one leaves as it is; the edit changed the document, its Undo put back `bytesBefore` and
// its Redo the edit, byte for byte.
void ExpectEditUndoAndRedoAsAFormatFromScratch(const EditStage (&stages)[3], const std::string& bytesBefore,
                                               const std::vector<std::string> (&told)[3]);

// The piece closed by a final bar line (light-heavy) on every staff.
void CloseWithFinalBarline(Piece& piece);
// A system text `text` put into bar `bar` as the system text tool places one, 10 units above.
void PutSystemText(Piece& piece, int bar, const char* text);

// A stage of a step over the page elements alone (its edit, Undo or Redo): the bars it laid
// out, whether a layout waits after it, the document's bytes and its places as laid out and as a
// format from scratch lays them out.
struct PageElementsStage
{
    std::vector<std::string> layouts;
    std::string laidOut, fromScratch, bytes;
    bool waits = true;
};

// Each stage laid out no bar, left no layout waiting and stands as a format from scratch lays it
// out; the Undo put back `bytesBefore` and the Redo the edit, byte for byte.
void ExpectPageElementsAloneAsAFormatFromScratch(const PageElementsStage& edit, const PageElementsStage& undone,
                                                 const PageElementsStage& redone, const std::string& bytesBefore);

// Each stage laid out only the bars from `bar - 1` to `bar + 1` and stands as a format from
// scratch lays it out.
void ExpectTheBarsAroundToldAsAFormatFromScratch(int bar, const DragStage& drag, const DragStage& undone,
                                                 const DragStage& redone);
