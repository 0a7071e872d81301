// PieceDump.cpp: the developer dumps of a piece in their fixed German texts.
#include "core/diag/PieceDump.h"

#include "core/text/BoundedFormat.h"
#include "core/app/DebugSwitches.h"
#include "core/diag/LogSink.h"
#include "core/app/Output.h"
#include "core/diag/PieceDumpSource.h"
#include "core/diag/Trace.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <exception>
#include <functional>

namespace {

// Room for one formatted piece of a dump; the texts of records come whole.
constexpr size_t kLineBuffer = 4096;

class Text
{
public:
    void Add(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        _text += VFormatBounded(kLineBuffer, format, args);
        va_end(args);
    }
    void Append(const std::string& text) { _text += text; }
    std::string Take() { return std::move(_text); }

private:
    std::string _text;
};

void AddVoltas(Text& out, const PieceDumpSource& piece)
{
    bool first = true;
    for (const DumpVolta& volta : piece.Voltas()) {
        if (first)
            out.Add("*** Volta-Klammern:\n");
        first = false;
        out.Add("Volta von Takt %d bis %d\n", volta.fromBar, volta.toBar);
    }
}

const char* const kNoneThere = "\t\tk e i n e  vorhanden\n";

} // namespace

std::string DumpPieceTexts(const PieceDumpSource& piece)
{
    Text out;
    out.Add("\nPiece-Texte: ");
    for (const DumpHeaderText& t : piece.HeaderTexts())
        out.Add("\n %d : space=%d pos=(%d,%d)  => '%s'", t.slot, t.space, t.x, t.y, t.text.c_str());
    return out.Take();
}

std::string DumpPieceVariables(const PieceDumpSource& piece)
{
    Text out;
    out.Add("Piece-Variablen:\n");
    out.Append(piece.StepTimeCursorDump());
    out.Append(piece.LayoutParametersText());
    return out.Take();
}

std::string DumpPiecePosition(const PieceDumpSource& piece)
{
    const DumpPiecePositionValues p = piece.Position();
    Text out;
    out.Add("Position:\n");
    out.Add("_pos.x=%d\n", p.posX);
    out.Add("_pos.y=%d\n", p.posY);
    out.Add("_preSpace=%d\n", p.preSpace);
    out.Add("_leftIndent=%d\n", p.leftIndent);
    out.Add("_rightIndent=%d\n", p.rightIndent);
    out.Add("_type=%d\n", p.type);
    out.Add("_origin=%d\n", p.origin);
    out.Add("_w=%d\n", p.w);
    out.Add("_yStart=%d\n", p.yStart);
    out.Add("Frame x=%d, y=%d\n", p.frameX, p.frameY);
    return out.Take();
}

std::string DumpTempoChanges(const PieceDumpSource& piece)
{
    Text out;
    out.Add("\nTempowechsel: ");
    int n = 0;
    for (const std::string& line : piece.TempoChangeLines()) {
        out.Add("\n %3d ", ++n);
        out.Append(line);
    }
    return out.Take();
}

std::string DumpVoltasAndBars(const PieceDumpSource& piece)
{
    Text out;
    AddVoltas(out, piece);
    DumpBarRange range;
    if (!piece.FirstRange(range))
        range = DumpBarRange{0, -1};
    out.Append(piece.BarListDump(range.from, range.to));
    out.Append(piece.BarListFullDump());
    return out.Take();
}

std::string DumpMasterStaves(const PieceDumpSource& piece, int staff)
{
    Text out;
    out.Append(std::string(80, '='));
    const int count = piece.StaffCount();
    if (staff >= 0) {
        if (count == 0) {
            out.Add("\n <nicht vorhanden>\n");
            return out.Take();
        }
        staff = std::min(staff, count - 1);
        out.Add("\n Ausgabe des Masterstaff Nr. %d:\n", staff);
        out.Append(piece.StaffDefinitionDump(staff));
        return out.Take();
    }
    out.Add("\n Ausgabe der kompletten Masterstaff-List und der enthaltenen StaffBars:\n");
    if (count == 0)
        out.Add("\n <nicht vorhanden>\n");
    for (int i = 0; i < count; ++i)
        out.Append(piece.StaffDefinitionDump(i));
    return out.Take();
}

