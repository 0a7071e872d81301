// CopyWizard.cpp: the copy wizard of lyrics, attached symbols and chord symbols.
#include "tools/CopyWizard.h"

#include "commands/undo/CommandHolder.h"
#include "core/app/App.h"
#include "document/Doc.h"
#include "tools/ClickSearch.h"
#include "tools/ToolFactory.h"
#include "voices/Event.h"
#include "voices/Voice.h"

namespace {

void WizardRedraw(ToolResult& result)
{
    result.handled = true;
    result.redraw = true;
}

} // namespace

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
        WizardRedraw(result);
        return;
    }
    _copying = true;
    _used.clear();
    CopyAndMoveOn(event, result);
    WizardRedraw(result);
}

void TCopyWizard::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    Event* event = EventUnder(click);
    if (_copying) {
        if (event && !_used.count(event) && event != _source) {
            CopyAndMoveOn(event, result);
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
    if (candidate != event) {
        candidate = event;
        WizardRedraw(result);
    }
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

void TCopyWizard::Deactivate()
{
    _source = _sourceCandidate = _targetCandidate = nullptr;
    _used.clear();
    _copying = _deleting = false;
}

void RegisterCopyWizardTools(ToolFactory& factory)
{
    factory.RegisterNamed("LyricsCopyWizard", [](ToolContext& c) -> Tool* { return new TCopyWizard(c.doc, 0); });
    factory.RegisterNamed("AdditionsCopyWizard", [](ToolContext& c) -> Tool* { return new TCopyWizard(c.doc, 1); });
    factory.RegisterNamed("ChordCopyWizard", [](ToolContext& c) -> Tool* { return new TCopyWizard(c.doc, 3); });
}
