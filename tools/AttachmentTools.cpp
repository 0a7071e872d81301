// AttachmentTools.cpp: the tools of what is attached to an event, as the
// event's click answer names them: the chord-symbol and grid popups with a
// remover as their delete entry, and the quick removers. Each runs in the
// event's undo step unless the attachment's answer brings its own.
#include "tools/AttachmentTools.h"

#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "notation/EventAddition.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "layout/shapes/AnchoredShapes.h"
#include "voices/Voice.h"
#include "tools/PropertyPopups.h"
#include "tools/ShapeRemovers.h"
#include "tools/SymbolPopups.h"
#include "tools/Tool.h"
#include "tools/ToolFactory.h"
#include "voices/Event.h"

#include <memory>

namespace {

const char* EventStepCaption()
{
    return _7_("Delete object at note", "Objekt bei Note l\xF6schen", "", "", "", "", "");
}

// The popup (or, without one, the remover) of an event's attachment, with a
// remover as its delete entry.
Tool* MakeAttachmentTool(const SymbolToolRequest& answer, Doc* doc)
{
    using Kind = SymbolToolRequest::Kind;
    auto* addition = dynamic_cast<EventAddition*>(answer.holder);
    Event* event = addition ? addition->GetOwner() : nullptr;
    if (!event)
        return nullptr;
    if (!answer.inPopup)
        return new TShapeRemover(doc, addition, event);
    auto remover = std::make_unique<TShapeRemover>(doc, addition, event);
    if (answer.popup == Kind::kChordPopup)
        if (auto* chord = dynamic_cast<EventChord*>(addition))
            return new TChordPopup(doc, chord, event, std::move(remover));
    if (answer.popup == Kind::kGridPopup)
        if (auto* grid = dynamic_cast<EventGrid*>(addition))
            return new TGridPopup(doc, grid, event, std::move(remover));
    return nullptr;
}

} // namespace

Tool* CreateAttachmentTool(const SymbolToolRequest& answer, Doc* doc)
{
    Tool* tool = MakeAttachmentTool(answer, doc);
    if (!tool)
        return nullptr;
    // The event's step, as the event's click search gives an answer without one.
    auto* addition = dynamic_cast<EventAddition*>(answer.holder);
    auto holder = std::make_unique<CommandHolder>();
    holder->BeginEventCommand(addition->GetOwner(), answer.undoCaption ? answer.undoCaption : EventStepCaption());
    tool->TakeCommand(holder);
    return tool;
}

void RegisterAttachmentTools(ToolFactory& factory)
{
    factory.Register(SymbolToolRequest::kShapeRemover,
                     [](const SymbolToolRequest& request, ToolContext& context) -> Tool* {
                         // Music symbols and fret numbers have popups of their own.
                         if (Tool* popup = CreateSymbolPopup(request, context.doc))
                             return popup;
                         return CreateAttachmentTool(request, context.doc);
                     });
    factory.Register(SymbolToolRequest::kMover, [](const SymbolToolRequest& request, ToolContext& context) -> Tool* {
        const CPoint press = context.click ? context.click->_docPoint : request.position;
        if (auto* shaped = dynamic_cast<SpanShape*>(request.holder)) {
            // A shape drawn from note to note: the drag is a step of its voice, on the staff's grid.
            auto* mover = new TSymbolMoverEx(context.doc, shaped, press, request.position, request.handle,
                                             request.index);
            if (context.click) {
                mover->_pageIndex = context.click->_page;
                mover->TakeSnapSettings(*context.click);
            }
            mover->_capturePage = true;
            if (Voice* voice = shaped->GetVoice()) {
                auto step = std::make_unique<CommandHolder>();
                step->BeginVoiceWrap(voice, request.undoCaption ? request.undoCaption : EventStepCaption());
                mover->TakeCommand(step);
            }
            return mover;
        }
        return CreateSymbolMover(context.doc, request.holder, request.position, request.handle, request.index, press,
                                 request.undoCaption ? request.undoCaption : EventStepCaption());
    });
}
