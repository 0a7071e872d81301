// ScoreWindowBench.cpp: the score window of the running program, offscreen:
// one page of Beethoven's Ninth, fourth movement, repainted at 100 % zoom
// (the whole window, and a small rectangle of it), and one note added by the
// note tool in bar 500 of a score of 1,000 bars on 20 staves until the window
// is drawn again; and a table of edits of the Ninth's finale through the
// window's command dispatch, each until drawn, with Undo and Redo. The bars:
// each within 16 ms.
//
// The program runs in this process with its real main window; the timed
// loops run inside its message loop. The clicks go to the score window's
// handlers as the window's own mouse messages, the paints through the
// window's own paint path. Skipped where the corpus is absent.
#include "Lib/MessageLoop.h"
#include "Lib/WinHandles.h"
#include "Lib/WinTypes.h"
#include "Lib/WindowServices.h"
#include "Lib/widgets/Clipboard.h"
#include "Lib/widgets/MenuDefinition.h"
#include "core/app/CommandBase.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/BookView.h"
#include "mainwindow/DocController.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Program.h"
#include "mainwindow/ProgramWindow.h"
#include "commands/pool/DocFlexCommmander.h"
#include "commands/selection/EventCommands.h"
#include "commands/selection/SelectionDialogs.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/EditCommands.h"
#include "commands/undo/PieceDataCommands.h"
#include "commands/undo/SystemTextTempoStep.h"
#include "commands/undo/UndoManager.h"
#include "dialogs/BarNumberDialogs.h"
#include "dialogs/DialogBlocks.h"
#include "document/BarTime.h"
#include "document/Clef.h"
#include "document/MasterStaff.h"
#include "document/PieceFrame.h"
#include "document/VListElement.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/LineBase.h"
#include "layout/shapes/VShape.h"
#include "notation/Beam.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/Syllable.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/PieceText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "tools/AccidentalTools.h"
#include "tools/BaseTool.h"
#include "tools/BarNumberTools.h"
#include "tools/BarlineTools.h"
#include "tools/ClefChangeTools.h"
#include "tools/ClefMeterSetters.h"
#include "tools/CopyTool.h"
#include "tools/LayoutMovers.h"
#include "tools/LyricsTools.h"
#include "tools/SymbolPlacementTools.h"
#include "tools/EventEditTools.h"
#include "tools/NoteEntryTools.h"
#include "tools/OneClickTools.h"
#include "tools/ShapeRemovers.h"
#include "tools/StepBars.h"
#include "tools/TextEditor.h"
#include "tools/TitleTextPopups.h"
#include "tools/ToolFactory.h"
#include "tools/Tool.h"
#include "voices/EventData.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/StaffGrouping.h"
#include "core/MusicTerms/Key.h"
#include "core/app/AppSettings.h"
#include "document/MasterBar.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <initializer_list>
#include <utility>
#include <vector>

#ifndef TAVRIN_BENCH_CORPUS_DIR
#define TAVRIN_BENCH_CORPUS_DIR ""
#endif
#ifndef TAVRIN_BENCH_DATA_DIR
#define TAVRIN_BENCH_DATA_DIR ""
#endif

