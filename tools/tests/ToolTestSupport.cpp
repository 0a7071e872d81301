// ToolTestSupport.cpp: the program's score window driven by synthetic events.
#include "tools/tests/ToolTestSupport.h"
#include "tools/tests/MenuTestSupport.h"

#include "layout/format/PlacementStore.h"
#include "tools/BaseTool.h"
#include "tools/GraphicTool.h"

#include "notation/Beam.h"
#include "notation/EventAddition.h"
#include "testing/Golden.h"
#include <fstream>

#include "Lib/WinHandles.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/Snapshots.h"
#include "files/oxel/document/DocWriter.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "mainwindow/Program.h"
#include "testing/AppTestSupport.h"
#include "text/MBarText.h"
#include "text/TextParams.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <utility>

std::string ToolOxelOf(Doc& doc)
{
    std::ostringstream out;
    WriteDocOxel(doc, out, "probe", OxelExportOptions());
    std::istringstream in(out.str());
    std::string text, line;
    while (std::getline(in, line))
        if (line.rfind('%', 0) != 0)
            text += line + "\n";
    return text;
}

std::string VoiceScore(const std::vector<std::string>& bars)
{
    std::string text = "Music\nSet title \"Probe\"\nVoice\n Time{4/4}";
    for (const std::string& bar : bars)
        text += " " + bar + " |";
    return text + "\nEnd\nEnd\n";
}

std::string TwoStaffScore(const std::vector<std::string>& upper, const std::vector<std::string>& lower)
{
    std::string text = "Music\nSet title \"Probe\"\nStaff{}\nStaff{}\nVoice\n Time{4/4}";
    for (const std::string& bar : upper)
        text += " " + bar + " |";
    text += "\nEnd\nVoice\n";
    for (const std::string& bar : lower)
        text += bar.empty() ? " |" : " " + bar + " |";
    return text + "\nEnd\nEnd\n";
}

Piece& ScoreSession::GetPiece()
{
    Piece* piece = GetDoc().GetActivePiece();
    if (!piece)
        throw std::logic_error("no active piece");
    return *piece;
}

QWidget* ScoreSession::Widget()
{
    return WidgetOf(_window.ClientWindow().Handle());
}

namespace {

QPoint WindowPointOf(DocController& score, int page, CPoint p)
{
    const CPoint origin = score.Book().GetPageOrigin(page);
    return QPoint(score.DocOffset().x + origin.x + static_cast<int>(p.x * score.Scale()),
                  score.DocOffset().y + origin.y + static_cast<int>(p.y * score.Scale()));
}

} // namespace

QPoint ScoreSession::At(int bar, double fraction, int step, int staff)
{
    CRect rect;
    const int page = GetPiece().GetBarRect(rect, bar, staff);
    if (page < 0)
        throw std::logic_error("bar not on a page");
    const double stepHeight = (rect.bottom - rect.top) / 8.0;
    const int x = rect.left + static_cast<int>((rect.right - rect.left) * fraction);
    const int y = rect.bottom - static_cast<int>(step * stepHeight);
    return WindowPointOf(Score(), page, CPoint(x, y));
}

Event* ScoreSession::EventAt(int bar, int index, int staff, int voice)
{
    Piece& piece = GetPiece();
    Voice* v = nullptr;
    for (int i = 0, n = 0; i < piece.NumVoices(); ++i)
        if (piece.GetVoice(i)->GetStaffIndex() == staff && n++ == voice)
            v = piece.GetVoice(i);
    if (!v)
        throw std::logic_error("no such voice");
    const BarRecord& record = v->GetBarRecord(bar);
    Event* e = record._first;
    for (int n = 0; e && n < index; ++n)
        e = e->_next;
    if (!e || index >= record._count)
        throw std::logic_error("no such event");
    return e;
}

QPoint ScoreSession::AtEvent(int bar, int index, int step, int dx, int staff, int voice)
{
    CRect rect;
    const int page = GetPiece().GetBarRect(rect, bar, staff);
    if (page < 0)
        throw std::logic_error("bar not on a page");
    const Event* e = EventAt(bar, index, staff, voice);
    // The bar rectangle starts at the bar's x, from which the events count.
    const int x = rect.left + e->_xPos + e->_xShift + e->_dxUser + dx;
    const double stepHeight = (rect.bottom - rect.top) / 8.0;
    const int y = rect.bottom - static_cast<int>(step * stepHeight);
    return WindowPointOf(Score(), page, CPoint(x, y));
}

