// ImportUi.h: what the MusicXML import shows while it runs (progress lines,
// messages, the disabled main window) behind an interface, with a headless
// default so that batch runs and tests never open or wait for a window.
#pragma once

#include "platform/ScopedHook.h"

#include <string>
#include <vector>

class ImportUi
{
public:
    // States of the progress window.
    enum State : int {
        StateRunning = 0,
        StateCancelled = 1,    // the user asked to stop; the import ends before the next note
        StateWaitForUser = 2,  // a fatal error is shown until the user closes the window
        StateBatch = 3,        // a fatal error in batch mode: nobody waits
    };

    virtual ~ImportUi() = default;

    // Opens the progress window with its caption and line labels and disables
    // the main window; Close undoes both.
    virtual void Open(const std::string& caption, const std::vector<std::string>& labels) { (void)caption, (void)labels; }
    virtual void Close() {}

    virtual void SetLineText(int line, const std::string& text) { (void)line, (void)text; }
    virtual void SetLineNumber(int line, int number) { (void)line, (void)number; }
    virtual void AddMessage(const std::string& text) { (void)text; }

    virtual int GetState() const { return _state; }
    virtual void SetState(int state) { _state = state; }
    // True when nobody can answer a window (batch runs, tests).
    virtual bool IsBatch() const { return true; }
    // After a fatal error: waits until the user closes the window. Headless
    // windows return at once.
    virtual void WaitUntilClosed() {}

private:
    int _state = StateRunning;
};

// The headless window: keeps what an import shows so that tests can read it.
class RecordingImportUi : public ImportUi
{
public:
    void SetLineText(int line, const std::string& text) override
    {
        if (line >= 0 && line < 4)
            lines[line] = text;
    }
    void SetLineNumber(int line, int number) override { SetLineText(line, std::to_string(number)); }
    void AddMessage(const std::string& text) override { messages.push_back(text); }

    std::string lines[4];
    std::vector<std::string> messages;
};

// The window the import drivers use: the one the window library installs,
// else a headless one (nothing shown, nobody waited for).
ImportUi& TheImportUi();
// Null puts the headless window back.
void SetImportUi(ImportUi* ui);
using ScopedImportUi = ScopedHook<&SetImportUi>;   // tests
