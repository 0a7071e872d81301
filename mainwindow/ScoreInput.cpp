// ScoreInput.cpp: mouse, key and MIDI input of the score window: every event
// goes to the current tool first; what the tool leaves goes to the view (or,
// for keys, to the main window's shortcuts). A failure in a handler is shown
// in the crash dialog and the program goes on.
#include "mainwindow/DocController.h"

#include "Lib/Cursors.h"
#include "Lib/WinHandles.h"
#include "core/app/AppSettings.h"
#include "core/app/ExitException.h"
#include "core/app/NamedSound.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "mainwindow/BaseTools.h"
#include "tools/ClickSearch.h"
#include "tools/ToolKeys.h"
#include "mainwindow/Program.h"
#include "midi/piece/PiecePlayback.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <stdexcept>

namespace {

DocController::CrashDialog& InstalledCrashDialog()
{
    static DocController::CrashDialog dialog;
    return dialog;
}

int DefaultCrashDialog(const std::string& handler, const std::string& failure, const std::string& tool)
{
    // The crash dialog with its choices belongs to the program dialogs; until
    // it exists the failure is shown (logged in a quiet run) and the program
    // goes on, which is the dialog's "continue".
    ShowErrorF(_7_("An error occurred in %s:\n%s\n(tool %s)\nTavrin continues; saving the document is advised.",
                   "Fehler in %s:\n%s\n(Werkzeug %s)\nTavrin l\xE4uft weiter; das Dokument sollte gespeichert werden.",
                   "", "", "", "", ""),
               handler.c_str(), failure.c_str(), tool.c_str());
    return 0;
}

StepEntryTarget*& InstalledStepTarget()
{
    static StepEntryTarget* target = nullptr;
    return target;
}

MidiInputDevice*& InstalledMidiInput()
{
    static MidiInputDevice* device = nullptr;
    return device;
}

const char* NoNoteText()
{
    return _7_("No note yet available for enh. exchange", "Noch keine Note f\xFCr enharmonische Verwechslung vorhanden",
               "", "", "", "", "");
}

} // namespace

MidiInputDevice& TheMidiInput()
{
    static MidiInputDevice none;
    return InstalledMidiInput() ? *InstalledMidiInput() : none;
}

void SetMidiInput(MidiInputDevice* device)
{
    InstalledMidiInput() = device;
}

StepEntryTarget* TheStepEntryTarget()
{
    return InstalledStepTarget() ? InstalledStepTarget() : &ProgramStepEntry();
}

void SetStepEntryTarget(StepEntryTarget* target)
{
    InstalledStepTarget() = target;
}

void DocController::SetCrashDialog(CrashDialog dialog)
{
    InstalledCrashDialog() = std::move(dialog);
}

std::string DocController::FailureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::out_of_range&) {
        return "Bereichsverletzung";
    } catch (const std::runtime_error& e) {
        return std::string("RuntimeError:") + e.what();
    } catch (const std::exception& e) {
        return std::string("exception:") + e.what();
    } catch (const char* text) {
        return text ? text : "";
    } catch (...) {
        return "unbekannt";
    }
}

template <class Body>
bool DocController::Guarded(const char* handler, Body body)
{
    try {
        // Clicks, keys and the tools' hit tests read the layout of every system.
        if (Doc* doc = GetDoc())
            doc->FinishLayout();
        return body();
    } catch (const ovExitException&) {
        throw;
    } catch (const ovLastChanceException&) {
        throw;
    } catch (...) {
        const std::string failure = FailureText(std::current_exception());
        const std::string tool = ToolClassName(_pCurTool);
        const CrashDialog& dialog = InstalledCrashDialog();
        const int choice = dialog ? dialog(handler, failure, tool) : DefaultCrashDialog(handler, failure, tool);
        if (choice == 1)
            throw ovLastChanceException();
        if (choice == 2) {
            // Ending after a crash is a failure, not an orderly end with 0.
            PostQuitMessage(kExitFatal);
        }
        return true;
    }
}

namespace {

// The point of a press on a page makes that page current (not in piece view).
void MakePageCurrent(Doc* doc, const ClickInfo& click, bool pieceView)
{
    if (doc && click._page >= 0 && !pieceView && click._page != doc->_currentPage)
        doc->SetCurrentPage(click._page);
}

} // namespace