std::string DumpPlayedBars(const std::vector<DumpPlayEntry>& playList, bool detailed)
{
    Text out;
    out.Add("Abgespielte Takte:\n");
    if (detailed) {
        out.Add("Nr. Bar    Time\n");
        out.Add("----------------\n");
        int index = 0;
        for (const DumpPlayEntry& entry : playList)
            out.Add("%3d %3d  %d\n", index++, entry.bar, entry.time);
        out.Add("\n");
        return out.Take();
    }
    // An entry inside a run of consecutive bars becomes a run mark; marks in a
    // row count as one.
    constexpr int kRunMark = -1;
    std::vector<int> items;
    const size_t n = playList.size();
    for (size_t i = 0; i < n; ++i) {
        const int bar = playList[i].bar;
        const bool insideRun = i > 0 && i + 1 < n && bar == playList[i - 1].bar + 1 &&
                               bar == playList[i + 1].bar - 1;
        if (!insideRun)
            items.push_back(bar);
        else if (items.empty() || items.back() != kRunMark)
            items.push_back(kRunMark);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == kRunMark)
            out.Add("- ");
        else
            out.Add("%d ", items[i]);
        if (i > 0 && i % 10 == 0)
            out.Add("\n");
    }
    return out.Take();
}

std::string DumpPlayOrder(const PieceDumpSource& piece)
{
    return DumpPlayedBars(piece.PlayList(), false);
}

std::string DumpVoiceSummary(const PieceDumpSource& piece, int voice)
{
    const DumpVoice v = piece.Voice(voice);
    Text out;
    out.Add("%2d: [0x%" PRIxPTR "] ", voice, v.address);
    out.Add("Staff #%d, dort die %d., %3d Takte", v.staff, v.numberInStaff, v.barCount);
    out.Add("%4d Events\n", v.eventCount);
    return out.Take();
}

std::string DumpVoiceListEntry(const PieceDumpSource& piece, int voice)
{
    const DumpVoice v = piece.Voice(voice);
    Text out;
    out.Add("%2d: [0x%" PRIxPTR "] ", voice, v.address);
    out.Add("MS #%d, dort lokal %d, MS[%d-%d]\n", v.staffDefinition, v.localNumber, v.rangeFrom,
            v.rangeTo);
    return out.Take();
}

std::string DumpStavesAndVoices(const PieceDumpSource& piece)
{
    Text out;
    out.Add("Masterstaves:\n");
    for (int i = 0; i < piece.StaffCount(); ++i) {
        const DumpStaff staff = piece.Staff(i);
        out.Add(" --- Staff %d:\n    %2d Takte, %d Stimmen (", i, staff.barCount,
                static_cast<int>(staff.ownVoices.size()));
        for (int voice : staff.ownVoices)
            out.Add("0x%" PRIxPTR " ", piece.Voice(voice).address);
        out.Add(")\n");
        out.Add("eigene\n");
        for (int voice : staff.ownVoices)
            out.Append(DumpVoiceSummary(piece, voice));
        out.Add("eigene+externe\n");
        for (int voice : staff.voicesWithNotes)
            out.Append(DumpVoiceSummary(piece, voice));
    }
    out.Add("\n=== Komplette Liste der Voices:\n");
    for (int voice = 0; voice < piece.VoiceCount(); ++voice)
        out.Append(DumpVoiceListEntry(piece, voice));
    return out.Take();
}

std::string DumpStaffBars(const PieceDumpSource& piece)
{
    Text out;
    DumpBarRange range;
    if (!piece.FirstRange(range))
        return out.Take();
    for (int i = 0; i < piece.StaffCount(); ++i) {
        out.Add("\n*** StaffBars im Masterstaff Nr. %d: ***\n", i);
        out.Append(piece.StaffBarsDump(i, range.from, range.to));
    }
    return out.Take();
}

