// PromptingCommands.cpp: asking for the value, converting it and running the pool command.
#include "commands/pool/PromptingCommands.h"

#include "commands/pool/ArgumentPrompts.h"
#include "commands/pool/DocFlexCommmander.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"

#include <lua.hpp>

#include <string>
#include <vector>

namespace {

class NoPrompts : public ArgumentPrompts
{
public:
    bool PromptNumber(const char*, const char*, int&) override { return false; }
    bool PromptString(const char*, const char*, std::string&) override { return false; }
    bool PickColor(uint32_t, uint32_t&) override { return false; }
    bool SelectImageFile(std::string&) override { return false; }
    bool ChooseNotehead(int&) override { return false; }
    bool ChooseMusicSymbol(int&, int&) override { return false; }
};

NoPrompts theDefault;
ArgumentPrompts* thePrompts = &theDefault;

// The five values kept for the program run.
struct Kept
{
    int lyricsAddDY = 200;
    int crescendoWidth = 110;
    int lyricsHalfsteps = 0;
    int lyricsLine = 1;
    int tremoloDY = 0;
};
Kept theKept;
int theMusicSymbol = 39;
int theMusicSymbolSize = 0;
// The character of symbol 39, the first choice.
int theMusicSymbolGlyph = 204;

// Only the English texts of these dialogs exist; every language shows them.
const char* Text(const char* english) { return _7_(english, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }

bool HasActivePiece(const Doc& doc) { return doc.GetActivePieceIndex() != -1; }

// Runs the pool command with the numbers pushed in this order.
void RunWith(Doc& doc, const char* command, const std::vector<long>& numbers)
{
    DocFlexCommmander& pool = DocFlexCommmander::Get();
    lua_State* L = pool.NewLuaState();
    for (long n : numbers)
        lua_pushnumber(L, static_cast<lua_Number>(n));
    pool.ExecuteByName(command, &doc);
}

void RunWithText(Doc& doc, const char* command, const std::string& text)
{
    DocFlexCommmander& pool = DocFlexCommmander::Get();
    lua_State* L = pool.NewLuaState();
    lua_pushstring(L, text.c_str());
    pool.ExecuteByName(command, &doc);
}

// The common shape: active piece, number prompt, conversion, run.
template <class Convert>
void AskNumber(Doc& doc, int& value, const char* title, const char* label, const char* command, Convert convert)
{
    if (!HasActivePiece(doc))
        return;
    // Only a confirmed answer is kept for the next use.
    int answer = value;
    if (!ThePrompts().PromptNumber(title, label, answer))
        return;
    value = answer;
    RunWith(doc, command, {convert(answer)});
}

} // namespace

ArgumentPrompts& ThePrompts() { return *thePrompts; }

void SetPrompts(ArgumentPrompts* prompts) { thePrompts = prompts ? prompts : &theDefault; }

void ResetKeptPromptValues()
{
    theKept = Kept();
    theMusicSymbol = 39;
    theMusicSymbolSize = 0;
    theMusicSymbolGlyph = 204;
}

int& LastMusicSymbol() { return theMusicSymbol; }
int& LastMusicSymbolSize() { return theMusicSymbolSize; }
int& LastMusicSymbolGlyph() { return theMusicSymbolGlyph; }

void CallSLLyricsAddDY(Doc& doc)
{
    AskNumber(doc, theKept.lyricsAddDY,
              Text("Change lyrics-distance"),
              "<in 100tel mm>", "SLLyricsAddDY", [](int v) { return long{v}; });
}

void CallSLCrescendoChangeW(Doc& doc)
{
    AskNumber(doc, theKept.crescendoWidth,
              Text("Change crescendo-width"),
              Text("<in 100th spaces>"),
              "SLCrescendoChangeW", [](int v) { return long{v}; });
}

void CallSLLyricsSetHalfsteps(Doc& doc)
{
    AskNumber(doc, theKept.lyricsHalfsteps,
              Text("Lyrics: set vertical halflineshift"),
              "", "SLLyricsSetHalfsteps", [](int v) { return long{v}; });
}

void CallSLLyricsRemoveLine(Doc& doc)
{
    AskNumber(doc, theKept.lyricsLine,
              Text("Lyrics: remove line"), "",
              "SLLyricsRemoveLine", [](int v) { return long{v} - 1; });
}

void CallSLTremoloSetDY(Doc& doc)
{
    AskNumber(doc, theKept.tremoloDY,
              Text("Shift tremolo-beams"),
              Text("<by 1/100th space>"),
              "SLTremoloSetDY", [](int v) { return -long{v}; });
}

void CallSLSetStemLen(Doc& doc)
{
    int value = 0;
    AskNumber(doc, value, Text("Change stem-length"),
              Text("Amount in halfsteps (minus=shorter)"),
              "SLSetStemLen", [](int v) { return long{v} * 50; });
}

void CallSLShiftRests(Doc& doc)
{
    int value = 0;
    AskNumber(doc, value, Text("Move rests up/down"),
              Text("Steps (positive is upwards)"),
              "SLShiftRests", [](int v) { return long{v} * 2; });
}

void CallSLSetYRests(Doc& doc)
{
    int value = 0;
    AskNumber(doc, value,
              Text("Set rests to vertical position"),
              Text("Position:\n(0 = midline)"),
              "SLSetYRests", [](int v) { return long{v} * 2; });
}

void CallSLMoveChord(Doc& doc)
{
    int value = 0;
    AskNumber(doc, value,
              Text("Move chord-symbols"),
              Text("in 1/100 mm (pos.=up)"),
              "SLMoveChord", [](int v) { return -long{v}; });
}

void CallSLSplitSelection(Doc& doc)
{
    if (!HasActivePiece(doc))
        return;
    std::string text;
    if (!ThePrompts().PromptString(Text("Split Selection"),
                                   "Gruppen", text))
        return;
    std::vector<int> sizes;
    SplitInts(text, ' ', sizes);
    std::vector<long> numbers(sizes.begin(), sizes.end());
    numbers.push_back(static_cast<long>(sizes.size()));
    RunWith(doc, "SLSplitSelection", numbers);
}

void CallSLAddChord(Doc& doc)
{
    if (!HasActivePiece(doc))
        return;
    std::string text;
    if (!ThePrompts().PromptString(
            Text("Input chord-symbols"), "", text))
        return;
    RunWithText(doc, "SLAddChord", text);
}

void CallSLSetColor(Doc& doc)
{
    if (!HasActivePiece(doc))
        return;
    uint32_t color = 0;
    if (!ThePrompts().PickColor(0, color))
        return;
    RunWith(doc, "SLSetColor", {static_cast<long>(color)});
}

void CallSLSetNotehead(Doc& doc)
{
    if (!HasActivePiece(doc))
        return;
    int shape = 0;
    if (!ThePrompts().ChooseNotehead(shape))
        return;
    RunWith(doc, "SLSetNotehead", {static_cast<long>(shape & 0xFF)});
}

void CallSLAddMusicSymbol(Doc& doc)
{
    int symbol = theMusicSymbol, size = theMusicSymbolSize;
    if (!ThePrompts().ChooseMusicSymbol(symbol, size))
        return;
    theMusicSymbol = symbol;
    theMusicSymbolSize = size;
    if (theMusicSymbol == -1)
        return;
    RunWith(doc, "SLAddMusicSymbol", {theMusicSymbol, theMusicSymbolSize});
}

void CallCreateImage(Doc& doc)
{
    std::string path;
    if (!ThePrompts().SelectImageFile(path))
        return;
    RunWithText(doc, "CreateImage", path);
}
