// VoicePlayback.cpp: one voice of a piece turned into timed MIDI messages of a track.
//
// The walk follows the piece's play order bar by bar. Each event gets its start time
// (swung where the bar swings), its MIDI changes, the dynamics, accents, staccato and
// pedal of the symbols on the staff bar and on the event, and then sounds its heads,
// its lyric syllable and its chord symbols and fretboard grids. Note-offs lie 2 ticks
// before the nominal end; a tie holds its key over into the next note, which then
// writes no note-on. Bar repeats copy what the previous played bar (or two) wrote.
#include "voices/Voice.h"

#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/stream/FileDamage.h"
#include "core/text/Language.h"
#include "document/Drummap.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "midi/MidiTrack.h"
#include "midi/SymbolPlayback.h"
#include "notation/BarSymbol.h"
#include "notation/ChordSymbol.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "notation/EventLyrics.h"
#include "notation/EventSymbol.h"
#include "notation/Fretboard.h"
#include "notation/MusicSymbol.h"
#include "notation/OrnamentPattern.h"
#include "notation/Syllable.h"
#include "voices/BarRepeat.h"
#include "voices/ChordPlayback.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The track as the chord expansions see it.
class TrackWriter : public PlaybackTrack
{
public:
    explicit TrackWriter(MidiTrack& track) : _track(track) {}
    int GetChannel() const override { return _track.GetChannel(); }
    void AddEvent(const MidiRecord& record) override { _track.AddEvent(record); }
    void AddScoreEvent(const MidiRecord& record) override { _track.AddScoreEvent(record); }

private:
    MidiTrack& _track;
};

SymbolPlayback EffectOf(const SymbolBase* symbol)
{
    const auto* m = dynamic_cast<const MusicSymbol*>(symbol);
    return m ? SymbolPlaybackTable::Instance().At(m->GetId()) : SymbolPlayback();
}

bool DeadNoteRule(const PiecePlaySettings& settings, int program)
{
    if (settings.keepTiming)
        return false;
    if (settings.deadNoteMode == 2)
        return program >= 0;
    if (settings.deadNoteMode == 1)
        return program >= 25 && program <= 44;
    return false;
}

bool IsCrossHead(const Note& n)
{
    return !n.IsGlyphHead() && (n._head & 0xff) == 3;
}

// Start time and played length of an event under swing (integer arithmetic throughout).
struct Swing
{
    int carry = 0;
    int anchor = 0;

    void Apply(const PiecePlaySettings& settings, int s, int u, int d, int& time, int& p)
    {
        const int U = settings.swingUnit;
        const int P = 2 * U;
        const int L = 12 + settings.swingGrade;
        const int S = 12 - settings.swingGrade;
        time = s + u;
        p = d;
        if (U <= 0)
            return;
        if (u % P == 0) {
            if (d == U) {
                p = d * L / 12;
                carry = u + p;
                anchor = u;
            } else if (d % P == U) {
                p = U * L / 12 + d - U;
                carry = u + p;
                anchor = u + d - U;
            } else {
                carry = 0;
            }
            return;
        }
        if (carry == 0)
            return;
        time = s + carry;
        if (u % U != 0) {
            p = d * S / 12;
            if (u < U + anchor)
                time = s + carry + u - anchor - U;
            else
                carry += p;
        } else {
            if (d <= U)
                p = d * S / 12;
            else if (d == P)
                p = d;
            else
                p = ((d - U) / P) * P + U * S / 12 + ((d - U) % P == U ? U * L / 12 : 0);
            carry += p;
        }
        if (carry == P + anchor)
            carry = 0;
    }
};

class VoicePlayer
{
public:
    VoicePlayer(Voice& voice, MidiTrack& track, PiecePlaySettings& settings, bool scoreLinks)
        : _voice(voice), _track(track), _writer(track), _settings(settings)
    {
        _state.track = &_writer;
        _state.scoreLinks = scoreLinks;
        _state.velocityFromNotes = settings.velocityFromNotes;
        _state.arpeggioStealTime = AppSettings::_arpeggioStealTimePrevious;
        _staff = voice.GetMasterStaff();
        _piece = voice.GetPiece();
        _type = voice.GetStaffType();
    }

