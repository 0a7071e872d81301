// ProgramWindow.h: what the program's start-up asks of the main window.
//
// The window library's main window fills this interface and installs a
// factory; the entry point creates the window through it after the document
// commands exist, shows it, hands it the first document and runs its message
// loop. Without a factory (today, and in runs without a display) the program
// has no main window: batch commands run as usual, and an interactive start
// says that there is no main window and ends.
#pragma once

#include <functional>
#include <memory>
#include <string>

class MainCommandPool;

class ProgramWindow
{
public:
    virtual ~ProgramWindow() = default;
    // Shows the window with a show command (5 normal, 6 minimised, 3 maximised)
    // and paints it at once.
    virtual void Display(int showCommand) = 0;
    // The caption and status after the document changed its name or state.
    virtual void UpdateTitle() = 0;
    // Applies the zoom and scroll position a loaded document asked for.
    virtual void ApplyViewRequest() {}
    // Runs the message loop until the window ends it; returns its quit code.
    // Exceptions that end the program (ovExitException, ovLastChanceException)
    // are let through to the entry point.
    virtual int RunMessageLoop() = 0;
    // Ends the message loop in an orderly way (the program's exit command).
    virtual void EndMessageLoop() {}
    // Puts the window where the last run left it ("WindowPos"); the stored
    // show state replaces showCommand unless the start asked for a minimised window.
    virtual void RestorePlacement(int& showCommand) { (void)showCommand; }
    // Stores the window's place and size for the next start.
    virtual void SavePlacement() {}
    // Reads the menu file again and installs the menu it makes.
    virtual void ReloadMenu() {}
    // Saves a rescue copy of the document after a fatal error; true when it was written.
    virtual bool EmergencySave() { return false; }
    // The score window shows the document from its first page again, after
    // the piece it showed alone went away.
    virtual void ResetScoreView() {}
    // Leaves piece view when the score window shows it (the pieces go back
    // onto pages); true when it was shown.
    virtual bool LeavePieceView() { return false; }
    // Shows the active piece in piece view, from its start with `fromStart`.
    virtual void EnterPieceView(bool fromStart) { (void)fromStart; }
    // Leaves piece view for a while (a save); true when it was shown. Resume
    // shows it again at the place it had.
    virtual bool PausePieceView() { return false; }
    virtual void ResumePieceView() {}
};

// Makes the main window for the document commands; null when it cannot be made.
using ProgramWindowFactory = std::function<std::unique_ptr<ProgramWindow>(MainCommandPool& pool)>;

// Installs the factory (an empty one removes it).
void SetProgramWindowFactory(ProgramWindowFactory factory);
const ProgramWindowFactory& GetProgramWindowFactory();
