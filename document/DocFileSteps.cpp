// DocFileSteps.cpp: what the document does around reading and writing its files:
// every piece brought up to date after a load, and the stamps of a new document.
#include "document/Doc.h"

#include "core/app/App.h"
#include "document/Piece.h"

void Doc::RebuildAllPieces()
{
    for (auto& piece : _pieces)
        piece->Rebuild();
    Reformat();
}

void Doc::UpdateAllPieces()
{
    ValidateActivePiece();
    for (const auto& piece : _pieces)
        piece->CheckConsistency();
}

void Doc::StampNow()
{
    _created.SetNow(App::GetMajorVersion(), App::GetMinorVersion(), App::GetBuildNumber());
    _changed = _created;
}