    void Run(const std::vector<PlayOrderEntry>& order);

private:
    void PlayBar(const std::vector<PlayOrderEntry>& order, size_t j);
    bool PlayBarRepeat(const std::vector<PlayOrderEntry>& order, size_t j, const BarRecord& record);
    void CopyRange(int from, int to, int shift);
    Event* PlayEvent(Event* e, int s, bool swing);
    void ApplyEffect(const SymbolPlayback& effect, bool onEvent, int time);
    void PlayChord(SONote& chord, int time, int p, int& advance);
    void PlayHeadsPercussion(SONote& chord, int time, int p, int k, int l);
    void PlayHeadsDrumMap(SONote& chord, int time, int p, int k, int l);
    void PlayHeads(SONote& chord, int time, int p);
    void PlayHead(int key, uint8_t flags, int velocity, int on, int off);
    void PlayAdditions(Event& e, int time, int p);
    void PlayChordPlayer(int time, int q);
    int CurrentProgram() const { return _program; }

    Voice& _voice;
    MidiTrack& _track;
    TrackWriter _writer;
    PiecePlaySettings& _settings;
    ChordPlaybackState _state;
    MasterStaff* _staff = nullptr;
    Piece* _piece = nullptr;
    int _type = 0;
    int _velocity = 100, _permanentVelocity = 100;
    int _legato = 99, _permanentLegato = 99;
    int _program = -1;
    std::vector<std::pair<int, int>> _chordPlayer;
    int _previousRange = -1, _rangeBefore = -1;
    int _stepLength = 120;
    Swing _swing;
};

void VoicePlayer::Run(const std::vector<PlayOrderEntry>& order)
{
    int t = 0;
    if (_staff)
        t = static_cast<signed char>(_staff->_transposition.GetChromaticStep() + _staff->_midi.shift);
    if (t <= -36) {
        const int n = (-36 - t) / 12 + 1;
        for (int i = 0; i < n; ++i) {
            Trace("transposition=%d\n", t);
            t += 12;
        }
    }
    _state.transposition = t;
    _program = (_type == 1 || _type == 2 || !_staff) ? -1 : _staff->_midi.sound;

    for (size_t j = 0; j < order.size(); ++j) {
        try {
            PlayBar(order, j);
        } catch (const std::exception&) {
            PassOnOwnBug();
            if (IsQuiet())
                throw std::runtime_error(_7_("Crashed when generating play-data", "Absturz beim Erzeugen der Abspieldaten",
                                             "Crash bij het maken van de afspeeldata",
                                             "Nedbrud under beregning af afspilningsdata",
                                             "Krasch vid beräkning av uppspelningsdata",
                                             "Plantage lors du calcul des données de lecture",
                                             "Pád při výpočtu dat pro přehrávání"));
            const int bar = order[j].bar;
            const MasterBar* mb = _voice.GetMasterBar(bar);
            ShowMessageF(_7_("Computing the play data crashed (piece %d, staff %d, voice %d, bar %s)",
                             "Absturz beim Berechnen der Abspieldaten (Stück %d, System %d, Stimme %d, Takt %s)",
                             "Crash bij het berekenen van de afspeeldata (stuk %d, notenbalk %d, stem %d, maat %s)",
                             "Nedbrud under beregning af afspilningsdata (stykke %d, system %d, stemme %d, takt %s)",
                             "Krasch vid beräkning av uppspelningsdata (stycke %d, system %d, stämma %d, takt %s)",
                             "Plantage du calcul des données de lecture (pièce %d, portée %d, voix %d, mesure %s)",
                             "Pád při výpočtu dat pro přehrávání (skladba %d, osnova %d, hlas %d, takt %s)"),
                         Voice::PieceIndexOf(_piece) + 1, _voice.GetStaffIndex() + 1, _voice.GetVoiceIndex() + 1,
                         mb ? mb->GetNumberText().c_str() : std::to_string(bar + 1).c_str());
            return;
        }
    }
}

void VoicePlayer::PlayBar(const std::vector<PlayOrderEntry>& order, size_t j)
{
    const int b = order[j].bar;
    const int s = order[j].startTime;
    if (b < 0 || b >= _voice.GetBarCount())
        return;
    int tempo = _piece ? _piece->GetTempoAtBar(b) : 500000;
    if (tempo < 1) {
        ReportProblem("Wrong Bar-Tempo");
        tempo = 1;
    }
    _stepLength = 8000000 / tempo < 13 ? 60 : 120;
    const MasterBar* mb = _voice.GetMasterBar(b);
    const bool swing = mb && (mb->_swing & 1);
    const BarRecord& record = _voice.GetBarRecord(b);
    if (PlayBarRepeat(order, j, record))
        return;
    _rangeBefore = _previousRange;
    _previousRange = _track.NumEvents();
    _swing = Swing();
    Event* e = record._first;
    for (int i = 0; e && i < record._count && e->_ibar == b;) {
        Event* next = PlayEvent(e, s, swing);
        // An alternating tremolo has played its partner too.
        i += next == e->_next ? 1 : 2;
        e = next;
        _velocity = _permanentVelocity;
        _legato = _permanentLegato;
    }
}