bool DocController::OnLButtonDown(int x, int y, unsigned keys)
{
    return Guarded("OnLButtonDown", [&] {
        if (!_h.IsNull() && GetCapture() == _h.Handle() && !(keys & MK_RBUTTON))
            ReportProblem("Maus-Capture falsch");
        ClickInfo click(GetDoc(), x, y);
        ClientToDoc(click);
        if (click._page == -1 || !_pCurTool)
            return ChildController::OnLButtonDown(x, y, keys);
        MakePageCurrent(GetDoc(), click, IsPieceView());
        click._pressed = true;
        click._alt = (keys & MK_ALT) != 0;
        ToolResult result;
        _pCurTool->OnLButtonDown(result, click, keys);
        if (!result.handled)
            return ChildController::OnLButtonDown(x, y, keys);
        ProcessToolResult(result);
        _h.CaptureMouse();
        return true;
    });
}

bool DocController::OnLButtonUp(int x, int y, unsigned keys)
{
    return Guarded("OnLButtonUp", [&] {
        ClickInfo click(GetDoc(), x, y);
        ClientToDoc(click);
        ToolResult result;
        if (_pCurTool)
            _pCurTool->OnLButtonUp(result, click, keys);
        if (!result.handled) {
            _h.ReleaseMouse();
            return true;
        }
        ProcessToolResult(result);
        if (!result.keepCapture)
            _h.ReleaseMouse();
        return true;
    });
}

bool DocController::OnRButtonDown(int x, int y, unsigned keys)
{
    return Guarded("OnRButtonDown", [&] {
        if (!_h.IsNull() && GetCapture() == _h.Handle() && !(keys & MK_LBUTTON))
            ReportProblem("Maus-Capture falsch");
        ClickInfo click(GetDoc(), x, y);
        ClientToDoc(click);
        if (click._page != -1 && _pCurTool) {
            MakePageCurrent(GetDoc(), click, IsPieceView());
            click._pressed = true;
            click._rightButton = true;
            click._alt = (keys & MK_ALT) != 0;
            ToolResult result;
            _pCurTool->OnRButtonDown(result, click, keys);
            if (result.handled) {
                ProcessToolResult(result);
                _h.CaptureMouse();
                return true;
            }
        }
        if (AppSettings::_useMove3D && AppSettings::_use3DTool) {
            click._pressed = true;
            click._rightButton = true;
            auto* mover = new Move3DTool(GetDoc(), this);
            ToolResult result;
            mover->OnRButtonDown(result, click, keys);
            if (result.action != ToolResult::kPush)
                delete mover;
            ProcessToolResult(result);
            return true;
        }
        return ChildController::OnRButtonDown(x, y, keys);
    });
}

bool DocController::OnRButtonUp(int x, int y, unsigned keys)
{
    return Guarded("OnRButtonUp", [&] {
        if (!_pCurTool) {
            _h.ReleaseMouse();
            return ChildController::OnRButtonUp(x, y, keys);
        }
        ClickInfo click(GetDoc(), x, y);
        ClientToDoc(click);
        ToolResult result;
        _pCurTool->OnRButtonUp(result, click, keys);
        if (result.handled) {
            ProcessToolResult(result);
            if (!result.keepCapture)
                _h.ReleaseMouse();
            return true;
        }
        if (!result.keepCapture)
            _h.ReleaseMouse();
        return ChildController::OnRButtonUp(x, y, keys);
    });
}

bool DocController::OnMouseMove(int x, int y, unsigned keys)
{
    return Guarded("OnMouseMove", [&] {
        ClickInfo click(GetDoc(), x, y);
        click._pEventData = nullptr;   // the notes palette's default event data comes with the note tools
        const int forced = _pCurTool && _pCurTool->_capturePage ? _pCurTool->_pageIndex : -1;
        ClientToDoc(click, forced);
        click._alt = (keys & MK_ALT) != 0;
        if (click._page == -1) {
            ShowActionPointer(false);
            return ChildController::OnMouseMove(x, y, keys);
        }
        if (_pCurTool) {
            ToolResult result;
            _pCurTool->OnMouseMove(result, click, keys);
            if (ApplyIfHandled(result))
                return true;
        }
        if (Doc* doc = GetDoc(); doc && !IsHandScrolling() && !IsZoomDragging()) {
            if (doc->_currentPage == click._page || IsPieceView()) {
                const ActionHover hover = doc->TrackActionHover(ToPageClick(click, keys));
                ShowActionPointer(hover.handCursor);
                if (hover.tool.kind == SystemToolRequest::kRedrawTool) {
                    InvalidateRect(_h, nullptr, true);
                    return true;
                }
            } else {
                ShowActionPointer(false);
            }
        }
        return ChildController::OnMouseMove(x, y, keys);
    });
}

