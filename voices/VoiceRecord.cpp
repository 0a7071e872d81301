// VoiceRecord.cpp: the voice record of the native file and undo snapshots: header, bar entries, five chunks.
//
// Events and spans are written with the stream's object identifiers (1, 2, 3 ...
// in order of first request, never addresses); the reader maps them back to the
// objects it creates and resolves every reference once its chunk is read.
#include "voices/Voice.h"

#include "core/app/DebugSwitches.h"
#include "core/diag/ProblemList.h"
#include "core/diag/StopWatch.h"
#include "core/stream/BinaryStream.h"
#include "core/stream/FileDamage.h"
#include "core/text/Language.h"
#include "core/app/Output.h"
#include "notation/Beam.h"
#include "notation/SpannedObject.h"
#include "notation/TieGroup.h"
#include "notation/Tuplet.h"
#include "voices/BarRepeat.h"
#include "voices/BarRest.h"
#include "voices/LyricsOwnership.h"
#include "voices/SONote.h"
#include "voices/SORest.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace {

void CheckCount(BinaryStream& s, int32_t n, int minBytesEach, const char* what)
{
    const int64_t left = s.BytesLeft();
    if (n < 0 || (left >= 0 && n > left / minBytesEach))
        s.Damaged(std::string(what) + " count " + std::to_string(n) + " out of range");
}

}  // namespace

void BarRecord::Serialize(BinaryStream& s)
{
    s.Serialize(_totalTicks);
    s.Serialize(_count);
    s.Serialize(_stemDirection);
    s.Serialize(_autoBeam);
    unsigned char reserved = 0;
    s.Serialize(reserved);
}

std::unique_ptr<Event> Voice::CreateEventOfKind(int kind, int index, int count)
{
    switch (kind) {
    case kEventChord: return std::make_unique<SONote>(this);
    case kEventRest: return std::make_unique<SORest>(this);
    case kEventBarRest: return std::make_unique<BarRest>(this);
    case kEventMultibarRest: return std::make_unique<MultibarRest>(this);
    case kEventBarRepeat: return std::make_unique<BarRepeat>(this);
    default: break;
    }
    // The English text names the index only; the German one also the highest index.
    char text[160];
    std::snprintf(text, sizeof text,
                  _7_("Corrupt data at event index %d.", "Defekte Daten bei Event-Index %d(%d).", "", "", "", "",
                      ""),
                  index, count - 1);
    throw FileDamage(text, -1, std::string());
}

void Voice::SerializeHeader(BinaryStream& s)
{
    unsigned char reserved = 0;
    s.Serialize(reserved);
    int32_t reserved2 = -1;
    s.Serialize(reserved2);
    _stemOptions.SerializeForVoice(s);
    s.Serialize(_storedByte);
    s.Serialize(_storedFlag);
    SerializeVoiceLyricSettings(s, _pLyricSettings);
    s.Serialize(_trackVolume);
    s.Serialize(_lowestStaff);
    s.Serialize(_highestStaff);
    {
        SizedBlock extension(s);
        extension.End();
    }
    s.SerializeMark("VCBA");
    for (BarRecord& r : _bars)
        r.Serialize(s);
}

void Voice::Serialize(BinaryStream& s)
{
    if (s._writing)
        Write(s);
    else
        Read(s);
}

void Voice::Write(BinaryStream& s)
{
    SerializeHeader(s);

    s.SerializeMark("ELST");
    // The count is patched in after the events: one walk of the list, not two.
    const int32_t countAt = s.GetPos();
    int32_t n = 0;
    s.Serialize(n);
    for (Event* e = _events._first; e; e = e->_next) {
        uint32_t id = s.GetObjectId(e);
        s.Serialize(id);
        e->Write(s);
        ++n;
    }
    const int32_t end = s.GetPos();
    s.Seek(countAt);
    s.Serialize(n);
    s.Seek(end);

    s.SerializeMark("SPAN");
    n = static_cast<int32_t>(_spans.size());
    s.Serialize(n);
    s.Serialize(_spanTailCount);
    for (SpannedObject* span : _spans) {
        uint32_t id = s.GetObjectId(static_cast<MSpan*>(span));
        s.Serialize(id);
        span->SerializeTyped(s);
    }

    s.SerializeMark("TUPL");
    n = static_cast<int32_t>(_tuplets.size());
    s.Serialize(n);
    for (Tuplet* t : _tuplets)
        t->Write(s);

    s.SerializeMark("BEAM");
    n = static_cast<int32_t>(_beams.size());
    s.Serialize(n);
    s.Serialize(_beamTailCount);
    for (Beam* b : _beams)
        b->Serialize(s);

    s.SerializeMark("TIES");
    n = static_cast<int32_t>(_tieGroups.size());
    s.Serialize(n);
    s.Serialize(_tieTailCount);
    for (TieGroup* g : _tieGroups)
        g->Serialize(s, _tieGroups);
}

void Voice::RebuildBarRecordsAfterRead(bool report)
{
    Event* cursor = _events._first;
    for (int i = 0; i < GetBarCount(); ++i) {
        BarRecord& r = _bars[static_cast<size_t>(i)];
        const int stored = r._count;
        r.ResetCount();
        while (cursor && cursor->_ibar < i)
            cursor = cursor->_next;
        if (!cursor || cursor->_ibar > i) {
            r._first = nullptr;
        } else {
            r._first = cursor;
            while (cursor && cursor->_ibar == i) {
                r.IncCount();
                cursor = cursor->_next;
            }
        }
        if (report && stored != r._count)
            ReportProblem("Error #48 fixed during loading voice.");
    }
}

