// SONoteOxel.cpp: the Oxel text of a chord: stem and display flags, arpeggio, octave marks, heads and ties.
#include "voices/SONote.h"

#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "document/Drummap.h"
#include "document/MasterStaff.h"
#include "notation/TieGroup.h"
#include "voices/NoteHeadTable.h"
#include "voices/OxelWriter.h"
#include "voices/Voice.h"

#include <exception>
#include <stdexcept>

namespace {

// The short head form: the accidental's name and the step's letter.
std::string ShortHead(const Note& n)
{
    std::string out = n._acc < 10 ? kAccidentalNames[n._acc] : "";
    out += "cdefgah"[n._step % 7];
    return out;
}

}  // namespace

void SONote::WriteText(OxelWriter& w)
{
    WriteTextAttributes(w);
    if (_stemForce == 2)
        w << (_stemUp ? "H^ " : "H, ");
    if (_flag & 1)
        w << " Cluster ";
    if (_flag & 2)
        w << " HideFlags ";
    if (_flag & 4)
        w << " HideDots ";
    if (_arp.HasArpeggio()) {
        w << " Arpeggio";
        const int offset = _arp.arpPos - _arp.arpPos0;
        if (offset != 0 || _arp.arrow != 0 || _arp.arpUserY) {
            w << "{";
            if (offset != 0)
                w << " dx=" << Unscale(offset);
            if (_arp.arrow != 0)
                w << " arrow=" << static_cast<int>(_arp.arrow);
            if (_arp.arpUserY)
                w << " ytop=" << Unscale(-_arp.arpYTop) << " ybottom=" << Unscale(-_arp.arpYBot);
            w << "}";
        } else {
            w << " ";
        }
    }
    const bool percussion = _pVoice && _pVoice->IsOnAnyPercussionStaff();
    const bool tab = OnTabStaff();
    if (!_notes.empty()) {
        const int d = _notes.back()._step;
        if (!percussion && !tab) {
            const int r = w._refStep;
            if (d - r > 3)
                for (int i = 0; i < (d - r - 4) / 7 + 1; ++i)
                    w << "/";
            if (r - d > 3)
                for (int i = 0; i < (r - d - 4) / 7 + 1; ++i)
                    w << "\\";
        }
        w._refStep = d;
    }

    // Ties: which group, and whether the heads write their own tie texts.
    const TieGroup* group = nullptr;
    bool perHead = w._tiesPerHead;
    if (_tieStarts > 0 && _pVoice) {
        // A group not built since its chords were laid out has no ties to write yet.
        _pVoice->RefreshTiesFrom(this);
        group = _pVoice->FindTieGroupFrom(this);
        perHead = true;
    } else if (_tieEnds > 0 && _pVoice) {
        TieGroup* ending = _pVoice->FindTieGroupTo(this);
        if (ending && ending->_ties.empty())
            _pVoice->RefreshTieGroup(ending);
        group = ending;
        if (group && (group->_groupFlags & TieGroup::kRebuild)) {
            perHead = true;
        } else if (group && (group->_groupFlags & TieGroup::kOpenStart)) {
            try {
                const Tie* tie = group->FindTieFrom(0);
                if (!tie)
                    throw std::runtime_error("Tie-Error");
                tie->WriteLeftTie(w._out, w._tiesPerHead, 1.0 / GetOxelFactor(), 1.0 / GetOxelFactor());
            } catch (const std::exception& e) {
                ShowErrorF("Problem '%s' beim Abspeichern aufgetreten.", e.what());
                w << " LeftTie ";
            }
        }
    }
    const double factor = 1.0 / GetOxelFactor();
    auto tieOf = [&](int head) -> const Tie* { return group ? group->FindTieFrom(head) : nullptr; };
    auto rightOrPlain = [&](int head) {
        if (const Tie* tie = tieOf(head)) {
            if (group->_groupFlags & TieGroup::kOpenEnd)
                tie->WriteRightTie(w._out, w._tiesPerHead, factor, factor);
            else
                tie->WriteTie(w._out, w._tiesPerHead, factor, factor);
        }
    };
    auto left = [&](int head) {
        if (const Tie* tie = tieOf(head); tie && (group->_groupFlags & TieGroup::kOpenStart))
            tie->WriteLeftTie(w._out, w._tiesPerHead, factor, factor);
    };

    const bool omitPlay = (_flg1 & 1) || w._omitPlay;
    auto plain = [&](const Note& n) { return omitPlay ? n.IsPlainIgnoringPlay() : n.IsPlain(); };
    // A note tied over the barline writes its accidental when the setting asks for it.
    auto withPlayedAccidental = [&](Note& n, auto&& write) {
        const bool add = AppSettings::_playAccidentals && _time == 0 && (n._flags & Note::kTieEnd) && n._acc == 0;
        if (add)
            n.SetAccidentalFromAlteration();
        write(n);
        if (add) {
            n._acc = 0;
            n._accFlags = 0;
        }
    };

    if (percussion) {
        w << "<";
        const size_t first = static_cast<size_t>(FirstSoundingHead());
        if (IsSingleLine() && !_notes.empty() && _notes[0]._head != 0) {
            const Note& display = _notes[0];
            if (display.IsGlyphHead())
                w << " Headsymbol=" << Note::GlyphName(display._head & 0xfff);
            else
                w << " Headfamily=" << TheNoteHeadTable().GetRow(display._head & 0xff).keyword;
        }
        const MasterStaff* staff = _pVoice->GetMasterStaff();
        for (size_t i = first; i < _notes.size(); ++i) {
            Note& n = _notes[i];
            if (staff && staff->_type == 2 && staff->_pDrummap) {
                const int key = staff->_pDrummap->GetSound(n._line, n._head);
                n._midiKey = static_cast<uint8_t>(key < 0 ? 255 : key);
            }
            n.WriteText(w._out, omitPlay, false, true);
            if (perHead) {
                if (n._flags & Note::kTieStart)
                    rightOrPlain(static_cast<int>(i));
                if (n._flags & Note::kTieEnd)
                    left(static_cast<int>(i));
            }
        }
        w << ">";
    } else if (_noteCount == 1 && !_notes.empty()) {
        Note& n = _notes[0];
        if (tab || AppSettings::_fullNoteOutput || !plain(n))
            n.WriteText(w._out, omitPlay, tab, false);
        else
            w << ShortHead(n);
        if (perHead && (n._flags & Note::kTieStart)) {
            left(0);
            rightOrPlain(0);
        }
    } else if (_noteCount > 1) {
        bool shortForm = !tab && !AppSettings::_fullNoteOutput;
        for (int i = 0; shortForm && i < _noteCount; ++i) {
            const Note& n = _notes[static_cast<size_t>(i)];
            if (!plain(n) || (i > 0 && _notes[static_cast<size_t>(i - 1)]._step == n._step))
                shortForm = false;
        }
        w << "<";
        for (int i = _noteCount - 1; i >= 0; --i) {
            Note& n = _notes[static_cast<size_t>(i)];
            if (shortForm) {
                if (i < _noteCount - 1) {
                    const int gap = _notes[static_cast<size_t>(i + 1)]._step - n._step;
                    if (gap > 7)
                        for (int k = 0; k < (gap - 8) / 7 + 1; ++k)
                            w << "\\";
                }
                withPlayedAccidental(n, [&](Note& x) { w << ShortHead(x); });
                if (perHead) {
                    if (n._flags & Note::kTieStart)
                        rightOrPlain(i);
                    if (n._flags & Note::kTieEnd)
                        left(i);
                }
            } else {
                withPlayedAccidental(n, [&](Note& x) { x.WriteText(w._out, omitPlay, tab, false); });
                if (perHead && (n._flags & Note::kTieStart)) {
                    left(i);
                    rightOrPlain(i);
                }
            }
        }
        w << ">";
    }
    w << " ";
    WriteTextBeam(w);
}
