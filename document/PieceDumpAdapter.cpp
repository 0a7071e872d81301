// PieceDumpAdapter.cpp: what the developer dumps read of a piece.
#include "document/PieceDumpAdapter.h"

#include "core/diag/PieceDump.h"
#include "core/lua/ParTab.h"
#include "document/Doc.h"
#include "document/Drummap.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceLayoutOperations.h"
#include "document/PieceLayoutRecord.h"
#include "document/StaffBarDump.h"
#include "document/TraceCapture.h"
#include "notation/Beam.h"
#include "notation/SpannedObject.h"
#include "notation/TieGroup.h"
#include "text/TextObject.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/NoteEvent.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <set>

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

const Voice* VoiceAt(const Piece& piece, int i)
{
    return i >= 0 && i < piece.NumVoices() ? piece.GetVoice(i) : nullptr;
}

// Whether a beam stands above, below or between its notes, and who chose it.
std::string BeamDirectionText(const Beam& beam)
{
    return Format("location   = %s\n", Beam::LocationName(beam._location))
        + Format("locSetting = %s\n", Beam::LocSettingName(beam._locSetting));
}

}  // namespace

std::vector<DumpHeaderText> PieceDumpAdapter::HeaderTexts() const
{
    std::vector<DumpHeaderText> texts;
    for (int slot = 0; slot < PieceHeader::kCount; ++slot) {
        const TextObject* t = _piece._header.text[slot];
        if (!t)
            continue;
        DumpHeaderText d;
        d.slot = slot;
        d.space = _piece._header.preSpace[slot];
        d.x = t->_x;
        d.y = t->_y;
        d.text = t->GetPlainText();
        texts.push_back(d);
    }
    return texts;
}

std::string PieceDumpAdapter::StepTimeCursorDump() const
{
    return Format("\nSteptime-Cursor:\n_active=%d\n_staff=%d\n_bar=%d\n", _piece._stepMode ? 1 : 0,
                  static_cast<int>(_piece._stepStaff), static_cast<int>(_piece._stepBar));
}

std::string PieceDumpAdapter::LayoutParametersText() const
{
    std::unique_ptr<ParTab> table = const_cast<Piece&>(_piece).MakeParTab();
    return table ? table->DumpText() : std::string();
}

DumpPiecePositionValues PieceDumpAdapter::Position() const
{
    DumpPiecePositionValues p;
    p.posX = _piece._pos.x;
    p.posY = _piece._pos.y;
    p.preSpace = _piece.preSpace;
    p.leftIndent = _piece._leftIndent.empty() ? 0 : _piece._leftIndent.front();
    p.rightIndent = _piece._rightIndent.empty() ? 0 : _piece._rightIndent.front();
    p.type = _piece._placement;
    p.origin = _piece.origin;
    p.w = _piece._w;
    p.yStart = _piece._yStart;
    PageFrameRect frame;
    if (_piece.GetFrameRecord(0, frame)) {
        p.frameX = frame.x;
        p.frameY = frame.y;
    }
    return p;
}

std::vector<std::string> PieceDumpAdapter::TempoChangeLines() const
{
    std::vector<std::string> lines;
    for (const TempoChange& t : _piece._tempoChanges) {
        const double bpm = t.tempo > 0 ? 60000000.0 / t.tempo : 0.0;
        lines.push_back(Format("Takt %3d bei %2d 8teln: %6.1f ", t.position.bar, t.position.time / 480, bpm));
    }
    return lines;
}

std::vector<DumpVolta> PieceDumpAdapter::Voltas() const
{
    std::vector<DumpVolta> voltas;
    for (const auto& v : _piece._voltas)
        voltas.push_back(DumpVolta{v->_fromBar, v->_toBar});
    return voltas;
}

bool PieceDumpAdapter::FirstRange(DumpBarRange& range) const
{
    if (_piece._selectedBlocks.empty())
        return false;
    range.from = _piece._selectedBlocks.front().firstBar;
    range.to = _piece._selectedBlocks.front().lastBar;
    return true;
}