int Voice::Read(BinaryStream& s)
{
    _beamsJoined = true;   // the beams read are cut as the systems they were written under
    StopWatch wholeVoice("Gesamtzeit f\xFCr Voice  %d ms\n", DebugSwitches::_time1 != 0);
    StopWatch eventChunk("Gesamtzeit f\xFCr Events  %d ms\n", DebugSwitches::_time1 != 0);
    wholeVoice.Start();
    eventChunk.Start();
    SerializeHeader(s);

    // -- events; on damaged data the events read so far stay, in a consistent voice
    s.SerializeMark("ELST");
    int32_t n = 0;
    s.Serialize(n);
    std::unordered_map<uint32_t, Event*> events;
    try {
        CheckCount(s, n, 8, "event");
        events.reserve(static_cast<size_t>(n));   // no rehashing while a large voice is read
        int previousBar = -1;
        for (int32_t i = 0; i < n; ++i) {
            StreamRecord eventRecord(s, "event", i);
            s._contextIndex[3] = i;
            uint32_t id = 0;
            s.Serialize(id);
            int32_t kind = -1;
            s.Serialize(kind);
            std::unique_ptr<Event> e = CreateEventOfKind(kind, i, n);
            e->Read(s);
            if (e->_ibar < previousBar) {
                e->_ibar = static_cast<int16_t>(previousBar);
                ReportProblem("Error #47 fixed during loading voice.");
            }
            if (e->_ibar < 0 || e->_ibar >= GetBarCount())
                s.Damaged("event bar " + std::to_string(e->_ibar) +
                                         " outside the piece at event index " + std::to_string(i));
            previousBar = e->_ibar;
            events[id] = e.get();
            _events.Append(e.release());
        }
    } catch (...) {
        s._contextIndex[3] = -1;
        RebuildBarRecordsAfterRead(false);
        throw;   // the document loader reports it and goes on with the next voice
    }
    s._contextIndex[3] = -1;
    RebuildBarRecordsAfterRead(true);
    eventChunk.Report();

    // -- spans
    s.SerializeMark("SPAN");
    s.Serialize(n);
    CheckCount(s, n, 8, "span");
    s.Serialize(_spanTailCount);
    // The spans copied to the end of the list cannot outnumber the list: a damaged count is held to it.
    _spanTailCount = std::clamp(_spanTailCount, 0, n);
    for (SpannedObject* span : _spans)
        delete span;
    _spans.clear();
    _spans.reserve(static_cast<size_t>(n));
    std::unordered_map<uint32_t, MSpan*> spans;
    for (int32_t i = 0; i < n; ++i) {
        uint32_t id = 0;
        s.Serialize(id);
        int32_t kind = -1;
        s.Serialize(kind);
        std::unique_ptr<SpannedObject> span = SpannedObject::CreateEmpty(kind, this);
        if (!span)
            s.Damaged("Corrupt data at span index " + std::to_string(i) + ".");
        span->DeserializeTyped(s);
        spans[id] = span.get();
        _spans.push_back(span.release());
    }
    for (size_t j = 0, counter = 0; j < _spans.size(); ++counter) {
        SpannedObject* span = _spans[j];
        try {
            span->ResolveEvents(events);
            bool ok = true;
            span->ResolveLinks(spans, ok);
            if (!ok) {
                char text[200];
                std::snprintf(text, sizeof text, "%s: iPiece %d, Staff %d, Voice %d, Span %d, frombar=%d, tobar=%d\n",
                              "Span", s._contextIndex[0], _staffIndex, _voiceIndex, static_cast<int>(counter),
                              span->GetFromBar(), span->GetToBar());
                ReportProblem("%s", text);
            }
            ++j;
        } catch (const std::exception& ex) {
            PassOnOwnBug();
            ShowErrorF("Absturz '%s' beim Laden von Span:\niPiece %d, Staff %d, Voice %d, Span %d\n", ex.what(),
                       s._contextIndex[0], _staffIndex, _voiceIndex, static_cast<int>(counter));
            // The span cannot be placed: it goes, and nothing else refers to it.
            delete span;
            _spans.erase(_spans.begin() + static_cast<long>(j));
            if (_spanTailCount > static_cast<int>(_spans.size()))
                _spanTailCount = static_cast<int>(_spans.size());
        }
    }

    // The staff reads the octave shifts of its bars from the voice's lines.
    RegisterOttavas();

    // -- tuplets
    s.SerializeMark("TUPL");
    s.Serialize(n);
    CheckCount(s, n, 8, "tuplet");
    for (int32_t i = 0; i < n; ++i) {
        auto t = std::make_unique<Tuplet>(this);
        t->Read(s);
        t->ResolveEvents(events);
        _tuplets.push_back(t.release());
    }

    // -- beams
    s.SerializeMark("BEAM");
    s.Serialize(n);
    CheckCount(s, n, 8, "beam");
    s.Serialize(_beamTailCount);
    for (int32_t i = 0; i < n; ++i) {
        auto b = std::make_unique<Beam>(this);
        b->Serialize(s);
        b->ResolveEvents(events);
        b->CollectEvents();
        _beams.push_back(b.release());
    }

    // -- ties
    s.SerializeMark("TIES");
    s.Serialize(n);
    CheckCount(s, n, 8, "tie");
    s.Serialize(_tieTailCount);
    for (int32_t i = 0; i < n; ++i) {
        auto g = std::make_unique<TieGroup>(this);
        g->Serialize(s, _tieGroups);
        _tieGroups.push_back(g.release());
    }
    for (TieGroup* g : _tieGroups)
        g->RemapAfterLoad(events, _tieGroups);
    wholeVoice.Report();
    return 0;
}