namespace {

// The MIDI data dialog answered at once: program 5 for every selected event.
class MidiProgramAnswers : public SelectionDialogs
{
public:
    bool EditVelocity(VelocityEdit&) override { return false; }
    MidiAnswer EditMidiData(Event& event, bool) override
    {
        event._midi.program = 5;
        return MidiAnswer::kNext;
    }
};

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kEditBar = 499;        // bar 500, counted from 1
constexpr int kScoreBars = 1000;
constexpr int kScoreStaves = 20;

double Milliseconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The run's own home, settings and data folder: the program reads and writes
// nothing of the user's, and finds no rescue copy of an earlier run.
class PrivateHome
{
public:
    PrivateHome()
    {
        _root = fs::temp_directory_path() / ("tavrin-window-bench-" + std::to_string(::getpid()));
        for (const char* sub : {"home", "config", "state", "data", "cache", "run"})
            fs::create_directories(_root / sub);
        fs::permissions(_root / "run", fs::perms::owner_all, fs::perm_options::replace);
        Set("HOME", _root / "home");
        Set("XDG_CONFIG_HOME", _root / "config");
        Set("XDG_STATE_HOME", _root / "state");
        Set("XDG_DATA_HOME", _root / "data");
        Set("XDG_CACHE_HOME", _root / "cache");
        Set("XDG_RUNTIME_DIR", _root / "run");
        if (*TAVRIN_BENCH_DATA_DIR)
            Set("TAVRIN_DATA_DIR", TAVRIN_BENCH_DATA_DIR);
        Set("QT_QPA_PLATFORM", "offscreen");
    }
    ~PrivateHome()
    {
        for (auto& [name, value] : _saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }
    const fs::path& Root() const { return _root; }

private:
    void Set(const char* name, const fs::path& value)
    {
        const char* old = std::getenv(name);
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }
    fs::path _root;
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// The main window of the program, which runs the benchmark's body inside its
// message loop once it has been shown, then ends the loop.
class BenchWindow : public MainController
{
public:
    static constexpr WPARAM kBodyTimer = 91;

    BenchWindow(MainCommandPool& pool, std::function<void(MainController&)> body)
        : MainController(pool), _body(std::move(body)) {}

    int RunMessageLoop() override
    {
        _h.SetTimer(kBodyTimer, 100);
        return MainController::RunMessageLoop();
    }

    bool OnTimer(WPARAM id) override
    {
        if (id != kBodyTimer)
            return MainController::OnTimer(id);
        _h.KillTimer(kBodyTimer);
        _body(*this);
        PostQuitMessage(0);
        return true;
    }

private:
    std::function<void(MainController&)> _body;
};

// Opens `file` in the program and runs `body` in its message loop; false when
// the body never ran.
bool RunInWindow(const fs::path& file, const std::function<void(MainController&)>& body)
{
    bool ran = false;
    SetProgramWindowFactory([&](MainCommandPool& pool) -> std::unique_ptr<ProgramWindow> {
        auto window = std::make_unique<BenchWindow>(pool, [&](MainController& w) {
            ran = true;
            body(w);
        });
        window->Create();
        window->UpdateTitle();
        return window;
    });
    RunProgram({"-NOMRU", file.string()});
    SetProgramWindowFactory({});
    return ran;
}

fs::path NinthFile()
{
    const char kNinth[] = "openscore-orchestra/Beethoven_Op.125_4.mxl";
    // The corpus beside the clone, else where TAVRIN_CORPUS_DIR names it (a worktree lies elsewhere).
    fs::path file = fs::path(TAVRIN_BENCH_CORPUS_DIR) / kNinth;
    if (!fs::is_regular_file(file))
        if (const char* dir = std::getenv("TAVRIN_CORPUS_DIR"))
            file = fs::path(dir) / kNinth;
    return fs::is_regular_file(file) ? file : fs::path();
}

// 1,000 bars of 4/4 on 20 staves, eighths and quarters that come back to
// their first pitch (the pitches are relative); bar 500 of the first
// staff is left empty for the note tool.
fs::path WriteLargeScore(const fs::path& folder)
{
    const fs::path file = folder / "large.oxel";
    std::ofstream out(file);
    out << "Music\n";
    for (int s = 0; s < kScoreStaves; ++s)
        out << "Staff{name=\"Staff " << s + 1 << "\"}\n";
    for (int s = 0; s < kScoreStaves; ++s) {
        out << "Voice\n Time{4/4}";
        for (int b = 0; b < kScoreBars; ++b)
            out << ((s == 0 && b == kEditBar) ? " |" : " 8e f g f 4e e |");
        out << "\nEnd\n";
    }
    out << "End\n";
    return file;
}

HWND ScoreHandle(MainController& window)
{
    return window.ClientWindow().Handle();
}

// With TAVRIN_BENCH_PICTURES naming a folder, the score window as the
// benchmark left it is written there as `name`.png, to be looked at.
void WritePicture(MainController& window, const char* name)
{
    const char* folder = std::getenv("TAVRIN_BENCH_PICTURES");
    if (!folder || !*folder)
        return;
    ovWindow score = window.ClientWindow();
    std::string error;
    GrabWindowPicture(&score, (fs::path(folder) / (std::string(name) + ".png")).string(), &error);
}

// Sizes the main window so that the score window shows one page at 100 %
// zoom, and scrolls the page that holds `bar` of the active piece into it.
// The page's index; -1 when the bar lies on no page.
int ShowPageAtFullSize(MainController& window, int bar)
{
    DocController& score = window.ScoreWindow();
    Doc& doc = window.GetDoc();
    Piece* piece = doc.GetActivePiece();
    if (!piece)
        return -1;
    CRect rect;
    const int page = piece->GetBarRect(rect, bar, 0);
    if (page < 0)
        return -1;
    score.ApplyZoom(1.0);
    const int pageWidth = static_cast<int>(score.Book()._pageWidth * score.Scale());
    const int pageHeight = static_cast<int>(score.Book()._pageHeight * score.Scale());
    // The frame, menu, toolbar and status bar take their share of the main window.
    for (int pass = 0; pass < 2; ++pass) {
        const RECT outer = GetWindowRect(window.Handle());
        const RECT client = GetClientRect(ScoreHandle(window));
        const int width = outer.right - outer.left + pageWidth - (client.right - client.left);
        const int height = outer.bottom - outer.top + pageHeight - (client.bottom - client.top);
        MoveWindow(window.Handle(), 0, 0, width, height, true);
        ProcessPendingMessages();
    }
    const CPoint origin = score.Book().GetPageOrigin(page);
    score.ScrollToAndRepaint(score.BookPosition().x + origin.x, score.BookPosition().y + origin.y);
    UpdateWindow(ScoreHandle(window));
    ProcessPendingMessages();
    return page;
}

// Shows the page of the Ninth that holds the edited bar at 100 % and runs
// `measure` on the score window, then writes its picture. The page's index, or
// -1 with the benchmark skipped when the corpus is absent or no page showed.
int MeasureOnNinthPage(benchmark::State& state, const char* picture, const std::function<void(HWND)>& measure)
{
    const fs::path ninth = NinthFile();
    if (ninth.empty()) {
        state.SkipWithError("corpus absent");
        return -1;
    }
    PrivateHome home;
    int page = -1;
    const bool ran = RunInWindow(ninth, [&](MainController& window) {
        page = ShowPageAtFullSize(window, kEditBar);
        if (page < 0)
            return;
        measure(ScoreHandle(window));
        WritePicture(window, picture);
    });
    if (!ran || page < 0) {
        state.SkipWithError("the window did not show the Ninth");
        return -1;
    }
    return page;
}

void BM_ScoreWindowRepaintNinthPage(benchmark::State& state)
{
    int width = 0, height = 0;
    const int page = MeasureOnNinthPage(state, "ninth-page", [&](HWND h) {
        const RECT client = GetClientRect(h);
        width = client.right;
        height = client.bottom;
        for (auto _ : state) {
            // The whole window, at once, through its paint handler.
            UpdateWindow(h);
        }
    });
    if (page < 0)
        return;
    state.counters["page"] = page + 1;
    state.counters["width"] = width;
    state.counters["height"] = height;
    state.SetLabel("target 16 ms");
}
BENCHMARK(BM_ScoreWindowRepaintNinthPage)->Unit(benchmark::kMillisecond)->Iterations(30);

// A quarter of the window's width and a tenth of its height, in the middle of
// the page: what a tool's mark or a moved object asks to be painted again.
void BM_ScoreWindowRepaintNinthPart(benchmark::State& state)
{
    const int page = MeasureOnNinthPage(state, "ninth-part", [&](HWND h) {
        const RECT client = GetClientRect(h);
        const RECT part{client.right * 3 / 8, client.bottom * 9 / 20, client.right * 5 / 8, client.bottom * 11 / 20};
        for (auto _ : state) {
            InvalidateRect(h, &part, false);
            ProcessPendingMessages();
        }
    });
    if (page >= 0)
        state.SetLabel("a quarter by a tenth of the window");
}
BENCHMARK(BM_ScoreWindowRepaintNinthPart)->Unit(benchmark::kMillisecond)->Iterations(30);

// The edits of the Ninth's finale a user makes most, each on the first events of
// bar 500 of the first staff that has two there, through the window's own
// command dispatch and until the window has been drawn again; then Undo and Redo
// of the last edit, the same way. One counter per edit (milliseconds, median of
// the runs); the target is 16 ms for each.
void BM_EditTableNinth(benchmark::State& state)
{
    // For a profile of one row: TAVRIN_BENCH_ONLY=key runs only the key change (and its Undo
    // and Redo), TAVRIN_BENCH_ONLY=-key every row but it.
    const char* only = std::getenv("TAVRIN_BENCH_ONLY");
    const auto chosen = [only](const std::string& counter) {
        if (!only || !*only)
            return true;
        const bool except = only[0] == '-';
        return (counter == (only + (except ? 1 : 0))) != except;
    };
    // The key change is the key tool's edit: a step that keeps the piece, the new key from
    // the bar to the next change of key, and the layout the window runs with the bars the
    // tool tells.
    const auto changeKey = [](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        const int current = piece.GetBarList().GetBar(static_cast<unsigned>(kEditBar))->_key.Value();
        int changed = 0;
        {
            CommandHolder step;
            step.BeginKeyChange(&piece, kEditBar, "Change key");
            changed = piece.ChangeKey(Key(current == 2 ? 3 : 2), 1, kEditBar);
            piece.SetUpdateFlags(Piece::kAllFormatting);
        }
        piece._keepLineBreaks = false;
        piece.NoteEditedBars(kEditBar, kEditBar + std::max(changed, 1) - 1, true);
        doc.ReformatActivePiece();
        InvalidateRect(ScoreHandle(window), nullptr, true);
    };
    // The span tool's slur over the two selected events: a step over their voice that keeps the
    // bars of the slur's ends apart, those bars told to the layout the window runs, as the tool
    // keeps and tells them.
    const auto drawSlur = [](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        if (piece._selectedRanges.empty())
            return;
        Event* from = piece._selectedRanges.front().first;
        Event* to = piece._selectedRanges.front().last;
        piece._selectedRanges.clear();
        Voice& voice = *from->GetVoice();
        {
            CommandHolder step;
            step.BeginVoiceWrap(&voice, "Add slur", std::min(from->_ibar, to->_ibar), std::max(from->_ibar, to->_ibar));
            voice.CreateSlur(from, to, 0, 0);
        }
        piece._keepLineBreaks = false;
        piece.SetUpdateFlags(Piece::kAllFormatting);
        piece.NoteEditedBars(std::min(from->_ibar, to->_ibar), std::max(from->_ibar, to->_ibar));
        doc.ReformatActivePiece();
        InvalidateRect(ScoreHandle(window), nullptr, true);
    };
    // The mouse tools' own edits through the window's handling of their results, as a press and
    // a release on the selected event would run them; their results tell no bars. With
    // TAVRIN_BENCH_UNTOLD set, the window is kept from finding the bars of the tool's step (the
    // undo history's mark taken after the tool's edit), so that it lays out the whole piece.
    const bool untold = std::getenv("TAVRIN_BENCH_UNTOLD") != nullptr;
    const auto answer = [untold](MainController& window, ToolResult& result) {
        if (untold) {
            result.steps = StepMark::Now();
            result.editedBarsKnown = false;
        }
        window.ScoreWindow().ProcessToolResult(result);
    };
    const auto selectedChord = [](MainController& window) -> SONote* {
        Piece& piece = *window.GetDoc().GetActivePiece();
        if (piece._selectedRanges.empty())
            return nullptr;
        Event* first = piece._selectedRanges.front().first;
        piece._selectedRanges.clear();
        for (Event* e = first; e && e->_ibar == first->_ibar; e = e->_next)
            if (auto* chord = dynamic_cast<SONote*>(e))
                return chord;
        return nullptr;
    };
    // The accidental tool's press on a chord's first head and its release.
    const auto toolAccidental = [&](MainController& window) {
        SONote* chord = selectedChord(window);
        if (!chord)
            return;
        Doc& doc = window.GetDoc();
        auto* tool = new TAccidentalAdder(&doc, chord, 0);
        ClickInfo click(&doc, 0, 0);
        ToolResult down;
        tool->OnLButtonDown(down, click, 0);
        if (down.action != ToolResult::kPush) {
            delete tool;
            return;
        }
        answer(window, down);
        ToolResult up;
        tool->OnLButtonUp(up, click, 0);
        answer(window, up);
    };
    // The rest tool's quarter rest put in after the chord's bar's events, press and release.
    EventData quarterRest;
    quarterRest.kind = 1;
    quarterRest.noteValue = NoteValue(NVQuarter);
    const auto toolRest = [&](MainController& window) {
        SONote* chord = selectedChord(window);
        if (!chord)
            return;
        Doc& doc = window.GetDoc();
        auto* tool = new TRestInserter(&doc, chord->GetVoice(), chord->_ibar, nullptr, &quarterRest, false);
        ClickInfo click(&doc, 0, 0);
        const bool classic = AppSettings::_classicInput;
        ToolResult down;
        if (classic)
            tool->OnLButtonDown(down, click, 0);
        else
            tool->OnRButtonDown(down, click, 0);
        answer(window, down);
        ToolResult up;
        if (classic)
            tool->OnLButtonUp(up, click, 0);
        else
            tool->OnRButtonUp(up, click, 0);
        answer(window, up);
    };
    // A mark of the palette put at a chord (a forte, as the table's dynamic), a step over the
    // chord's data, as the palette's tool makes it, its result telling no bars.
    const auto toolMark = [&](MainController& window) {
        SONote* chord = selectedChord(window);
        if (!chord)
            return;
        ToolResult result;
        {
            CommandHolder step;
            step.BeginEventCommand(chord, "Add symbol");
            chord->AddAddition(new EventSymbol(112));
            chord->GetVoice()->SetUpdateFlags(12);
        }
        result.handled = true;
        result.updateLevel = 2;
        result.redraw = true;
        answer(window, result);
    };
    // The beam popup's "Delete beams" on the first beam of bar 500 not cut at a system's end: a
    // step over the beam's voice that keeps the beam's bars apart, its result telling no bars.
    const auto toolUnbeam = [&](MainController& window) {
        Piece& piece = *window.GetDoc().GetActivePiece();
        piece._selectedRanges.clear();
        Beam* found = nullptr;
        for (int v = 0; v < piece.NumVoices() && !found; ++v)
            for (Beam* beam : piece.GetVoice(v)->_beams)
                if (beam->_fromMode < 0 && beam->_toMode < 0 && beam->GetStemCount() > 1
                    && beam->_eventStems.front().event && beam->_eventStems.back().event
                    && beam->_eventStems.front().event->_ibar == kEditBar
                    && beam->_eventStems.back().event->_ibar == kEditBar) {
                    found = beam;
                    break;
                }
        if (!found)
            return;
        Event* from = found->_eventStems.front().event;
        Event* to = found->_eventStems.back().event;
        Voice* voice = from->GetVoice();
        ToolResult result;
        {
            CommandHolder step;
            if (untold)
                step.BeginVoiceWrap(voice, "Delete beams");
            else
                step.BeginVoiceWrap(voice, "Delete beams", from->_ibar, to->_ibar);
            voice->Unbeam(from, to);
        }
        result.handled = true;
        result.updateLevel = 2;
        answer(window, result);
    };
    // The first event of bars 496 to 506, voice by voice, for which `found` holds.
    const auto eventNearTheEditBar = [](Piece& piece, const std::function<bool(Event&)>& found) -> Event* {
        for (int v = 0; v < piece.NumVoices(); ++v) {
            Voice* voice = piece.GetVoice(v);
            for (int bar = kEditBar - 4; bar <= kEditBar + 6 && bar < voice->GetBarCount(); ++bar)
                for (Event* e = voice->GetBarRecord(bar)._first; e && e->_ibar == bar; e = e->_next)
                    if (found(*e))
                        return e;
        }
        return nullptr;
    };
    // A tool's drag as the window's mouse gives it: the press where `click` points, a move to each
    // of `moves`, and the release at the last; each result answered in turn.
    const auto drag = [&](MainController& window, Tool* tool, ClickInfo& click, std::initializer_list<CPoint> moves) {
        ToolResult down;
        tool->OnLButtonDown(down, click, 0);
        answer(window, down);
        for (const CPoint& to : moves) {
            click._docPoint = to;
            ToolResult move;
            tool->OnMouseMove(move, click, 0);
            answer(window, move);
        }
        ToolResult up;
        tool->OnLButtonUp(up, click, 0);
        answer(window, up);
    };
    // The symbol mover's drag of the first symbol at a note of bars 496 to 506 (a step over the
    // note's data from the press on): the press, two moves and the release.
    const auto toolSymbolDrag = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        piece._selectedRanges.clear();
        EventSymbol* symbol = nullptr;
        eventNearTheEditBar(piece, [&symbol](Event& e) {
            for (EventAddition* a : e._additions)
                if ((symbol = dynamic_cast<EventSymbol*>(a)))
                    return true;
            return false;
        });
        if (!symbol)
            return;
        const CPoint at = symbol->GetPos();
        Tool* tool = CreateSymbolMover(&doc, symbol, at, 0, 0, at, "Move symbol");
        ClickInfo click(&doc, 0, 0);
        click._docPoint = at;
        drag(window, tool, click, {CPoint(at.x + 40, at.y - 60), CPoint(at.x + 40, at.y - 120)});
    };
    // The graphic tool's line drawn out at the first chord of bar 500: the press puts the line at
    // the chord in a step over the chord held to the release, and the release after two moves
    // drops its end (as the graphic tool's press and its mover do).
    const auto toolShapeDrawnOut = [&](MainController& window) {
        SONote* chord = selectedChord(window);
        if (!chord)
            return;
        Doc& doc = window.GetDoc();
        auto step = std::make_unique<CommandHolder>();
        step->BeginEventCommand(chord, "Add graphics-object");
        auto* holder = new EventShape(chord);
        holder->xmode = SpannedPosition::FIXED;
        auto line = std::make_unique<LineBase>();
        line->_a = CPoint(0, -1600);
        line->_e = CPoint(100, -1600);
        holder->SetShape(std::move(line));
        chord->AddAddition(holder);
        ToolResult press;
        press.handled = true;
        press.redraw = true;
        press.updateLevel = 2;
        TellBarsOfHeldStep(press, *step);
        answer(window, press);
        const CPoint end = holder->GetShape()->_e;
        auto* mover = new TSymbolMover(&doc, holder, end, end, LineBase::kEndHandle, 1);
        mover->SetClickAction(false);
        mover->TakeCommand(step);
        ClickInfo click(&doc, 0, 0);
        click._docPoint = end;
        drag(window, mover, click, {CPoint(end.x + 300, end.y - 200), CPoint(end.x + 600, end.y - 400)});
    };
    // A line placed on the page shown (outside the history, once), dragged by the shape mover: a
    // step over the document from the press on, the press, two moves and the release.
    const auto pageLine = [](Doc& doc) -> VShape* {
        for (int i = 0; i < doc.NumVListElements(); ++i)
            if (auto* element = dynamic_cast<VShape*>(doc._vlist[static_cast<size_t>(i)].get()))
                return element;
        return nullptr;
    };
    const auto placePageLine = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        if (pageLine(doc))
            return;
        auto element = std::make_unique<VShape>(&doc);
        element->SetPlacementMode(VListElement::kFixed);
        element->origin = 1;
        auto line = std::make_unique<LineBase>();
        line->SetStartPoint(CPoint(3000, 2000));
        line->_e = CPoint(9000, 2000);
        element->SetShape(std::move(line));
        auto* placed = doc.InsertIntoVList(std::move(element), std::max(doc._currentPage, 0));
        placed->_pageFrom = placed->_pageTo = std::max(doc._currentPage, 0);
        doc.ReformatDocumentVertical();
    };
    const auto toolPageShapeDrag = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        VShape* element = pageLine(doc);
        if (!element || !element->GetShape())
            return;
        const CPoint a = element->GetShape()->_a;
        auto* mover = new TSymbolMover(&doc, element, a, a, 0, 0);
        auto step = std::make_unique<CommandHolder>();
        step->BeginPageElementCommand(element, "Move object");
        mover->TakeCommand(step);
        ClickInfo click(&doc, 0, 0);
        click._docPoint = a;
        drag(window, mover, click, {CPoint(a.x + 200, a.y + 100), CPoint(a.x + 400, a.y + 200)});
    };
    // The system mover's drag of the system of bar 500 (the next one where that system stands first
    // on its page, which would ask for the top distance of all pages) down by 300 with those below
    // it: a step over the piece, the press, two moves and the release.
    const auto toolSystemMove = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        piece._selectedRanges.clear();
        int system = piece.GetLayout().FindSystemOfBar(kEditBar);
        PageFrameRect frame;
        if (system >= 0 && piece.GetFrameRecord(piece.GetLayout().GetSystem(system)->_pageIndex, frame)
            && frame.firstSystem == system)
            ++system;
        if (system <= 1 || system >= piece.GetLayout().NumSystems())
            return;
        LayoutMoveModes::_system = 1;
        const int y = piece.GetLayout().GetSystem(system)->_y;
        auto* tool = new TSystemMover(&doc, &piece, system, y);
        ClickInfo click(&doc, 0, 0);
        click._docPoint = CPoint(0, y);
        drag(window, tool, click, {CPoint(0, y + 150), CPoint(0, y + 300)});
    };
    // The rest shifter's drag of the first rest of bars 496 to 506 (a step over the rest's voice
    // from the press on): the press, two moves of a space each and the release.
    const auto toolRestDrag = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        piece._selectedRanges.clear();
        Event* rest = eventNearTheEditBar(
            piece, [](Event& e) { return dynamic_cast<SORest*>(&e) && e.GetYUser() == 0; });
        if (!rest)
            return;
        // A staff of eight steps of 100 whose bottom line lies at y 0; the press on its middle line.
        StaffGrip grip;
        grip.height = 800;
        auto* tool = new TRestShifter(&doc, rest, grip, 4);
        ClickInfo click(&doc, 0, 0);
        drag(window, tool, click, {CPoint(0, -600), CPoint(0, -800)});
    };
    // The event shifter's sideways drag of the first chord of bars 496 to 506 that is not a grace
    // note (a step over the chord's shift from the press on): the press, two moves and the release.
    const auto toolNoteShift = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        piece._selectedRanges.clear();
        Event* chord = eventNearTheEditBar(
            piece, [](Event& e) { return dynamic_cast<SONote*>(&e) && !e.IsGrace() && e._dxUser == 0; });
        if (!chord)
            return;
        TEventShifter::_shiftMode = 0;
        auto* tool = new TEventShifter(&doc, chord, 0);
        ClickInfo click(&doc, 0, 0);
        drag(window, tool, click, {CPoint(10, 0), CPoint(20, 0)});
    };
    // The window for the tools that tell their bars in their result: with TAVRIN_BENCH_UNTOLD set
    // the told bars are dropped too, so that the window lays out the whole piece.
    const auto answerTold = [untold](MainController& window, ToolResult& result) {
        if (untold) {
            result.editedBarsKnown = false;
            result.steps = StepMark::Now();
        }
        window.ScoreWindow().ProcessToolResult(result);
    };
    // A forte of the palette put at the chord as the symbol tool puts it: the step held from the
    // press to the release by the tool that records it then, both answered by the window.
    const auto toolPaletteMark = [&](MainController& window) {
        SONote* chord = selectedChord(window);
        if (!chord)
            return;
        Doc& doc = window.GetDoc();
        auto step = std::make_unique<CommandHolder>();
        step->BeginEventCommand(chord, "Add symbol");
        auto* symbol = new EventSymbol(std::make_unique<MusicSymbol>(112));
        chord->AddAddition(symbol);
        symbol->CalcPosition();
        chord->GetVoice()->SetUpdateFlags(12);
        ToolResult down;
        const bool told = TellBarsOfHeldStep(down, *step);
        auto* held = new TPlacedSymbolStep(&doc, std::move(step), told);
        down.SetPush(held);
        down.redraw = true;
        down.updateLevel = 2;
        answerTold(window, down);
        // The release pops the held tool, which records the step.
        ClickInfo click(&doc, 0, 0);
        ToolResult up;
        held->OnLButtonUp(up, click, 0);
        answerTold(window, up);
    };
    // The tie tool's click: the chord tied to the chord after it.
    const auto toolTie = [&](MainController& window) {
        SONote* chord = selectedChord(window);
        if (!chord || chord->_tieStarts > 0)
            return;
        auto command = std::make_unique<CmdAddDelTie>(chord, 'A');
        if (!command->Execute())
            return;
        ToolResult result;
        int first = 0, last = -1;
        if (command->BarsOfTheEdit(first, last))
            result.TellEditedBars(first, last);
        TheUndoManager().Push(std::move(command));
        result.handled = true;
        result.updateLevel = 2;
        result.redraw = true;
        answerTold(window, result);
    };
    // The clef tool's click at the chord's bar's second event: a bass clef (a treble one where the
    // bass clef stands) from there to the staff's next change.
    const auto toolClef = [&](MainController& window) {
        SONote* chord = selectedChord(window);
        if (!chord || !chord->_next || chord->_next->_ibar != chord->_ibar || chord->_next->_time <= 0)
            return;
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        const int staff = chord->GetVoice()->GetStaffIndex();
        const BarTime at{chord->_ibar, chord->_next->_time};
        const int clef = piece.GetStaff(staff)->GetClefAt(at) == Clef(2) ? 1 : 2;
        TClefChangeSetter setter(&doc, &piece, staff, at.bar, at.time, clef);
        if (!setter.Run())
            return;
        ToolResult result;
        setter.TellBars(result);
        result.handled = true;
        result.updateLevel = 2;
        result.redraw = true;
        answerTold(window, result);
    };
    // A text typed at a chord: untimed, the text setter's press (a new text at the chord in a step
    // over its data, the piece laid out) and its release (the editor pushed), and the keys typed;
    // timed, the click beside the text that records the step and ends the editing. With
    // TAVRIN_BENCH_UNTOLD the click is answered as the editor answered it before its step told its
    // bars: the whole document laid out.
    TTextEditor* textEditor = nullptr;
    const auto typeText = [&](MainController& window) {
        textEditor = nullptr;
        SONote* chord = selectedChord(window);
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        TextStyleManager* styles = piece._pStyles ? piece._pStyles : doc._pTextStyles.get();
        if (!chord || !styles)
            return;
        auto step = std::make_unique<CommandHolder>();
        step->BeginEventCommand(chord, "Add text to note");
        auto* text = new EventText(styles, TextParams::TextParamsForStyle(styles, styles->GetStyleRefAt(14)));
        chord->AddAddition(text);
        text->SetPos(CPoint(0, -1500));
        text->StoreXPos();
        chord->GetVoice()->SetUpdateFlags(12);
        piece.SetUpdateFlags(Piece::kAllFormatting);
        ToolResult press;
        press.handled = true;
        press.redraw = true;
        press.updateLevel = 2;
        window.ScoreWindow().ProcessToolResult(press);
        text->CreateCursor();
        auto* editor = new TTextEditor(text, 0, 0, &doc);
        editor->MarkNew();
        editor->TakeCommand(step);
        ToolResult release = ToolResult::MakePush(editor);
        window.ScoreWindow().ProcessToolResult(release);
        for (const char c : std::string("dolce")) {
            ToolResult key;
            editor->OnChar(key, static_cast<WPARAM>(c), 0);
            window.ScoreWindow().ProcessToolResult(key);
        }
        UpdateWindow(ScoreHandle(window));
        ProcessPendingMessages();
        textEditor = editor;
    };
    // A click away from an open editor ends its editing. With TAVRIN_BENCH_UNTOLD a text's end is
    // answered as a layout of the whole piece, as before the text editor told its bars.
    const auto clickAwayFrom = [&](MainController& window, Tool* editor, bool wholeWhenUntold) {
        Doc& doc = window.GetDoc();
        ClickInfo click(&doc, 0, 0);
        ToolResult result;
        editor->OnLButtonDown(result, click, 0);
        if (untold && wholeWhenUntold)
            result.updateLevel = 3;
        window.ScoreWindow().ProcessToolResult(result);
    };
    const auto commitText = [&](MainController& window) {
        if (textEditor)
            clickAwayFrom(window, std::exchange(textEditor, nullptr), true);
    };
    // A syllable typed with the lyrics tool, from bar 500 on at the first note whose syllable ends a
    // word and is followed by another: untimed, the press and release that open the syllable in the
    // lyrics editor; timed, a letter typed at its end, or the space that goes on to the next note;
    // untimed again, a click elsewhere that ends the editing. With TAVRIN_BENCH_UNTOLD the timed
    // key's result is answered without its bars, as before the editor told them.
    // With `newLine` the note's syllable is opened in the line after the voice's last, which the
    // letter typed then brings into the voice.
    TLyricEditor* lyricEditor = nullptr;
    const auto openSyllableIn = [&](MainController& window, bool newLine) {
        lyricEditor = nullptr;
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        piece._selectedRanges.clear();
        Event* sung = nullptr;
        for (int v = 0; v < piece.NumVoices() && !sung; ++v) {
            Voice* voice = piece.GetVoice(v);
            if (kEditBar >= voice->GetBarCount() || voice->_lyricLineCount == 0)
                continue;
            for (Event* e = voice->GetBarRecord(kEditBar)._first; e && !sung; e = e->_next) {
                const Syllable* s = e->GetSyllable(0);
                const Syllable* after = e->_next ? e->_next->GetSyllable(0) : nullptr;
                if (e->_ibar >= kEditBar && s && s->HasText() && s->_link == 0 && after && after->HasText())
                    sung = e;
            }
        }
        const int line = newLine && sung ? sung->GetVoice()->_lyricLineCount : 0;
        TLyricEditor* editor = sung ? TLyricEditor::Open(&doc, sung, line, false) : nullptr;
        if (!editor)
            return;
        ToolResult release = ToolResult::MakePush(editor);
        release.redraw = true;
        window.ScoreWindow().ProcessToolResult(release);
        UpdateWindow(ScoreHandle(window));
        ProcessPendingMessages();
        lyricEditor = editor;
    };
    const auto openSyllable = [&](MainController& window) { openSyllableIn(window, false); };
    const auto typeInSyllable = [&](MainController& window, char c) {
        if (!lyricEditor)
            return;
        ToolResult result;
        lyricEditor->OnChar(result, static_cast<WPARAM>(c), 0);
        if (untold)
            result.editedBarsKnown = false;
        if (result.action == ToolResult::kReplace)
            lyricEditor = static_cast<TLyricEditor*>(result.object);
        window.ScoreWindow().ProcessToolResult(result);
    };
    const auto endSyllable = [&](MainController& window) {
        if (!lyricEditor)
            return;
        clickAwayFrom(window, std::exchange(lyricEditor, nullptr), false);
        UpdateWindow(ScoreHandle(window));
        ProcessPendingMessages();
    };
    // The bar-line tool's quick menu: a repeat end set at the bar line before bar 500, a step
    // holding the bar line's types, its result telling the bars beside the line as the tool's
    // does. With TAVRIN_BENCH_UNTOLD set, as the tool did before: a step over the whole piece,
    // telling no bars, so that the window lays out the whole piece.
    const auto toolBarline = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        ToolResult result;
        {
            CommandHolder step;
            if (untold)
                step.BeginPieceWrap(&piece, "Set barlinetype");
            else
                step.BeginBarlineTypeChange(&piece, kEditBar, "Set barlinetype");
            piece.SetBarlineType(kEditBar, piece.GetBarlineType(kEditBar) == 6 ? 1 : 6);
        }
        result.handled = true;
        result.redraw = true;
        result.updateLevel = 2;
        if (!untold)
            TellBarlineBars(result, &doc, piece, kEditBar);
        answer(window, result);
    };
    // The volta tool's click into bar 500: a volta over the bar, a step holding the piece's
    // voltas, the result telling the volta's bar as the tool's does. With TAVRIN_BENCH_UNTOLD set,
    // as the tool did before: a step over the whole piece and the whole document laid out.
    const auto toolVolta = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        if (piece.FindVoltaAtBar(kEditBar) >= 0)
            return;
        ToolResult result;
        {
            CommandHolder step;
            if (untold)
                step.BeginPieceWrap(&piece, "Add voltabracket");
            else
                step.BeginVoltaChange(&piece, "Add voltabracket");
            piece.AddVolta(kEditBar, kEditBar, "1.");
            piece.SetUpdateFlags(8);
        }
        result.handled = true;
        result.redraw = true;
        result.updateLevel = untold ? 3 : 2;
        if (!untold)
            result.TellEditedBars(kEditBar, kEditBar);
        answer(window, result);
    };
    // The window's handling of the meter setter's result, with the bars the setter tells.
    const auto answerSetter = [&](MainController& window, TMeterSetter& setter) {
        ToolResult result;
        result.handled = true;
        result.redraw = true;
        result.updateLevel = 2;
        if (!untold)
            setter.TellBars(result);
        answer(window, result);
    };
    // The meter setter's new meter at bar 500, of the same length (no question about the notes):
    // a step over the meters it reaches, the result telling the bars up to the next meter change
    // as the tool tells them. With TAVRIN_BENCH_UNTOLD set, the whole piece is laid out after it.
    const auto toolMeter = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        const Meter now = piece.GetMeter(kEditBar);
        const Meter same = now == Meter(1, 6, 8)   ? Meter(1, 3, 4)
                           : now == Meter(1, 3, 4) ? Meter(1, 6, 8)
                           : now == Meter(1, 4, 4) ? Meter(2, 4, 4)
                                                   : Meter(1, 4, 4);
        TMeterSetter setter(&doc, &piece, kEditBar);
        if (!setter.ApplyMeter(same))
            return;
        answerSetter(window, setter);
    };
    // The same setter giving bar 500 a meter of another bar length, the notes redistributed to the
    // bars of the new length (the question answered yes): they move from bar 500 on, the result
    // telling the bars from there to the end as the tool tells them. With TAVRIN_BENCH_UNTOLD set,
    // as the tool did before: the whole piece laid out.
    const auto toolMeterResort = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        const Meter now = piece.GetMeter(kEditBar);
        const Meter other = now.GetBarLength() == Meter(1, 3, 4).GetBarLength() ? Meter(1, 4, 4) : Meter(1, 3, 4);
        TMeterSetter setter(&doc, &piece, kEditBar);
        ClefMeterChoosers::SetQuestion([](const char*) { return true; });
        const bool changed = setter.ApplyMeter(other);
        ClefMeterChoosers::SetQuestion(nullptr);
        if (!changed)
            return;
        answerSetter(window, setter);
    };
    // The multibar-rest setter's click into the first empty bar of a voice from bar 500 on: the
    // rest and its bar's count in one step, the result telling the rest's bar (every later number
    // moves on, which the layout finds itself) as the tool tells it. With TAVRIN_BENCH_UNTOLD set,
    // as the tool did before: the whole piece laid out.
    const auto toolMultibarRest = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        for (int bar = kEditBar; bar < piece.NumBars(); ++bar)
            for (int v = 0; v < piece.NumVoices(); ++v) {
                Voice* voice = piece.GetVoice(v);
                if (bar >= voice->GetBarCount() || voice->GetBarRecord(bar)._count != 0)
                    continue;
                {
                    ScopedUndoAction action("Add rest");
                    CommandHolder barStep;
                    MasterBar* master = voice->GetMasterBar(bar);
                    barStep.BeginBarCountChange(master, "Add rest");
                    CommandHolder step;
                    step.BeginVoiceWrap(voice, "Add rest");
                    voice->InsertMultibarRest(bar, 2, false);
                    master->_barCount = 2;
                }
                ToolResult result;
                result.handled = true;
                result.redraw = true;
                result.updateLevel = 2;
                if (!untold)
                    result.TellEditedBars(bar, bar);
                answer(window, result);
                return;
            }
    };
    // The bar-line dialog's OK with a new key at bar line 500: a double bar line and the key in one
    // action of a step over the line's types and one over the keys, the result telling the bars
    // from the one before the line to the next key change as the tool tells them. With
    // TAVRIN_BENCH_UNTOLD set, as the dialog and the tool did before: a step over the whole piece
    // and the whole document laid out.
    const auto dialogKey = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        int next = kEditBar + 1;
        while (next < piece.NumBars() && !piece.GetBarList().GetBar(static_cast<unsigned>(next))->_keyChange)
            ++next;
        const int key = piece.GetBarList().GetBar(static_cast<unsigned>(kEditBar))->_key.Value();
        {
            ScopedUndoAction action("Change barline-settings");
            CommandHolder step, keyStep;
            if (untold) {
                step.BeginPieceWrap(&piece, "Change barline-settings");
            } else {
                step.BeginBarlineTypeChange(&piece, kEditBar, "Change barline-settings");
                keyStep.BeginKeyChange(&piece, kEditBar, "Change barline-settings");
            }
            piece.SetBarlineType(kEditBar, 1);
            piece.ChangeKey(Key(key == -3 ? -2 : -3), 0, kEditBar);
            piece.SetUpdateFlags(Piece::kAllFormatting);
        }
        ToolResult result;
        result.handled = true;
        result.redraw = true;
        result.updateLevel = untold ? 3 : 2;
        if (!untold)
            result.TellEditedBars(kEditBar - 1, std::min(next, piece.NumBars() - 1), true);
        answer(window, result);
    };
    // The bar number popup's "Properties..." on bar 500, the dialog answered with the bar-number
    // style's frame a box (or none, where it is one), as the popup runs it: a step over the dialog's
    // settings, which lays out every system and prepares no bar. With TAVRIN_BENCH_UNTOLD the step
    // keeps the document and the piece is laid out whole, as before.
    static bool barnumUntold = false;
    barnumUntold = untold;
    const auto dialogBarnumStyle = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        piece._selectedRanges.clear();
        MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(kEditBar));
        if (!bar || !doc._pTextStyles)
            return;
        SetBarnumDialogRunner([](HWND, Piece* p, MasterBar* b) {
            TextStyleSlot* slot = p->_pDoc->_pTextStyles->GetSlotAt(DlgBarnum::kBarNumberStyle);
            const bool boxed = slot->_frame.framed && slot->_frame.frame == 4;
            if (barnumUntold) {
                DocUndoStep(*p->_pDoc, "Taktzahlanzeige \xE4ndern", [&] {
                    slot->_frame.SetFrameByName(boxed ? "NOFRAME" : "BOX");
                    p->GetBarList().NumberBars();
                    p->UpdateBarNumberVisibility();
                    p->SetUpdateFlags(Piece::kAllFormatting);
                });
                return;
            }
            BarNumberChoice choice;
            choice.display = BarNumberDisplay{p->_barNumbersAtLine, p->_barNumbersOnScreen, p->_barNumbersAtBar};
            choice.number = b->_number;
            choice.frame = boxed ? 0 : 2;
            ApplyBarNumberChoice(*p, b, choice);
        });
        TBarnumPopup popup(&doc, &piece, bar);
        PopupMenuBuilder menu;
        popup.BuildMenu(menu);
        ToolResult result;   // the history's mark taken before the step begins
        popup.Act(1, result);
        SetBarnumDialogRunner(nullptr);
        answer(window, result);
    };
    // The heading texts' popup's quick delete of the title (put in once, outside the history, where
    // the piece has none): a step over the piece's heading texts, which lays out the pages and no
    // bar, as the popup runs it on its release.
    const auto placeTitle = [](MainController& window) {
        Piece& piece = *window.GetDoc().GetActivePiece();
        if (piece.GetPieceText(PieceHeader::kTitle))
            return;
        piece.SetTitle("Finale");
        piece.SetHeaderTextWidth();
        piece.ArrangeHeaderTexts();
        piece.SetUpdateFlags(Piece::kAllFormatting);
        window.GetDoc().Reformat();
    };
    const auto toolHeadingDelete = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        piece._selectedRanges.clear();
        auto* title = dynamic_cast<PieceText*>(piece.GetPieceText(PieceHeader::kTitle));
        if (!title)
            return;
        auto* popup = new TPieceTextChanger(&doc, &piece, title);
        popup->SetDirectDelete(true);
        ToolResult push = ToolResult::MakePush(popup);
        push.handled = true;
        answer(window, push);
        ClickInfo click(&doc, 0, 0);
        ToolResult up;
        popup->OnRButtonUp(up, click, 0);
        answer(window, up);
    };
    // A system text at bar 500 (put in once, outside the history, where the bar has none and no
    // rehearsal mark) dragged within its bar by the text mover: a step over the bar's system texts
    // from the press on, the press, two moves and the release.
    const auto systemTextAtTheEditBar = [](Piece& piece) -> MBarText* {
        MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(kEditBar));
        for (int i = 0; bar && i < bar->NumAdditions(); ++i)
            if (auto* text = dynamic_cast<MBarText*>(bar->GetAddition(i)); text && text != bar->_rehearsalText)
                return text;
        return nullptr;
    };
    const auto placeSystemText = [&](MainController& window) {
        Piece& piece = *window.GetDoc().GetActivePiece();
        MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(kEditBar));
        if (!bar || bar->_rehearsalText || systemTextAtTheEditBar(piece))
            return;
        TextParams params;
        params._y = 1000;
        auto* text = new MBarText(bar, piece._pStyles, params);
        text->SetText("dolce");
        bar->AddAddition(text);
        text->StoreXPos();
        text->ApplyXPos();
        piece.SetUpdateFlags(Piece::kAllFormatting);
        window.GetDoc().Reformat();
    };
    // A metronome mark put into bar 500 and typed, as the tempo setter and the editor record it: a
    // step over the bar's system texts and the piece's tempo, the mark giving its bar the tempo as
    // the typing ends, and the window's handling of the result (where the bar holds no rehearsal
    // mark or other object beside its texts). With TAVRIN_BENCH_UNTOLD the step keeps the piece
    // instead, as it did before it told its bars.
    const auto toolMetronomeMark = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        piece._selectedRanges.clear();
        MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(kEditBar));
        if (!bar)
            return;
        ToolResult result;   // the history's mark taken before the step begins
        {
            CommandHolder step;
            if (untold)
                step.BeginPieceWrap(&piece, "Add metronome-mark to bar");
            else
                BeginSystemTextTempoStep(step, bar, "Add metronome-mark to bar");
            TextParams params;
            params._y = -1000;
            auto* text = new MBarText(bar, piece._pStyles, params);
            text->SetText("\\note{4} = 96");
            bar->AddAddition(text);
            text->StoreXPos();
            text->NotifyListenerCode2();
            piece.SetUpdateFlags(Piece::kAllFormatting);
        }
        result.handled = true;
        result.redraw = true;
        result.updateLevel = 2;
        answer(window, result);
    };
    // A system text put above the system at bar 500 and typed, as the text setter and the editor
    // record it: the press begins a step over the bar's system texts and is answered untimed with
    // the typing; timed is the event that ends the typing, where the held step goes on and is
    // recorded, and the window's handling of its result. With TAVRIN_BENCH_UNTOLD the step does
    // not go on, as before it told its bars: the whole piece is laid out.
    std::unique_ptr<CommandHolder> typedTextStep;
    const auto pressAndTypeSystemText = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        piece._selectedRanges.clear();
        MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(kEditBar));
        if (!bar)
            return;
        typedTextStep = std::make_unique<CommandHolder>();
        ToolResult press;
        typedTextStep->BeginSystemTextEdit(bar, "Add systemtext to bar");
        TextParams params;
        params._y = -1000;
        auto* text = new MBarText(bar, piece._pStyles, params);
        bar->AddAddition(text);
        text->StoreXPos();
        piece.SetUpdateFlags(Piece::kAllFormatting);
        press.handled = true;
        press.redraw = true;
        press.updateLevel = 2;
        TellBarsOfHeldStep(press, *typedTextStep);
        answer(window, press);
        text->SetText("sempre legato");
    };
    const auto endSystemTextTyping = [&](MainController& window) {
        if (!typedTextStep)
            return;
        ToolResult result;   // the history's mark taken before the step goes on
        const bool told = !untold && typedTextStep->GoesOnInThisEvent();
        typedTextStep.reset();
        result.handled = true;
        result.redraw = true;
        result.updateLevel = told ? 2 : 3;
        answer(window, result);
    };
    const auto toolSystemTextDrag = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        piece._selectedRanges.clear();
        MBarText* text = systemTextAtTheEditBar(piece);
        if (!text)
            return;
        ClickInfo click(&doc, 0, 0);
        click._docPoint = CPoint(0, 0);
        TextToolRequest request;
        request.kind = TextToolRequest::kMover;
        request.text = text;
        request.position = text->GetPos();
        ToolContext context{&doc, &click, 0, nullptr};
        Tool* tool = TheToolFactory().Create(request, context);
        if (!tool)
            return;
        // The mover follows the mouse with its button held.
        ToolResult down;
        tool->OnLButtonDown(down, click, MK_LBUTTON);
        answer(window, down);
        for (const CPoint to : {CPoint(40, -60), CPoint(80, -120)}) {
            click._docPoint = to;
            ToolResult move;
            tool->OnMouseMove(move, click, MK_LBUTTON);
            answer(window, move);
        }
        ToolResult up;
        tool->OnLButtonUp(up, click, 0);
        answer(window, up);
    };
    // The insert-barline tool's click into the middle of bar 500: the bar split in two, a step over
    // the piece, the result telling the two bars as the tool's does (the bars after them moved on
    // by one). With TAVRIN_BENCH_UNTOLD set, as the tool did before: the piece rebuilt and the
    // whole document laid out.
    const auto toolSplitBar = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        const int half = piece.GetBarList().GetBar(static_cast<unsigned>(kEditBar))->GetLength() / 2;
        ToolResult result;
        if (untold) {
            {
                CommandHolder step;
                step.BeginPieceWrap(&piece, "Insert barline");
                piece.SplitBar(kEditBar, half);
            }
            result.handled = true;
            result.redraw = true;
            piece.Rebuild();
            result.updateLevel = 3;
        } else {
            PutInBarline(doc, piece, kEditBar, half, result);
        }
        answer(window, result);
    };
    // The same tool's empty bar put in before bar 500, and the delete-barline tool's barline
    // before bar 500 taken out, as the tools do them.
    const auto toolEmptyBar = [&](MainController& window) {
        ToolResult result;
        PutInBarline(window.GetDoc(), *window.GetDoc().GetActivePiece(), kEditBar, 0, result);
        answer(window, result);
    };
    const auto toolJoinBars = [&](MainController& window) {
        ToolResult result;
        TakeOutBarline(window.GetDoc(), *window.GetDoc().GetActivePiece(), kEditBar, result);
        answer(window, result);
    };
    // The note popup's division of the selected chord into two tied halves: a step over the
    // chord's voice keeping its bar apart, whose bars the window finds, as the popup's step does.
    // With TAVRIN_BENCH_UNTOLD set, as the popup did before: a step over the whole piece.
    const auto popupDivide = [&](MainController& window) {
        SONote* chord = selectedChord(window);
        if (!chord)
            return;
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        ToolResult result;
        {
            CommandHolder step;
            if (untold)
                step.BeginPieceWrap(&piece, "Divide note");
            else
                step.BeginVoiceWrap(chord->GetVoice(), "Divide note", chord->_ibar, chord->_ibar);
            NoteValue shorter = chord->_noteValue;
            shorter._nominalValue = static_cast<decltype(shorter._nominalValue)>(shorter._nominalValue + 1);
            DivideEvent(piece, shorter, chord);
        }
        result.handled = true;
        result.updateLevel = 2;
        answer(window, result);
    };
    // Bar 500 selected as a block over every staff, for the menu's bar commands.
    const auto selectBarBlock = [](MainController& window) {
        Piece& piece = *window.GetDoc().GetActivePiece();
        piece._selectedRanges.clear();
        piece._selectedBlocks = {SelectedBlock{kEditBar, 0, kEditBar, piece.NumStaves() - 1}};
    };
    // The first bar from bar 500 on into which a slur, tie, tuplet or beam reaches from outside,
    // over every staff as a block: the bars it reaches and their neighbours lie in one system.
    const auto selectReachedBarBlock = [&](MainController& window) {
        Piece& piece = *window.GetDoc().GetActivePiece();
        const PieceLayout& layout = piece.GetLayout();
        for (int b = kEditBar; b + 1 < piece.NumBars(); ++b) {
            for (int v = 0; v < piece.NumVoices(); ++v) {
                int lo = b, hi = b;
                if (!piece.GetVoice(v)->WidenOverReaches(lo, hi) || (lo == b && hi == b) || lo < 1
                    || layout.FindSystemOfBar(lo - 1) != layout.FindSystemOfBar(hi + 1))
                    continue;
                piece._selectedRanges.clear();
                piece._selectedBlocks = {SelectedBlock{b, 0, b, piece.NumStaves() - 1}};
                return;
            }
        }
        selectBarBlock(window);
    };
    // Bar 500 of the first staff alone selected as a block.
    const auto selectStaffBarBlock = [](MainController& window) {
        Piece& piece = *window.GetDoc().GetActivePiece();
        piece._selectedRanges.clear();
        piece._selectedBlocks = {SelectedBlock{kEditBar, 0, kEditBar, 0}};
    };
    // Bars 498 and 499 of the first staff copied with the copy tool into bar 500 on, as a click there
    // does; with TAVRIN_BENCH_UNTOLD the window is not told the bars the copy reached.
    const auto blockCopyTo = [&](MainController& window, bool atEnd) {
        Doc& doc = window.GetDoc();
        Piece& piece = *doc.GetActivePiece();
        piece._selectedRanges.clear();
        piece._selectedBlocks = {SelectedBlock{kEditBar - 2, 0, kEditBar - 1, 0}};
        TCopyTool tool(&doc, TCopyTool::kCopy);
        ToolResult result;
        tool.CopyBlockInto(result, piece, piece, 0, atEnd ? piece.NumBars() - 1 : kEditBar);
        piece._selectedBlocks.clear();
        answerTold(window, result);
    };
    const auto toolBlockCopy = [&](MainController& window) { blockCopyTo(window, false); };
    // The same bars copied into the piece's last bar: the copy adds a bar at the end.
    const auto toolBlockCopyAtEnd = [&](MainController& window) { blockCopyTo(window, true); };
    // The same bars put on the clipboard as the program's music text, untimed before the row, and
    // pasted into bar 500 on as the paste tool's click there does; TAVRIN_BENCH_UNTOLD as above.
    const auto copyBarsToClipboard = [](MainController& window) {
        Piece& piece = *window.GetDoc().GetActivePiece();
        piece._selectedRanges.clear();
        piece._selectedBlocks = {SelectedBlock{kEditBar - 2, 0, kEditBar - 1, 0}};
        std::string oxel;
        if (piece.CopyBlockAsOxel(&oxel))
            CopyOxelToClipboard(oxel);
        piece._selectedBlocks.clear();
    };
    const auto toolPaste = [&](MainController& window) {
        Doc& doc = window.GetDoc();
        TCopyTool tool(&doc, TCopyTool::kPaste);
        ToolResult result;
        tool.PasteInto(result, *doc.GetActivePiece(), 0, kEditBar);
        answerTold(window, result);
    };
    // The bar line menu's "Forced linebreak" (or "Break possible" where the bar has one) on the
    // bar line before bar 500, as the menu runs it: a step over the bar that tells it, the lines
    // broken again from its system on. With TAVRIN_BENCH_UNTOLD the step keeps the piece instead,
    // as it did before it told its bar.
    const auto menuLineBreak = [&](MainController& window) {
        Piece& piece = *window.GetDoc().GetActivePiece();
        piece._selectedRanges.clear();
        MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(kEditBar));
        if (!bar)
            return;
        ToolResult result;   // the history's mark taken before the step begins
        {
            CommandHolder step;
            if (untold)
                step.BeginPieceWrap(&piece, "Change linebreak command");
            else
                step.BeginLineBreakWishChange(bar, "Change linebreak command");
            bar->_lineBreakWish = static_cast<signed char>(bar->_lineBreakWish == 1 ? 0 : 1);
            piece.SetUpdateFlags(Piece::kAllFormatting);
        }
        result.handled = true;
        result.redraw = true;
        result.updateLevel = 2;
        answer(window, result);
    };
    // The bar line menu's "Single system barlines" (or "One overall barline" where the lines stand
    // single) at bar 500, as the menu runs it: a step over the piece's groupings, which only gives
    // the systems their copies again. With TAVRIN_BENCH_UNTOLD the step keeps the piece and the
    // piece is laid out whole, as before.
    const auto menuGrouping = [&](MainController& window) {
        Piece& piece = *window.GetDoc().GetActivePiece();
        piece._selectedRanges.clear();
        if (piece._vBarlineGroups.empty())
            return;
        ToolResult result;   // the history's mark taken before the step begins
        {
            CommandHolder step;
            if (untold)
                step.BeginPieceWrap(&piece, "Change barlinegrouping");
            else
                step.BeginBarlineGroupsChange(&piece, "Change barlinegrouping");
            StaffGrouping& grouping = *piece._vBarlineGroups.front();
            StaffGrouping single;
            single.SetSingleStaffGroups(piece.NumStaves(), 0);
            if (grouping == single)
                grouping.SetSingleGroup(piece.NumStaves(), 0);
            else
                grouping = single;
            piece.UpdateStaffGroupings();
            if (untold)
                piece.SetUpdateFlags(Piece::kAllFormatting);
            else
                piece.RefreshSystemGroups();
        }
        result.handled = true;
        result.redraw = true;
        result.updateLevel = untold ? 2 : 0;
        answer(window, result);
    };
    // A step over the active piece's braces and brackets around `change`, laid out and answered
    // as the bracket tools do: every system only where the room before them changes. With
    // TAVRIN_BENCH_UNTOLD the step keeps the piece and the piece is laid out whole, as before.
    const auto bracketStep = [&](MainController& window, const char* caption, const std::function<void()>& change) {
        Piece& piece = *window.GetDoc().GetActivePiece();
        ToolResult result;
        {
            CommandHolder step;
            if (untold)
                step.BeginPieceWrap(&piece, caption);
            else
                step.BeginBracketGroupsChange(&piece, caption);
            change();
            if (untold)
                piece.SetUpdateFlags(Piece::kAllFormatting);
            else if (LayOutChangedBrackets(window.GetDoc(), piece))
                result.updateLevel = 2;
        }
        result.handled = true;
        result.redraw = true;
        if (untold)
            result.updateLevel = 2;
        answer(window, result);
    };
    // The lower end of the piece's first bracket (else brace) dragged a staff up (down where it
    // holds one staff), as the bracket end's mover leaves it at the release: a step over the
    // braces and brackets, which gives the systems their copies again and lays out every system
    // only where the room before them changes. With TAVRIN_BENCH_UNTOLD the step keeps the piece
    // and the piece is laid out whole, as before.
    const auto toolBracketEnd = [&](MainController& window) {
        Piece& piece = *window.GetDoc().GetActivePiece();
        piece._selectedRanges.clear();
        StaffGrouping* grouping = piece._bracketGroup && !piece._bracketGroup->Empty() ? piece._bracketGroup.get()
                                                                                       : piece._braceGroup.get();
        if (!grouping || grouping->Empty())
            return;
        bracketStep(window, "Move Bracket", [&] {
            StaffGroup& group = grouping->_groups.front();
            group.last = group.last > group.first ? group.last - 1 : std::min(group.last + 1, piece.NumStaves() - 1);
            grouping->Normalize(piece.NumStaves() - 1, false);
            piece.UpdateStaffGroupings();
        });
    };
    // The bracket tool's click on the piece's first staff without a bracket (else, every staff
    // bracketed, the brace tool's on the first without a brace), as the click puts a sign on one
    // staff: a step over the braces and brackets that lays out every system only where the room
    // before them changes. With TAVRIN_BENCH_UNTOLD the step keeps the piece and the piece is
    // laid out whole, as before.
    const auto toolBracketSet = [&](MainController& window) {
        Piece& piece = *window.GetDoc().GetActivePiece();
        piece._selectedRanges.clear();
        int staff = -1, kind = 0;
        for (kind = 0; kind < 2 && staff < 0; ++kind)
            for (int s = 0; s < piece.NumStaves() && staff < 0; ++s)
                if (!piece.IsStaffInGroup(s, kind))
                    staff = s;
        if (staff < 0)
            return;
        --kind;
        bracketStep(window, "Set systembracket", [&] { piece.AddStaffGroupSingle(staff, kind); });
    };
    struct Edit
    {
        const char* counter;
        const char* command;   // a named command; nullptr: `act`
        bool twoEvents;
        std::vector<long> args = {};   // the numbers the command reads
        std::function<void(MainController&)> act = nullptr;
        std::vector<double> ms = {};
        // Its Undo and Redo counted apart ("<counter> undo", "<counter> redo"), not in the
        // table's own Undo and Redo.
        bool ownUndo = false;
        std::vector<double> undoMs = {}, redoMs = {};
        std::vector<double> painted = {}, undoPainted = {}, redoPainted = {};
        // Run untimed before the edit (the events of a step begun before the one timed) and after
        // it (the events that end the step); with `noStep` the timed event records no step of its
        // own: counted without one, and only the step `after` records is undone, untimed.
        std::function<void(MainController&)> prepare = nullptr;
        std::function<void(MainController&)> after = nullptr;
        bool noStep = false;
    };
    // The palette's value made an eighth, and the MIDI data dialog answered by the benchmark.
    const auto eighths = [](MainController&) { TheNoteTemplate().noteValue = NoteValue(NVEighth, 0, 1, 1); };
    static MidiProgramAnswers midiAnswers;
    const auto answerMidi = [](MainController&) { SetSelectionDialogs(&midiAnswers); };
    std::vector<Edit> edits = {
        {"note", "SLAdd3rdUp", false},
        {"accidental", "SLSetAccidentalS", false},
        {"slur", "SLSetSlur", true},
        {"hairpin", "SLSetCrescendo", true},
        {"dynamic", "SLAddMusicSymbol", false, {112, 0}},   // f, at the note's size
        {"text", "SLAddMidiPitchAsText", false},
        {"clef", "SLSetClefChangeF", false},
        {"key", nullptr, false, {}, changeKey},
        {"transpose", "SLChromaticShiftUp", true},
        {"value", "SLValueToggleDot", false},
        {"value set", "SLValueSetX", true, {}, nullptr, {}, true, {}, {}, {}, {}, {}, eighths},
        {"midi data", "SLCallDlgMidiEdit", true, {}, nullptr, {}, true, {}, {}, {}, {}, {}, answerMidi},
        {"delete", "SLDeleteNotes", false},
        {"tool slur", nullptr, true, {}, drawSlur, {}, true},
        {"tool accidental", nullptr, false, {}, toolAccidental, {}, true},
        {"tool rest", nullptr, false, {}, toolRest, {}, true},
        {"tool mark", nullptr, false, {}, toolMark, {}, true},
        {"tool unbeam", nullptr, false, {}, toolUnbeam, {}, true},
        {"tool symbol drag", nullptr, false, {}, toolSymbolDrag, {}, true},
        {"tool rest drag", nullptr, false, {}, toolRestDrag, {}, true},
        {"tool shape drawn out", nullptr, false, {}, toolShapeDrawnOut, {}, true},
        {"tool system move", nullptr, false, {}, toolSystemMove, {}, true},
        {"tool page shape drag", nullptr, false, {}, toolPageShapeDrag, {}, true, {}, {}, {}, {}, {}, placePageLine},
        {"tool note shift", nullptr, false, {}, toolNoteShift, {}, true},
        {"tool palette mark", nullptr, false, {}, toolPaletteMark, {}, true},
        {"tool tie", nullptr, false, {}, toolTie, {}, true},
        {"tool clef", nullptr, false, {}, toolClef, {}, true},
        {"tool text", nullptr, false, {}, commitText, {}, true, {}, {}, {}, {}, {}, typeText},
        {"tool syllable key", nullptr, false, {}, [&](MainController& w) { typeInSyllable(w, 'n'); }, {}, true, {}, {},
         {}, {}, {}, openSyllable, endSyllable, true},
        {"tool syllable space", nullptr, false, {}, [&](MainController& w) { typeInSyllable(w, ' '); }, {}, true, {},
         {}, {}, {}, {}, [&](MainController& w) {
             openSyllable(w);
             typeInSyllable(w, 'n');
         },
         endSyllable},
        {"tool syllable new line", nullptr, false, {}, [&](MainController& w) { typeInSyllable(w, 'n'); }, {}, true,
         {}, {}, {}, {}, {}, [&](MainController& w) { openSyllableIn(w, true); }, endSyllable, true},
        {"tool syllable new line space", nullptr, false, {}, [&](MainController& w) { typeInSyllable(w, ' '); }, {},
         true, {}, {}, {}, {}, {},
         [&](MainController& w) {
             openSyllableIn(w, true);
             typeInSyllable(w, 'n');
         },
         endSyllable},
        {"tool barline", nullptr, false, {}, toolBarline, {}, true},
        {"tool volta", nullptr, false, {}, toolVolta, {}, true},
        {"tool meter", nullptr, false, {}, toolMeter, {}, true},
        {"tool meter resort", nullptr, false, {}, toolMeterResort, {}, true},
        {"tool multibar rest", nullptr, false, {}, toolMultibarRest, {}, true},
        {"tool split bar", nullptr, false, {}, toolSplitBar, {}, true},
        {"tool empty bar", nullptr, false, {}, toolEmptyBar, {}, true},
        {"tool join bars", nullptr, false, {}, toolJoinBars, {}, true},
        {"popup divide", nullptr, false, {}, popupDivide, {}, true},
        {"dialog key", nullptr, false, {}, dialogKey, {}, true},
        {"dialog barnum style", nullptr, false, {}, dialogBarnumStyle, {}, true},
        {"tool heading delete", nullptr, false, {}, toolHeadingDelete, {}, true, {}, {}, {}, {}, {}, placeTitle},
        {"tool system text drag", nullptr, false, {}, toolSystemTextDrag, {}, true, {}, {}, {}, {}, {}, placeSystemText},
        {"tool metronome mark", nullptr, false, {}, toolMetronomeMark, {}, true},
        {"tool system text typed", nullptr, false, {}, endSystemTextTyping, {}, true, {}, {}, {}, {}, {},
         pressAndTypeSystemText},
        // The menu's "Make block empty (shift bars right)" and "Eliminate bars and contained notes"
        // on bar 500 over every staff: one empty bar put in before it, or the bar taken out.
        {"insert bar", "InsertBars", false, {}, nullptr, {}, true, {}, {}, {}, {}, {}, selectBarBlock},
        {"delete bar", "RemoveBlock", false, {}, nullptr, {}, true, {}, {}, {}, {}, {}, selectBarBlock},
        // The same on the first bar from there on that a slur or tie reaches into from outside.
        {"delete reached bar", "RemoveBlock", false, {}, nullptr, {}, true, {}, {}, {}, {}, {},
         selectReachedBarBlock},
        // The same on the first staff alone: its events move on or back from bar 500.
        {"insert staff bar", "InsertBars", false, {}, nullptr, {}, true, {}, {}, {}, {}, {}, selectStaffBarBlock},
        {"delete staff bar", "RemoveBlock", false, {}, nullptr, {}, true, {}, {}, {}, {}, {}, selectStaffBarBlock},
        // The staff lines of bar 500 of the first staff hidden.
        {"hide staff lines", "SLHideStafflines", false, {}, nullptr, {}, true, {}, {}, {}, {}, {}, selectStaffBarBlock},
        // The clef changes of the same block put back in their places.
        {"reset clef shift", "SLResetClefChangeShift", false, {}, nullptr, {}, true, {}, {}, {}, {}, {},
         selectStaffBarBlock},
        {"tool block copy", nullptr, false, {}, toolBlockCopy, {}, true},
        {"tool block copy at end", nullptr, false, {}, toolBlockCopyAtEnd, {}, true},
        {"tool paste", nullptr, false, {}, toolPaste, {}, true, {}, {}, {}, {}, {}, copyBarsToClipboard},
        {"menu line break", nullptr, false, {}, menuLineBreak, {}, true},
        {"menu barline grouping", nullptr, false, {}, menuGrouping, {}, true},
        {"tool bracket end", nullptr, false, {}, toolBracketEnd, {}, true},
        {"tool bracket set", nullptr, false, {}, toolBracketSet, {}, true},
    };
    std::vector<double> undoMs, redoMs, undoPainted, redoPainted;
    int steps = 0;
    const fs::path ninth = NinthFile();
    if (ninth.empty()) {
        state.SkipWithError("corpus absent");
        return;
    }
    PrivateHome home;
    int page = -1;
    const bool ran = RunInWindow(ninth, [&](MainController& window) {
        Piece* piece = window.GetDoc().GetActivePiece();
        page = ShowPageAtFullSize(window, kEditBar);
        if (!piece || page < 0)
            return;
        const HWND h = ScoreHandle(window);
        const auto select = [&](bool two) {
            // An undo that puts a whole piece back replaces the piece object.
            piece = window.GetDoc().GetActivePiece();
            for (int v = 0; v < piece->NumVoices(); ++v) {
                Voice* voice = piece->GetVoice(v);
                if (kEditBar >= voice->GetBarCount() || voice->GetBarRecord(kEditBar)._count < 2)
                    continue;
                Event* first = voice->GetBarRecord(kEditBar)._first;
                if (!first || first->_ibar != kEditBar || !first->_next)
                    continue;
                piece->_selectedRanges = {{first, two ? first->_next : first}};
                piece->_selectedBlocks.clear();
                return true;
            }
            return false;
        };
        // Until drawn: the edit, its paint and whatever the window handles after it; `painted`
        // gets the time until the paint alone has shown the edit (the layout of the systems
        // past the page shown may follow on the message loop's next turn).
        const auto timed = [&](const std::function<void()>& act, std::vector<double>& painted) {
            const auto t0 = Clock::now();
            act();
            UpdateWindow(h);
            painted.push_back(Milliseconds(t0, Clock::now()));
            ProcessPendingMessages();
            return Milliseconds(t0, Clock::now());
        };
        for (auto _ : state) {
            for (Edit& edit : edits) {
                if (!chosen(edit.counter))
                    continue;
                // A row whose tool scrolled the window (the lyrics editor follows its syllable
                // to a later page) would leave the rows after it, and the next run's, editing
                // bar 500 off the page shown: each row starts from that page, as the user edits
                // what the window shows.
                if (const Doc& doc = window.GetDoc(); doc._shownFirstPage != page || doc._shownLastPage != page)
                    ShowPageAtFullSize(window, kEditBar);
                if (!select(edit.twoEvents))
                    continue;
                if (edit.prepare)
                    edit.prepare(window);
                const int before = TheUndoManager().UndoCount();
                const double ms = timed(
                    [&] {
                    if (edit.act) {
                        edit.act(window);
                        return;
                    }
                    if (!edit.args.empty()) {
                        lua_State* L = DocFlexCommmander::Get().NewLuaState();
                        for (long n : edit.args)
                            lua_pushnumber(L, static_cast<lua_Number>(n));
                    }
                    window.ExecuteCommand(edit.command);
                    },
                    edit.painted);
                if (!edit.noStep && TheUndoManager().UndoCount() == before) {
                    edit.painted.pop_back();
                    if (edit.after)
                        edit.after(window);
                    continue;   // the command found nothing to do: not counted, nothing to undo
                }
                if (edit.after)
                    edit.after(window);
                if (edit.noStep) {
                    edit.ms.push_back(ms);
                    ++steps;
                    if (TheUndoManager().UndoCount() > before)
                        window.Undo();
                    UpdateWindow(h);
                    ProcessPendingMessages();
                    continue;
                }
                edit.ms.push_back(ms);
                ++steps;
                (edit.ownUndo ? edit.undoMs : undoMs)
                    .push_back(timed([&] { window.Undo(); }, edit.ownUndo ? edit.undoPainted : undoPainted));
                (edit.ownUndo ? edit.redoMs : redoMs)
                    .push_back(timed([&] { window.Redo(); }, edit.ownUndo ? edit.redoPainted : redoPainted));
                // Untimed, and settled as the timed steps are: drawn, and what the paint left
                // for the message loop's next turn done, so that the next edit starts idle.
                window.Undo();
                UpdateWindow(h);
                ProcessPendingMessages();
            }
        }
        WritePicture(window, "ninth-edits");
    });
    if (!ran || page < 0) {
        state.SkipWithError("the window did not show the Ninth");
        return;
    }
    const auto median = [](std::vector<double> v) {
        if (v.empty())
            return -1.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (const Edit& edit : edits) {
        state.counters[edit.counter] = median(edit.ms);
        if (chosen(edit.counter))
            state.counters[std::string(edit.counter) + "_painted"] = median(edit.painted);
        if (edit.ownUndo) {
            state.counters[std::string(edit.counter) + " undo"] = median(edit.undoMs);
            state.counters[std::string(edit.counter) + " redo"] = median(edit.redoMs);
            if (chosen(edit.counter)) {
                state.counters[std::string(edit.counter) + " undo_painted"] = median(edit.undoPainted);
                state.counters[std::string(edit.counter) + " redo_painted"] = median(edit.redoPainted);
            }
        }
    }
    state.counters["undo"] = median(undoMs);
    state.counters["redo"] = median(redoMs);
    state.counters["undo_painted"] = median(undoPainted);
    state.counters["redo_painted"] = median(redoPainted);
    state.counters["steps"] = steps;
    state.SetLabel("target 16 ms per edit, until drawn");
}
// TAVRIN_BENCH_ITERATIONS sets the number of runs, e.g. one for an instruction count of a row.
static int EditTableIterations()
{
    if (const char* n = std::getenv("TAVRIN_BENCH_ITERATIONS"); n && std::atoi(n) > 0)
        return std::atoi(n);
    return std::getenv("TAVRIN_BENCH_ONLY") ? 30 : 3;
}
BENCHMARK(BM_EditTableNinth)->Unit(benchmark::kMillisecond)->Iterations(EditTableIterations());

