// PieceCompare.cpp: the structural and the strict comparison of two pieces.
#include "files/oxel/document/PieceCompare.h"

#include "core/app/Output.h"
#include "core/files/FileUtils.h"
#include "core/text/Language.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "files/oxel/document/DocWriter.h"
#include "notation/Beam.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <algorithm>
#include <fstream>
#include <utility>
#include <sstream>
#include <vector>

namespace {

FileCompareLauncher& CompareLauncher()
{
    static FileCompareLauncher launcher;
    return launcher;
}

std::string g_lastCompareFiles[2];

std::vector<const Event*> EventsOf(const Voice& voice)
{
    std::vector<const Event*> events;
    for (const Event* e = voice.GetFirstEvent(); e; e = e == voice.GetLastEvent() ? nullptr : e->_next)
        events.push_back(e);
    return events;
}

bool SamePlace(const Event* a, const Event* b)
{
    if (!a || !b)
        return a == b;
    return a->_ibar == b->_ibar && a->_time == b->_time;
}

std::pair<int, int> PlaceOf(const Event* e)
{
    return e ? std::pair<int, int>(e->_ibar, e->_time) : std::pair<int, int>(-1, -1);
}

std::vector<const Beam*> BeamsInOrder(const Voice& voice)
{
    std::vector<const Beam*> beams(voice._beams.begin(), voice._beams.end());
    std::stable_sort(beams.begin(), beams.end(), [](const Beam* p, const Beam* q) {
        return std::pair(PlaceOf(p->_from), PlaceOf(p->_to)) < std::pair(PlaceOf(q->_from), PlaceOf(q->_to));
    });
    return beams;
}

std::string PieceOxelText(Piece& piece)
{
    std::ostringstream out;
    WritePieceOxel(piece, out, OxelExportOptions{}, false);
    return out.str();
}

} // namespace

bool ChordNotesEqual(const SONote* a, const SONote* b)
{
    if (!a || !b)
        return a == b;
    if (a->GetNoteCount() != b->GetNoteCount())
        return false;
    for (int i = 0; i < a->GetNoteCount(); ++i) {
        const Note& x = a->GetNote(i);
        const Note& y = b->GetNote(i);
        constexpr uint8_t kAccDisplay = Note::kAccSmall | Note::kAccParenthesis;
        constexpr uint8_t kTies = Note::kTieStart | Note::kTieEnd;
        if (x._step != y._step || x._acc != y._acc || (x._accFlags & kAccDisplay) != (y._accFlags & kAccDisplay) ||
            (x._flags & kTies) != (y._flags & kTies))
            return false;
    }
    // The chord keeps its ties as counts of the ties that start and end at it.
    return a->_tieStarts == b->_tieStarts && a->_tieEnds == b->_tieEnds;
}

bool EventsEqual(const Event& a, const Event& b, int flags)
{
    if ((flags & CMP_TIMING) &&
        (a._time != b._time || a._noteValue != b._noteValue || a._numBeats != b._numBeats || a._duration != b._duration))
        return false;
    if (a._color != b._color)
        return false;
    if (a.IsRest() != b.IsRest())
        return false;
    if ((flags & CMP_NOTES) && !ChordNotesEqual(dynamic_cast<const SONote*>(&a), dynamic_cast<const SONote*>(&b)))
        return false;
    return true;
}

bool BeamsEqual(const Beam& a, const Beam& b)
{
    return SamePlace(a._from, b._from) && SamePlace(a._to, b._to);
}

bool VoicesEqual(const Voice& a, const Voice& b, int flags)
{
    const std::vector<const Event*> x = EventsOf(a), y = EventsOf(b);
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (!EventsEqual(*x[i], *y[i], flags))
            return false;
    if (a._beams.size() != b._beams.size())
        return false;
    // The beam list keeps the order the beams were made in; the music is in
    // their places, so both lists are compared in the order of their starts.
    const std::vector<const Beam*> p = BeamsInOrder(a), q = BeamsInOrder(b);
    for (size_t i = 0; i < p.size(); ++i)
        if (!BeamsEqual(*p[i], *q[i]))
            return false;
    return true;
}

bool PiecesEqual(const Piece& a, const Piece& b, int flags)
{
    if (a.NumVoices() != b.NumVoices() || a.NumBars() != b.NumBars())
        return false;
    for (int bar = 0; bar < a.NumBars(); ++bar) {
        const MasterBar* x = a._barList.GetBar(static_cast<unsigned>(bar));
        const MasterBar* y = b._barList.GetBar(static_cast<unsigned>(bar));
        if (!(x->_meter == y->_meter) || !(x->_key == y->_key))
            return false;
    }
    for (int v = 0; v < a.NumVoices(); ++v)
        if (!VoicesEqual(*a._voices[static_cast<size_t>(v)], *b._voices[static_cast<size_t>(v)], flags))
            return false;
    if (a._voltas.size() != b._voltas.size())
        return false;
    for (size_t i = 0; i < a._voltas.size(); ++i)
        if (a._voltas[i]->_fromBar != b._voltas[i]->_fromBar || a._voltas[i]->_toBar != b._voltas[i]->_toBar)
            return false;
    return true;
}

bool ComparePiecesToFile(Piece& first, Piece& second)
{
    const std::string a = PieceOxelText(first), b = PieceOxelText(second);
    if (a == b)
        return true;
    for (int i = 0; i < 2; ++i) {
        g_lastCompareFiles[i] = MakeTempFileName();
        std::ofstream out(g_lastCompareFiles[i], std::ios::binary | std::ios::trunc);
        out << (i == 0 ? a : b);
    }
    if (CompareLauncher() && !g_lastCompareFiles[0].empty() && !g_lastCompareFiles[1].empty()) {
        std::string error;
        // The launcher's reason names the error ("Error 2 when calling the differ.").
        if (!CompareLauncher()(g_lastCompareFiles[0], g_lastCompareFiles[1], &error))
            ShowErrorF("%s", error.c_str());
    }
    return false;
}

void SetFileCompareLauncher(FileCompareLauncher launcher)
{
    CompareLauncher() = std::move(launcher);
}

const std::string& LastCompareFile(int index)
{
    return g_lastCompareFiles[index == 0 ? 0 : 1];
}