std::string PieceDumpAdapter::BarListDump(int fromBar, int toBar) const
{
    if (toBar < 0)
        toBar = _piece.NumBars() - 1;
    return _piece.GetBarList().DumpText(fromBar, toBar);
}

std::string PieceDumpAdapter::BarListFullDump() const
{
    return _piece.GetBarList().DumpJumpListsText();
}

std::vector<DumpPlayEntry> PieceDumpAdapter::PlayList() const
{
    std::vector<DumpPlayEntry> list;
    for (const PlayOrderEntry& e : const_cast<Piece&>(_piece).BuildPlayOrder())
        list.push_back(DumpPlayEntry{e.bar, e.startTime});
    return list;
}

int PieceDumpAdapter::StaffCount() const
{
    return _piece.NumStaves();
}

DumpStaff PieceDumpAdapter::Staff(int staff) const
{
    DumpStaff d;
    const MasterStaff* s = _piece.GetStaff(staff);
    d.barCount = s->NumBars();
    std::set<int> withNotes;
    for (int v = 0; v < _piece.NumVoices(); ++v) {
        const ::Voice* voice = _piece.GetVoice(v);
        if (voice->GetStaffIndex() == staff)
            d.ownVoices.push_back(v);
        for (const Event* e = voice->GetFirstEvent(); e; e = e->_next)
            if (e->GetMasterStaffIndex() == staff) {
                withNotes.insert(v);
                break;
            }
    }
    d.voicesWithNotes.assign(withNotes.begin(), withNotes.end());
    d.brace = _piece.IsStaffInGroup(staff, 1);
    d.bracket = _piece.IsStaffInGroup(staff, 0);
    return d;
}

std::string PieceDumpAdapter::StaffDefinitionDump(int staff) const
{
    const MasterStaff* s = _piece.GetStaff(staff);
    std::string text = s->DumpDistanceText();
    text += s->DumpFlagsText(Format("Masterstaff Nr. %d:", staff).c_str());
    text += s->DumpTranspositionText();
    if (s->_pDrummap)
        text += s->_pDrummap->DumpText();
    return text;
}

std::string PieceDumpAdapter::StaffBarsDump(int staff, int fromBar, int toBar) const
{
    return StaffBarContentsDumpText(*_piece.GetStaff(staff), fromBar, toBar);
}

std::string PieceDumpAdapter::OttavaDump(int staff) const
{
    const MasterStaff* s = _piece.GetStaff(staff);
    return s->DumpOttavasText() + OttavaSpansDumpText(*s);
}

std::string PieceDumpAdapter::ClefChangeDump(int staff) const
{
    return _piece.GetStaff(staff)->DumpClefChangesText();
}

std::string PieceDumpAdapter::BracketGroupDump() const
{
    return _piece._bracketGroup ? _piece._bracketGroup->DumpText() : std::string();
}

std::string PieceDumpAdapter::BraceGroupDump() const
{
    return _piece._braceGroup ? _piece._braceGroup->DumpText() : std::string();
}

std::string PieceDumpAdapter::BarlineGroupsDump() const
{
    std::string text;
    for (const auto& g : _piece._vBarlineGroups)
        if (g)
            text += g->DumpText();
    return text;
}

int PieceDumpAdapter::VoiceCount() const
{
    return _piece.NumVoices();
}

DumpVoice PieceDumpAdapter::Voice(int voice) const
{
    DumpVoice d;
    const ::Voice* v = _piece.GetVoice(voice);
    d.address = reinterpret_cast<uintptr_t>(v);
    d.staff = v->GetStaffIndex();
    if (d.staff >= 0 && d.staff < _piece.NumStaves()) {
        const auto& own = _piece.GetStaff(d.staff)->_voices;
        const auto it = std::find(own.begin(), own.end(), v);
        d.numberInStaff = it == own.end() ? 0 : static_cast<int>(it - own.begin()) + 1;
        d.localNumber = d.numberInStaff - 1;
    }
    d.barCount = v->GetBarCount();
    d.eventCount = v->CountEvents();
    d.staffDefinition = d.staff;
    d.rangeFrom = v->_lowestStaff;
    d.rangeTo = v->_highestStaff;
    return d;
}

