// DeveloperCommands.h: the developer's test commands "DummyFunc1" to "DummyFunc11".
#pragma once

#include <functional>
#include <string>

class Doc;

// "DummyFunc1": a small Lua script run and read back; the values go to the trace.
void LuaSelfTest(Doc& doc);
// "DummyFunc2": the piece that "CreateSample_HeadOrdered" of the user's "DrumUtilities.lua"
// writes as Oxel text, added as the last piece; nothing when the script cannot be run.
void AddDrumScriptSample(Doc& doc);
// "DummyFunc3": a small XML document built, indented and written to the trace.
void XmlSelfTest(Doc& doc);
// "DummyFunc4": the active piece's settings to every other piece, then every piece rebuilt;
// nothing with fewer than two pieces.
void CopySettingsToAllPieces(Doc& doc);
// "DummyFunc5": every piece's "initbarline" to 0 as one undo step "Piece-Data" over the data of
// all pieces. Run as a named command, the command's own step covers it.
void PieceDataUndoTest(Doc& doc);
// "DummyFunc8": the lyrics of every piece on the text clipboard, each after a line of "=".
void LyricsOfAllPiecesToClipboard(Doc& doc);
// "DummyFunc9": the voices of every piece joined as "SLJoinVoices" joins them.
void JoinVoicesInAllPieces(Doc& doc);
// "DummyFunc10": the translation table's script state closed (it is loaded again when asked).
void CloseTranslationTable(Doc& doc);
// "DummyFunc11": every bar text, system text and event text takes the text size of its staff
// (a system text that of the piece's current staff) and is formatted again where that changed it.
void UpdateTextScales(Doc& doc);
// "DummyFunc6" and "DummyFunc7": the picture list and the snapshot list of the document, dialogs
// the program installs (none installed: nothing happens). They change nothing of the document.
using DocumentListDialog = std::function<void(Doc& doc)>;
void SetPictureListDialog(DocumentListDialog dialog);
void SetSnapshotListDialog(DocumentListDialog dialog);
void ShowPictureList(Doc& doc);
void ShowSnapshotList(Doc& doc);
// "DumpSizes": the sizes of the program's main classes, as built, to the log window.
void DumpObjectSizes(Doc& doc);
// The same text.
std::string ObjectSizesText();
