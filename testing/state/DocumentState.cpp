// DocumentState.cpp: the hooks of the document library, back to their defaults before every test.
#include "document/DocStorage.h"
#include "document/OxelCommandRunner.h"
#include "document/PagePainter.h"
#include "document/PieceFormatter.h"
#include "document/Snapshots.h"
#include "midi/SymbolPlayback.h"
#include "testing/ProgramState.h"

namespace {

[[maybe_unused]] const bool registered[] = {
    AddDefaultHook<&SetPieceFormatter>("piece formatter"),
    AddDefaultHook<&SetPagePainter>("page painter"),
    AddDefaultHook<&SetDocStorage>("document storage"),
    AddDefaultHook<&SetDocHistory>("document history"),
    AddDefaultHook<&SetOxelCommandRunner>("Oxel command runner"),
    AddDefaultHook<&SetSnapshots>("undo snapshots"),
    // Reading a document puts its symbol playback table in force for the whole program.
    AddProgramState("symbol playback table",
                    [] {
                        return [table = SymbolPlaybackTable::Instance()] { SymbolPlaybackTable::Instance() = table; };
                    }),
};

} // namespace
