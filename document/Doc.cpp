// Doc.cpp: the document object: construction and reset, observers, pieces, information, deferred commands.
#include "document/Doc.h"

#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/diag/IndexCheck.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/DocPageList.h"
#include "document/DocSequencer.h"
#include "document/Piece.h"
#include "document/OxelCommandRunner.h"
#include "platform/UiServices.h"
#include "text/TextStyleManager.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Commands that a loaded file may ask to run after loading: each only refreshes
// the view, moves between voices or applies an undoable edit of the loaded
// document. Nothing here writes files, starts programs, runs scripts or quits.
const char* const kAllowedDeferredCommands[] = {
    "RefreshTotal", "SwitchToVoice1", "SwitchToVoice2", "SwitchToVoice3", "SwitchToVoice4",
    "ContinueNumbering", "FillWithRests", "CutEmptyBars", "CutLastEmptyBar",
};

} // namespace

std::string Doc::GetUnnamedDocText()
{
    return _7_("unnamed", "unbenannt", "naamloos", "UdenNavn", "Namnl\xf6s", "", "Bezejmenn\xfd");
}

Doc::Doc()
    : _pTextStyles(std::make_unique<TextStyleManager>())
{
    _path = GetUnnamedDocText();
    // A document made by this run carries this run's version, as a save would stamp it.
    _created.SetNow(App::GetMajorVersion(), App::GetMinorVersion(), App::GetBuildNumber());
    _changed = _created;
    // A new document shows one empty page before its first layout, as its page count says.
    TheDocPagesLayout().LayOutPages(*this);
    ValidateActivePiece();
}

Doc::~Doc()
{
    _busy = true;
    // The undo list is left alone: undo and the loaders build short-lived documents of their
    // own while a step runs.
    try {
        Clear();
    } catch (const std::out_of_range&) {
        ErrorBox("out_of_range in the Doc-destructor");
    }
}

void Doc::Reset()
{
    _busy = true;
    Clear();
    InitDefaults();
    _path = GetUnnamedDocText();
    SetDefaultHeaderFooter();
    _modified = false;
    ReformatDocumentVertical();
    _busy = false;
    NotifyDocChanged();
}

void Doc::Clear()
{
    _symbolPiece.reset();
    _docTitle.clear();
    _docComposer.clear();
    _docAuthor.clear();
    _docKeywords.clear();
    _docHistory.clear();
    _docComment.clear();
    _activePiece.index = -1;
    // The pieces go: the sequencer lets go of the song it made of one.
    if (_pSequencer)
        _pSequencer->UpdateSong(nullptr, true);
    _songPiece = nullptr;
    _pages.reset();      // they point into the list
    _vlist.clear();
    _pieces.clear();
    _deferredCommands.clear();
    _currentPage = -1;
    _pageLayout.headerL.clear();
    _pageLayout.headerC.clear();
    _pageLayout.headerR.clear();
    _pageLayout.footerL.clear();
    _pageLayout.footerC.clear();
    _pageLayout.footerR.clear();
    _fileVersion = 131;
    _fileKind = 3;
}

void Doc::InitDefaults()
{
    _docTitle.clear();
    _docComposer.clear();
    _docAuthor.clear();
    _docKeywords.clear();
    _docHistory.clear();
    _docComment.clear();
    _docScript.clear();
    _imagePath.clear();
    _imagePathPrint.clear();
    _allowRedundantClefChanges = false;
    _musicFontName = "Tavrin";
    _statistics.Reset();
    _noSavePrompt = false;
    _archiveNumber = 0;
    _pageCount = 1;
    _currentPage = -1;
    _partIndex = 0;
    _showAllElements = true;
    _fixedPages = false;
    _stretchPieceFrames = _stretchLastPieceFrame = 0;
    _maxVerticalOvershoot = 0;
    _concertPitch = false;
    _keepSelections = false;
    _newerVersionLoaded = false;
    _dropMode = 0;
    _fileVersion = 131;
    _fileKind = 3;
    // A document made by this run carries this run's version, as a save would stamp it.
    _created.SetNow(App::GetMajorVersion(), App::GetMinorVersion(), App::GetBuildNumber());
    _changed = _created;
    // The page format's size, margins and symmetric layout stay; the rest is the default again.
    _pageLayout.hOffset = -700;
    _pageLayout.vOffset = -500;
    _pageLayout.headerDistance = 300;
    _pageLayout.footerDistance = 350;
    _pageLayout.pageNumberStart = 1;
    _pageLayout.emptyStylePages.clear();
    _snapResolution = 96;
    _snapInterval = 800;
    _snapCursor = true;
    _pieceViewActions.clear();
    _symbolPiece.reset();   // made again when asked for
}

