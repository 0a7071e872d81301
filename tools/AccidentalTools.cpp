// AccidentalTools.cpp: adding, changing, deleting and moving accidentals.
#include "tools/AccidentalTools.h"

#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "core/app/AppSettings.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "tools/ToolFactory.h"
#include "tools/ToolKeys.h"
#include "voices/AccidentalChoices.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

// The alteration an accidental code writes; none for no accidental or a quarter tone.
bool AlterationOfAccidental(int code, int& alteration)
{
    switch (code) {
    case 1: alteration = 0; return true;
    case 2: alteration = 1; return true;
    case 3: alteration = 2; return true;
    case 4: alteration = -1; return true;
    case 5: alteration = -2; return true;
    default: return false;
    }
}

void RelayoutAccidentals(SONote& chord)
{
    chord._fmtflags |= kFmtHorizontal | kFmtVertical;
    chord.Layout();
}

} // namespace

void TAccidentalTool::GetSound(NotePreview& out) const
{
    _event->GetHeadPreview(out, _head);
}

bool TAccidentalTool::PieceFixed() const
{
    const Piece* piece = _event->GetVoice() ? _event->GetVoice()->GetPiece() : nullptr;
    return piece && (piece->_locks & 1) != 0;
}

int TAccidentalTool::NextAccidental(const SONote& chord, int head)
{
    const int code = chord.GetNote(head)._acc;
    if (!AppSettings::_smartAccidentals) {
        // Sharp, flat, natural, double sharp, double flat, sharp again.
        static constexpr int kPlainCycle[10] = {0, 3, 4, 5, 1, 2, 6, 7, 8, 9};
        return kPlainCycle[std::clamp(code, 0, 9)];
    }
    const AccidentalChoices choices(chord, head, false, false, false);
    if (choices.choices.empty())
        return code;
    int alteration = 0;
    size_t next = 0;
    if (AlterationOfAccidental(code, alteration)) {
        const auto it = std::find(choices.choices.begin(), choices.choices.end(), alteration);
        if (it != choices.choices.end())
            next = (static_cast<size_t>(it - choices.choices.begin()) + 1) % choices.choices.size();
    }
    return AccidentalFromAlteration(choices.choices[next]);
}

void TAccidentalAdder::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (PieceFixed())
        return;
    CommandHolder holder;
    holder.BeginVoiceWrap(_event->GetVoice(), EnglishCaption("Add accidental"), _event->_ibar, _event->_ibar);
    _event->SetAccidental(_head, AppSettings::_smartAccidentals ? NextAccidental(*_event, _head) : 2);
    RelayoutAccidentals(*_event);
    if (AppSettings::_playAccidentals) {
        if (MasterStaff* staff = _event->GetMasterStaff())
            staff->ProcessUpdates();
        PlayNote(_pDoc, _event);
    }
    holder.Finish();
    result.SetPush(this);
    result.updateLevel = 2;
    result.redraw = true;
}

void TAccidentalAdder::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (AppSettings::_playAccidentals)
        StopNote();
    result.SetPop();
}

void TAccidentalChanger::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPop();
    if (PieceFixed() || _keyUsed)
        return;
    CommandHolder holder;
    holder.BeginVoiceWrap(_event->GetVoice(), EnglishCaption("Change accidental"), _event->_ibar, _event->_ibar);
    if (AppSettings::_smartAccidentals)
        _event->SetAccidental(_head, NextAccidental(*_event, _head));
    else
        _event->StepAccidental(_head);
    RelayoutAccidentals(*_event);
    holder.Finish();
    result.updateLevel = 2;
    result.redraw = true;
}

void TAccidentalChanger::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (PieceFixed())
        return;
    _keyUsed = true;
    result.handled = true;
    result.redraw = true;
    const char* caption = nullptr;
    switch (key) {
    case 'E': caption = "Change accidental bracing"; break;
    case 'W':
    case 'Q': caption = "Change accidental"; break;
    case 'R': caption = "Change accidentalsize"; break;
    default: return;
    }
    CommandHolder holder;
    holder.BeginVoiceWrap(_event->GetVoice(), EnglishCaption(caption), _event->_ibar, _event->_ibar);
    if (Voice* voice = _event->GetVoice())
        voice->SetUpdateFlags(4);
    switch (key) {
    case 'E': _event->ToggleAccidentalParenthesis(_head); break;
    case 'W': _event->CycleAccidentalVariant(_head); break;
    case 'Q': _event->CycleAccidental(_head); break;
    default: _event->ToggleSmallAccidental(_head); break;
    }
    RelayoutAccidentals(*_event);
    holder.Finish();
}

void TAccidentalDeleter::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    CommandHolder holder;
    holder.BeginVoiceWrap(_event->GetVoice(), EnglishCaption("Delete accidental"), _event->_ibar, _event->_ibar);
    _event->ClearAccidental(_head);
    if (MasterStaff* staff = _event->GetMasterStaff())
        staff->SetUpdateFlags(16);
    RelayoutAccidentals(*_event);
    holder.Finish();
    result.SetPush(this);
    result.updateLevel = 2;
    result.redraw = true;
}

TAccidentalShifter::TAccidentalShifter(Doc* doc, SONote* event, int head, int pressX)
    : Tool(doc), _event(event), _head(head), _xOffset(event->GetNote(head)._accShift - pressX)
{
    _capturePage = true;
    PendingCommand().BeginEventCommand(event, EnglishCaption("Move accidental"));
}

void TAccidentalShifter::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    _event->SetAccidentalShift(_head, _xOffset + click._docPoint.x);
    result.handled = true;
    result.redraw = true;
}

void TAccidentalShifter::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (key == kVkSpace) {
        _event->ToggleAccidentalParenthesis(_head);
        RelayoutAccidentals(*_event);
    }
    result.handled = true;
    result.redraw = true;
}

void RegisterAccidentalTools(ToolFactory& factory)
{
    auto chordOf = [](const EventToolRequest& r) { return r.head >= 0 ? dynamic_cast<SONote*>(r.event) : nullptr; };
    factory.Register(EventToolRequest::kAccidentalAdder, [chordOf](const EventToolRequest& r, ToolContext& c) -> Tool* {
        SONote* chord = chordOf(r);
        return chord ? new TAccidentalAdder(c.doc, chord, r.head) : nullptr;
    });
    factory.Register(EventToolRequest::kAccidentalChanger,
                     [chordOf](const EventToolRequest& r, ToolContext& c) -> Tool* {
                         SONote* chord = chordOf(r);
                         return chord ? new TAccidentalChanger(c.doc, chord, r.head) : nullptr;
                     });
    factory.Register(EventToolRequest::kAccidentalDeleter,
                     [chordOf](const EventToolRequest& r, ToolContext& c) -> Tool* {
                         SONote* chord = chordOf(r);
                         return chord ? new TAccidentalDeleter(c.doc, chord, r.head) : nullptr;
                     });
    factory.Register(EventToolRequest::kAccidentalShifter,
                     [chordOf](const EventToolRequest& r, ToolContext& c) -> Tool* {
                         SONote* chord = chordOf(r);
                         if (!chord || !c.click)
                             return nullptr;
                         auto* tool = new TAccidentalShifter(c.doc, chord, r.head, c.click->_docPoint.x);
                         tool->_pageIndex = c.click->_page;
                         return tool;
                     });
}