std::string DumpStaffGroupings(const PieceDumpSource& piece)
{
    Text out;
    out.Add("_bracketGroup:\n");
    out.Append(piece.BracketGroupDump());
    out.Add("_braceGroup:\n");
    out.Append(piece.BraceGroupDump());
    out.Add("_vBarlineGroups:\n");
    out.Append(piece.BarlineGroupsDump());
    out.Add("Masterstaff-Eintr\xE4ge:\n");
    for (int i = 0; i < piece.StaffCount(); ++i) {
        const DumpStaff staff = piece.Staff(i);
        out.Add("%2d: ", i);
        out.Add(" {=%d ", staff.brace ? 1 : 0);
        out.Add(" [=%d ", staff.bracket ? 1 : 0);
        out.Add("\n");
    }
    AddVoltas(out, piece);
    return out.Take();
}

std::string DumpVoiceSpans(const PieceDumpSource& piece)
{
    Text out;
    for (int voice : piece.ChosenVoices())
        out.Append(piece.VoiceSpansDump(voice, 0, -1));
    return out.Take();
}

std::string DumpTies(const PieceDumpSource& piece, int voice)
{
    Text out;
    out.Add("Ausgabe der Halteb\xF6gen:\n");
    const std::vector<std::string> ties = piece.VoiceTieDumps(voice);
    if (ties.empty())
        out.Add("%s", kNoneThere);
    for (size_t i = 0; i < ties.size(); ++i) {
        out.Add(" Tie #%2d: \n", static_cast<int>(i));
        out.Append(ties[i]);
    }
    return out.Take();
}

std::string DumpBeamDirections(const PieceDumpSource& piece, int voice)
{
    Text out;
    out.Add("Ausgabe der Balkenrichtungen:\n");
    for (const std::string& direction : piece.VoiceBeamDirectionDumps(voice))
        out.Append(direction);
    return out.Take();
}

std::string DumpBeams(const PieceDumpSource& piece, int voice)
{
    Text out;
    out.Add("Ausgabe der Balken:\n");
    const std::vector<std::string> beams = piece.VoiceBeamDumps(voice);
    if (beams.empty()) {
        out.Add("%s", kNoneThere);
        return out.Take();
    }
    out.Append(piece.SpanDumpHeader());
    for (const std::string& beam : beams) {
        out.Append(beam);
        out.Add("\n");
    }
    return out.Take();
}

std::string DumpVoiceTiesAndBeamDirections(const PieceDumpSource& piece)
{
    Text out;
    for (int voice : piece.ChosenVoices()) {
        out.Append(DumpTies(piece, voice));
        out.Append(DumpBeamDirections(piece, voice));
    }
    return out.Take();
}

std::string DumpVoiceBeams(const PieceDumpSource& piece)
{
    Text out;
    for (int voice : piece.ChosenVoices())
        out.Append(DumpBeams(piece, voice));
    return out.Take();
}

std::string DumpOttavaSpans(const std::vector<std::string>& ottavaSpanDumps)
{
    Text out;
    out.Add("Ausgabe der Ottava Spans:\n");
    for (const std::string& span : ottavaSpanDumps)
        out.Append(span);
    return out.Take();
}

std::string DumpPieceClefChanges(const PieceDumpSource& piece)
{
    Text out;
    for (int i = 0; i < piece.StaffCount(); ++i)
        out.Append(piece.ClefChangeDump(i));
    return out.Take();
}

std::string DumpOttavasAndClefs(const PieceDumpSource& piece)
{
    Text out;
    for (int i = 0; i < piece.StaffCount(); ++i)
        out.Append(piece.OttavaDump(i));
    out.Append(DumpPieceClefChanges(piece));
    return out.Take();
}

std::string DumpLyricElements(const PieceDumpSource& piece, int voice)
{
    Text out;
    out.Add("Lyric-Elemente:\n");
    out.Add("Lyriczeilen: %d (%d leere)\n", piece.LyricLineCount(voice),
            piece.EmptyLyricLineCount(voice));
    for (const std::string& lyric : piece.LyricEventDumps(voice)) {
        out.Add("  ");
        out.Append(lyric);
    }
    out.Add("\n");
    return out.Take();
}