// One click of the note tool into the empty bar 500 of the first staff, until
// the window has been drawn again: the tool and the note command with the
// reformat it asks for, then the paint. Undone between the clicks, untimed.
void BM_NoteToolAddNoteInBar500(benchmark::State& state)
{
    PrivateHome home;
    const fs::path score = WriteLargeScore(home.Root());
    double clickMs = 0, drawMs = 0;
    int bars = 0, staves = 0, added = 0, clicks = 0;
    bool shown = false;
    const bool ran = RunInWindow(score, [&](MainController& window) {
        Doc& doc = window.GetDoc();
        Piece* piece = doc.GetActivePiece();
        if (!piece)
            return;
        bars = piece->NumBars();
        staves = piece->NumStaves();
        const int page = ShowPageAtFullSize(window, kEditBar);
        if (page < 0)
            return;
        shown = true;
        DocController& view = window.ScoreWindow();
        const HWND h = ScoreHandle(window);
        // One click and its undo; the times of the click and of the paint after it.
        struct Times
        {
            double click = 0, draw = 0;
            bool added = false;
        };
        const auto clickOnce = [&]() {
            // The middle of the bar, on the staff's middle line.
            CRect bar;
            piece->GetBarRect(bar, kEditBar, 0);
            const CPoint origin = view.Book().GetPageOrigin(page);
            const int x = view.DocOffset().x + origin.x + static_cast<int>((bar.left + bar.right) / 2 * view.Scale());
            const int y = view.DocOffset().y + origin.y + static_cast<int>((bar.bottom - (bar.bottom - bar.top) / 2) * view.Scale());
            const int before = piece->GetVoice(0)->GetBarRecord(kEditBar)._count;
            const auto t0 = Clock::now();
            SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
            SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
            const auto t1 = Clock::now();
            ProcessPendingMessages();
            const auto t2 = Clock::now();
            const Times times{Milliseconds(t0, t1), Milliseconds(t1, t2),
                              piece->GetVoice(0)->GetBarRecord(kEditBar)._count > before};
            // Undone as the program's Undo does it: the restored voice is laid out
            // again at once, so the next click finds the score laid out.
            window.Undo();
            UpdateWindow(h);
            ProcessPendingMessages();
            return times;
        };
        // The first click of a session also prepares what every later one finds ready
        // (the whole piece's first preparation after loading); it is not timed.
        clickOnce();
        for (auto _ : state) {
            const Times times = clickOnce();
            state.SetIterationTime((times.click + times.draw) / 1000.0);
            clickMs += times.click;
            drawMs += times.draw;
            ++clicks;
            if (times.added)
                ++added;
        }
        WritePicture(window, "large-score");
    });
    if (!ran || !shown) {
        state.SkipWithError("the window did not show the score");
        return;
    }
    if (added != clicks)
        state.SkipWithError("the click added no note");
    state.counters["bars"] = bars;
    state.counters["staves"] = staves;
    state.counters["click_ms"] = clicks ? clickMs / clicks : 0;
    state.counters["draw_ms"] = clicks ? drawMs / clicks : 0;
    state.SetLabel("target 16 ms; click = tool, command and reformat, draw = the paint");
}
BENCHMARK(BM_NoteToolAddNoteInBar500)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

}  // namespace
