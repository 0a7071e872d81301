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
#include "tools/PropertyPopups.h"
#include "tools/ShapeRemovers.h"
#include "tools/ToolFactory.h"
#include "voices/Event.h"

#include <memory>
#include <variant>

namespace {

const char* EventStepCaption()
{
    return _7_("Delete object at note", "Objekt bei Note l\xF6schen", "", "", "", "", "");
}

// The attachment's tool, without its undo step.
Tool* MakeSymbolAttachmentTool(const EventToolRequest& request, const SymbolToolRequest& answer, Doc* doc)
{
    Event* event = request.event;
    EventAddition* addition = request.addition;
    if (!event || !addition)
        return nullptr;
    using Kind = SymbolToolRequest::Kind;
    if (answer.kind == Kind::kAdditionRemover || (answer.kind == Kind::kShapeRemover && !answer.inPopup))
        return new TShapeRemover(doc, addition, event);
    if (answer.kind != Kind::kShapeRemover || !answer.inPopup)
        return nullptr;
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

Tool* CreateAttachmentTool(const EventToolRequest& request, Doc* doc)
{
    const auto* answer = std::get_if<SymbolToolRequest>(&request.additionTool);
    if (!answer)
        return nullptr;
    Tool* tool = MakeSymbolAttachmentTool(request, *answer, doc);
    if (!tool)
        return nullptr;
    // The event's step, for an answer that brings none of its own.
    if (request.eventCommand || !request.undoCaption) {
        auto holder = std::make_unique<CommandHolder>();
        holder->BeginEventCommand(request.event, request.undoCaption ? request.undoCaption : EventStepCaption());
        tool->TakeCommand(holder);
    }
    return tool;
}

void RegisterAttachmentTools(ToolFactory& factory)
{
    factory.Register(EventToolRequest::kAddition,
                     [](const EventToolRequest& request, ToolContext& context) -> Tool* {
                         return CreateAttachmentTool(request, context.doc);
                     });
}
