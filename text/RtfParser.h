// RtfParser.h: turns the small subset of RTF found in imported documents into
// text markup: plain characters stay, paragraph ends become hard line ends,
// bold and italic become switches, font and colour tables are dropped,
// hex-escaped characters become their bytes.
#pragma once

#include <deque>
#include <string>

class RtfParser
{
public:
    explicit RtfParser(const char* input) : _input(input) {}
    virtual ~RtfParser() = default;

    // Converts the whole input; the result is then in Result().
    void Parse();
    const std::string& Result() const { return _result; }

    virtual void AddChar(char c);
    virtual void OpenGroup();
    virtual void CloseGroup();
    virtual void ControlWord(const std::string& word, const std::string& parameter);

    void ReadChar(char c);

private:
    void EndWord(char c);

    const char* _input;
    std::string _result;
    std::string _fontTable;
    std::string _colourTable;
    std::deque<std::string*> _targets;
    // The bold and italic state of each open group, so that a group end and
    // the switches b0 and i0 turn them off again.
    struct Switches
    {
        bool bold = false;
        bool italic = false;
    };
    std::deque<Switches> _switches;
    std::string _word;
    std::string _parameter;
    std::string _hex;
    int _state = 1;
    int _count = 0;
};