std::string DumpLyrics(const PieceDumpSource& piece)
{
    Text out;
    out.Add("Lyrics:\n");
    for (int voice = 0; voice < piece.VoiceCount(); ++voice)
        out.Append(DumpLyricElements(piece, voice));
    return out.Take();
}

std::string DumpVerticalFormatting(const PieceDumpSource& piece)
{
    const DumpVerticalValues v = piece.VerticalFormatting();
    Text out;
    if (v.rollView)
        return out.Take();
    out.Add("\n\n Ausgabe der vertikalen Formatierung\n");
    out.Add("\n PageView aktiv");
    out.Add("\n Horizontale Formatierung: ");
    out.Add("%s", v.horizontalInvalid ? "ung\xFCltig. " : "g\xFCltig. ");
    out.Add("\n Vertikale Formatierung: ");
    out.Add("%s", v.verticalInvalid ? "ung\xFCltig. " : "g\xFCltig. ");

    out.Add("\n Aktuelle Formatierdaten:");
    out.Add("\n  %d Systeme ", v.systemCount);
    out.Add("\n  %d Frames ", v.frameCount);
    out.Add("\n Gespeicherte Formatierdaten:");
    if (v.storedSystemCount > 0) {
        out.Add("\n  %d Systeme ", v.storedSystemCount);
        out.Add("\n  %d Frames ", v.storedFrameCount);
    } else {
        out.Add(" - keine -");
    }

    out.Add("\n Satzspiegel: w=%d, h=%d.\n", v.textAreaWidth, v.textAreaHeight);
    out.Append(v.fixedFramesDump);

    out.Add("\n Frames:");
    if (v.frames.empty())
        out.Add("\n\t<keine>");
    for (size_t i = 0; i < v.frames.size(); ++i) {
        const DumpFrame& f = v.frames[i];
        out.Add("\n   %d: Systeme %d bis %d,", static_cast<int>(i), f.firstSystem, f.lastSystem);
        out.Add(" orig.y=%d, h=%d", f.origY, f.h);
    }
    out.Add("\n Gespeicherte Frames:");
    if (v.storedFrames.empty())
        out.Add("\n\t<keine>");
    for (size_t i = 0; i < v.storedFrames.size(); ++i)
        out.Add("\n   %d: System %d bis %d", static_cast<int>(i), v.storedFrames[i].firstSystem,
                v.storedFrames[i].lastSystem);

    out.Add("\n\n");
    const std::pair<const char*, int> values[] = {
        {"_detectSystemCollision", v.detectSystemCollision},
        {"_detectStaffCollision", v.detectStaffCollision},
        {"_pDoc->_stretchPieceFrames", v.stretchPieceFrames},
        {"_pDoc->_stretchLastPieceFrame", v.stretchLastPieceFrame},
        {"_yStart", v.yStart},
        {"_preSpace", v.preSpace},
        {"_discardable", v.discardable},
    };
    for (const auto& [name, value] : values)
        out.Add("  %-30.30s = %d\n", name, value);
    out.Append(v.storedStaffPositionsDump);
    out.Add("\n");

    for (size_t i = 0; i < v.systemY.size(); ++i)
        out.Add("System %2d : y = %d\n", static_cast<int>(i), v.systemY[i]);
    out.Add("\n\n");
    // The systems the frames hold, from the first frame's first system to the
    // last frame's last; every system when there are no frames.
    const int systemCount = static_cast<int>(v.systemDumps.size());
    int first = 0;
    int last = systemCount - 1;
    if (!v.frames.empty()) {
        first = std::max(0, v.frames.front().firstSystem);
        last = std::min(last, v.frames.back().lastSystem);
    }
    for (int i = first; i <= last; ++i)
        out.Append(v.systemDumps[i]);
    out.Add("\n\n");
    return out.Take();
}

