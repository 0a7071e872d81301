// VoiceSpanTools.cpp: the tool a click on a voice's lines of one bar asks for: spans first,
// then tuplets, beams and ties.
#include "voices/Voice.h"

#include "core/text/Language.h"
#include "notation/Beam.h"
#include "notation/SpannedObject.h"
#include "notation/SymbolTools.h"
#include "notation/Tuplet.h"
#include "voices/Event.h"

SymbolToolRequest Voice::CreateToolAt(int bar, const ToolClick& click)
{
    using Request = SymbolToolRequest;
    // A span that starts in the bar (its part in this system, when broken).
    for (SpannedObject* span : _spans) {
        if (!span || span->GetFromBar() != bar)
            continue;
        Request request = span->CreateTool(click);
        if (!request)
            continue;
        // A context-menu answer changes nothing by itself; every other tool edits the
        // voice in one undo step.
        if (request.kind != Request::kClickResponder) {
            request.command = Request::kVoiceWrapCommand;
            request.undoCaption = _7_("Change lineobject", "", "", "", "", "", "");
        }
        return request;
    }
    for (Tuplet* tuplet : GetTupletsInBar(bar)) {
        Request request = tuplet->CreateToolForClick(click);
        if (!request)
            continue;
        if (!click.bareTupletTool) {
            request.command = Request::kVoiceWrapCommand;
            request.undoCaption = _7_("Change tuplet", "", "", "", "", "", "");
        }
        return request;
    }
    for (Beam* beam : _beams) {
        if (!beam || beam->StartBar() != bar)
            continue;
        if (Request request = beam->CreateTool(click))
            return request;
    }
    // Last the ties of the bar; moving one is a step of its own.
    return CreateTieTool(bar, click);
}
