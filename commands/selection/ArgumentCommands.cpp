// ArgumentCommands.cpp: colour, stem length, tremolo offset and rest positions of the selected events.
#include "commands/selection/ArgumentCommands.h"

#include "commands/selection/SelectionIterator.h"
#include "document/Piece.h"
#include "notation/Crescendo.h"
#include "notation/EventChord.h"
#include "notation/EventLyrics.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "voices/Voice.h"
#include "voices/Event.h"
#include "voices/NoteEvent.h"
#include "voices/SONote.h"

#include <lua.hpp>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

// Read without raising a Lua error: these run outside any protected call.
long ArgInteger(lua_State* L, int index, const char* command)
{
    if (!L || lua_gettop(L) < -index || !lua_isnumber(L, index))
        throw std::runtime_error(std::string(command) + ": a number argument is missing.");
    return static_cast<long>(lua_tointeger(L, index));
}

std::string ArgString(lua_State* L, int index, const char* command)
{
    if (!L || lua_gettop(L) < -index || !lua_isstring(L, index))
        throw std::runtime_error(std::string(command) + ": a text argument is missing.");
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return std::string(text, length);
}

// Attached objects of one addition type (4 chord symbols, 5 grids) moved to y or by dy; x stays.
void SetAdditionsY(Event& e, int type, int y)
{
    for (EventAddition* a : e._additions) {
        if (a->GetAdditionType() != type)
            continue;
        CPoint p = a->GetPos1();
        p.y = y;
        a->SetPos(p);
    }
    e.SetStateBits(kFmtAdditions);
}

void ForEachSelected(Piece& piece, const std::function<void(Event&)>& change)
{
    {
        SelectionIterator it(piece);
        while (it.Next())
            change(*it.Current());
    }
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

} // namespace

void SLSetColor(Piece& piece, lua_State* L)
{
    const auto colour = static_cast<uint32_t>(ArgInteger(L, -1, "SLSetColor"));
    ForEachSelected(piece, [colour](Event& e) { e._color = colour; });
}

void SLSetStemLen(Piece& piece, lua_State* L)
{
    const int n = static_cast<int>(ArgInteger(L, -1, "SLSetStemLen"));
    ForEachSelected(piece, [n](Event& e) {
        if (dynamic_cast<SONote*>(&e))
            e.SetStemLengthCorrection(e.ToStaffUnits(n));
    });
}

void SLTremoloSetDY(Piece& piece, lua_State* L)
{
    const int n = static_cast<int>(ArgInteger(L, -1, "SLTremoloSetDY"));
    ForEachSelected(piece, [n](Event& e) {
        if (auto* chord = dynamic_cast<SONote*>(&e))
            chord->SetTremoloDY(e.ToStaffUnits(n));
    });
}

void SLSetYRests(Piece& piece, lua_State* L)
{
    const int y = static_cast<int>(ArgInteger(L, -1, "SLSetYRests"));
    ForEachSelected(piece, [y](Event& e) {
        if (e.IsRest())
            e.SetYUserAbsolute(y);
    });
}

void SLShiftRests(Piece& piece, lua_State* L)
{
    const int n = static_cast<int>(ArgInteger(L, -1, "SLShiftRests"));
    ForEachSelected(piece, [n](Event& e) {
        if (e.IsRest())
            e.AddYUser(n);
    });
}

void SLAddChord(Piece& piece, lua_State* L)
{
    const std::string text = ArgString(L, -1, "SLAddChord");
    ForEachSelected(piece, [&text](Event& e) { e.AddAddition(new EventChord(text)); });
}

void SLSetNotehead(Piece& piece, lua_State* L)
{
    const int shape = static_cast<int>(ArgInteger(L, -1, "SLSetNotehead"));
    ForEachSelected(piece, [shape](Event& e) {
        if (auto* chord = dynamic_cast<SONote*>(&e))
            chord->SetHead(static_cast<uint8_t>(shape), -1);
    });
}

void SLLyricsSetHalfsteps(Piece& piece, lua_State* L)
{
    const long n = std::clamp<long>(ArgInteger(L, -1, "SLLyricsSetHalfsteps"), -127, 127);
    ForEachSelected(piece, [n](Event& e) {
        if (e._pLyrics)
            e._pLyrics->SetHalfSteps(static_cast<int>(n));
    });
}

void SLLyricsRemoveLine(Piece& piece, lua_State* L)
{
    const int line = static_cast<int>(ArgInteger(L, -1, "SLLyricsRemoveLine"));
    ForEachSelected(piece, [line](Event& e) {
        if (e._pLyrics)
            e._pLyrics->RemoveSyllable(line);
    });
}

void SLMoveChord(Piece& piece, lua_State* L)
{
    const int dy = static_cast<int>(ArgInteger(L, -1, "SLMoveChord"));
    // From where each symbol stands, so an earlier drag of it is kept.
    ForEachSelected(piece, [dy](Event& e) {
        e.MoveChordSymbolsY(dy);
        e.SetStateBits(kFmtAdditions);
    });
}

void SLLyricsAddDY(Piece& piece, lua_State* L)
{
    const int dy = static_cast<int>(ArgInteger(L, -1, "SLLyricsAddDY"));
    ForEachSelected(piece, [dy](Event& e) {
        if (e._pLyrics)
            e._pLyrics->_yOffset = static_cast<int16_t>(std::clamp(e._pLyrics->_yOffset + dy, -32768, 32767));
    });
}

void SLCrescendoChangeW(Piece& piece, lua_State* L)
{
    const int w = static_cast<int>(ArgInteger(L, -1, "SLCrescendoChangeW"));
    ForEachSelected(piece, [w](Event& e) {
        if (!e._pVoice)
            return;
        for (SpannedObject* span : e._pVoice->_spans)
            if (auto* wedge = dynamic_cast<Crescendo*>(span); wedge && wedge->_from == &e && !wedge->_prev)
                wedge->_opening = static_cast<int16_t>(std::clamp(e.ToStaffUnits(w), -32768, 32767));
    });
}

void SLAddMusicSymbol(Piece& piece, lua_State* L)
{
    const long id = ArgInteger(L, -2, "SLAddMusicSymbol");
    const long size = ArgInteger(L, -1, "SLAddMusicSymbol");
    // The id comes from a script or a menu: only rows of the symbol table.
    if (id < 0 || id >= kMusicSymbolCount)
        throw std::runtime_error("SLAddMusicSymbol: there is no music symbol " + std::to_string(id) + ".");
    SelectionIterator it(piece);
    while (it.Next()) {
        Event& e = *it.Current();
        auto* symbol = new EventSymbol(static_cast<int>(id));
        if (SymbolBase* drawn = symbol->GetSymbol()) {
            if (size == 0)
                drawn->SetSizeByte(static_cast<uint8_t>(e._noteSize | SymbolSize::kNotChosen));
            else
                drawn->SetSize(size == 1 ? 0 : 1);
        }
        e.AddAddition(symbol);
        if (e._pVoice)
            e._pVoice->SetUpdateFlags(12);
    }
}

void SetChordSymbolsY(Piece& piece, int y)
{
    ForEachSelected(piece, [y](Event& e) { SetAdditionsY(e, 4, y); });
}

void SetGridsY(Piece& piece, int y)
{
    ForEachSelected(piece, [y](Event& e) { SetAdditionsY(e, 5, y); });
}
