// VoiceOxel.cpp: the Oxel text of a voice: header settings, bar commands, clefs, keys, meters, barlines, events.
#include "voices/Voice.h"

#include "core/app/AppSettings.h"
#include "document/Clef.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/LyricsLineSettings.h"
#include "notation/Ottava.h"
#include "notation/PedalLine.h"
#include "notation/SpannedObject.h"
#include "notation/TieGroup.h"
#include "notation/Tuplet.h"
#include "voices/Event.h"
#include "voices/OxelWriter.h"
#include "voices/StaffBar.h"
#include "voices/Volta.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const char* const kBarlineTexts[16] = {"|",  "||", "|>|", "|<|", "|<>|", "|:",    ":|", ":|:",
                                       ":||:", "|u", "|.",  "|;",  "|\xA7|", "[", "{",  "["};

const char* BarlineText(int type)
{
    return type >= 0 && type < 16 ? kBarlineTexts[type] : "|";
}

// The pitch step of the staff's middle line under a clef: the clef's own pitch
// (G4, F3 or C4 by its sign, moved by its octave; middle C is step 35) stands at
// its staff position. The reader starts from the same step, so a voice's first
// note reads back in its own octave.
int MiddleLineStep(int clef)
{
    const ClefInfo& info = Clef(clef).Info();
    const std::string sign = info.sign;
    if (sign != "G" && sign != "F" && sign != "C")
        return 41;   // the treble staff's middle line
    const int signStep = sign == "G" ? 39 : sign == "F" ? 31 : 35;
    return signStep + 7 * info.octave - (info.line - 1) * 2 + 4;
}

void WriteClef(OxelWriter& w, int clef, int dx)
{
    const char* name = Clef(clef).Name();
    if (dx != 0)
        w << "Clef{" << name << " dx=" << dx << "} ";
    else
        w << "$" << name << " ";
    w._clef = clef;
}

int VoiceOxelHalfAway(double v)
{
    return static_cast<int>(std::lround(v));
}

// The voice's own lyric settings where they differ from the defaults; the
// distance is written in the staff's Oxel units, as the staff writes its own.
void WriteLyricHeader(OxelWriter& w, const LyricsLineSettings* own, const MasterStaff* staff)
{
    if (!own)
        return;
    if (staff && own->_toplineDist != staff->_lyricsLayout._toplineDist)
        w << "lyricdist=" << VoiceOxelHalfAway(own->_toplineDist / StaffObject::OxelFactorOf(staff)) << " ";
    if (own->_userstretch != 1.0f)
        w << "lyricskip=" << VoiceOxelHalfAway(static_cast<double>(own->_userstretch) * 100.0) << " ";
    if (own->_scale != 1.0f)
        w << "lyricscale=" << VoiceOxelHalfAway(static_cast<double>(own->_scale) * 100.0) << " ";
}

}  // namespace