// -- observers

void Doc::AddObserver(DocObserver* observer)
{
    _observers.push_back(observer);
    for (auto& piece : _pieces)
        piece->SetUpdateFlags(Piece::kPages);
}

void Doc::RemoveObserver(DocObserver* observer)
{
    _observers.erase(std::remove(_observers.begin(), _observers.end(), observer), _observers.end());
}

void Doc::NotifyDocChanged()
{
    for (DocObserver* o : _observers)
        o->OnDocChanged();
}

void Doc::NotifyLayoutChanged()
{
    for (DocObserver* o : _observers)
        o->OnLayoutChanged();
}

void Doc::AddStaffheightObserver(StaffheightObserver* observer)
{
    _staffheightObservers.push_back(observer);
}

void Doc::RemoveStaffheightObserver(StaffheightObserver* observer)
{
    _staffheightObservers.erase(std::remove(_staffheightObservers.begin(), _staffheightObservers.end(), observer),
                                _staffheightObservers.end());
}

void Doc::NotifyStaffheightChanged()
{
    for (StaffheightObserver* o : _staffheightObservers)
        o->OnStaffheightChanged();
}

// -- pieces

Piece* Doc::GetPiece(int i) const
{
    TAVRIN_ASSERT_INDEX(IsValidPieceIndex(i), "piece index " + std::to_string(i) + " out of range ("
                                                   + std::to_string(NumPieces()) + " pieces)");
    return _pieces[static_cast<size_t>(i)].get();
}

int Doc::GetPieceIndex(const Piece* piece) const
{
    for (size_t i = 0; i < _pieces.size(); ++i)
        if (_pieces[i].get() == piece)
            return static_cast<int>(i);
    return -1;
}

int Doc::IndexOfPiece(const Piece* piece) const
{
    const int i = GetPieceIndex(piece);
    return i < 0 ? NumPieces() : i;
}

Piece* Doc::AddPiece(std::unique_ptr<Piece> piece, int at)
{
    if (at < 0 || at > NumPieces())
        at = NumPieces();
    Piece* p = piece.get();
    p->_pDoc = this;
    // In the vertical list an appended piece goes to the end; an inserted one right
    // after the piece before it, or before the first piece.
    int place = NumVListElements();
    if (at < NumPieces() && at > 0) {
        const int before = FindVListIndexOfPiece(_pieces[static_cast<size_t>(at - 1)].get());
        if (before >= 0)
            place = before + 1;
    } else if (at < NumPieces()) {
        const int first = FindVListIndexOfPiece(_pieces.front().get());
        if (first >= 0)
            place = first;
    }
    _vlist.insert(_vlist.begin() + place, VListPtr(p));
    _pieces.insert(_pieces.begin() + at, std::move(piece));
    if (_activePiece.index >= at)
        ++_activePiece.index;
    // The piece is still filled by the caller: the sequencer hears of it from the
    // validation that ends the load or the operation.
    RepairActivePieceIndex();
    return p;
}

std::unique_ptr<Piece> Doc::RemovePieceAt(int i)
{
    return DetachPiece(GetPiece(i));
}

Piece* Doc::GetActivePiece() const
{
    if (IsValidPieceIndex(_activePiece.index))
        return _pieces[static_cast<size_t>(_activePiece.index)].get();
    if (_activePiece.index != -1 || _pieces.empty())
        return nullptr;
    // Pieces without an active one: an operation lost it. The first piece takes over and the
    // user hears of it, so the step that lost it can be reported.
    ShowMessage(_7_("Tavrin has catched error 1.",
                    "Absturz konnte abgefangen werden!\nBitte melden Sie die Fehlernummer 1 und\ndie letzten Schritte.",
                    "", "", "", "", ""));
    _activePiece.index = 0;
    for (size_t i = 0; i < _pieces.size(); ++i)
        _pieces[i]->_isActive = i == 0;
    return _pieces.front().get();
}