void DocController::ShowActionPointer(bool overAction)
{
    if (_h.IsNull())
        return;
    // The hand says "this runs something when clicked". Once the mouse has
    // left every action the arrow comes back; another tool's pointer stays.
    if (overAction)
        SetWindowCursor(_h.Handle(), kCursorHand);
    else if (GetWindowCursorId(_h.Handle()) == kCursorHand)
        SetWindowCursor(_h.Handle(), 0);
}

bool DocController::DoubleClick(int x, int y, unsigned keys, bool right)
{
    ClickInfo click(GetDoc(), x, y);
    ClientToDoc(click);
    if (click._page == -1 || !_pCurTool)
        return false;
    MakePageCurrent(GetDoc(), click, IsPieceView());
    click._pressed = true;
    click._doubleClick = !right;
    click._alt = (keys & MK_ALT) != 0;
    ToolResult result;
    if (right)
        _pCurTool->OnRButtonDblclk(result, click, keys);
    else
        _pCurTool->OnLButtonDblclk(result, click, keys);
    if (!result.handled) {
        // The double click the tool ignores is offered to its press slot.
        result = ToolResult();
        if (right) {
            click._rightButton = true;
            _pCurTool->OnRButtonDown(result, click, keys);
        } else {
            _pCurTool->OnLButtonDown(result, click, keys);
        }
    }
    if (!result.handled)
        return false;
    ProcessToolResult(result);
    _h.CaptureMouse();
    return true;
}

bool DocController::OnLButtonDblclk(int x, int y, unsigned keys)
{
    return Guarded("OnLButtonDblclk", [&] { return DoubleClick(x, y, keys, false); });
}

bool DocController::OnRButtonDblclk(int x, int y, unsigned keys)
{
    return Guarded("OnRButtonDblclk", [&] { return DoubleClick(x, y, keys, true); });
}

bool DocController::OnMouseWheel(int delta, int x, int y, WPARAM wParam)
{
    return Guarded("OnMouseWheel", [&] {
        const POINT p = _h.IsNull() ? POINT{x, y} : ScreenToClient(_h.Handle(), POINT{x, y});
        ClickInfo click(GetDoc(), p.x, p.y);
        ClientToDoc(click);
        MakePageCurrent(GetDoc(), click, IsPieceView());
        if (_pCurTool) {
            ToolResult result;
            _pCurTool->OnMouseWheel(result, click, static_cast<unsigned>(wParam), delta);
            if (ApplyIfHandled(result))
                return true;
        }
        return ChildController::OnMouseWheel(delta, x, y, wParam);
    });
}

bool DocController::OnMouseHWheel(int delta, int x, int y, WPARAM wParam)
{
    return Guarded("OnMouseHWheel", [&] {
        const POINT p = _h.IsNull() ? POINT{x, y} : ScreenToClient(_h.Handle(), POINT{x, y});
        ClickInfo click(GetDoc(), p.x, p.y);
        ClientToDoc(click);
        if (click._page != -1 && _pCurTool) {
            MakePageCurrent(GetDoc(), click, IsPieceView());
            ToolResult result;
            _pCurTool->OnMouseHWheel(result, click, static_cast<unsigned>(wParam), delta);
            if (ApplyIfHandled(result))
                return true;
        }
        return ChildController::OnMouseHWheel(delta, x, y, wParam);
    });
}

bool DocController::ApplyIfHandled(ToolResult& result)
{
    if (!result.handled)
        return false;
    ProcessToolResult(result);
    return true;
}

bool DocController::OnKeyDown(WPARAM vkey, LPARAM keyData)
{
    return Guarded("OnKeyDown", [&] {
        ToolResult result;
        if (_pCurTool)
            _pCurTool->OnKeyDown(result, vkey, keyData);
        return ApplyIfHandled(result) || ChildController::OnKeyDown(vkey, keyData);
    });
}

