// ArgumentCommands.cpp: colour, stem length, tremolo offset and rest positions of the selected events.
#include "commands/selection/ArgumentCommands.h"

#include "commands/selection/SelectionIterator.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/NoteEvent.h"
#include "voices/SONote.h"

#include <lua.hpp>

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