bool Doc::SetActivePiece(int index)
{
    if (index == _activePiece.index || !IsValidPieceIndex(index))
        return false;
    if (_activePiece.locked) {
        TheUi().Beep();
        return false;
    }
    // The keyboard cursor shows in the new piece exactly when it showed in the old one.
    const Piece* before = IsValidPieceIndex(_activePiece.index) ? GetActivePiece() : nullptr;
    const bool cursorShown = before && before->_cursor.shown;
    _activePiece.index = index;
    for (size_t i = 0; i < _pieces.size(); ++i)
        _pieces[i]->_isActive = static_cast<int>(i) == index;
    _pieces[static_cast<size_t>(index)]->_cursor.shown = cursorShown;
    // The sequencer plays the piece that is active now, and the mixer shows its tracks.
    FollowActivePiece();
    NotifyDocChanged();
    return true;
}

void Doc::ValidateActivePiece()
{
    RepairActivePieceIndex();
    FollowActivePiece();
}

void Doc::RepairActivePieceIndex()
{
    if (_pieces.empty())
        _activePiece.index = -1;
    else
        _activePiece.index = std::clamp(_activePiece.index, 0, NumPieces() - 1);
    for (size_t i = 0; i < _pieces.size(); ++i)
        _pieces[i]->_isActive = static_cast<int>(i) == _activePiece.index;
}

void Doc::FollowActivePiece()
{
    const Piece* active = IsValidPieceIndex(_activePiece.index) ? _pieces[static_cast<size_t>(_activePiece.index)].get()
                                                                : nullptr;
    if (active != _songPiece)
        UpdateMidiSong(true);
}

bool Doc::IsPlaying() const
{
    return _pSequencer && _pSequencer->IsPlaying();
}

void Doc::UpdateMidiSong(bool forPlayback)
{
    if (!_pSequencer)
        return;
    Piece* piece = IsValidPieceIndex(_activePiece.index) ? _pieces[static_cast<size_t>(_activePiece.index)].get()
                                                         : nullptr;
    _songPiece = piece;
    _pSequencer->UpdateSong(piece, forPlayback);
}

// -- information

void Doc::UpdateStatistics()
{
    _statistics.Reset();
    _statistics.pages = static_cast<int16_t>(_pageCount);
    _statistics.pieces = static_cast<int16_t>(NumPieces());
    for (const auto& piece : _pieces) {
        _statistics.staves.Add(static_cast<int16_t>(piece->NumStaves()));
        _statistics.bars.Add(static_cast<int16_t>(piece->NumBars()));
    }
}

void Doc::AppendArchiveNote(const std::string& fileName)
{
    if (!_docComment.empty())
        _docComment += "\r\n";
    _docComment += _archiveDate.ToString() + "\r\n";
    _docComment += std::string(_7_("Archive No. ", "Archivnummer ", "??nl", "Arkivnummer ", "", "", ""))
        + std::to_string(_archiveNumber) + "\r\n";
    _docComment += std::string(_7_("File: ", "Datei: ", "??nl", "Fil: ", "", "", "")) + fileName + "\r\n";
}

void Doc::CountArchiveCopy()
{
    ++_archiveNumber;
    _archiveDate.SetNow();
}

// -- deferred commands

bool Doc::IsAllowedDeferredCommand(const std::string& name)
{
    for (const char* allowed : kAllowedDeferredCommands)
        if (name == allowed)
            return true;
    // The installed runner may vouch for more (the command pool's selection operations).
    return TheOxelCommandRunner().IsHarmless(name);
}

bool Doc::AddDeferredCommand(const std::string& name)
{
    if (!IsAllowedDeferredCommand(name)) {
        ReportProblem("The document asks to run the command \"%s\" after loading; it is not run.", name.c_str());
        return false;
    }
    _deferredCommands.push_back(name);
    return true;
}

int Doc::RunDeferredCommands(const std::function<void(const std::string&)>& run)
{
    if (_deferredCommands.empty())
        return 0;
    const std::vector<std::string> names = std::move(_deferredCommands);
    _deferredCommands.clear();
    for (const std::string& name : names)
        if (IsAllowedDeferredCommand(name))
            run(name);
    return static_cast<int>(names.size());
}

bool Doc::IsUnnamed() const
{
    return _path == GetUnnamedDocText();
}
