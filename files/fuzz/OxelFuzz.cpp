// OxelFuzz.cpp: libFuzzer target for the Oxel reader: every lexical rule, definitions, the
// control commands and parameter lists on arbitrary text.
//
// The reader must never crash, never read past its input, never loop and
// never allocate without bound, whatever it is given: errors stop it, as they
// stop the document and voice readers.
#include "core/MusicTerms/NoteValue.h"
#include "core/lua/ParTab.h"
#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "files/oxel/Parser.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace {

struct FuzzInput
{
    explicit FuzzInput(const std::string& text) : stream(text), in(ParserInput::Text(&stream)) {}
    std::istringstream stream;
    ParserInput in;
};

class FuzzReader : private FuzzInput, public Parser
{
public:
    explicit FuzzReader(const std::string& text) : FuzzInput(text), Parser(&in, nullptr, nullptr, nullptr)
    {
        maxGeneratedText = 1 << 20;   // keeps each run short; the limit itself is what is tested
        _tab.AddInt("size", &_size);
        _tab.AddLong("width", &_width);
        _tab.AddBool("flag", &_flag);
        _tab.AddStr("name", &_name);
        _tab.AddColor("color", &_color);
        _tab.AddPoint("pos", &_pos);
        _tab.AddFloat("scale", &_scale);
    }

    void ReportError(const std::string& text) override
    {
        FormatMessage("Error", text);
        finished = 2;
    }

    void ExecuteCommand(const std::string& word) override
    {
        if (word == "Def") { ReadDefinition(_definitions); return; }
        if (word == "Repeat") { CmdRepeat(); return; }
        if (word == "For") { CmdFor(); return; }
        if (word == "ForEach") { CmdForEach(); return; }
        if (word == "EndInput") { CmdEndInput(); return; }
        if (word == "Error") { CmdError(); return; }
        if (word == "Message") { CmdMessage(); return; }
        if (word == "Input") { CmdInput(); return; }
        if (auto it = _definitions.find(word); it != _definitions.end()) { ExpandDefinition(it->second); return; }
        std::string s;
        CPoint p;
        CRect r;
        NoteValue v;
        switch (word[0]) {
        case 'L': ReadLength(); break;
        case 'C': ReadColor(); break;
        case 'S': ReadStringValue(s); break;
        case 'V': ReadParameterValue(); break;
        case 'F': ReadFileName(); break;
        case 'N': ReadNoteValue(v); break;
        case 'R': ReadReal(); break;
        case 'I': ReadIdentifier(); break;
        case 'K': ReadRectUp(r); break;
        case 'O': ReadPointUp(p); break;
        case 'W': ReadLine(); break;
        case 'P': if (TryChar('{')) ReadParameters(_tab); break;
        default: ReadString(s); break;
        }
    }

    void Run()
    {
        char c;
        int steps = 0;
        while (finished == 0 && GetChar(c) && ++steps < 1000000) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
                Unget();
                ReadAndExecuteCommand();
            }
        }
    }

private:
    OxelDefinitionMap _definitions;
    ParTab _tab;
    int32_t _size = 0, _width = 0;
    bool _flag = false;
    std::string _name;
    uint32_t _color = 0;
    CPoint _pos;
    float _scale = 1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzReader reader(std::string(reinterpret_cast<const char*>(data), size));
    reader.Run();
    return 0;
}