bool VoicePlayer::PlayBarRepeat(const std::vector<PlayOrderEntry>& order, size_t j, const BarRecord& record)
{
    const auto* repeat = record._count == 1 ? dynamic_cast<const BarRepeat*>(record._first) : nullptr;
    if (!repeat)
        return false;
    const int s = order[j].startTime;
    const int count = _track.NumEvents();
    if (repeat->_type == BarRepeat::BAR && _previousRange != -1 && j >= 1) {
        CopyRange(_previousRange, count, s - order[j - 1].startTime);
        _rangeBefore = _previousRange;
        _previousRange = count;
    } else if ((repeat->_type == BarRepeat::DOUBLEBAR1 || repeat->_type == BarRepeat::DOUBLEBAR2) &&
               _rangeBefore != -1 && j >= 2) {
        CopyRange(_rangeBefore, _previousRange, s - order[j - 2].startTime);
        _rangeBefore = _previousRange;
        _previousRange = count;
    }
    return true;
}

void VoicePlayer::CopyRange(int from, int to, int shift)
{
    for (int i = from; i < to; ++i) {
        MidiEvent copy = *_track.GetEvent(i);
        copy.time += shift;
        _track.AddEvent(copy);
    }
}

void VoicePlayer::ApplyEffect(const SymbolPlayback& effect, bool onEvent, int time)
{
    const bool lasting = effect.persistent == 1;
    switch (effect.kind) {
    case SymbolPlayback::kDynamic:
        if (_settings.dynamics) {
            _velocity = effect.value;
            if (lasting)
                _permanentVelocity = _velocity;
        }
        break;
    case SymbolPlayback::kLength:
        if (onEvent) {
            if (!_settings.staccato)
                break;
            _legato = _settings.staccatoLength;
        } else {
            _legato = effect.value;
        }
        if (lasting)
            _permanentLegato = _legato;
        break;
    case SymbolPlayback::kAccent:
        if (_settings.dynamics) {
            _velocity = std::min(127, _velocity * (100 + static_cast<int8_t>(effect.value)) / 100);
            if (lasting)
                _permanentVelocity = _velocity;
        }
        break;
    case SymbolPlayback::kPedal:
        if (onEvent)
            _track.AddEvent({time, static_cast<uint8_t>(0xB0 | _track.GetChannel()), 64, effect.value, 0});
        break;
    default:
        break;
    }
}