void Voice::WriteOxel(OxelWriter& w, int barLimit)
{
    // A tie group gets its ties when the piece is next formatted; a voice
    // written before that (straight after reading) would lose them.
    for (TieGroup* g : _tieGroups)
        if (g->_ties.empty() && g->NeedsRebuild())
            g->Update();
    const MasterStaff* staff = GetMasterStaff();
    const double scale = StaffObject::OxelFactorOf(staff);
    w.ResetNoteValue();
    w._noteSize = 0;
    w._color = 0;
    w._skipNextBarline = false;
    int staffOffset = 0;

    // 1-4. Header settings.
    w << "{";
    WriteLyricHeader(w, _pLyricSettings, staff);
    _stemOptions.WriteOxel(w);
    w << "}\n";

    // 5-8. First bar: clef, key, meter, opening barline.
    const int count = GetBarCount();
    int from = 0;
    int last = std::min(barLimit >= 1 ? barLimit : count, count) - 1;
    if (w._selectionOnly) {
        // Only the bars of the piece's first selected block; without one, nothing.
        const Piece* owner = GetPiece();
        const SelectedBlock* block = owner ? owner->GetSelectedBlock(0) : nullptr;
        if (!block)
            return;
        from = std::max(block->firstBar, 0);
        last = std::min(block->lastBar, count - 1);
    }
    if (last < from)
        return;
    const StaffBar* first = GetStaffBar(from);
    WriteClef(w, first ? first->GetClef() : 1, 0);
    // Keys are written as the piece's own (sounding) keys: the reader gives them
    // to the bars and a transposing staff shows them moved by its interval.
    const MasterBar* firstBar = GetMasterBar(from);
    const Key key = firstBar ? firstBar->_key : Key(0);
    if (key.Value() != 0)
        w << "Key" << key.Value() << " ";
    w << "Time{" << (firstBar ? firstBar->_meter : Meter(1, 4, 4)).ToString() << "} ";
    w._refStep = MiddleLineStep(first ? first->GetClef() : 1);
    if (first && first->_barlineType != 0)
        w << BarlineText(first->_barlineType) << " ";

    // The piece's voltas are written once, by its first staff and by every
    // staff that shows them; the reader makes them again from these words.
    const Piece* piece = GetPiece();
    const bool writesVoltas = piece && ((staff && staff->_volta) || _staffIndex == 0);
    const auto voltaStartingAt = [&](int b) -> const Volta* {
        for (const auto& v : piece->_voltas)
            if (v->_fromBar == b)
                return v.get();
        return nullptr;
    };
    const auto voltaEndsAt = [&](int b) {
        return std::any_of(piece->_voltas.begin(), piece->_voltas.end(),
                           [b](const auto& v) { return v->_toBar == b; });
    };

    const size_t realSpans = _spans.size() - static_cast<size_t>(std::max(_spanTailCount, 0));
    bool staffHidden = false;
    for (int b = from; b <= last; ++b) {
        if (b > from) {
            w << "\n";
            if ((b + 1) % 5 == 1)
                w << "%------Takt " << (_staffIndex + 1) << ":" << (b + 1) << "-" << (b + 5) << "\n";
        }
        const MasterBar* mb = GetMasterBar(b);
        const StaffBar* sb = GetStaffBar(b);
        if (mb) {
            if (!AppSettings::_exportBreaksAsList) {
                if (mb->_lineBreakWish > 0)
                    w << "Break ";
                else if (mb->_lineBreakWish < 0)
                    w << "Nobreak ";
            }
            if (mb->HasJumps())
                w << "JumpToBar{" << mb->GetJumpText(false) << "}";
            if (mb->_meterDisplay == 2)
                w << "ShowMeter ";
            else if (mb->_meterDisplay != 0)
                w << "HideMeter ";
            if (mb->_keyDisplay == 2)
                w << "ShowKey ";
            else if (mb->_keyDisplay != 0)
                w << "HideKey ";
            if (mb->_clefDisplay != 0)
                w << "ShowClef ";
            if (mb->_braceDisplay != 0)
                w << "ShowBrace ";
            if (mb->_userStretch != 0)
                w << "Stretch " << mb->_userStretch << " ";
            if (mb->_numberOffset.x != 0 || mb->_numberOffset.y != 0 || mb->_stepGiven) {
                w << "Barnumber{";
                if (mb->_numberOffset.x != 0)
                    w << " dx=" << mb->_numberOffset.x;
                if (mb->_numberOffset.y != 0)
                    w << " dy=" << -mb->_numberOffset.y;
                if (mb->_stepGiven)
                    w << " step=" << mb->_step;
                w << "}";
            }
        }
        if (staff) {
            const bool hidden = !staff->_switches.IsShown(b);
            if (hidden != staffHidden) {
                w << (hidden ? "HideStaff " : "ShowStaff ");
                staffHidden = hidden;
            }
        }
        if (sb && sb->_clefChangeAtStart)
            WriteClef(w, sb->GetClef(), static_cast<int>(std::lround(sb->_clefShift / scale)));
        if (writesVoltas) {
            if (const Volta* v = voltaStartingAt(b))
                w << "Volta{\"" << v->_text << "\" " << (v->_openEnd ? " open=1" : "") << "} ";
            if (sb && sb->_voltaY != 0)
                w << " VoltaY " << static_cast<int>(std::lround(-(sb->_voltaY / scale))) << " ";
        }
        if (mb && (mb->_swing & 2))
            w << " Swing " << ((mb->_swing & 4) ? 1 : 0) << " ";
        if (_voiceIndex == 0) {
            if (sb)
                sb->WriteAdditionsText(w);
            if (mb && _staffIndex == 0)
                mb->WriteText(w._out);
        }

        const BarRecord& record = GetBarRecord(b);
        if (record._first && record._first->_ibar == b) {
            for (Event* e = record._first; e && e->_ibar == b; e = e->_next) {
                for (size_t i = realSpans; i-- > 0;) {
                    SpannedObject* s = _spans[i];
                    if (s->_from == e)
                        s->WriteTextOpen(w._out, w);
                    else if (const int inner = s->FindInner(e); inner >= 0)
                        s->WriteTextInner(w._out, inner);
                }
                // The reader ends an octave line at the event before its
                // EndOttava, so that word follows the line's last event.
                std::vector<SpannedObject*> ottavasEndingHere;
                for (size_t i = 0; i < realSpans; ++i)
                    if (_spans[i]->_to == e) {
                        if (dynamic_cast<Ottava*>(_spans[i]))
                            ottavasEndingHere.push_back(_spans[i]);
                        else
                            _spans[i]->WriteTextClose(w._out, w);
                    }
                for (const Tuplet* t : _tuplets)
                    if (t->_from == e) {
                        const NoteValue base(t->_ratio._beat, 0, 1, 1);
                        if (base != w._noteValue)
                            w._noteValue = base;
                        t->WriteText(w._out, w);
                    }
                if (e->_extern != staffOffset) {
                    if (e->_extern == 0)
                        w << "Back ";
                    else if (e->_extern == 1)
                        w << "JumpDown ";
                    else if (e->_extern == -1)
                        w << "JumpUp ";
                    staffOffset = e->_extern;
                }
                e->WriteText(w);
                // A pedal line is written after its first event, as the reader takes it.
                for (size_t i = realSpans; i-- > 0;)
                    if (auto* pedal = dynamic_cast<PedalLine*>(_spans[i]); pedal && pedal->_from == e)
                        pedal->WriteText(w._out);
                for (SpannedObject* s : ottavasEndingHere)
                    s->WriteTextClose(w._out, w);
            }
        } else {
            if (sb && sb->_clefChange && b != last)
                if (const StaffBar* next = GetStaffBar(b + 1))
                    WriteClef(w, next->GetClef(), 0);
            if (b == from && !AppSettings::_oxelstoreBackwardsCompatible)
                w << " EmptyBar ";
        }
        if (writesVoltas && voltaEndsAt(b))
            w << "EndVolta ";

        if (b != last) {
            const StaffBar* n = GetStaffBar(b + 1);
            const MasterBar* nextBar = GetMasterBar(b + 1);
            if (nextBar && nextBar->_keyChange && n)
                w << "Key" << nextBar->_key.Value() << " ";
            if (n && n->meterchange)
                w << "Time{" << n->meter.ToString() << "} ";
            if (w._skipNextBarline)
                w._skipNextBarline = false;
            else
                w << BarlineText(n ? n->_barlineType : 0) << " ";
            if (n && n->GetClef() != w._clef && !n->_clefChangeAtStart)
                WriteClef(w, n->GetClef(), 0);
        } else {
            const StaffBar* closing = staff ? staff->GetStaffBar(count) : nullptr;
            w << BarlineText(closing ? closing->_barlineType : 0) << " ";
        }
    }
    // Jumps that stand at the end of the written bars.
    if (const MasterBar* after = GetMasterBar(last + 1); after && after->HasJumps())
        w << "JumpToBar{" << after->GetJumpText(false) << "}";
    if (staffOffset != 0)
        w << "Back ";
}
