// DocumentState.cpp: the hooks of the document library, back to their defaults or, for the
// services installed from above (CommandsState.cpp), to those services before every test.
#include "document/DocFormats.h"
#include "document/DocPageList.h"
#include "document/DocShapes.h"
#include "document/DocStorage.h"
#include "document/FrameClicks.h"
#include "document/OxelCommandRunner.h"
#include "document/PagePainter.h"
#include "document/PieceFormatter.h"
#include "document/Snapshots.h"
#include "document/PieceLayoutOperations.h"
#include "midi/SymbolPlayback.h"
#include "testing/ProgramState.h"

namespace {

[[maybe_unused]] const bool registered[] = {
    AddInstalledHook<&ThePieceFormatter, &SetPieceFormatter>("piece formatter"),
    AddInstalledHook<&ThePagePainter, &SetPagePainter>("page painter"),
    AddInstalledHook<&TheFrameClicks, &SetFrameClicks>("frame clicks"),
    AddInstalledHook<&TheDocShapes, &SetDocShapes>("document shapes"),
    AddInstalledHook<&TheDocPagesLayout, &SetDocPagesLayout>("vertical layout"),
    AddInstalledHook<&TheDocStorage, &SetDocStorage>("document storage"),
    AddInstalledHook<&TheDocHistory, &SetDocHistory>("document history"),
    AddInstalledHook<&TheOxelStorage, &SetOxelStorage>("Oxel reader and writer"),
    AddInstalledHook<&TheMusicXMLWriter, &SetMusicXMLWriter>("MusicXML writer"),
    AddInstalledHook<&TheModelCommands, &SetModelCommands>("commands of the model"),
    AddInstalledHook<&ThePieceLayoutOperations, &SetPieceLayoutOperations>("piece layout operations"),
    AddDefaultHook<&SetOxelCommandRunner>("Oxel command runner"),
    AddDefaultHook<&SetSnapshots>("undo snapshots"),
    // Reading a document puts its symbol playback table in force for the whole program.
    AddProgramState("symbol playback table",
                    [] {
                        return [table = SymbolPlaybackTable::Instance()] { SymbolPlaybackTable::Instance() = table; };
                    }),
};

} // namespace
