// ToolFactory.cpp: the makers of the tool kinds and the program's factory.
#include "tools/ToolFactory.h"

#include "tools/Tool.h"

void ToolFactory::Register(SystemToolRequest::Kind kind, SystemMaker maker)
{
    _system[kind] = std::move(maker);
}

void ToolFactory::Register(TextToolRequest::Kind kind, TextMaker maker)
{
    _text[kind] = std::move(maker);
}

void ToolFactory::Register(EventToolRequest::Kind kind, EventMaker maker)
{
    _event[kind] = std::move(maker);
}

void ToolFactory::Register(SymbolToolRequest::Kind kind, SymbolMaker maker)
{
    _symbol[kind] = std::move(maker);
}

void ToolFactory::RegisterNamed(const std::string& name, NamedMaker maker)
{
    _named[name] = std::move(maker);
}

Tool* ToolFactory::Finish(Tool* tool, ToolContext& context) const
{
    if (!tool)
        return nullptr;
    if (!tool->_pDoc)
        tool->_pDoc = context.doc;
    if (!tool->_pHost)
        tool->_pHost = context.host;
    return tool;
}

Tool* ToolFactory::Create(const FrameToolRequest& request, ToolContext& context) const
{
    if (request.system.kind != SystemToolRequest::kNone)
        return Create(request.system, context);
    return Create(request.text, context);
}

Tool* ToolFactory::Create(const SystemToolRequest& request, ToolContext& context) const
{
    const auto it = _system.find(request.kind);
    return it == _system.end() ? nullptr : Finish(it->second(request, context), context);
}

Tool* ToolFactory::Create(const TextToolRequest& request, ToolContext& context) const
{
    const auto it = _text.find(request.kind);
    return it == _text.end() ? nullptr : Finish(it->second(request, context), context);
}

Tool* ToolFactory::Create(const EventToolRequest& request, ToolContext& context) const
{
    const auto it = _event.find(request.kind);
    return it == _event.end() ? nullptr : Finish(it->second(request, context), context);
}

Tool* ToolFactory::Create(const SymbolToolRequest& request, ToolContext& context) const
{
    const auto it = _symbol.find(request.kind);
    return it == _symbol.end() ? nullptr : Finish(it->second(request, context), context);
}

Tool* ToolFactory::CreateNamed(const std::string& name, ToolContext& context) const
{
    const auto it = _named.find(name);
    return it == _named.end() ? nullptr : Finish(it->second(context), context);
}

Tool* ToolFactory::CreateNamed(const std::string& name, Doc* doc) const
{
    ToolContext context;
    context.doc = doc;
    return CreateNamed(name, context);
}

void ToolFactory::Clear()
{
    _system.clear();
    _text.clear();
    _event.clear();
    _symbol.clear();
    _named.clear();
}

ToolFactory& TheToolFactory()
{
    static ToolFactory factory = [] {
        ToolFactory f;
        RegisterAllToolGroups(f);
        return f;
    }();
    return factory;
}
