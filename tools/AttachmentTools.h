// AttachmentTools.h: the tools an event's attachments ask for (popups and
// removers of chord symbols and grids), made from the event's click answer.
#pragma once

struct SymbolToolRequest;
class Doc;
class Tool;
class ToolFactory;

// The tool of an event attachment's remover answer (a popup when the answer
// offers the remover in one) with the event's undo step; null for answers no
// tool here builds.
Tool* CreateAttachmentTool(const SymbolToolRequest& answer, Doc* doc);

void RegisterAttachmentTools(ToolFactory& factory);
