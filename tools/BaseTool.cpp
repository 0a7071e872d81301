// BaseTool.cpp: the base tool's keys and anchor search, the click swallower,
// the note preview of the editing tools and the note template.
#include "tools/BaseTool.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/app/NamedSound.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "tools/ClickSearch.h"
#include "tools/ToolClock.h"
#include "tools/ToolFactory.h"
#include "voices/Event.h"
#include "voices/EventData.h"
#include "voices/SONote.h"
#include "tools/ToolKeys.h"

namespace {

class SilentNotePreviewPlayer : public NotePreviewPlayer
{
public:
    void Play(const NotePreview&) override {}
    void Stop() override {}
};

NotePreviewPlayer*& InstalledNotePreviewPlayer()
{
    static NotePreviewPlayer* player = nullptr;
    return player;
}

} // namespace

EventData& TheNoteTemplate()
{
    static EventData data;
    return data;
}

bool BaseTool::IsDoubleTap()
{
    const uint32_t now = ToolTicks();
    const uint32_t before = _lastCtrlTick;
    _lastCtrlTick = now;
    return before != 0 && now - before < kDoubleTapMs;
}

void BaseTool::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (DebugSwitches::_vkey)
        Trace("BaseTool: vkey=%d\n", static_cast<int>(key));
    if (key != kVkControl)
        ForgetCtrlTap();
    if (key == kVkControl) {
        if (IsDoubleTap()) {
            if (!AppSettings::_notiebeep)
                PlayNamedSound("BeepPure");
            SelectionMode::_mode = SelectionMode::_mode ? 0 : 1;
        }
        if (!GetActivePiece())
            return;
        Tool* selector = TheToolFactory().CreateNamed("CombiSelector", _pDoc);
        if (!selector)
            return;
        selector->_pHost = _pHost;
        selector->SetPrev(this);
        result.SetPush(selector);
        return;
    }
    if (key == kVkShift) {
        Tool* shifter = TheToolFactory().CreateNamed("Shifter", _pDoc);
        if (!shifter)
            return;
        shifter->_pHost = _pHost;
        shifter->SetPrev(this);
        result.SetPush(shifter);
        result.redraw = true;
    }
}

void BaseTool::ForwardRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_pDoc)
        return;
    ToolContext context{_pDoc, &click, keys, _pHost};
    Tool* tool = CreateToolForClick(context);
    if (!tool)
        return;
    tool->OnRButtonDown(result, click, keys);
    DisposeIfNotTaken(tool, result);
}

bool BaseTool::FindAnchor(ClickInfo& click, int kind)
{
    switch (kind) {
    case kAnchorEvent:
    case kAnchorEventToo:
        if (_pDoc && HitEvent(*_pDoc, click))
            return true;
        ReportProblem("%s", _7_("You did not click next to a note/rest.\nTavrin cannot set the anchor.",
                                "Sie haben nicht neben eine Note/Pause geklickt.\nTavrin kann den Anker nicht setzen.",
                                nullptr, nullptr, nullptr, nullptr, nullptr));
        return false;
    case kAnchorStaff:
    case kAnchorStaffToo:
        click._anchorKind = kind == kAnchorStaff ? 1 : 2;
        if (_pDoc && HitEvent(*_pDoc, click))
            return true;
        ReportProblem("%s", _7_("You did not click next to a staff.\nTavrin cannot set the anchor.",
                                "Sie haben nicht neben ein Notensystem geklickt.\nTavrin kann den Anker nicht setzen.",
                                nullptr, nullptr, nullptr, nullptr, nullptr));
        return false;
    case kAnchorNone: return true;
    default: return false;
    }
}

void TNullTool::Fire(ToolResult& result)
{
    if (_fired)
        return;
    _fired = true;
    result.SetPush(this);
    if (_redraw)
        result.redraw = true;
    if (_update) {
        result.updateLevel = 1;
        result.redraw = true;
    }
}

NotePreviewPlayer& TheNotePreviewPlayer()
{
    static SilentNotePreviewPlayer silent;
    return InstalledNotePreviewPlayer() ? *InstalledNotePreviewPlayer() : silent;
}

void SetNotePreviewPlayer(NotePreviewPlayer* player)
{
    InstalledNotePreviewPlayer() = player;
}

void TNotePlayer::PlayNote(Doc*, const Event* event) const
{
    if (!AppSettings::_playMouseInput || !event)
        return;
    NotePreview preview;
    const auto* chord = dynamic_cast<const SONote*>(event);
    if (!AppSettings::_playCompleteChord || event->IsOnAnyPercussionStaff() || !chord)
        GetSound(preview);
    else
        chord->GetPreview(preview);
    TheNotePreviewPlayer().Play(preview);
}

void TNotePlayer::StopNote()
{
    TheNotePreviewPlayer().Stop();
}