std::vector<int> PieceDumpAdapter::ChosenVoices() const
{
    std::vector<int> chosen;
    auto add = [&](const ::Voice* v) {
        const auto it = std::find(_piece._voices.begin(), _piece._voices.end(), v);
        if (it == _piece._voices.end())
            return;
        const int i = static_cast<int>(it - _piece._voices.begin());
        if (std::find(chosen.begin(), chosen.end(), i) == chosen.end())
            chosen.push_back(i);
    };
    for (const EventRange& r : _piece._selectedRanges)
        if (r.first)
            add(r.first->GetVoice());
    for (const SelectedBlock& b : _piece._selectedBlocks)
        for (int s = b.firstStaff; s <= b.lastStaff && s < _piece.NumStaves(); ++s)
            for (const ::Voice* v : _piece.GetStaff(s)->_voices)
                add(v);
    if (chosen.empty())
        for (int i = 0; i < _piece.NumVoices(); ++i)
            chosen.push_back(i);
    return chosen;
}

std::string PieceDumpAdapter::VoiceSpansDump(int voice, int fromBar, int toBar) const
{
    const ::Voice* v = VoiceAt(_piece, voice);
    if (!v)
        return std::string();
    std::string text = "\nAusgabe der Spans:\n";
    text += Format("(nach Behandlung der Takte %d bis %d)\n", fromBar, toBar);
    if (v->_spans.empty())
        return text + " k e i n e\n";
    // The spans that line breaking made stand behind the originals.
    const int total = static_cast<int>(v->_spans.size());
    const int copies = std::clamp(v->_spanTailCount, 0, total);
    const int originals = total - copies;
    text += Format("Zuerst die %d Originalb\xF6gen bzw. deren Anf\xE4nge\ndanach die %d durch Umbruch erzeugten.\n",
                   originals, copies);
    text += "=== Originale B\xF6gen:\n";
    for (int i = 0; i < total; ++i) {
        if (i == originals)
            text += "=== Durch Umbruch erzeugte B\xF6gen:\n";
        text += Format(" %2d: ", i);
        const SpannedObject* span = v->_spans[static_cast<size_t>(i)];
        text += CaptureTrace([&] { span->Dump(); });
    }
    return text;
}

std::vector<std::string> PieceDumpAdapter::VoiceTieDumps(int voice) const
{
    std::vector<std::string> dumps;
    if (const ::Voice* v = VoiceAt(_piece, voice))
        for (const TieGroup* tie : v->_tieGroups)
            dumps.push_back(CaptureTrace([&] { tie->Dump(); }));
    return dumps;
}

std::vector<std::string> PieceDumpAdapter::VoiceBeamDirectionDumps(int voice) const
{
    std::vector<std::string> dumps;
    if (const ::Voice* v = VoiceAt(_piece, voice))
        for (const Beam* beam : v->_beams)
            dumps.push_back(BeamDirectionText(*beam));
    return dumps;
}

std::vector<std::string> PieceDumpAdapter::VoiceBeamDumps(int voice) const
{
    // Per beam: where it reaches from and to, then its location, stems, heights and parts.
    std::vector<std::string> dumps;
    if (const ::Voice* v = VoiceAt(_piece, voice))
        for (const Beam* beam : v->_beams)
            dumps.push_back(CaptureTrace([&] {
                beam->Span::Dump();
                beam->Dump();
            }));
    return dumps;
}

std::string PieceDumpAdapter::SpanDumpHeader() const
{
    return CaptureTrace([] { Span::DumpHeader(); });
}

