// DocFlexCommmander.h: the named-command pool: document commands known by name, run as undoable commands.
#pragma once

#include "commands/tables/CommandRef.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Doc;
class Piece;
struct lua_State;

// Handlers of the five kinds. A null handler marks a command whose model
// operation is not available in this build: it is registered (its key and
// caption stay fixed) but refuses to run.
using DocHandler = void (*)(Doc&);
using PieceHandler = void (*)(Piece&);
using PieceHandlerL = void (*)(Piece&, lua_State*);
using DocHandlerL = void (*)(Doc&, lua_State*);
// The argument state of kinds 4 and 5. The pool and every command object made
// with it share it; it is closed when the last of them lets it go.
using LuaArgs = std::shared_ptr<lua_State>;

class DocFlexCommmander
{
public:
    static constexpr int32_t kNoKey = -1;
    enum Kind : int { kDocMethod = 1, kSLCommand = 2, kPieceMethod = 3, kPieceMethodL = 4, kDocMethodL = 5 };

    // The program's pool; empty until RegisterPoolCommands has run.
    static DocFlexCommmander& Get();

    bool RegisterDocMethod(const char* name, int id, DocHandler handler);
    bool RegisterSLCommand(const char* name, int id, int opcode);
    bool RegisterPieceMethod(const char* name, int id, PieceHandler handler);
    bool RegisterPieceMethodL(const char* name, int id, PieceHandlerL handler);
    bool RegisterDocMethodL(const char* name, int id, DocHandlerL handler);
    // Gives a document command registered without its handler (its operation
    // asks through a dialog of a higher library) the handler and the question
    // asked before the command is made. A question that answers false makes
    // no command and no undo step; a redo runs the handler alone. False when
    // no document command has that name.
    using DocAsker = bool (*)(Doc&);
    bool ProvideDocMethod(const char* name, DocHandler handler, DocAsker ask = nullptr);

    // Case-sensitive; kNoKey when unknown.
    int32_t FindCommand(const char* name) const;
    // True when the command ran and (outside another pool command) was stored
    // as one undo step. An unknown name, no active piece for kinds 2 to 4, or a
    // command not available in this build: false, nothing changed, nothing stored.
    // A handler that throws leaves the document as it was; the error passes on.
    bool ExecuteByName(const char* name, Doc* doc);
    bool ExecuteByKey(int32_t key, Doc* doc);
    bool CreateAndExecute(int32_t key, Doc* doc, const char* name);

    const char* GetTextByKey(int32_t key) const;   // "?????" for a key no command carries
    const char* GetNameByKey(int32_t key) const;   // "" for a key no command carries
    static const char* GetCommandText(int id);     // "?????" (and a trace line) for an unknown id
    static bool HasCaption(int id);
    static int CaptionCount();

    // Whether the command's model operation is built (see the handler types).
    bool IsAvailable(int32_t key) const;
    void ListCommands(std::vector<std::pair<std::string, std::string>>& list) const;
    void Dump() const;
    int Count() const { return static_cast<int>(_assoc.size()); }
    int TableSize(int kind) const;
    std::vector<std::string> Names() const;        // in name order

    // A fresh argument state for the next kind-4 or kind-5 command. The one
    // before it closes as soon as no stored command refers to it.
    lua_State* NewLuaState();
    const LuaArgs& GetLuaArgs() const { return _luaArgs; }

    // A pool key in a menu or shortcut reference: manager part 15 - kind (kinds 1 to 3).
    static CommandRef KeyToRef(int32_t key);
    static int32_t RefToKey(CommandRef ref);       // kNoKey for a manager part below 12

private:
    struct Entry
    {
        int32_t key;
        int32_t id;
    };
    struct NameLess
    {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    template <class Table, class Value>
    bool Register(const char* name, int id, int kind, Table& table, Value value);
    const std::pair<const char* const, Entry>* FindKey(int32_t key) const;

    std::map<const char*, Entry, NameLess> _assoc;
    std::vector<DocHandler> _data1;
    std::vector<int32_t> _data2;
    std::vector<PieceHandler> _data3;
    std::vector<PieceHandlerL> _data4;
    std::vector<DocHandlerL> _data5;
    std::map<int32_t, DocAsker> _askers;
    LuaArgs _luaArgs;
};

// The registration function of the pool: every named command, in the fixed order
// that gives each its key. Runs once; later calls do nothing.
void RegisterPoolCommands(DocFlexCommmander& pool);

// The named commands that change nothing but the voices of the staves their selection covers,
// and so keep only those voices for their undo.
bool ChangesSelectedVoicesOnly(const char* name);
std::vector<std::string_view> CommandsChangingSelectedVoicesOnly();
