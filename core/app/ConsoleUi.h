// ConsoleUi.h: the message services of a run without windows: each box once
// on the console as UTF-8 and once in the dated log.
#pragma once

#include "platform/UiServices.h"

#include <functional>
#include <string>

// Boxes get their default answer and never block. Texts arrive as the
// current language's 8-bit texts (Windows-1250 for Czech, else Windows-1252);
// the console gets "caption: text" in UTF-8, the dated log the same line
// through WriteLog.
class ConsoleUi : public HeadlessUi
{
public:
    using Console = std::function<void(const std::string& utf8Line)>;
    explicit ConsoleUi(Console console = {});  // an empty console writes to stderr

    MessageAnswer ShowMessage(const std::string& text, const std::string& caption,
                              MessageButtons buttons, MessageIcon icon,
                              MessageAnswer defaultAnswer) override;
    bool LogsMessages() const override { return true; }

private:
    Console _console;
};
