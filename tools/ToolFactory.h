// ToolFactory.h: turns what a click asked for into a tool object. The model
// answers a click with a request (a system's, a text's, an event's or a
// symbol's kind and what the tool is made with); each group of tools
// registers a maker per kind it builds, and the palettes and keys ask for
// their tools by name. A kind without a maker gets no tool from here.
//
// Groups register themselves through one function each,
// `Register<Group>Tools(ToolFactory&)`, listed in tools/CMakeLists.txt
// (TAVRIN_TOOL_GROUPS); the first use of TheToolFactory() runs them all.
#pragma once

#include "document/PieceFrame.h"
#include "document/SystemClick.h"
#include "notation/SymbolTools.h"
#include "text/TextObject.h"
#include "voices/EventTools.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class ClickInfo;
class Doc;
class Tool;
class ToolHost;

// The click a tool is made for.
struct ToolContext
{
    Doc* doc = nullptr;
    ClickInfo* click = nullptr;   // null for a tool made by name
    unsigned keys = 0;            // the mouse message's key flags
    ToolHost* host = nullptr;
};

class ToolFactory
{
public:
    using SystemMaker = std::function<Tool*(const SystemToolRequest&, ToolContext&)>;
    using TextMaker = std::function<Tool*(const TextToolRequest&, ToolContext&)>;
    using EventMaker = std::function<Tool*(const EventToolRequest&, ToolContext&)>;
    using SymbolMaker = std::function<Tool*(const SymbolToolRequest&, ToolContext&)>;
    using NamedMaker = std::function<Tool*(ToolContext&)>;

    // A later registration of a kind replaces the earlier one.
    void Register(SystemToolRequest::Kind kind, SystemMaker maker);
    void Register(TextToolRequest::Kind kind, TextMaker maker);
    void Register(EventToolRequest::Kind kind, EventMaker maker);
    void Register(SymbolToolRequest::Kind kind, SymbolMaker maker);
    void RegisterNamed(const std::string& name, NamedMaker maker);

    bool Has(SystemToolRequest::Kind kind) const { return _system.count(kind) != 0; }
    bool Has(TextToolRequest::Kind kind) const { return _text.count(kind) != 0; }
    bool Has(EventToolRequest::Kind kind) const { return _event.count(kind) != 0; }
    bool Has(SymbolToolRequest::Kind kind) const { return _symbol.count(kind) != 0; }
    bool HasNamed(const std::string& name) const { return _named.count(name) != 0; }

    // The tool of a request, with the context's document and window; null
    // when the request names nothing or its kind has no maker (or the maker
    // declines).
    Tool* Create(const FrameToolRequest& request, ToolContext& context) const;
    Tool* Create(const SystemToolRequest& request, ToolContext& context) const;
    Tool* Create(const TextToolRequest& request, ToolContext& context) const;
    Tool* Create(const EventToolRequest& request, ToolContext& context) const;
    Tool* Create(const SymbolToolRequest& request, ToolContext& context) const;
    Tool* CreateNamed(const std::string& name, ToolContext& context) const;
    Tool* CreateNamed(const std::string& name, Doc* doc) const;

    void Clear();

private:
    Tool* Finish(Tool* tool, ToolContext& context) const;

    std::map<int, SystemMaker> _system;
    std::map<int, TextMaker> _text;
    std::map<int, EventMaker> _event;
    std::map<int, SymbolMaker> _symbol;
    std::map<std::string, NamedMaker> _named;
};

// The program's factory, with every group of tools registered.
ToolFactory& TheToolFactory();
// Registers every group of tools (the generated list of TAVRIN_TOOL_GROUPS).
void RegisterAllToolGroups(ToolFactory& factory);
