// DocFlexCommmander.cpp: registering, finding and running the named commands.
#include "commands/pool/DocFlexCommmander.h"

#include "commands/pool/ActionCommand.h"
#include "commands/selection/SLInterpreter.h"
#include "commands/undo/UndoManager.h"
#include "core/app/DebugSwitches.h"
#include "core/diag/Trace.h"
#include "core/lua/CLua.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace {

// The commands beside the selection operations that change nothing but the events, spans and
// signs of the bars the selection covers (a clef change puts the old clef back where the
// selection ends).
bool ChangesSelectedBarsOnly(int kind, const char* name)
{
    if (kind == DocFlexCommmander::kSLCommand)
        return true;
    static constexpr std::string_view kNames[] = {
        "SLDeleteNotes",    "SLSetSlur",        "SLSetDashLine",    "SLSetPedalLine",   "SLSetCrescendo",
        "SLSetDecrescendo", "SLSetOttava8",     "SLSetOttava15",    "SLSetOttava8down", "SLSetOttava15down",
        "SLClearOttava",    "SLSetClefChangeG", "SLSetClefChangeF", "SLSetClefChangeA", "SLSetClefChangeT",
        "SLAddMusicSymbol", "SLJoinVoices",     "SLHideStafflines", "SLShowStafflines", "SLResetClefChangeShift",
    };
    return name && std::find(std::begin(kNames), std::end(kNames), std::string_view(name)) != std::end(kNames);
}

// The commands that change nothing but the switch lists, the clef changes and the bars' clef
// shifts of the selected block's staves.
bool ChangesStaffRecordsOnly(const char* name)
{
    static constexpr std::string_view kNames[] = {"SLHideStafflines", "SLShowStafflines", "SLResetClefChangeShift"};
    return name && std::find(std::begin(kNames), std::end(kNames), std::string_view(name)) != std::end(kNames);
}

// The clef changes: a change at the start of the selection's first bar stands in that bar's
// lead, for which the bar before keeps room at its end (the spring of its last event), so they
// tell that bar too.
bool ReachesBarBeforeSelection(const char* name)
{
    static constexpr std::string_view kNames[] = {
        "SLSetClefChangeG", "SLSetClefChangeF", "SLSetClefChangeA", "SLSetClefChangeT", "SLResetClefChangeShift",
    };
    return name && std::find(std::begin(kNames), std::end(kNames), std::string_view(name)) != std::end(kNames);
}

// The commands that put in or take out the bars of the selected block: their Undo takes them out
// or puts them back in the piece that stands, where the block covered every staff.
bool MovesBarsOfBlock(const char* name)
{
    return name && (std::string_view(name) == "InsertBars" || std::string_view(name) == "RemoveBlock");
}

// The commands that change nothing but the voices of the staves their selection covers (the
// events, their additions, and the spans the voices hold) and those staves' clef changes. Their
// undo keeps only those voices and clef changes. (A command missing here keeps the whole
// document; one listed wrongly would lose on undo what it changed elsewhere: the undo round trip
// test runs every name.)
constexpr std::string_view kVoiceScoped[] = {
    "SLAdd3rdUp",         "SLAdd3rdDown",         "SLAdd5thUp",        "SLAdd5thDown",     "SLAddOctaveUp",
    "SLAddOctaveDown",    "SLSetAccidentalS",     "SLSetAccidentalSS", "SLSetAccidentalF", "SLSetAccidentalFF",
    "SLSetAccidentalN",   "SLSetNoAccidental",    "SLSetSlur",         "SLSetDashLine",    "SLSetCrescendo",
    "SLSetDecrescendo",   "SLChromaticShiftUp",   "SLChromaticShiftDown", "SLShiftUp",     "SLShiftDown",
    "SLValueToggleDot",   "SLDeleteNotes",        "SLAddMusicSymbol",  "SLAddMidiPitchAsText",
    "SLSetClefChangeG",   "SLSetClefChangeF",     "SLSetClefChangeA",  "SLSetClefChangeT", "SLJoinVoices",
};

} // namespace

bool ChangesSelectedVoicesOnly(const char* name)
{
    return name && std::find(std::begin(kVoiceScoped), std::end(kVoiceScoped), std::string_view(name))
                       != std::end(kVoiceScoped);
}

