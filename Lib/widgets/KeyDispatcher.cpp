// KeyDispatcher.cpp: binding, lookup and listing of the shortcuts.
#include "Lib/widgets/KeyDispatcher.h"

#include "commands/pool/DocFlexCommmander.h"
#include "commands/tables/CommandManagerList.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"

#include <cstdio>
#include <cstdint>

std::string UnknownKeyCommandMessage(const char* name)
{
    const char* format = _7_("Unknown commandname '%s'", "Kommando '%s' unbekannt!",
                             "Commando '%s' onbekend!", "Ukendt kommando '%s'!",
                             "Ok\xE4nt kommando '%s'!", "", "Nezn\xE1m\xFD p\xF8\xEDkaz '%s'!");
    char text[1024];
    std::snprintf(text, sizeof text, format, name);
    return std::string("KeyCommand-Error: ") + text;
}

KeyDispatcher::KeyDispatcher(CommandManagerList* commands) : _commands(commands)
{
}

int KeyDispatcher::ClampContext(int context)
{
    // A context outside the four is the plain one: a binding never lands
    // outside the maps.
    return context >= 0 && context < kContextCount ? context : kNone;
}

CommandRef ResolveCommandName(const char* name, const CommandManagerList* commands)
{
    if (!name || !*name)
        return kNoCommandRef;
    const int32_t key = DocFlexCommmander::Get().FindCommand(name);
    const int kind = key & 0xFFFF;
    if (key != DocFlexCommmander::kNoKey && kind >= DocFlexCommmander::kDocMethod &&
        kind <= DocFlexCommmander::kPieceMethod)
        return DocFlexCommmander::KeyToRef(key);
    if (commands)
        return commands->Find(name);
    return kNoCommandRef;
}

CommandRef KeyDispatcher::Resolve(const char* name) const
{
    return ResolveCommandName(name, _commands);
}

std::string KeyDispatcher::CommandName(CommandRef ref) const
{
    if (ref.IsNone())
        return "";
    if (ref.manager >= 12)
        return DocFlexCommmander::Get().GetNameByKey(DocFlexCommmander::RefToKey(ref));
    if (_commands && ref.manager < _commands->Count())
        return _commands->GetName(ref);
    return "? ? ?";
}

bool KeyDispatcher::LoadKeyCommands(KeyCode key, const char* name, int context)
{
    const CommandRef ref = Resolve(name);
    if (ref.IsNone()) {
        ReportProblem("%s", UnknownKeyCommandMessage(name ? name : "").c_str());
        return false;
    }
    SetBinding(key, ref, context);
    return true;
}

bool KeyDispatcher::AddKeyCommand(int code, bool ctrl, bool shift, bool alt, const char* name, int context)
{
    return LoadKeyCommands(KeyCode(code, ctrl, shift, alt), name, context);
}

bool KeyDispatcher::AddPlainKey(int code, bool ctrl, bool shift, const char* name, int context)
{
    return LoadKeyCommands(KeyCode(code, ctrl, shift, false), name, context);
}

void KeyDispatcher::AddKeyRange(int first, int last, bool ctrl, bool shift, const char* name, int context)
{
    const int from = static_cast<int8_t>(first);
    const int to = static_cast<int8_t>(last);
    for (int code = from; code <= to; ++code)
        AddPlainKey(code, ctrl, shift, name, context);
}

void KeyDispatcher::AddKeyChars(const char* chars, bool ctrl, bool shift, const char* name, int context)
{
    for (const char* c = chars; c && *c; ++c)
        AddPlainKey(static_cast<unsigned char>(*c), ctrl, shift, name, context);
}

void KeyDispatcher::SetBinding(KeyCode key, CommandRef ref, int context)
{
    _maps[ClampContext(context)][key] = ref;
}

CommandRef KeyDispatcher::Lookup(int code, bool ctrl, bool shift, bool alt, int context) const
{
    const KeyCode key(code, ctrl, shift, alt);
    context = ClampContext(context);
    if (context != kNone) {
        const auto found = _maps[context].find(key);
        if (found != _maps[context].end())
            return found->second;
    }
    const auto found = _maps[kNone].find(key);
    return found != _maps[kNone].end() ? found->second : kNoCommandRef;
}

KeyCode KeyDispatcher::FindKeyOfCommand(CommandRef ref) const
{
    // A command on several keys shows the one a menu reader knows: a Ctrl
    // combination before a plain key (Undo is "Ctrl+Z", though Back undoes too).
    KeyCode found(0, false, false, false);
    for (const auto& map : _maps)
        for (const auto& [key, bound] : map)
            if (bound == ref) {
                if (key.IsCtrl())
                    return key;
                if (found.code == 0)
                    found = key;
            }
    return found;
}

bool KeyDispatcher::IsEmpty() const
{
    for (const auto& map : _maps)
        if (!map.empty())
            return false;
    return true;
}

void KeyDispatcher::Clear()
{
    for (auto& map : _maps)
        map.clear();
}

int KeyDispatcher::Count(int context) const
{
    return static_cast<int>(_maps[ClampContext(context)].size());
}

std::string KeyDispatcher::GetKeyText(KeyCode key, bool shortForm)
{
    return shortForm ? key.GetShortText() : key.GetMenuText();
}

std::string KeyDispatcher::DumpText() const
{
    static const char* const kComments[3] = {
        "\n%--------- ohne Selektion -------------:\n",
        "\n%--------- mit Noten-Selektion -------------:\n",
        "\n%--------- mit Takt-Selektion -------------:\n",
    };
    static const char* const kSections[3] = {"\n:NONE\n", "\n:SELECTION\n", "\n:BLOCK\n"};
    std::string text = "\n%Ausgabe der Tastaturkommandos:";
    for (int context = 0; context < 3; ++context) {
        text += kComments[context];
        text += kSections[context];
        for (const auto& [key, ref] : _maps[context])
            text += "  " + key.GetShortText() + " -> " + CommandName(ref) + "\n";
    }
    return text;
}

void KeyDispatcher::DumpKeyCommands() const
{
    TraceWhole(DumpText());
}
