// DocObject.cpp: the document's file names, the active piece moved and repaired, selection
// questions, a suggested file name and the symbol piece.
#include "document/Doc.h"

#include "core/app/Output.h"
#include "core/files/PathUtils.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/Piece.h"
#include "document/PieceLyricsText.h"

#include <algorithm>

void Doc::SetPath(const std::string& path)
{
    _path = path;
    _name.clear();
    _sourcePath.clear();
}

void Doc::SetNameAndSource(const std::string& name, const std::string& source)
{
    _path.clear();
    _name = name;
    _sourcePath = source;
}

void Doc::SetUnnamed()
{
    _path = GetUnnamedDocText();
    _name.clear();
    _sourcePath.clear();
}

std::string Doc::GetFolder() const
{
    return GetPathOnly(GetPathOrName());
}

std::string Doc::GetFileTitle() const
{
    return GetFileTitleFromPath(GetPathOrName());
}

std::string Doc::GetFileName() const
{
    return GetFileNameFromPath(GetPathOrName());
}

bool Doc::RequireSaved() const
{
    if (!IsUnnamed())
        return false;
    ShowMessageF("%s", _7_("The document has to be saved first.", "Zuerst mu\xdf das Dokument abgespeichert werden.",
                           "Eerst moet het document opgeslagen worden.", "Dokumentet skal f\xf8rst gemmes.",
                           "Dokumentet m\xe5ste sparas f\xf6rst.", "", "Nejprve je nutno ulo\x9eit dokument."));
    return true;
}

bool Doc::IsPieceView() const
{
    const Piece* piece = GetActivePiece();
    return piece && piece->_rollView;
}

bool Doc::SetActivePiece(const Piece* piece)
{
    if (!piece || piece->_isActive)
        return false;
    return SetActivePiece(GetPieceIndex(piece));
}

bool Doc::ActivateNextPiece()
{
    const int a = GetActivePieceIndex();
    return NumPieces() >= 2 && a + 1 < NumPieces() && SetActivePiece(a + 1);
}

bool Doc::ActivatePreviousPiece()
{
    const int a = GetActivePieceIndex();
    return NumPieces() >= 2 && a > 0 && SetActivePiece(a - 1);
}

bool Doc::ActivateLastPiece()
{
    return NumPieces() > 0 && SetActivePiece(NumPieces() - 1);
}

void Doc::NormalizeActivePiece()
{
    // An index past the end starts again at the first piece, not at the last.
    if (_activePiece.index >= NumPieces())
        _activePiece.index = 0;
    ValidateActivePiece();
    NotifyDocChanged();
}

std::unique_ptr<Piece> Doc::DetachPiece(const Piece* piece)
{
    const int r = GetPieceIndex(piece);
    if (r < 0)
        return nullptr;
    // The piece before the removed active one takes over; for the first, the one after it.
    const int a = _activePiece.index;
    if (r < a || (r == a && r > 0))
        --_activePiece.index;
    std::unique_ptr<Piece> detached = std::move(_pieces[static_cast<size_t>(r)]);
    _pieces.erase(_pieces.begin() + r);
    // The piece list owns the pieces; the vertical list and the pages only point at them, so a
    // piece handed over leaves them too and the caller may drop it.
    const int listIndex = FindVListIndexOfPiece(detached.get());
    if (listIndex >= 0)
        _vlist.erase(_vlist.begin() + listIndex);   // its deleter leaves pieces alone
    ForgetPageFrames(detached.get());
    detached->_isActive = false;
    ValidateActivePiece();
    return detached;
}

bool Doc::HasSelection() const
{
    const Piece* piece = GetActivePiece();
    return piece && piece->HasSelection();
}

bool Doc::HasBlockSelection() const
{
    const Piece* piece = GetActivePiece();
    return piece && piece->HasBlockSelection();
}

int Doc::GetSelectionState() const
{
    // While the music runs the keys do what the playing asks for, whatever is selected.
    if (IsPlaying())
        return 3;
    if (HasBlockSelection())
        return 2;
    return HasSelection() ? 1 : 0;
}

std::string Doc::SuggestFileName(bool lyrics) const
{
    const Piece* piece = GetActivePiece();
    if (!piece)
        return "";
    std::string name = piece->GetTitleText();
    RemoveInvalidFileNameChars(name);
    Trim(name);
    if (lyrics && name.size() < 6) {
        std::string words = GetLyricsText(*piece, 0);
        RemoveInvalidFileNameChars(words);
        if (words.size() > 40)
            words.resize(40);
        name = name.empty() ? words : name + " " + words;
    }
    return name;
}

std::string Doc::GetSnapshotFolder()
{
    if (_snapPath.empty())
        _snapPath = GetFolder() + "Snapshots/";
    return _snapPath;
}

std::string Doc::ActivePieceDumpText() const
{
    return FormatBounded(64, "Aktives St\xfc" "ck: %d (von %d)\n", _activePiece.index, NumPieces());
}

Piece* Doc::GetSymbolPiece()
{
    if (!_symbolPiece)
        CreateSymbolPiece();
    return _symbolPiece.get();
}

void Doc::CreateSymbolPiece()
{
    auto piece = std::make_unique<Piece>(this);
    piece->SetupSingleBar(Key(0), Meter(1, 4, 4), -1);
    _symbolPiece = std::move(piece);
}
