// DocController.h: the score window as an editor: the stack of mouse tools
// whose top tool takes every mouse and key event, the results the tools
// answer with, MIDI step entry, and the window's command table.
//
// Index 0 of the stack is the base-tool slot: the palettes put their tool
// there and keep owning it. Every tool above it was pushed and belongs to the
// stack: it is deleted when popped, replaced, refused or when the window goes.
#pragma once

#include "commands/tables/CommandManager.h"
#include "mainwindow/MidiInput.h"
#include "mainwindow/ScoreWindow.h"
#include "tools/Tool.h"
#include "tools/ToolHost.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CommandHolder;
class Piece;
class TextObject;

class DocController : public ChildController, public MidiListener, public ToolHost
{
public:
    DocController();
    ~DocController() override;

    // -- life cycle (ScoreTools.cpp)
    bool OnCreate(CREATESTRUCT* create) override;
    void Init();
    void InitDoc();

    // -- the tool stack
    void PushTool(Tool* tool);
    void ReplaceTool(Tool* tool);
    void PopTool();
    void SetBaseTool(Tool* tool);
    void ClearBaseTool();
    int GetToolStackDepth() const { return static_cast<int>(_toolStack.size()); }
    Tool* GetCurrentTool() const { return _pCurTool; }
    Tool* GetBaseTool() const { return _toolStack.front(); }
    bool IsCurrentToolIdle() const;
    // Ends the tools that live while Shift or Ctrl is held when the key is no
    // longer down: a modal dialog that had the keyboard took its release.
    void ReleaseKeysNoLongerHeld();
    bool CanPushTool();
    void DumpToolStack() const;
    // The stack as the dump's first line shows it, for tests and the trace.
    std::string ToolStackText() const;
    bool ProcessToolResult(ToolResult& result);
    void GoToLocation(int bar, int staff);
    void OnLocation(int bar, int timeSlot, bool play, int staff);
    void OnFormatted();
    void OnLayoutChanged() override;

    // -- what the tools use of the window
    HWND ToolWindow() const override { return _h.Handle(); }
    double ToolScale() const override { return Scale(); }
    void BeginHandScroll(int x, int y) override { ChildController::BeginHandScroll(x, y); }
    void BeginZoomDrag(int y) override { ChildController::BeginZoomDrag(y); }
    void EndZoomDrag() override { ChildController::EndZoomDrag(); }
    void EndDrag() override { ChildController::EndDrag(); }
    void RedrawView() override;

    // -- input (ScoreInput.cpp)
    bool OnMouseMove(int x, int y, unsigned keys) override;
    bool OnLButtonDown(int x, int y, unsigned keys) override;
    bool OnLButtonDblclk(int x, int y, unsigned keys) override;
    bool OnLButtonUp(int x, int y, unsigned keys) override;
    bool OnRButtonDown(int x, int y, unsigned keys) override;
    bool OnRButtonDblclk(int x, int y, unsigned keys) override;
    bool OnRButtonUp(int x, int y, unsigned keys) override;
    bool OnKeyDown(WPARAM vkey, LPARAM keyData) override;
    bool OnKeyUp(WPARAM vkey, LPARAM keyData) override;
    bool OnChar(WPARAM ch, LPARAM keyData) override;
    bool OnSysChar(WPARAM ch, LPARAM keyData) override;
    bool OnMouseWheel(int delta, int x, int y, WPARAM wParam) override;
    bool OnMouseHWheel(int delta, int x, int y, WPARAM wParam) override;

    void OnPlayPosition(int bar, int timeSlot) override;
    void OnMidiInput(int status, int key, int velocity) override;
    void OnFillSequencer(void* sequencer) override;
    void OnRecordingDone(void* recorded) override;
    void OnPlayStopped() override;

    void SetStepMode(bool on);
    bool IsStepMode() const { return _stepMode; }
    void EnterHeldChord();
    void RespellLastStepNote();
    bool IsSpecialRespellChord() const;
    const std::vector<int>& HeldKeys() const { return _heldKeys; }
    int HeldKeyCount() const { return _heldKeyCount; }
    // The step cursor (bar, staff) of the active piece.
    int StepCursorBar() const { return _stepBar; }
    int StepCursorStaff() const { return _stepStaff; }

    // -- commands (ScoreCommands.cpp)
    static const CommandItem<DocController>* CommandItems();
    // The caption of a command id of the table; "?????" for an unknown id.
    static const char* GetDocControllerCommandText(int id);
    CommandManager<DocController>* ControllerCommands() const { return _pControllerCommands.get(); }

    int IsAnyPieceActive();
    int GetGridDisplayState();
    int GetStaffGridDisplayState();
    int GetStepModeState();
    int IsOwnClipboardFormatReady();
    int IsTextClipboardReady();

