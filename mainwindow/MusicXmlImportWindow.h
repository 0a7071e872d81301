// MusicXmlImportWindow.h: the progress window a MusicXML import runs under in
// the program, over the disabled main window.
#pragma once

#include "interchange/musicxml/ImportUi.h"

#include <memory>
#include <optional>

class ProcessWinController;
class ProcessWindowScope;

// Shows the import's lines and messages in a progress window over the main
// window, which stays disabled until the import ends. Quiet runs show nothing
// and wait for nobody.
class ProgramImportUi final : public ImportUi
{
public:
    ProgramImportUi();
    ~ProgramImportUi() override;

    void Open(const std::string& caption, const std::vector<std::string>& labels) override;
    void Close() override;
    void SetLineText(int line, const std::string& text) override;
    void SetLineNumber(int line, int number) override;
    void AddMessage(const std::string& text) override;
    int GetState() const override;
    void SetState(int state) override;
    bool IsBatch() const override;
    void WaitUntilClosed() override;

    // The open window's controller; null while no import runs.
    ProcessWinController* Controller() const { return _controller.get(); }

private:
    std::unique_ptr<ProcessWinController> _controller;
    std::unique_ptr<ProcessWindowScope> _scope;   // goes before the controller it shows
};

// The MusicXML imports of the program run under the window above.
void InstallProgramMusicXmlImport();