QPoint ScoreSession::By(QPoint p, int dx, int dy)
{
    const double scale = Score().Scale();
    return p + QPoint(static_cast<int>(dx * scale), static_cast<int>(dy * scale));
}

QPoint ScoreSession::AtBar(int bar, int dx, int dy, int staff)
{
    CRect rect;
    const int page = GetPiece().GetBarRect(rect, bar, staff);
    if (page < 0)
        throw std::logic_error("bar not on a page");
    return WindowPointOf(Score(), page, CPoint(rect.left + dx, rect.bottom + dy));
}

QPoint ScoreSession::AtPage(int page, CPoint p)
{
    return WindowPointOf(Score(), page, p);
}

QPoint ScoreSession::AtAttachment(int bar, int index, int n, int staff, int voice)
{
    const Event* event = EventAt(bar, index, staff, voice);
    if (n < 0 || n >= static_cast<int>(event->_additions.size()))
        throw std::logic_error("no such attachment");
    const EventAddition* addition = event->_additions[static_cast<size_t>(n)];
    const CRect box = addition->GetHitBounds();
    const CPoint pos(addition->GetPos().x + ThePlacementStore().AdditionShift(*addition).x, addition->GetPos().y + ThePlacementStore().AdditionShift(*addition).y);
    const int x = event->_xPos + event->_xShift + event->_dxUser + pos.x + (box.left + box.right) / 2;
    return AtBar(bar, x, pos.y + (box.top + box.bottom) / 2, staff);
}

int ScoreSession::BarTextLift(const void* addition)
{
    const PieceLayout& layout = GetPiece().GetLayout();
    int lift = 0;
    for (int i = 0; i < layout.NumSystems(); ++i)
        lift += layout.GetSystem(i)->GetBarTextLift(addition);
    return lift;
}

void ScoreSession::Press(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    QTest::mousePress(Widget(), button, keys, p);
}

void ScoreSession::Release(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    QTest::mouseRelease(Widget(), button, keys, p);
}

void ScoreSession::Move(QPoint p, Qt::MouseButtons held, Qt::KeyboardModifiers keys)
{
    QWidget* widget = Widget();
    QMouseEvent move(QEvent::MouseMove, QPointF(p), widget->mapToGlobal(QPointF(p)), Qt::NoButton, held, keys);
    QApplication::sendEvent(widget, &move);
}

void ScoreSession::Click(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    Press(p, button, keys);
    Release(p, button, keys);
}

void ScoreSession::DoubleClick(QPoint p, Qt::MouseButton button)
{
    Press(p, button);
    Release(p, button);
    QTest::mouseDClick(Widget(), button, {}, p);
    Release(p, button);
}