std::vector<std::string_view> CommandsChangingSelectedVoicesOnly()
{
    return {std::begin(kVoiceScoped), std::end(kVoiceScoped)};
}

DocFlexCommmander& DocFlexCommmander::Get()
{
    static DocFlexCommmander pool;
    return pool;
}

template <class Table, class Value>
bool DocFlexCommmander::Register(const char* name, int id, int kind, Table& table, Value value)
{
    if (!name || _assoc.count(name))
        return false;
    const int32_t index = static_cast<int32_t>(table.size());
    table.push_back(value);
    _assoc.emplace(name, Entry{kind | (index << 16), id});
    return true;
}

bool DocFlexCommmander::RegisterDocMethod(const char* name, int id, DocHandler handler)
{
    return Register(name, id, kDocMethod, _data1, handler);
}

bool DocFlexCommmander::RegisterSLCommand(const char* name, int id, int opcode)
{
    return Register(name, id, kSLCommand, _data2, static_cast<int32_t>(opcode));
}

bool DocFlexCommmander::RegisterPieceMethod(const char* name, int id, PieceHandler handler)
{
    return Register(name, id, kPieceMethod, _data3, handler);
}

bool DocFlexCommmander::RegisterPieceMethodL(const char* name, int id, PieceHandlerL handler)
{
    return Register(name, id, kPieceMethodL, _data4, handler);
}

bool DocFlexCommmander::ProvideDocMethod(const char* name, DocHandler handler, DocAsker ask)
{
    const int32_t key = FindCommand(name);
    if (key == kNoKey || (key & 0xFFFF) != kDocMethod)
        return false;
    _data1[static_cast<uint32_t>(key) >> 16] = handler;
    if (ask)
        _askers[key] = ask;
    else
        _askers.erase(key);
    return true;
}

bool DocFlexCommmander::RegisterDocMethodL(const char* name, int id, DocHandlerL handler)
{
    return Register(name, id, kDocMethodL, _data5, handler);
}

int32_t DocFlexCommmander::FindCommand(const char* name) const
{
    if (!name)
        return kNoKey;
    const auto it = _assoc.find(name);
    return it == _assoc.end() ? kNoKey : it->second.key;
}

bool DocFlexCommmander::ExecuteByName(const char* name, Doc* doc)
{
    const int32_t key = FindCommand(name);
    if (key == kNoKey)
        return false;
    return CreateAndExecute(key, doc, name);
}

bool DocFlexCommmander::ExecuteByKey(int32_t key, Doc* doc)
{
    const auto* entry = FindKey(key);
    return entry ? CreateAndExecute(key, doc, entry->first) : false;
}

const std::pair<const char* const, DocFlexCommmander::Entry>* DocFlexCommmander::FindKey(int32_t key) const
{
    for (const auto& entry : _assoc)
        if (entry.second.key == key)
            return &entry;
    return nullptr;
}

int DocFlexCommmander::TableSize(int kind) const
{
    switch (kind) {
    case kDocMethod: return static_cast<int>(_data1.size());
    case kSLCommand: return static_cast<int>(_data2.size());
    case kPieceMethod: return static_cast<int>(_data3.size());
    case kPieceMethodL: return static_cast<int>(_data4.size());
    case kDocMethodL: return static_cast<int>(_data5.size());
    default: return 0;
    }
}

bool DocFlexCommmander::IsAvailable(int32_t key) const
{
    const int kind = key & 0xFFFF;
    const size_t index = static_cast<uint32_t>(key) >> 16;
    if (index >= static_cast<size_t>(TableSize(kind)))
        return false;
    switch (kind) {
    case kDocMethod: return _data1[index] != nullptr;
    case kSLCommand: return IsSLOpcodeAvailable(_data2[index]);
    case kPieceMethod: return _data3[index] != nullptr;
    case kPieceMethodL: return _data4[index] != nullptr;
    case kDocMethodL: return _data5[index] != nullptr;
    default: return false;
    }
}