Event* VoicePlayer::PlayEvent(Event* e, int s, bool swing)
{
    const int d = e->_duration;
    const int u = e->_time;
    int time = s + u;
    int p = d;
    if (swing)
        _swing.Apply(_settings, s, u, d, time, p);

    // The event's own MIDI changes.
    const MidiChange& change = e->_midi;
    if (change.program < 128) {
        if (change.bank < 128) {
            _track.AddEvent({time, static_cast<uint8_t>(0xB0 | _track.GetChannel()), 0, change.bank, 0});
            ++time;
        }
        _track.AddEvent({time, static_cast<uint8_t>(0xC0 | _track.GetChannel()), change.program, 0, 0});
        _program = change.program;
        ++time;
    }
    if (change.volume < 128)
        _velocity = _permanentVelocity = change.volume;
    if (change.transpose != 127)
        _state.transposition = change.transpose;

    // Symbols on the staff bar, then on the event.
    if (StaffBar* bar = _voice.GetStaffBar(e->_ibar, 0))
        for (const StaffbarAddition* a : bar->_additions)
            if (const auto* symbol = dynamic_cast<const BarSymbol*>(a))
                ApplyEffect(EffectOf(symbol->GetSymbol()), false, time);
    for (const EventAddition* a : e->_additions)
        if (a->GetAdditionType() == 0)
            ApplyEffect(EffectOf(a->GetSymbol()), true, time);

    int advance = 1;
    if (auto* chord = dynamic_cast<SONote*>(e))
        PlayChord(*chord, time, p, advance);

    try {
        if (const EventLyrics* lyrics = e->_pLyrics) {
            for (int line = 0; line < lyrics->GetCount(); ++line) {
                const Syllable* syllable = lyrics->GetSyllable(line);
                if (!syllable)
                    continue;
                std::string text = syllable->_syllableText;
                if (!text.empty() && ((!syllable->_startsLink && !syllable->_linkOwn) || syllable->_link == 2))
                    text += ' ';
                _track.AddText(time, text, 255);
            }
        }
        PlayAdditions(*e, time, p);
    } catch (const std::exception&) {
        PassOnOwnBug();
        if (IsQuiet())
            throw std::runtime_error(_7_("Crashed when generating play-data for chords",
                                         "Absturz beim Erzeugen der Abspieldaten für Akkorde",
                                         "Crash bij het maken van de afspeeldata voor akkoorden",
                                         "Nedbrud under beregning af afspilningsdata for akkorder",
                                         "Krasch vid beräkning av uppspelningsdata för ackord",
                                         "Plantage lors du calcul des données de lecture des accords",
                                         "Pád při výpočtu dat pro přehrávání akordů"));
        const MasterBar* mb = _voice.GetMasterBar(e->_ibar);
        ShowMessageF(_7_("Computing the chord play data crashed (staff %d, bar %s)",
                         "Absturz beim Berechnen der Akkord-Abspieldaten (System %d, Takt %s)",
                         "Crash bij het berekenen van de akkoord-afspeeldata (notenbalk %d, maat %s)",
                         "Nedbrud under beregning af akkord-afspilningsdata (system %d, takt %s)",
                         "Krasch vid beräkning av ackordens uppspelningsdata (system %d, takt %s)",
                         "Plantage du calcul des données de lecture des accords (portée %d, mesure %s)",
                         "Pád při výpočtu dat akordů (osnova %d, takt %s)"),
                     _voice.GetStaffIndex() + 1,
                     mb ? mb->GetNumberText().c_str() : std::to_string(e->_ibar + 1).c_str());
    }
    Event* next = e->_next;
    if (advance == 2 && next)
        next = next->_next;
    return next;
}

void VoicePlayer::PlayChordPlayer(int time, int q)
{
    for (const auto& [key, velocity] : _chordPlayer) {
        if (key < 0 || key > 127)
            continue;
        _state.NoteOn(time, key, velocity);
        _state.NoteOff(time + q - 2, key, velocity);
    }
}

void VoicePlayer::PlayAdditions(Event& e, int time, int p)
{
    EventChord* chords[2] = {};
    EventGrid* grids[2] = {};
    const int chordCount = e.GetChordSymbols(chords);
    const int gridCount = e.GetGrids(grids);
    // One or two harmonies of a kind, in the order of their x positions: one sounds for
    // the event's length, two share it.
    auto play = [&](auto* items[2], int n, auto keysOf) {
        if (n == 2 && items[1]->x < items[0]->x)
            std::swap(items[0], items[1]);
        if (n == 1) {
            keysOf(*items[0]);
            PlayChordPlayer(time, p);
        } else if (n == 2) {
            keysOf(*items[0]);
            PlayChordPlayer(time, p / 2);
            keysOf(*items[1]);
            PlayChordPlayer(time + p / 2 - 1, p / 2);
        }
    };
    if (_settings.chordSymbols)
        play(chords, chordCount,
             [&](EventChord& c) { c.Symbol()._chord.GetMidiKeys(_chordPlayer, _state.transposition); });
    if (_settings.guitarChords)
        play(grids, gridCount,
             [&](EventGrid& g) { g.Symbol().GetFretboard().GetMidiKeys(_chordPlayer, _state.transposition); });
    // The last chord is repeated only on an event that has neither a chord symbol nor a
    // grid, and only once, though chord symbols and grids may both be played.
    if (chordCount == 0 && gridCount == 0 && _settings.chordRepeat == 1 && !_chordPlayer.empty() &&
        (_settings.chordSymbols || _settings.guitarChords))
        PlayChordPlayer(time, p);
}

void VoicePlayer::PlayHead(int key, uint8_t flags, int velocity, int on, int off)
{
    if (!((flags & Note::kTieEnd) && _state.heldKeys[key]))
        _state.NoteOn(on, key, velocity);
    if (flags & Note::kTieStart) {
        _state.heldKeys[key] = true;
        return;
    }
    _state.heldKeys[key] = false;
    _state.NoteOff(std::max(off, on + 1), key, velocity);
}

