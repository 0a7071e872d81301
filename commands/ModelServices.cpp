// ModelServices.cpp: the model's hooks filled by the layout, files, MusicXML and commands libraries.
#include "commands/ModelServices.h"

#include "commands/selection/PieceCommands.h"
#include "commands/selection/SLInterpreter.h"
#include "commands/undo/DocUndoHistory.h"
#include "document/DocFormats.h"
#include "document/DocStorage.h"
#include "files/FilesServices.h"
#include "interchange/musicxml/MusicXMLExport.h"
#include "layout/LayoutServices.h"

namespace {

class SelectionCommands final : public ModelCommands
{
public:
    void ExecuteSLCommand(Piece& piece, int opcode) override { ::ExecuteSLCommand(piece, opcode); }
    bool ScaleStaffSize(Piece& piece, float factor) override { return ::ScaleStaffSize(piece, factor); }
};

SelectionCommands theCommands;

} // namespace

void InstallModelServices()
{
    InstallLayoutServices();
    InstallFilesServices();
    InstallMusicXMLServices();
    SetDocHistory(&TheDocUndoHistory());
    SetModelCommands(&theCommands);
}