bool DocFlexCommmander::CreateAndExecute(int32_t key, Doc* doc, const char* name)
{
    if (DebugSwitches::_commands)
        Trace("~> %s\n", name ? name : "");
    const int kind = key & 0xFFFF;
    const size_t index = static_cast<uint32_t>(key) >> 16;
    if (kind < kDocMethod || kind > kDocMethodL || !doc)
        return false;
    if (index >= static_cast<size_t>(TableSize(kind)))
        throw std::out_of_range("command key " + std::to_string(key) + " is past its table");
    if (!IsAvailable(key))
        throw std::runtime_error(std::string("The command \"") + (name ? name : "") + "\" is not available in this version.");
    if (const auto asker = _askers.find(key); asker != _askers.end() && !asker->second(*doc))
        return false;
    const char* caption = GetTextByKey(key);

    std::unique_ptr<ActionCommand> command;
    switch (kind) {
    case kDocMethod: command = std::make_unique<CmdDocMethod>(doc, _data1[index], caption); break;
    case kSLCommand: command = std::make_unique<CmdPieceMethodI>(doc, _data2[index], caption); break;
    case kPieceMethod: command = std::make_unique<CmdPieceMethod>(doc, _data3[index], caption); break;
    case kPieceMethodL: command = std::make_unique<CmdPieceMethodL>(doc, _data4[index], _luaArgs, caption); break;
    case kDocMethodL: command = std::make_unique<CmdDocMethodL>(doc, _data5[index], _luaArgs, caption); break;
    default: return false;
    }
    command->SetChangesSelectedBarsOnly(ChangesSelectedBarsOnly(kind, name));
    command->SetReachesBarBeforeSelection(ReachesBarBeforeSelection(name));
    command->SetChangesSelectedVoicesOnly(ChangesSelectedVoicesOnly(name));
    command->SetMovesBarsOfBlock(MovesBarsOfBlock(name));
    command->SetTakesOutBarsOfBlock(name && std::string_view(name) == "RemoveBlock");
    command->SetChangesStaffRecordsOnly(ChangesStaffRecordsOnly(name));
    // Inside another pool command this one is part of that command's step: the
    // outer snapshot already covers it, so it runs without an entry of its own.
    if (ActionCommand::IsRunning())
        return command->Run();
    if (!command->Execute())
        return false;
    TheUndoManager().Push(std::move(command));
    return true;
}

const char* DocFlexCommmander::GetTextByKey(int32_t key) const
{
    const auto* entry = FindKey(key);
    return entry ? GetCommandText(entry->second.id) : "?????";
}

const char* DocFlexCommmander::GetNameByKey(int32_t key) const
{
    const auto* entry = FindKey(key);
    return entry ? entry->first : "";
}

void DocFlexCommmander::ListCommands(std::vector<std::pair<std::string, std::string>>& list) const
{
    for (const auto& [name, entry] : _assoc)
        list.emplace_back(name, GetCommandText(entry.id));
}

std::vector<std::string> DocFlexCommmander::Names() const
{
    std::vector<std::string> names;
    names.reserve(_assoc.size());
    for (const auto& entry : _assoc)
        names.emplace_back(entry.first);
    return names;
}

void DocFlexCommmander::Dump() const
{
    Trace("DocFlexCommmander:\n");
    for (int kind = kDocMethod; kind <= kDocMethodL; ++kind)
        Trace(" %d Eintr\xe4ge in data%d\n", TableSize(kind), kind);
    Trace(" %d Eintr\xe4ge in _assoc\n", Count());
    for (const auto& entry : _assoc)
        Trace("%s\n", entry.first);
}

lua_State* DocFlexCommmander::NewLuaState()
{
    // Arguments are plain values: the state needs no libraries. The shared
    // owner closes the state once the pool and every command holding it let go.
    LuaStatePtr state = CLua::NewState(CLua::kLevelNone);
    if (!state)
        throw std::runtime_error("No Lua state for the command's arguments could be made.");
    _luaArgs = LuaArgs(state.release(), LuaStateCloser{});
    return _luaArgs.get();
}

CommandRef DocFlexCommmander::KeyToRef(int32_t key)
{
    return {static_cast<uint16_t>(15 - (key & 0xFFFF)), static_cast<uint16_t>(static_cast<uint32_t>(key) >> 16)};
}

int32_t DocFlexCommmander::RefToKey(CommandRef ref)
{
    if (ref.manager < 12 || ref.manager > 15)
        return kNoKey;
    return static_cast<int32_t>((static_cast<uint32_t>(ref.entry) << 16) | static_cast<uint32_t>(15 - ref.manager));
}
