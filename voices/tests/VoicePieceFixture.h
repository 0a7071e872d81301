// VoicePieceFixture.h: a piece of one staff with one voice and a few bars, and compact views of its events.
#pragma once

#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "testing/RecordingUi.h"
#include "voices/BarRepeat.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <string>

struct VoicePiece
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    Piece piece{&doc};
    Voice* voice = nullptr;

    explicit VoicePiece(int bars = 4, const Meter& meter = Meter(1, 4, 4))
    {
        piece.GetBarList().AppendBars(bars, meter, Key(0));
        piece.AppendStaff();
        voice = new Voice(&piece.GetBarList(), &piece._staves);
        piece.AddVoice(voice, piece.GetStaff(0));
    }

    Voice& V() { return *voice; }
    void SetMeter(int bar, const Meter& meter) { piece.GetBarList().GetBar(static_cast<unsigned>(bar))->SetMeter(meter); }

    SONote* Chord(int bar, NoteValue v, int step = 35)
    {
        auto* e = new SONote(voice);
        e->SetNoteValue(v, 1);
        e->AddHead(Note(step - 37, step, 0));
        voice->AddEventToBar(e, bar);
        voice->CalcEventtimesForBar(bar);
        return e;
    }
    SORest* Rest(int bar, NoteValue v)
    {
        auto* e = new SORest(voice);
        e->SetNoteValue(v, 1);
        voice->AddEventToBar(e, bar);
        voice->CalcEventtimesForBar(bar);
        return e;
    }

    // One word per event in chain order: "bar:time:kind:ticks", kind c chord, r rest, R bar rest,
    // M multi-bar rest, % bar repeat; a chord that starts a tie ends in "~".
    std::string Events() const
    {
        std::string out;
        for (const Event* e = voice->GetFirstEvent(); e; e = e->_next) {
            if (!out.empty())
                out += ' ';
            const char* kind = dynamic_cast<const MultibarRest*>(e) ? "M"
                               : dynamic_cast<const BarRest*>(e)   ? "R"
                               : dynamic_cast<const BarRepeat*>(e) ? "%"
                               : dynamic_cast<const SORest*>(e)    ? "r"
                                                                    : "c";
            out += std::to_string(e->_ibar) + ":" + std::to_string(e->_time) + ":" + kind + ":"
                   + std::to_string(e->_duration);
            if (const auto* c = dynamic_cast<const SONote*>(e); c && c->_tieStarts > 0)
                out += "~";
        }
        return out;
    }
};

inline const NoteValue kWholeValue(NVWhole, 0, 1, 1);
inline const NoteValue kHalfValue(NVHalf, 0, 1, 1);
inline const NoteValue kQuarterValue(NVQuarter, 0, 1, 1);
inline const NoteValue kEighthValue(NVEighth, 0, 1, 1);
inline const NoteValue kSixteenthValue(NV16th, 0, 1, 1);
