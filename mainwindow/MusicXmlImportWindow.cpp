// MusicXmlImportWindow.cpp: the MusicXML import's progress window in the program.
#include "mainwindow/MusicXmlImportWindow.h"

#include "Lib/widgets/ProcessWindow.h"
#include "core/app/Output.h"

ProgramImportUi::ProgramImportUi() = default;

ProgramImportUi::~ProgramImportUi()
{
    Close();
}

void ProgramImportUi::Open(const std::string& caption, const std::vector<std::string>& labels)
{
    Close();
    if (IsQuiet())
        return;
    _controller = std::make_unique<ProcessWinController>();
    for (const std::string& label : labels)
        _controller->AddLine(label);
    _controller->SetState(ImportUi::GetState());
    _scope = std::make_unique<ProcessWindowScope>(*_controller, static_cast<HWND>(TheOutput._owner), caption);
}

void ProgramImportUi::Close()
{
    if (_controller)
        ImportUi::SetState(_controller->GetState());
    // The window goes (and the main window comes back) before its controller.
    _scope.reset();
    _controller.reset();
}

void ProgramImportUi::SetLineText(int line, const std::string& text)
{
    if (_controller)
        _controller->SetLineText(line, text);
}

void ProgramImportUi::SetLineNumber(int line, int number)
{
    if (_controller)
        _controller->SetLineNumber(line, number);
}

void ProgramImportUi::AddMessage(const std::string& text)
{
    if (_controller)
        _controller->AddMessage(text);
}

int ProgramImportUi::GetState() const
{
    // The window's button and Esc change the controller's state.
    return _controller ? _controller->GetState() : ImportUi::GetState();
}

void ProgramImportUi::SetState(int state)
{
    ImportUi::SetState(state);
    if (_controller)
        _controller->SetState(state);
}

bool ProgramImportUi::IsBatch() const
{
    // Without a window nobody could close it.
    return !_controller || !_scope || !_scope->Window();
}

void ProgramImportUi::WaitUntilClosed()
{
    if (_controller)
        _controller->WaitForClose();
}

void InstallProgramMusicXmlImport()
{
    static ProgramImportUi window;
    SetImportUi(&window);
}
