// OxelTestParser.h: a small reader on the Oxel base that collects the words it meets, for tests.
#pragma once

#include "files/oxel/Parser.h"

#include <sstream>
#include <string>
#include <vector>

// Reads words; the control commands and definitions of the base run, every
// other word (and every other character that is not white space) is kept.
// With `reportOnly` errors are stored and stop reading, as the document and
// voice readers do, instead of throwing.
// The text input is made before the reader that reads it.
struct OxelTestInput
{
    explicit OxelTestInput(const std::string& text) : stream(text), in(ParserInput::Text(&stream)) {}
    std::istringstream stream;
    ParserInput in;
};

class OxelTestParser : private OxelTestInput, public Parser
{
public:
    explicit OxelTestParser(const std::string& text, bool reportOnly = false)
        : OxelTestInput(text), Parser(&in, nullptr, nullptr, nullptr), _reportOnly(reportOnly)
    {
    }
    OxelTestParser(ParserInput& other, bool reportOnly)
        : OxelTestInput(""), Parser(&other, nullptr, nullptr, nullptr), _reportOnly(reportOnly)
    {
    }

    void ExecuteCommand(const std::string& word) override
    {
        if (word == "Def")
            ReadDefinition(definitions);
        else if (word == "Repeat")
            CmdRepeat();
        else if (word == "For")
            CmdFor();
        else if (word == "ForEach")
            CmdForEach();
        else if (word == "Input")
            CmdInput();
        else if (word == "IsInputBy")
            CmdIsInputBy();
        else if (word == "EndInput")
            CmdEndInput();
        else if (word == "Error")
            CmdError();
        else if (word == "Message")
            CmdMessage();
        else if (auto it = definitions.find(word); it != definitions.end())
            ExpandDefinition(it->second);
        else
            words.push_back(word);
    }

    void ReportError(const std::string& text) override
    {
        if (!_reportOnly)
            Parser::ReportError(text);
        errors.push_back(FormatMessage("Error", text));
        finished = 2;
    }

    // The token loop: words are commands, digits and other characters are kept as words.
    std::vector<std::string> Run()
    {
        char c;
        while (finished == 0 && GetChar(c)) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
                Unget();
                ReadAndExecuteCommand();
            } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                std::string w(1, c);
                while (ReadChar(c) && c >= '0' && c <= '9')
                    w += c;
                if (!(c >= '0' && c <= '9'))
                    Unget();
                words.push_back(w);
            }
        }
        return words;
    }

    // What is left of the input, read to its end.
    std::string Rest()
    {
        std::string out;
        char c;
        while (ReadChar(c))
            out += c;
        return out;
    }

    OxelDefinitionMap definitions;
    std::vector<std::string> words;
    std::vector<std::string> errors;

private:
    bool _reportOnly;
};