    void ScrollToBar(int bar);
    void ScrollToStepCursor();
    void ScrollToBarRect(int bar, int staff);
    void ScrollToStaffInBar(int bar, int staff);
    void GoToPage(int page);
    void GoToPageNumber(int number);
    void GoToBarNumber(int number);
    void GoToRehearsalMark(int number);

    void CmdLeft();
    void CmdRight();
    void CmdUp();
    void CmdDown();
    void CmdSpace();
    void CmdCtrlHome();
    void CmdCtrlEnd();
    void GoToFirstPage();
    void GoToLastPage();
    void GoToNextPage();
    void GoToPrevPage();
    void GoToBlock();
    void DlgGoTo();
    // The go-to dialog's bar-error mode: each call shows the next bar of a
    // staff that is under- or overfilled; past the last, the list is dropped.
    void NextWronglyFilledBar();
    const std::vector<std::pair<int, int>>& WronglyFilledBars() const { return _barErrors; }
    void StartPlayOrStop();
    void Stop();
    void TogglePaused();
    void StartRecord();
    void DlgRecord();
    void DlgPlay();
    // Records into the active piece with its recording settings (ScoreRecording.cpp); false when it cannot.
    bool StartRecordingNow();
    void ToggleStepmode() { SetStepMode(!_stepMode); }
    void ToggleGridDisplay();
    void ToggleStaffGridDisplay();
    void ReformatActivePiece();
    // (TitleTextCommands.cpp)
    void AppendParagraph();
    void AddPieceText(int position);
    // The paragraph style the next "AppendParagraph" gives its text.
    static int ParagraphStyle();
    void AddTableOfContents();
    void DumpVerticalFormatting();
    void DumpClientWindow();
    void TestFunction();
    void StartTestTimer();
    // A command whose tool comes with the mouse tools: after the checks it
    // says so and pushes nothing.
    void PushToolCommand(const char* caption, bool needsPiece, bool needsFreeStack);
    // Pushes the tool the tools library makes for the command `name`; false when it builds none.
    bool PushNamedTool(const char* name);

    // The crash dialog of the input handlers: the handler's name, the failure
    // text and the current tool's class; answers 1 (rescue and end), 2 (end
    // now) or anything else (go on). The default shows an error box and goes on.
    using CrashDialog = std::function<int(const std::string& handler, const std::string& failure,
                                          const std::string& tool)>;
    static void SetCrashDialog(CrashDialog dialog);
    // The choices of "AddTableOfContents"; false cancels.
    struct TableOfContentsChoices
    {
        bool replace = true;       // an existing table is replaced
        bool alphabetic = false;   // else in page order
        bool numbered = false;
    };
    using TableOfContentsDialog = std::function<bool(Doc&, TableOfContentsChoices&)>;
    static void SetTableOfContentsDialog(TableOfContentsDialog dialog);
    // The go-to dialog: edits the mode (0 bar, 1 page, 2 rehearsal mark,
    // 3 wrongly filled bar, 4 piece) and the number; false cancels.
    using GoToDialog = std::function<bool(int& mode, int& number)>;
    static void SetGoToDialog(GoToDialog dialog);
    // The text of the failure being handled ("RuntimeError:..."), for the dialog.
    static std::string FailureText(std::exception_ptr error);

private:
    template <class Body>
    bool Guarded(const char* handler, Body body);
    bool DoubleClick(int x, int y, unsigned keys, bool right);
    // The hand over a clickable action of the page; off one, the arrow again
    // where the hand was shown.
    void ShowActionPointer(bool overAction);
    // Processes a result the tool handled; false when it did not.
    bool ApplyIfHandled(ToolResult& result);
    void AfterStepEntry(int bar);
    void PlaceStepCursor(Piece& piece);
    void PlaySignalPreview();
    // Pushes the in-place editor on a text made for it, holding the step that
    // made it; `removeWhenEmpty` takes the text out when it is left empty.
    void StartTextEditing(TextObject* text, CPoint origin, std::unique_ptr<CommandHolder> command,
                          std::function<void()> removeWhenEmpty, int* styleTarget);

    Tool* _pCurTool = nullptr;
    std::vector<Tool*> _toolStack{nullptr};
    bool _stepMode = false;
    bool _stepModeBeforePlay = false;
    bool _playSuspendedStepMode = false;
    int _heldKeyCount = 0;
    std::vector<int> _heldKeys;
    void* _pLastStepNote = nullptr;
    int _stepBar = 0, _stepStaff = 0;
    std::vector<std::pair<int, int>> _barErrors;   // (staff, bar) of the bar-error search
    int _barErrorPosition = -1;
    std::unique_ptr<CommandManager<DocController>> _pControllerCommands;
    std::unique_ptr<CommandManager<Doc>> _pDocCommands;
};
