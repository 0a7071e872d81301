// PromptingCommands.h: the document commands that ask for a value first, then run one pool command with it.
#pragma once

class Doc;

// Each asks through ThePrompts() and, when confirmed, puts the converted value
// on a fresh argument state and runs its pool command (one undo entry when
// that command succeeds). Without an active piece all but CallCreateImage and
// CallSLAddMusicSymbol return at once.
void CallSLTremoloSetDY(Doc& doc);
void CallSLSetStemLen(Doc& doc);
void CallSLSetNotehead(Doc& doc);
void CallSLLyricsSetHalfsteps(Doc& doc);
void CallSLLyricsRemoveLine(Doc& doc);
void CallSLMoveChord(Doc& doc);
void CallSLLyricsAddDY(Doc& doc);
void CallSLSetYRests(Doc& doc);
void CallSLShiftRests(Doc& doc);
void CallSLCrescendoChangeW(Doc& doc);
void CallSLAddMusicSymbol(Doc& doc);
void CallSLAddChord(Doc& doc);
void CallSLSetColor(Doc& doc);
void CallSLSplitSelection(Doc& doc);
void CallCreateImage(Doc& doc);

// The values kept from one use to the next for the program run, back at their start values.
void ResetKeptPromptValues();
// The music symbol chooser's shared choice (39 and size 0 at program start).
int& LastMusicSymbol();
int& LastMusicSymbolSize();
// The music-font character chosen last (the symbol tool's free glyph and the
// texts take the character, not the table row).
int& LastMusicSymbolGlyph();
