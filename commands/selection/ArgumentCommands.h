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
void SLAddChord(Piece& piece, lua_State* L);        // text
void SLSetNotehead(Piece& piece, lua_State* L);     // head shape of every head
void SLLyricsSetHalfsteps(Piece& piece, lua_State* L);
void SLLyricsRemoveLine(Piece& piece, lua_State* L);
void SLMoveChord(Piece& piece, lua_State* L);
void SLLyricsAddDY(Piece& piece, lua_State* L);
void SLCrescendoChangeW(Piece& piece, lua_State* L);
// Two numbers: symbol id (at -2) and size (at -1): 0 follows the event, 1 normal, else small.
void SLAddMusicSymbol(Piece& piece, lua_State* L);

// Called by the mouse tools with their value.
void SetChordSymbolsY(Piece& piece, int y);
void SetGridsY(Piece& piece, int y);