void ScoreSession::Wheel(QPoint p, int delta, Qt::KeyboardModifiers keys)
{
    QWidget* widget = Widget();
    QWheelEvent wheel(QPointF(p), widget->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

void ScoreSession::Key(Qt::Key key, Qt::KeyboardModifiers keys)
{
    KeyDown(key, keys);
    KeyUp(key, keys);
}

void ScoreSession::KeyDown(Qt::Key key, Qt::KeyboardModifiers keys)
{
    QTest::keyPress(Widget(), key, keys);
}

void ScoreSession::KeyUp(Qt::Key key, Qt::KeyboardModifiers keys)
{
    QTest::keyRelease(Widget(), key, keys);
}

void ToolWindowFixture::SetUp()
{
    AppFixture::SetUp();
    SetLanguage(kEnglish);
    InstallProbeWindow(_look, 150);
    // The selection mode is the program's, not a window's: a test whose Ctrl presses came
    // quickly one after the other (Ctrl+Z, then Ctrl+Y) switched it, and every window test
    // starts from the events mode, as the program does.
    SelectionMode::_mode = 0;
}

void ToolWindowFixture::TearDown()
{
    SetProgramWindowFactory({});
    AppFixture::TearDown();
}

bool ToolWindowFixture::Run(const std::string& oxel, const std::function<void(ScoreSession&)>& body)
{
    const auto score = Root() / "probe.oxel";
    AppFixture::WriteFile(score, oxel);
    return RunProgramWith({score.string()}, body);
}

bool ToolWindowFixture::RunNew(const std::function<void(ScoreSession&)>& body)
{
    return RunProgramWith({}, body);
}

bool ToolWindowFixture::RunProgramWith(const std::vector<std::string>& args,
                                       const std::function<void(ScoreSession&)>& body)
{
    _look.before = [this, body](MainController& window) {
        ScopedUi ui(&_ui);
        ScopedProblemList problems(&_problems);
        SetLanguage(kEnglish);
        ScoreSession session(window);
        body(session);
    };
    RunProgram(args);
    return _look.looked;
}

std::string DocBytes(Doc& doc)
{
    return TheSnapshots().TakeDoc(doc);
}

void DrawGraphicWithTool(ScoreSession& s, int number, int anchor, QPoint press, QPoint release)
{
    TGraphicTool tool(&s.GetDoc());
    tool.SetPaletteParams(number, 0);
    tool.SetPaletteAnchor(anchor);
    Tool* base = s.Score().GetBaseTool();
    s.Score().SetBaseTool(&tool);
    s.Press(press);
    s.Move(release);
    s.Release(release);
    s.Score().SetBaseTool(base);
}

std::string ToldBarsFormatter::Take()
{
    std::string text;
    for (const std::string& layout : _lines.Take())
        text += (text.empty() ? "" : " ") + layout;
    return text;
}

std::string PlacesText(Piece& piece)
{
    std::ostringstream out;
    const PieceLayout& layout = piece.GetLayout();
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& s = *layout.GetSystem(i);
        out << "system " << s._firstBar << ".." << s._lastBar << " x " << s._x << " y " << s._y << " width "
            << s._width << " bounds " << s._boundsTop << ".." << s._boundsBottom << "\n";
    }
    for (int b = 0; b < piece.NumBars(); ++b) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
        out << "bar " << b << " x " << bar._xPos << " end " << bar._endX << "\n";
    }
    for (int v = 0; v < piece.NumVoices(); ++v)
        for (const Event* e = piece.GetVoice(v)->GetFirstEvent(); e; e = e->_next) {
            out << "event " << e->_ibar << " x " << e->_xPos << " y " << e->GetYUser();
            for (const EventAddition* a : e->_additions)
                out << " addition " << a->GetPos().x << "," << a->GetPos().y;
            out << "\n";
        }
    // The beams by the events they join, in the order of those events: a voice beamed anew
    // keeps its places where it joins other events.
    for (int v = 0; v < piece.NumVoices(); ++v) {
        std::vector<std::string> beams;
        for (const Beam* beam : piece.GetVoice(v)->_beams)
            if (beam->_from && beam->_to)
                beams.push_back("beam " + std::to_string(v) + " " + std::to_string(beam->_from->_ibar) + ":"
                                + std::to_string(beam->_from->_time) + " .. " + std::to_string(beam->_to->_ibar) + ":"
                                + std::to_string(beam->_to->_time) + "\n");
        std::sort(beams.begin(), beams.end());
        for (const std::string& beam : beams)
            out << beam;
    }
    return out.str();
}

void FormatFromScratch(Doc& doc, Piece& piece)
{
    piece._format.reset();
    piece.Rebuild();
    doc.Reformat();
}

void RecordDragUndoAndRedo(ScoreSession& s, ScopedToldLines& told, const std::function<CPoint(Piece&)>& place,
                           DragStage& drag, DragStage& undone, DragStage& redone)
{
    const auto record = [&](DragStage& stage) {
        QApplication::processEvents();
        stage.layouts = told.Take();
        Piece& piece = s.GetPiece();
        stage.place = place(piece);
        stage.laidOut = PlacesText(piece);
        FormatFromScratch(s.GetDoc(), piece);
        stage.fromScratch = PlacesText(piece);
        told.Take();
    };
    record(drag);
    s.Window().ExecuteCommand("Undo");
    record(undone);
    s.Window().ExecuteCommand("Redo");
    record(redone);
}

