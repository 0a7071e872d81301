// ActionHolder.h: the clickable action of an object (a command name run on click) and its holder mix-in.
#pragma once

#include <memory>
#include <string>

class BinaryStream;
class OxelWriter;

class Action
{
public:
    explicit Action(std::string text) : _text(std::move(text)) {}

    // Hands a copy of the text to the action runner (see ActionRunner.h); only
    // command names on the runner's allow-list are run.
    void Execute() const;

    std::string _text;
    bool _pressed = false;
    bool _hovered = false;
};

class ActionHolder
{
public:
    ActionHolder() = default;
    ActionHolder(const ActionHolder&) = delete;
    ActionHolder& operator=(const ActionHolder&) = delete;

    bool HasAction() const { return _pAction != nullptr; }
    std::string GetAction() const { return _pAction ? _pAction->_text : std::string(); }
    void CreateAction(const std::string& text);
    void SetAction(const std::string& text);   // keeps the flags of an existing action
    void DeleteAction() { _pAction.reset(); }
    void WriteAction(OxelWriter& w) const;      // ` action="text"`
    void SerializeAction(BinaryStream& s);
    std::string DumpAction() const;

    std::unique_ptr<Action> _pAction;
};
