// UiServices.h: the message boxes and keyboard state that model code asks for.
//
// The program installs the windowed implementation; batch runs and tests keep
// the headless one, which never blocks: messages go to a log sink and every
// question takes its default answer.
#pragma once

#include "platform/ScopedHook.h"

#include <functional>
#include <string>

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class UiServices
{
public:
    virtual ~UiServices() = default;
    // `text` and `caption` are Windows-1252.
    virtual MessageAnswer ShowMessage(const std::string& text, const std::string& caption,
                                      MessageButtons buttons, MessageIcon icon,
                                      MessageAnswer defaultAnswer) = 0;
    virtual bool IsShiftDown() const = 0;
    virtual bool IsCtrlDown() const = 0;
    virtual void Beep() = 0;
    // True when every box shown is also written to the dated log, so that
    // callers that log a message for a quiet run do not log it twice.
    virtual bool LogsMessages() const { return false; }
};

class HeadlessUi : public UiServices
{
public:
    using Sink = std::function<void(const std::string& line)>;
    explicit HeadlessUi(Sink sink = {});  // an empty sink writes to stderr

    MessageAnswer ShowMessage(const std::string& text, const std::string& caption,
                              MessageButtons buttons, MessageIcon icon,
                              MessageAnswer defaultAnswer) override;
    bool IsShiftDown() const override { return _shift; }
    bool IsCtrlDown() const override { return _ctrl; }
    void Beep() override {}

    // For tests of code that reads the modifier keys.
    void SetModifiers(bool shift, bool ctrl) { _shift = shift; _ctrl = ctrl; }

private:
    Sink _sink;
    bool _shift = false;
    bool _ctrl = false;
};

// The installed services; a headless instance until SetUiServices is called.
UiServices& TheUi();
// Installs `ui` (not owned; nullptr restores the headless default).
void SetUiServices(UiServices* ui);
using ScopedUi = ScopedHook<&SetUiServices>;   // tests: `ScopedUi ui(&recording);`