std::string DumpBar(const PieceDumpSource& piece, int voice, int bar)
{
    const DumpVoiceBar data = piece.VoiceBar(voice, bar);
    Text out;
    out.Add("Ausgabe der Zeiten, Dauern und Distanzen f\xFCr Takt %d:\n", bar);
    if (data.events.empty()) {
        out.Add("  Leer-Distanz:\n ");
        out.Append(data.distance);
        out.Add("  \n\n");
        return out.Take();
    }
    out.Add("Nr : time dauer  VN dist\n");
    out.Append(std::string(19, ' '));
    out.Add("[  d    plus minus  min.]\n");
    out.Add("Start-Distanz:     ");
    out.Append(data.startDistance);
    out.Add("\n");
    int count = 0;
    for (const DumpBarEvent& event : data.events) {
        out.Add("%2d: %4d ", count++, event.time / 120);
        if (event.isNote)
            out.Append(event.noteValueText);
        else
            out.Add("%d 4", event.duration / 960);
        out.Add("-tel  ");
        out.Add("%s", (event.flags & 3) != 0 ? "*  " : "   ");
        out.Append(event.distance);
        out.Add("\n");
    }
    out.Add("\n");
    return out.Take();
}

std::string DumpVoiceBars(const PieceDumpSource& piece, int voice, int barFrom, int barTo)
{
    const DumpVoice v = piece.Voice(voice);
    Text out;
    out.Add("\n***********************\nVoice Nr. [%d:%d]\n", v.staff, v.numberInStaff);
    if (v.rangeFrom == v.rangeTo)
        out.Add("Keine externen Noten\n");
    else
        out.Add("Externen Noten (belegte Staves: %d bis %d)\n", v.rangeFrom, v.rangeTo);
    const int from = std::max(0, barFrom);
    const int to = std::min(barTo, v.barCount - 1);
    out.Add("*** Ausgabe der Stimme Nr. (%d:$%d) : START ***\n", v.staff, v.numberInStaff);
    out.Add("    Anzahl Takte: %d\n", v.barCount);
    for (int bar = from; bar <= to; ++bar) {
        try {
            out.Append(DumpBar(piece, voice, bar));
        } catch (const std::exception&) {
            ErrorBoxInt("Absturz in DumpBar() f\xFCr ib=%d", bar);
        }
    }
    out.Add("*** Ausgabe der Stimme Nr. (%d:$%d) : ENDE ***\n", v.staff, v.numberInStaff);
    return out.Take();
}

std::string DumpVoiceBars(const PieceDumpSource& piece, int voice)
{
    return DumpVoiceBars(piece, voice, DebugSwitches::_barFrom, DebugSwitches::_barTo);
}

// ---------------------------------------------------------------- commands

namespace {

using DumpFunction = std::function<std::string(const PieceDumpSource&)>;

const std::vector<std::pair<std::string, DumpFunction>>& DumpTable()
{
    static const std::vector<std::pair<std::string, DumpFunction>> table = {
        {"DumpText", DumpPieceTexts},
        {"DumpRegister", DumpPieceVariables},
        {"DumpPosition", DumpPiecePosition},
        {"DumpTempo", DumpTempoChanges},
        {"DumpMasterBarList", DumpVoltasAndBars},
        {"DumpMasterStaffList", [](const PieceDumpSource& p) { return DumpMasterStaves(p); }},
        {"DumpPlayBars", DumpPlayOrder},
        {"DumpStaffsAndVoices", DumpStavesAndVoices},
        {"DumpStaffBars", DumpStaffBars},
        {"DumpGroupings", DumpStaffGroupings},
        {"DumpSlurs", DumpVoiceSpans},
        {"DumpTies", DumpVoiceTiesAndBeamDirections},
        {"DumpBeams", DumpVoiceBeams},
        {"DumpOttavas", DumpOttavasAndClefs},
        {"DumpClefChanges", DumpPieceClefChanges},
        {"DumpLyrics", DumpLyrics},
        {"DumpVerticalFormatting",
         [](const PieceDumpSource& p) { return DumpStavesAndVoices(p) + DumpVerticalFormatting(p); }},
    };
    return table;
}

} // namespace

bool RunPieceDump(const std::string& command, const PieceDumpSource& piece)
{
    for (const auto& [name, dump] : DumpTable()) {
        if (name == command) {
            OpenLogWin();
            TraceWhole(dump(piece));
            return true;
        }
    }
    return false;
}

const std::vector<std::string>& PieceDumpCommands()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& entry : DumpTable())
            list.push_back(entry.first);
        return list;
    }();
    return names;
}
