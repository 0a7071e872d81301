// CoreTools.cpp: the tools of the protocol itself, registered as the group
// "Core": the click swallower a system or event asks for, and the base tool
// of a window without a palette tool.
#include "tools/BaseTool.h"
#include "tools/ClickTools.h"
#include "tools/ToolFactory.h"

void RegisterCoreTools(ToolFactory& factory)
{
    factory.Register(SystemToolRequest::kNullTool,
                     [](const SystemToolRequest&, ToolContext&) -> Tool* { return new TNullTool(false, false); });
    factory.Register(EventToolRequest::kNullTool,
                     [](const EventToolRequest&, ToolContext&) -> Tool* { return new TNullTool(false, false); });
    factory.Register(SymbolToolRequest::kNullTool,
                     [](const SymbolToolRequest&, ToolContext&) -> Tool* { return new TNullTool(true, false); });
    factory.RegisterNamed("PageClickTool", [](ToolContext& c) -> Tool* { return new TPageClickTool(c.doc); });
}
