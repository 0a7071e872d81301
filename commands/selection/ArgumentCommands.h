// ArgumentCommands.h: selection commands that take their value from the pool's argument state.
#pragma once

class Piece;
struct lua_State;

// Each reads its argument at stack position -1 (a missing or mistyped one
// throws std::runtime_error and changes nothing), applies it to every
// selected event of its kind and flags the piece for layout.
void SLSetColor(Piece& piece, lua_State* L);
void SLSetStemLen(Piece& piece, lua_State* L);
void SLTremoloSetDY(Piece& piece, lua_State* L);
void SLSetYRests(Piece& piece, lua_State* L);
void SLShiftRests(Piece& piece, lua_State* L);
