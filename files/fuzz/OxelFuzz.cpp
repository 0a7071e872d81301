// OxelFuzz.cpp: libFuzzer target for the Oxel reader. Each input is read twice:
// first by the base reader alone (every lexical rule, definitions, the control
// commands and parameter lists on arbitrary text), then as a whole document,
// the way a user's Oxel file is opened: the document reader, its pieces,
// staves and voices, the voice reader, and the rebuild of every piece at the end.
//
// The readers must never crash, never read past their input, never loop and
// never allocate without bound, whatever they are given: errors stop them.
// The text has no file name, so the document may reach no folder: Input,
// imports and scripts beside the document are refused as for an unnamed one.
#include "core/MusicTerms/NoteValue.h"
#include "core/lua/ParTab.h"
#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "document/Doc.h"
#include "files/oxel/Parser.h"
#include "files/oxel/document/DocParser.h"
#include "files/fuzz/FuzzSetup.h"

#include <cstdint>
#include <exception>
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

// Reads the text as a document file is read: a fresh document, the reader's
// own boundary for what commands throw, and the rebuild of the pieces at the end.
void ReadAsDocument(const std::string& text)
{
    Doc doc;
    doc.InitDefaults();
    std::istringstream stream(text);
    ParserInput input = ParserInput::Text(&stream);
    DocParser reader(&input, nullptr, &doc, nullptr);
    reader.maxGeneratedText = 1 << 16;   // keeps each run short, as above
    try {
        reader.Parse(false);
    } catch (const std::exception&) {
        // What escapes the reader ends a load with a report to the user, as the loader does.
    } catch (const char*) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpDocumentFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        FuzzReader reader(text);
        reader.Run();
    }
    ReadAsDocument(text);
    return 0;
}
