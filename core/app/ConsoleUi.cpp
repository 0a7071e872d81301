// ConsoleUi.cpp: message boxes of a run without windows, to stderr and the log.
#include "core/app/ConsoleUi.h"

#include "core/diag/Trace.h"
#include "core/text/CodePage.h"
#include "core/text/Language.h"

#include <cstdio>

ConsoleUi::ConsoleUi(Console console) : _console(std::move(console)) {}

MessageAnswer ConsoleUi::ShowMessage(const std::string& text, const std::string& caption,
                                     MessageButtons, MessageIcon, MessageAnswer defaultAnswer)
{
    std::string line = caption.empty() ? text : caption + ": " + text;
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    const std::string utf8 = ToUtf8(line, CurrentCodePage());
    if (_console) {
        _console(utf8);
    } else {
        std::fwrite(utf8.data(), 1, utf8.size(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    WriteLog("%s\n", line.c_str());  // WriteLog turns it into UTF-8 itself
    return defaultAnswer;
}