void RecordEditUndoAndRedo(ScoreSession& s, ScopedToldLines& told, EditStage (&stages)[3],
                           const std::function<std::string(Doc&, Piece&)>& places)
{
    const auto text = [&](Piece& piece) { return places ? places(s.GetDoc(), piece) : PlacesText(piece); };
    for (int stage = 0; stage < 3; ++stage) {
        if (stage == 1)
            s.Window().ExecuteCommand("Undo");
        else if (stage == 2)
            s.Window().ExecuteCommand("Redo");
        QApplication::processEvents();
        EditStage& out = stages[stage];
        out.layouts = told.Take();
        out.preparations = told.TakePreparations();
        out.bytes = DocBytes(s.GetDoc());
        // A step over the piece puts another piece object back.
        Piece& piece = s.GetPiece();
        out.laidOut = text(piece);
        FormatFromScratch(s.GetDoc(), piece);
        out.fromScratch = text(piece);
        // A format from scratch depends on the document alone: a value it changes after reading
        // it, or a cache it leaves for the next, shows in a second one.
        FormatFromScratch(s.GetDoc(), piece);
        out.fromScratchAgain = text(piece);
        told.Take();
        told.TakePreparations();
    }
}

void ExpectEditUndoAndRedoAsAFormatFromScratch(const EditStage (&stages)[3], const std::string& bytesBefore,
                                               const std::vector<std::string> (&told)[3])
{
    const char* names[3] = {"the edit", "its undo", "its redo"};
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(names[stage]);
        EXPECT_EQ(stages[stage].layouts, told[stage]);
        EXPECT_EQ(stages[stage].laidOut, stages[stage].fromScratch)
            << FirstDifference(stages[stage].laidOut, stages[stage].fromScratch);
        EXPECT_EQ(stages[stage].fromScratch, stages[stage].fromScratchAgain)
            << "a second format from scratch: "
            << FirstDifference(stages[stage].fromScratch, stages[stage].fromScratchAgain);
    }
    EXPECT_TRUE(stages[0].bytes != bytesBefore) << "the edit changed nothing";
    EXPECT_TRUE(stages[1].bytes == bytesBefore) << "the undo did not put the document back byte for byte";
    EXPECT_TRUE(stages[2].bytes == stages[0].bytes) << "the redo did not put the edit back byte for byte";
}

void CloseWithFinalBarline(Piece& piece)
{
    constexpr int kLightHeavy = 3;
    piece.GetBarList().GetEndBar()->_barlineType = kLightHeavy;
    for (MasterStaff* staff : piece._staves)
        staff->SetBarlineTypeOf(piece.NumBars(), kLightHeavy);
}

void PutSystemText(Piece& piece, int bar, const char* text)
{
    MasterBar* master = piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    TextParams params;
    params._y = 1000;
    auto* made = new MBarText(master, piece._pStyles, params);
    made->SetText(text);
    master->AddAddition(made);
    made->StoreXPos();
    made->ApplyXPos();
}

void ExpectPageElementsAloneAsAFormatFromScratch(const PageElementsStage& edit, const PageElementsStage& undone,
                                                 const PageElementsStage& redone, const std::string& bytesBefore)
{
    for (const PageElementsStage* stage : {&edit, &undone, &redone}) {
        SCOPED_TRACE(stage == &edit ? "the edit" : stage == &undone ? "its undo" : "its redo");
        EXPECT_EQ(stage->layouts, std::vector<std::string>{});
        EXPECT_FALSE(stage->waits);
        EXPECT_EQ(stage->laidOut, stage->fromScratch);
    }
    EXPECT_TRUE(undone.bytes == bytesBefore) << "the undo did not put the document back byte for byte";
    EXPECT_TRUE(redone.bytes == edit.bytes) << "the redo did not put the edit back byte for byte";
}

void ExpectTheBarsAroundToldAsAFormatFromScratch(int bar, const DragStage& drag, const DragStage& undone,
                                                 const DragStage& redone)
{
    const std::vector<std::string> bars{std::to_string(bar - 1) + ".." + std::to_string(bar + 1)};
    for (const DragStage* stage : {&drag, &undone, &redone}) {
        EXPECT_EQ(stage->layouts, bars);
        EXPECT_EQ(stage->laidOut, stage->fromScratch);
    }
}
