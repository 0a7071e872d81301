// CopyWizard.cpp: the copy wizard of lyrics, attached symbols and chord symbols.
#include "tools/CopyWizard.h"

#include "commands/undo/CommandHolder.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "tools/ClickSearch.h"
#include "tools/HoverMarks.h"
#include "tools/ToolFactory.h"
#include "voices/Event.h"
#include "voices/Voice.h"

namespace {

void WizardRedraw(ToolResult& result)
{
    result.handled = true;
    result.redraw = true;
}

// The piece of an event, and a piece only while the document still holds it.
Piece* CopyWizardPieceOf(const Event* event)
{
    return event && event->GetVoice() ? event->GetVoice()->GetPiece() : nullptr;
}

Piece* CopyWizardLivePiece(Doc* doc, Piece* piece)
{
    return piece && doc && doc->GetPieceIndex(piece) >= 0 ? piece : nullptr;
}

constexpr std::size_t kSourceSlot = 0;
constexpr std::size_t kTargetSlot = 1;

} // namespace

TCopyWizard::~TCopyWizard()
{
    ClearMarks();
}

const char* TCopyWizard::LyricsHint()
{
    return _7_("Leftclick on lyrics-note: set source\nLeftclick on empty note: copy from source\nRightclick on "
               "lyrics-note: delete lyrics.",
               "Linksklick auf Textnote: Quelle setzen\nLinksklick auf leere Note: von der Quelle kopieren\n"
               "Rechtsklick auf Textnote: Text l\xF6schen.",
               "", "", "", "", "");
}

bool TCopyWizard::UpdateMarks()
{
    const Event* source = _source ? _source : _sourceCandidate;
    const Event* target = _targetCandidate;
    if (source == _shownSource && target == _shownTarget)
        return false;
    if (source != _shownSource) {
        if (Piece* piece = CopyWizardLivePiece(_pDoc, _sourcePiece))
            SetMarkedEventSlot(piece, kSourceSlot, nullptr);
        _sourcePiece = CopyWizardPieceOf(source);
        _shownSource = source;
        SetMarkedEventSlot(_sourcePiece, kSourceSlot, source);
    }
    if (target != _shownTarget) {
        if (Piece* piece = CopyWizardLivePiece(_pDoc, _targetPiece))
            SetMarkedEventSlot(piece, kTargetSlot, nullptr);
        _targetPiece = CopyWizardPieceOf(target);
        _shownTarget = target;
        SetMarkedEventSlot(_targetPiece, kTargetSlot, target);
    }
    return true;
}

void TCopyWizard::ClearMarks()
{
    if (Piece* piece = CopyWizardLivePiece(_pDoc, _targetPiece))
        SetMarkedEventSlot(piece, kTargetSlot, nullptr);
    if (Piece* piece = CopyWizardLivePiece(_pDoc, _sourcePiece))
        SetMarkedEventSlot(piece, kSourceSlot, nullptr);
    _shownSource = _shownTarget = nullptr;
    _sourcePiece = _targetPiece = nullptr;
}

bool TCopyWizard::IsSource(const Event* event) const
{
    if (!event)
        return false;
    switch (_mode) {
    case kLyrics: return event->_pLyrics != nullptr && event->CheckLyrics() > 0;
    case kAdditions: return event->HasSymbolAddition();
    case kChordSymbols: {
        EventChord* chord = nullptr;
        return event->FindChordSymbol(chord);
    }
    default: return false;
    }
}

Event* TCopyWizard::EventUnder(ClickInfo& click)
{
    ClickInfo probe = click;
    if (!_pDoc || !HitEvent(*_pDoc, probe))
        return nullptr;
    return probe._hitEvent;
}

void TCopyWizard::CopyTo(Event* target, ToolResult& result)
{
    Voice* voice = target->GetVoice();
    if (!voice || !_source)
        return;
    CommandHolder step;
    switch (_mode) {
    case kAdditions:
        step.BeginEventCommand(target, "Copy Additions");
        _source->CopySymbolsTo(target);
        break;
    case kLyrics:
        step.BeginEventCommand(target, "Copy Lyrics");
        if (_lyricsVariant == 1)
            voice->SetSyllableText(target, "-", 0);
        else if (_lyricsVariant == 2)
            voice->SetSyllableText(target, "_", 0);
        else
            voice->CopyLyrics(_source, target);
        result.updateLevel = 1;
        break;
    case kChordSymbols:
        step.BeginEventCommand(target, "Copy Chordsymbol");
        _source->CopyChordsAndGridsTo(target);
        break;
    default:
        step.Discard();
        break;
    }
}

