// PieceDump.h: the developer dumps of a piece: its internal state as plain
// German text in the log window.
//
// Each Dump function returns its text; RunPieceDump, which the document
// commands call, opens the log window and writes the text there (Trace).
// Texts are fixed, not chosen by language.
#pragma once

#include <string>
#include <vector>

class PieceDumpSource;
struct DumpPlayEntry;

std::string DumpPieceTexts(const PieceDumpSource& piece);
std::string DumpPieceVariables(const PieceDumpSource& piece);
std::string DumpPiecePosition(const PieceDumpSource& piece);
std::string DumpTempoChanges(const PieceDumpSource& piece);
std::string DumpVoltasAndBars(const PieceDumpSource& piece);
// Every staff definition; with `staff` >= 0 only that one (beyond the last: the last).
std::string DumpMasterStaves(const PieceDumpSource& piece, int staff = -1);
std::string DumpPlayOrder(const PieceDumpSource& piece);
std::string DumpStavesAndVoices(const PieceDumpSource& piece);
std::string DumpStaffBars(const PieceDumpSource& piece);
std::string DumpStaffGroupings(const PieceDumpSource& piece);
std::string DumpVoiceSpans(const PieceDumpSource& piece);
std::string DumpVoiceTiesAndBeamDirections(const PieceDumpSource& piece);
std::string DumpVoiceBeams(const PieceDumpSource& piece);
std::string DumpOttavasAndClefs(const PieceDumpSource& piece);
std::string DumpPieceClefChanges(const PieceDumpSource& piece);
std::string DumpLyrics(const PieceDumpSource& piece);
std::string DumpVerticalFormatting(const PieceDumpSource& piece);

// -- one voice
std::string DumpVoiceSummary(const PieceDumpSource& piece, int voice);
std::string DumpVoiceListEntry(const PieceDumpSource& piece, int voice);
std::string DumpLyricElements(const PieceDumpSource& piece, int voice);
std::string DumpBeamDirections(const PieceDumpSource& piece, int voice);
std::string DumpBeams(const PieceDumpSource& piece, int voice);
std::string DumpTies(const PieceDumpSource& piece, int voice);
// Bars barFrom to barTo (the debug switches; below 0 counts as 0, beyond the
// last bar as the last). A bar whose dump fails is reported in an error box
// and the next one follows.
std::string DumpVoiceBars(const PieceDumpSource& piece, int voice, int barFrom, int barTo);
// The same for the range of the debug switches ("barFrom", "barTo" of "Debug.ini").
std::string DumpVoiceBars(const PieceDumpSource& piece, int voice);
// One bar; throws what the piece throws for a broken bar.
std::string DumpBar(const PieceDumpSource& piece, int voice, int bar);

// The spans of the ottavas among a staff's spanned objects, given as their dumps.
std::string DumpOttavaSpans(const std::vector<std::string>& ottavaSpanDumps);

// "Abgespielte Takte:\n", then every entry (detailed) or the bars with runs
// of consecutive bars shortened to "-" (compact: 1 2 3 4 7 8 gives "1 - 4 7 8 ").
std::string DumpPlayedBars(const std::vector<DumpPlayEntry>& playList, bool detailed);

// Runs the dump of a document command ("DumpText", "DumpRegister", ...,
// "DumpVerticalFormatting"): opens the log window and writes the dump.
// False for a name that is no dump command.
bool RunPieceDump(const std::string& command, const PieceDumpSource& piece);
// The command names RunPieceDump knows.
const std::vector<std::string>& PieceDumpCommands();