void DocController::ReleaseKeysNoLongerHeld()
{
    const UiServices& ui = TheUi();
    // Each release pops at most one tool; a selector may stand on a shifter.
    for (int guard = 0; guard < 4 && _pCurTool; ++guard) {
        WPARAM released = 0;
        if (_pCurTool->HeldByKey(kVkShift) && !ui.IsShiftDown())
            released = kVkShift;
        else if (_pCurTool->HeldByKey(kVkControl) && !ui.IsCtrlDown())
            released = kVkControl;
        if (released == 0)
            return;
        const Tool* before = _pCurTool;
        OnKeyUp(released, 0);
        if (_pCurTool == before)
            return;
    }
}

bool DocController::OnKeyUp(WPARAM vkey, LPARAM keyData)
{
    return Guarded("OnKeyUp", [&] {
        // A key-up the tool leaves is not passed on.
        ToolResult result;
        if (_pCurTool)
            _pCurTool->OnKeyUp(result, vkey, keyData);
        return ApplyIfHandled(result);
    });
}

bool DocController::OnChar(WPARAM ch, LPARAM keyData)
{
    return Guarded("OnChar", [&] {
        ToolResult result;
        if (_pCurTool)
            _pCurTool->OnChar(result, ch, keyData);
        return ApplyIfHandled(result) || ChildController::OnChar(ch, keyData);
    });
}

bool DocController::OnSysChar(WPARAM ch, LPARAM keyData)
{
    ToolResult result;
    if (_pCurTool)
        _pCurTool->OnSysChar(result, ch, keyData);
    return ApplyIfHandled(result) || (Parent() && Parent()->OnSysChar(ch, keyData));
}

// -- the sequencer's listener and MIDI step entry

void DocController::OnPlayPosition(int bar, int timeSlot)
{
    OnLocation(bar, timeSlot, true, -1);
}

void DocController::OnFillSequencer(void*)
{
    // The piece builds its tracks into the sequencer, which comes with the
    // MIDI player; without it there is nothing to fill.
}