void VoicePlayer::PlayChord(SONote& chord, int time, int p, int& advance)
{
    _state.velocity = _velocity;
    _state.deadNotes = DeadNoteRule(_settings, _program);
    const bool grace = chord.IsGrace();
    const Note* first = chord.GetNoteCount() > 0 ? &chord.GetNote(0) : nullptr;
    const int k = _settings.keepTiming && first ? first->_dta : 0;
    const int l = _settings.keepTiming && first && !grace ? first->_dte : 0;

    if (chord._tremoloKind == 1) {
        PlayRepeatTremolo(_state, chord, time);
        return;
    }
    if (chord._tremoloKind == 2) {
        advance = PlayAlternatingTremolo(_state, chord, time);
        if (advance == 2)
            return;
        // No partner: the chord itself is not played.
        advance = 1;
        return;
    }
    if (_settings.arpeggio && (chord._arp.arpflag & 1) && _type != 1 && _type != 2) {
        PlayArpeggio(_state, chord, time, l, p);
        return;
    }
    if (_settings.ornaments) {
        const int id = chord.FindOrnamentSymbol();
        if (const OrnamentPattern* pattern = id >= 0 ? OrnamentPatterns::Instance().Find(id) : nullptr) {
            // On a drum-map staff such a chord sounds nothing.
            if (_type != 2)
                PlayOrnament(_state, chord, *pattern, time, p, _stepLength, _settings.modernTrill);
            return;
        }
    }
    if (_type == 1)
        PlayHeadsPercussion(chord, time, p, k, l);
    else if (_type == 2)
        PlayHeadsDrumMap(chord, time, p, k, l);
    else
        PlayHeads(chord, time, p);
}

void VoicePlayer::PlayHeadsPercussion(SONote& chord, int time, int p, int k, int l)
{
    // The first head is the chord's display head on the single line.
    const uint8_t tie = static_cast<uint8_t>((chord.GetNoteCount() > 0 ? chord.GetNote(0)._flags : 0) &
                                             (Note::kTieStart | Note::kTieEnd));
    // A chord read or imported without its display head sounds every head.
    for (int i = chord.FirstSoundingHead(); i < chord.EndSoundingHead(); ++i) {
        const Note& head = chord.GetNote(i);
        const int key = head._midiKey;
        if (key == 255 || key > 127)
            continue;
        PlayHead(key, tie, _state.NoteVelocity(head), time + k, time + p + l - 2);
    }
}

void VoicePlayer::PlayHeadsDrumMap(SONote& chord, int time, int p, int k, int l)
{
    const Drummap* map = _staff ? _staff->_pDrummap.get() : nullptr;
    if (!map)
        return;
    for (int i = 0; i < chord.GetNoteCount(); ++i) {
        const Note& head = chord.GetNote(i);
        const int key = map->GetSoundForNote(head._line, head._head & 0xff);
        if (key < 0 || key > 127)
            continue;
        PlayHead(key, head._flags, _state.NoteVelocity(head), time + k, time + p + l - 2);
    }
}

void VoicePlayer::PlayHeads(SONote& chord, int time, int p)
{
    const bool grace = chord.IsGrace();
    for (int i = 0; i < chord.GetNoteCount(); ++i) {
        Note& head = chord.GetNote(i);
        int k = 0, l = 0;
        if (grace) {
            l = head._dte;
        } else {
            if (_settings.keepTiming) {
                k = head._dta;
                l = head._dte;
            }
            if (_legato != 99)
                l = -((100 - _legato) * p / 100);
        }
        if (_state.deadNotes && IsCrossHead(head))
            l = 10 - p;
        int key = head._midiKey + _state.transposition;
        if (_type == 3 && key > 127 && _staff && head._string >= 0 &&
            head._string < static_cast<int>(_staff->_tuning.size())) {
            const int open = _staff->_tuning[static_cast<size_t>(head._string)];
            head._midiKey = static_cast<uint8_t>(head._fret + open - _state.transposition);
            key = head._fret + open;
        }
        if (key < 0 || key > 127)
            continue;
        PlayHead(key, head._flags, _state.NoteVelocity(head), time + k, time + p + l - 2);
    }
}

}  // namespace

void Voice::BuildPlaybackData(MidiTrack& track, const std::vector<PlayOrderEntry>& order,
                              PiecePlaySettings& settings, bool scoreLinks)
{
    settings.velocityFromNotes = AppSettings::_wdxVelocity;
    VoicePlayer player(*this, track, settings, scoreLinks);
    player.Run(order);
}