void TCopyWizard::CopyAndMoveOn(Event* target, ToolResult& result)
{
    _used.insert(target);
    _targetCandidate = target;
    CopyTo(target, result);
    // The source moves on to the next event of its voice; past its last one the copying stops.
    _source = _source ? _source->_next : nullptr;
    if (!_source)
        _copying = false;
}

void TCopyWizard::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned)
{
    Event* event = EventUnder(click);
    if (!event)
        return;
    if (!_source || IsSource(event)) {
        if (!IsSource(event))
            return;
        _source = event;
        _sourceCandidate = nullptr;
        UpdateMarks();
        WizardRedraw(result);
        return;
    }
    _copying = true;
    _used.clear();
    CopyAndMoveOn(event, result);
    UpdateMarks();
    WizardRedraw(result);
}

void TCopyWizard::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    if (WasShown())
        MoveBeside(_pHost, click._window);
    Event* event = EventUnder(click);
    if (_copying) {
        if (event && !_used.count(event) && event != _source) {
            CopyAndMoveOn(event, result);
            UpdateMarks();
            WizardRedraw(result);
        }
        return;
    }
    if (_deleting) {
        if (event && IsSource(event))
            DeleteLyricsOf(event, result);
        return;
    }
    Event*& candidate = _source ? _targetCandidate : _sourceCandidate;
    candidate = event;
    if (UpdateMarks())
        WizardRedraw(result);
    if (WasShown() && _mode == kLyrics)
        SetTextC(LyricsHint());
}

void TCopyWizard::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    _copying = false;
    if (_mode == kLyrics) {
        result.updateLevel = 2;
        WizardRedraw(result);
    }
}

void TCopyWizard::DeleteLyricsOf(Event* event, ToolResult& result)
{
    if (_mode != kLyrics || !event->_pLyrics)
        return;
    CommandHolder step;
    step.BeginEventCommand(event, "Lyrics l\xF6schen");
    event->DeleteLyrics();
    result.updateLevel = 2;
    WizardRedraw(result);
}

void TCopyWizard::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned)
{
    if (_copying)
        return;
    Event* event = EventUnder(click);
    if (!event)
        return;
    _deleting = true;
    if (IsSource(event))
        DeleteLyricsOf(event, result);
    WizardRedraw(result);
}

void TCopyWizard::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (_deleting)
        result.handled = true;
    _deleting = false;
}

void TCopyWizard::OnKeyDown(ToolResult& result, WPARAM key, LPARAM data)
{
    if (ovGetApp() && ovGetApp()->_extendedFunctions)
        _lyricsVariant = key == 'Y' ? 1 : key == 'X' ? 2 : 0;
    BaseTool::OnKeyDown(result, key, data);
}

void TCopyWizard::Activate()
{
    if (_mode != kLyrics || !AppSettings::_showMouseHelp)
        return;
    if (WasShown())
        Show();
    SetTextC(LyricsHint());
    MoveToCursor();
}

void TCopyWizard::Deactivate()
{
    _source = _sourceCandidate = _targetCandidate = nullptr;
    ClearMarks();
    _used.clear();
    _copying = _deleting = false;
    Hide();
}

void RegisterCopyWizardTools(ToolFactory& factory)
{
    factory.RegisterNamed("LyricsCopyWizard", [](ToolContext& c) -> Tool* { return new TCopyWizard(c.doc, 0); });
    factory.RegisterNamed("AdditionsCopyWizard", [](ToolContext& c) -> Tool* { return new TCopyWizard(c.doc, 1); });
    factory.RegisterNamed("ChordCopyWizard", [](ToolContext& c) -> Tool* { return new TCopyWizard(c.doc, 3); });
}
