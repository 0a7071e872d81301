// PieceDumpAdapter.h: a piece as the source of the developer dumps, and the
// document commands that write them for the active piece.
#pragma once

#include "core/diag/PieceDumpSource.h"

#include <string>

class Doc;
class Piece;

class PieceDumpAdapter : public PieceDumpSource
{
public:
    explicit PieceDumpAdapter(const Piece& piece) : _piece(piece) {}

    std::vector<DumpHeaderText> HeaderTexts() const override;
    std::string StepTimeCursorDump() const override;
    std::string LayoutParametersText() const override;
    DumpPiecePositionValues Position() const override;
    std::vector<std::string> TempoChangeLines() const override;
    std::vector<DumpVolta> Voltas() const override;
    bool FirstRange(DumpBarRange& range) const override;
    std::string BarListDump(int fromBar, int toBar) const override;
    std::string BarListFullDump() const override;
    std::vector<DumpPlayEntry> PlayList() const override;
    int StaffCount() const override;
    DumpStaff Staff(int staff) const override;
    std::string StaffDefinitionDump(int staff) const override;
    std::string StaffBarsDump(int staff, int fromBar, int toBar) const override;
    std::string OttavaDump(int staff) const override;
    std::string ClefChangeDump(int staff) const override;
    std::string BracketGroupDump() const override;
    std::string BraceGroupDump() const override;
    std::string BarlineGroupsDump() const override;
    int VoiceCount() const override;
    DumpVoice Voice(int voice) const override;
    std::vector<int> ChosenVoices() const override;
    std::string VoiceSpansDump(int voice, int fromBar, int toBar) const override;
    std::vector<std::string> VoiceTieDumps(int voice) const override;
    std::vector<std::string> VoiceBeamDirectionDumps(int voice) const override;
    std::vector<std::string> VoiceBeamDumps(int voice) const override;
    std::string SpanDumpHeader() const override;
    int LyricLineCount(int voice) const override;
    int EmptyLyricLineCount(int voice) const override;
    std::vector<std::string> LyricEventDumps(int voice) const override;
    DumpVoiceBar VoiceBar(int voice, int bar) const override;
    DumpVerticalValues VerticalFormatting() const override;

private:
    const Piece& _piece;
};

// Runs the dump command `name` ("DumpText", "DumpPlayBars", ...) on the document's active
// piece; false for another name or without an active piece.
bool RunActivePieceDump(Doc& doc, const std::string& name);
