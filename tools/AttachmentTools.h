// AttachmentTools.h: the tools an event's attachments ask for (popups and
// removers of chord symbols and grids), made from the event's click answer.
#pragma once

struct EventToolRequest;
class Doc;
class Tool;
class ToolFactory;

// The tool of an attachment's answer with the undo step it runs in; null for
// answers no tool here builds.
Tool* CreateAttachmentTool(const EventToolRequest& request, Doc* doc);

void RegisterAttachmentTools(ToolFactory& factory);