void DocController::OnPlayStopped()
{
    if (Doc* doc = GetDoc())
        if (Piece* piece = doc->GetActivePiece())
            ResetPiecePlayCursor(*piece);
    // Playing suspended step mode; its end brings it back.
    if (_playSuspendedStepMode) {
        _playSuspendedStepMode = false;
        _stepMode = _stepModeBeforePlay;
    }
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void DocController::SetStepMode(bool on)
{
    Doc* doc = GetDoc();
    Piece* piece = doc && doc->GetActivePieceIndex() != -1 ? doc->GetActivePiece() : nullptr;
    if (!piece)
        return;
    _stepMode = on;
    if (on) {
        PlayNamedSound("Beeppure");
        _pLastStepNote = nullptr;
        PlaceStepCursor(*piece);
        MidiInputDevice& input = TheMidiInput();
        if (!input.AreSequencerDevicesOpen()) {
            input.Open();
            input.Start();
        }
    } else if (!TheMidiInput().AreSequencerDevicesOpen()) {
        TheMidiInput().Stop();
    }
    if (!IsPieceView() && on)
        ScrollToStepCursor();
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void DocController::PlaceStepCursor(Piece& piece)
{
    const int lastBar = std::max(0, piece.NumBars() - 1);
    if (piece.HasBlockSelection()) {
        _stepBar = piece._selectedBlocks.front().firstBar;
        _stepStaff = piece._selectedBlocks.front().firstStaff;
    } else if (!IsPieceView()) {
        // Into the bars of the current page's systems of this piece; a page
        // without them counts as the piece's first system.
        const int page = std::max(0, GetDoc()->_currentPage);
        int first = -1, last = -1;
        CRect rect;
        for (int b = 0; b <= lastBar; ++b)
            if (piece.GetBarRect(rect, b) == page) {
                if (first < 0)
                    first = b;
                last = b;
            }
        if (first < 0) {
            const int firstPage = piece.GetBarRect(rect, 0);
            first = 0;
            last = 0;
            while (last < lastBar && piece.GetBarRect(rect, last + 1) == firstPage)
                ++last;
        }
        _stepBar = std::clamp(_stepBar, first, last);
    }
    _stepBar = std::clamp(_stepBar, 0, lastBar);
    _stepStaff = std::clamp(_stepStaff, 0, std::max(0, piece.NumStaves() - 1));
}

bool DocController::IsSpecialRespellChord() const
{
    return _heldKeys.size() == 2 && std::find(_heldKeys.begin(), _heldKeys.end(), 36) != _heldKeys.end() &&
           std::find(_heldKeys.begin(), _heldKeys.end(), 37) != _heldKeys.end();
}

void DocController::PlaySignalPreview()
{
    // The signal preview sounds through the MIDI player; without one, the
    // tone of the system stands in.
    TheUi().Beep();
}

void DocController::AfterStepEntry(int bar)
{
    if (bar < 0)
        return;
    _stepBar = bar;
    if (IsPieceView())
        ScrollToBar(bar);
    else
        ScrollToStepCursor();
    GetDoc()->Reformat();
}

void DocController::OnMidiInput(int status, int key, int velocity)
{
    Doc* doc = GetDoc();
    Piece* piece = doc && doc->GetActivePieceIndex() != -1 ? doc->GetActivePiece() : nullptr;
    if (!_stepMode || !piece)
        return;
    const int kind = status & 0xF0;
    const bool noteOn = kind == 0x90 && velocity > 0;
    const bool noteOff = kind == 0x80 || (kind == 0x90 && velocity == 0);
    StepEntryTarget* target = TheStepEntryTarget();
    if (noteOn) {
        if (!AppSettings::_suppressRepeatedChords && _heldKeyCount == 0 && target && target->IsStepBarFull(*piece, _stepStaff, _stepBar))
            PlaySignalPreview();
        if (std::find(_heldKeys.begin(), _heldKeys.end(), key) == _heldKeys.end())
            _heldKeys.push_back(key);
        ++_heldKeyCount;
        return;
    }
    if (!noteOff || _heldKeyCount == 0)
        return;
    if (--_heldKeyCount > 0)
        return;
    // The last key of the chord was released.
    if (IsSpecialRespellChord()) {
        if (!_pLastStepNote)
            ReportProblem("%s", NoNoteText());
        else if (target && target->RespellEnharmonic(*piece, _pLastStepNote, -1))
            doc->Reformat();
        _heldKeys.clear();
        return;
    }
    const std::vector<int> keys = _heldKeys;
    _heldKeys.clear();
    void* note = nullptr;
    const int bar = target->AppendStepNote(*piece, _stepStaff, _stepBar, keys, TheUi().IsShiftDown(), &note);
    if (bar < 0)
        return;
    _pLastStepNote = note;
    AfterStepEntry(bar);
}

void DocController::RespellLastStepNote()
{
    const int pitchClass = _heldKeys.empty() ? -1 : _heldKeys.front() % 12;
    _heldKeyCount = 0;
    _heldKeys.clear();
    if (!_pLastStepNote) {
        ReportProblem("%s", NoNoteText());
        return;
    }
    StepEntryTarget* target = TheStepEntryTarget();
    Doc* doc = GetDoc();
    Piece* piece = doc && doc->GetActivePieceIndex() != -1 ? doc->GetActivePiece() : nullptr;
    if (!target || !piece || !target->RespellEnharmonic(*piece, _pLastStepNote, pitchClass)) {
        _pLastStepNote = nullptr;
        ReportProblem("%s", _7_("Recently added note is invalid. Enharmonic change not posssible.",
                                "Zuletzt eingegebene Note nicht mehr g\xFCltig.\nEnharmonische Verwechslung nicht "
                                "m\xF6glich.",
                                "", "", "", "", ""));
        return;
    }
    GetDoc()->Reformat();
}

void DocController::EnterHeldChord()
{
    _heldKeyCount = 0;
    _heldKeys.clear();
    Doc* doc = GetDoc();
    Piece* piece = doc && doc->GetActivePieceIndex() != -1 ? doc->GetActivePiece() : nullptr;
    StepEntryTarget* target = TheStepEntryTarget();
    if (!piece || !target)
        return;
    if (target->IsStepBarFull(*piece, _stepStaff, _stepBar))
        PlaySignalPreview();
    void* note = nullptr;
    const int bar = target->AppendStepNote(*piece, _stepStaff, _stepBar, {}, false, &note);
    if (bar < 0)
        return;
    _pLastStepNote = note;
    AfterStepEntry(bar);
}
