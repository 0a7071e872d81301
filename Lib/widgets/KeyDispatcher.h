// KeyDispatcher.h: the keyboard shortcuts: four maps from a key to a command,
// one per key context of the document, the shortcut files that fill them and
// the built-in set that stands in when the files give nothing.
#pragma once

#include "Lib/widgets/KeyCode.h"
#include "commands/tables/CommandRef.h"

#include <map>
#include <string>

class CommandManagerList;

class KeyDispatcher
{
public:
    enum Context : int { kNone = 0, kSelection = 1, kBlock = 2, kPlay = 3 };
    static constexpr int kContextCount = 4;

    // The list is not owned and may be null (then only pool commands resolve).
    explicit KeyDispatcher(CommandManagerList* commands);

    // Binds a key to a command name: the named-command pool first, then the
    // command tables. An unknown name is reported as a problem and binds nothing.
    // Returns whether the key was bound.
    bool LoadKeyCommands(KeyCode key, const char* name, int context);
    bool AddKeyCommand(int code, bool ctrl, bool shift, bool alt, const char* name, int context);
    bool AddPlainKey(int code, bool ctrl, bool shift, const char* name, int context);
    // Every code from first to last (as signed 8-bit values) inclusive.
    void AddKeyRange(int first, int last, bool ctrl, bool shift, const char* name, int context);
    // Every character of the text as a key code.
    void AddKeyChars(const char* chars, bool ctrl, bool shift, const char* name, int context);
    void SetBinding(KeyCode key, CommandRef ref, int context);

    // The context's own binding first, then the NONE context; the none
    // reference when neither holds the key.
    CommandRef Lookup(int code, bool ctrl, bool shift, bool alt, int context) const;
    // The first key bound to the reference (contexts NONE, SELECTION, BLOCK,
    // PLAY, each in key order); key code 0 when none.
    KeyCode FindKeyOfCommand(CommandRef ref) const;
    bool IsEmpty() const;
    void Clear();
    int Count(int context) const;

    // The pool reference, else the table reference, else the none reference.
    CommandRef Resolve(const char* name) const;
    std::string CommandName(CommandRef ref) const;

    // Short form (traces) or display form (menus) of a key.
    static std::string GetKeyText(KeyCode key, bool shortForm);

    // The bindings of NONE, SELECTION and BLOCK in the shortcut file format.
    std::string DumpText() const;
    void DumpKeyCommands() const;

    const std::map<KeyCode, CommandRef>& Map(int context) const { return _maps[context]; }

private:
    static int ClampContext(int context);

    std::map<KeyCode, CommandRef> _maps[kContextCount];
    CommandManagerList* _commands;   // not owned
};

// The command a name in a shortcut or menu stands for: a pool command of the
// kinds 1 to 3 first, then the tables of the list (may be null); the none
// reference when neither knows it. The pool's argument commands (kinds 4 and
// 5) take their arguments from a prompt and have no code of their own: their
// code would address a command table.
CommandRef ResolveCommandName(const char* name, const CommandManagerList* commands);

// The problem text of an unknown command name bound by a key.
std::string UnknownKeyCommandMessage(const char* name);
