// CommandBase.h: the root of every change the user can take back.
#pragma once

// A command either performs its change in Execute, or (the wrap commands) only
// records the state of one model object before and after the caller's change.
class CommandBase
{
public:
    virtual ~CommandBase() = default;
    virtual bool Execute() = 0;       // performs the command the first time
    virtual bool Undo() = 0;          // false when nothing could be taken back
    virtual bool Redo() = 0;          // performs it again after an Undo
    virtual const char* GetName() const = 0;   // caption of the undo and redo lists
    virtual int GetSize() const = 0;  // bytes held, for the undo dump
};
