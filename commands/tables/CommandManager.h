// CommandManager.h: a static command table of owner class T, run on one owner object.
#pragma once

#include "commands/tables/CommandManagerBase.h"
#include "core/diag/Assert.h"

#include <functional>

// Handler and state are any callables on the owner: a member function pointer
// of T, or a function taking T&.
template <class T>
struct CommandItem
{
    std::function<void(T&)> _exec;    // empty ends the table
    std::function<int(T&)> _state;    // empty: always enabled
    const char* _name = "";
    int _textId = 0;                  // 0: the name is the menu text
    int _imageId = -1;
};

template <class T>
class CommandManager : public CommandManagerBase
{
public:
    using TextFunction = const char* (*)(int textId);

    CommandManager(T* owner, const CommandItem<T>* table, TextFunction text)
        : _cmdPool(owner), _cmdItem(table), _text(text)
    {
        for (int i = 0; _cmdItem[i]._exec != nullptr; ++i)
            AddName(_cmdItem[i]._name, i);
    }

    void Execute(int index) override
    {
        TAVRIN_ASSERT(index != -1);
        TAVRIN_ASSERT(_cmdPool != 0);
        TAVRIN_ASSERT(_cmdItem [index]._exec != 0);
        _cmdItem[index]._exec(*_cmdPool);
    }
    int GetState(int index) override
    {
        TAVRIN_ASSERT(index != -1);
        const auto& state = _cmdItem[index]._state;
        return state ? state(*_cmdPool) : 1;
    }
    const char* GetText(int index) override
    {
        TAVRIN_ASSERT(index != -1);
        const CommandItem<T>& item = _cmdItem[index];
        return item._textId == 0 || !_text ? item._name : _text(item._textId);
    }
    const char* GetName(int index) override
    {
        TAVRIN_ASSERT(index != -1);
        return _cmdItem[index]._name;
    }
    int GetId(int index) override
    {
        TAVRIN_ASSERT(index != -1);
        return _cmdItem[index]._imageId;
    }

private:
    T* _cmdPool;                      // not owned
    const CommandItem<T>* _cmdItem;   // the owner class's static table
    TextFunction _text;
};