int PieceDumpAdapter::LyricLineCount(int voice) const
{
    const ::Voice* v = VoiceAt(_piece, voice);
    return v ? v->_lyricLineCount : 0;
}

int PieceDumpAdapter::EmptyLyricLineCount(int voice) const
{
    const ::Voice* v = VoiceAt(_piece, voice);
    return v ? v->_emptyLyricLines : 0;
}

std::vector<std::string> PieceDumpAdapter::LyricEventDumps(int voice) const
{
    std::vector<std::string> dumps;
    if (const ::Voice* v = VoiceAt(_piece, voice))
        for (const Event* e = v->GetFirstEvent(); e; e = e->_next) {
            const std::string lyrics = e->DumpLyrics();
            if (!lyrics.empty())
                dumps.push_back(lyrics);
        }
    return dumps;
}

DumpVoiceBar PieceDumpAdapter::VoiceBar(int voice, int bar) const
{
    DumpVoiceBar d;
    const ::Voice* v = VoiceAt(_piece, voice);
    if (!v || bar < 0 || bar >= v->GetBarCount())
        return d;
    const BarRecord& record = v->GetBarRecord(bar);
    d.distance = record._dist.DumpText();
    d.startDistance = record._dist.DumpText();
    for (const Event* e = record._first; e && e->_ibar == bar; e = e->_next) {
        DumpBarEvent x;
        x.time = e->_time;
        x.isNote = dynamic_cast<const NoteEvent*>(e) != nullptr;
        x.noteValueText = e->GetNoteValue().GetShortText();
        x.duration = e->_duration;
        x.flags = e->_display;
        x.distance = e->_dist.DumpText();
        d.events.push_back(x);
    }
    return d;
}

DumpVerticalValues PieceDumpAdapter::VerticalFormatting() const
{
    DumpVerticalValues v;
    v.rollView = _piece._rollView;
    v.horizontalInvalid = _piece.TestUpdateFlags(32);
    v.verticalInvalid = _piece.TestUpdateFlags(16);
    const PieceLayoutRecord* layout = _piece.FindLayoutRecord();
    if (layout) {
        v.systemCount = layout->NumSystems();
        v.frameCount = static_cast<int>(layout->_pages.size());
        for (const PageRecord& p : layout->_pages)
            v.frames.push_back(DumpFrame{p.firstSystem, p.lastSystem, p.top, std::max(p.bottom, 0)});
        for (int i = 0; i < layout->NumSystems(); ++i) {
            v.systemY.push_back(ThePieceLayoutOperations().PlaceOfSystem(*layout->GetSystem(i)).y);
            v.systemDumps.push_back(ThePieceLayoutOperations().DumpSystem(*layout->GetSystem(i)));
        }
    }
    v.storedSystemCount = static_cast<int>(_piece._savedSystems.size());
    if (_piece._pDoc) {
        v.textAreaWidth = _piece._pDoc->_printableWidth;
        v.textAreaHeight = _piece._pDoc->_printableHeight;
        v.stretchPieceFrames = _piece._pDoc->_stretchPieceFrames;
        v.stretchLastPieceFrame = _piece._pDoc->_stretchLastPieceFrame;
    }
    v.fixedFramesDump = "Keine Frames fixiert\n";
    v.detectSystemCollision = _piece._detectSystemCollision ? 1 : 0;
    v.detectStaffCollision = _piece._detectStaffCollision ? 1 : 0;
    v.yStart = _piece._yStart;
    v.preSpace = _piece.preSpace;
    v.discardable = _piece._dropTopSpace ? 1 : 0;
    v.storedStaffPositionsDump = "Keine Staffpositionen gespeichert\n";
    return v;
}

bool RunActivePieceDump(Doc& doc, const std::string& name)
{
    const Piece* piece = doc.GetActivePiece();
    if (!piece)
        return false;
    const PieceDumpAdapter source(*piece);
    return RunPieceDump(name, source);
}
