// EventRecordTest.cpp: binary records of every event kind and of whole voices; damaged records.
#include "voices/Voice.h"

#include "core/diag/ProblemList.h"
#include "core/stream/BinaryStream.h"
#include "core/text/Language.h"
#include "notation/AttachedShapes.h"
#include "notation/ChordTable.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "notation/EventLyrics.h"
#include "notation/Slur.h"
#include "notation/Syllable.h"
#include "notation/EventSymbol.h"
#include "notation/LyricsLineSettings.h"
#include "voices/BarRepeat.h"
#include "voices/BarRest.h"
#include "voices/EventIterator.h"
#include "voices/PlacedNote.h"
#include "voices/SONote.h"
#include "voices/SORest.h"

#include "testing/Golden.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string WriteVoice(Voice& v)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    s._version = BinaryStream::kCurrentVersion;
    v.Write(s);
    s.Close();
    return out.str();
}

// A voice of `bars` bars to read back, and the stream over `bytes` it reads, written in `version`.
struct VoiceToRead
{
    VoiceToRead(const std::string& bytes, int bars, int version = BinaryStream::kCurrentVersion)
        : in(bytes), s(&in)
    {
        voice.AppendBars(bars);
        s._version = static_cast<int16_t>(version);
    }
    // The message of the error the reading throws; a failure when it throws none.
    std::string Error()
    {
        try {
            voice.Read(s);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        ADD_FAILURE() << "no error";
        return {};
    }

    Voice voice{nullptr, nullptr};
    std::istringstream in;
    BinaryStream s;
};

std::string WriteEvent(Event& e)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    e.Write(s);
    s.Close();
    return out.str();
}

// A voice of two bars with one event of every kind and the fields each record carries.
void Fill(Voice& v)
{
    auto* chord = new SONote(&v);
    chord->SetNoteValue(NoteValue(NVEighth, 1, 1, 1), 1);
    chord->AddHead(Note(2, 30, 0, 0));
    chord->AddHead(Note(6, 34, -1, 4));
    chord->_notes[1]._dta = -12;
    chord->_color = 0x0000ff;
    chord->_dxUser = 40;
    chord->_midi.program = 5;
    chord->SetArpeggio(1);
    chord->SetRepeatedTremolo(NoteValue(NV32nd, 0, 1, 1));
    chord->_stemForce = 2;
    chord->_stemUp = 0;
    chord->CreateAction("Play");
    v.AddEventToBar(chord, 0);

    auto* rest = new SORest(&v);
    rest->SetNoteValue(NoteValue(NVQuarter, 0, 2, 3), 1);
    rest->SetYUser(4);
    v.AddEventToBar(rest, 0);

    auto* repeat = new BarRepeat(&v);
    repeat->_type = BarRepeat::BEAT;
    repeat->_n = 3;
    repeat->_numdx = -50;
    v.AddEventToBar(repeat, 0);

    auto* barRest = new BarRest(&v);
    barRest->SetYShift(2);
    v.AddEventToBar(barRest, 1);

    auto* multi = new MultibarRest(&v);
    multi->_n = 4;
    multi->_churchStyle = true;
    multi->UpdateDuration();
    v.AddEventToBar(multi, 2);
    v.RebuildBarRecords();
}

}  // namespace

TEST(EventRecord, PlainEventWritesTheDocumentedBytes)
{
    SORest rest(nullptr);
    rest.SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
    const std::string bytes = WriteEvent(rest);
    // kind, reserved byte, empty block, ...
    ASSERT_GE(bytes.size(), 9u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\0\0\0", 4));
    EXPECT_EQ(bytes[4], '\0');
    EXPECT_EQ(bytes.substr(5, 4), std::string(4, '\0'));
    // ... the base record ends with an empty action text, a zero lyric byte and
    // no additions, then the tremolo fields of a note event and the rest's three bytes.
    const std::string tail = std::string(4, '\0') + std::string(1, '\0') + std::string(4, '\0');
    const size_t tailAt = bytes.size() - 3 - 9 - tail.size();
    EXPECT_EQ(bytes.substr(tailAt, tail.size()), tail);
}

TEST(EventRecord, EveryKindRoundTrips)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(3);
    Fill(v);
    int index = 0;
    for (Event* e = v.GetFirstEvent(); e; e = e->_next, ++index) {
        SCOPED_TRACE(index);
        const std::string bytes = WriteEvent(*e);
        std::istringstream in(bytes);
        BinaryStream s(&in);
        s._version = BinaryStream::kCurrentVersion;
        int32_t kind = -1;
        s.Serialize(kind);
        std::unique_ptr<Event> back = v.CreateEventOfKind(kind, index, 5);
        back->Read(s);
        EXPECT_EQ(s.BytesLeft(), 0);
        EXPECT_EQ(WriteEvent(*back), bytes);
        EXPECT_EQ(typeid(*back), typeid(*e));
    }
}

// Every kind of event answers as a chord exactly when it is one (a chord placed in a text too),
// as the layout asks it of every event of the bars it lays out.
TEST(EventRecord, EachKindAnswersAsAChordExactlyWhenItIsOne)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(1);
    std::vector<std::unique_ptr<Event>> events;
    for (int kind : {kEventChord, kEventRest, kEventBarRest, kEventMultibarRest, kEventBarRepeat})
        events.push_back(v.CreateEventOfKind(kind, 0, 5));
    events.push_back(std::make_unique<PlacedNote>(&v));
    int chords = 0;
    for (const std::unique_ptr<Event>& e : events) {
        SCOPED_TRACE(typeid(*e).name());
        ASSERT_TRUE(e);
        EXPECT_EQ(e->AsChord(), dynamic_cast<SONote*>(e.get()));
        const Event& constant = *e;
        EXPECT_EQ(constant.AsChord(), dynamic_cast<const SONote*>(&constant));
        chords += e->AsChord() ? 1 : 0;
    }
    EXPECT_EQ(chords, 2);
}

// The walks over every event ask an event whether it is a chord, a rest or a bar repeat
// instead of casting it: every kind answers as its class is, a placed note as the chord it
// is, a whole-bar rest as no rest of a beat, and a clone as its original.
TEST(EventRecord, EveryKindAnswersWhetherItIsAChordARestOrABarRepeatAsItsClassDoes)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(4);
    Fill(v);
    auto* placed = new PlacedNote(&v);
    placed->AddHead(Note(4, 32, 0, 0));
    v.AddEventToBar(placed, 3);
    v.RebuildBarRecords();
    int chords = 0, rests = 0, repeats = 0, others = 0;
    for (Event* e = v.GetFirstEvent(); e; e = e->_next) {
        SCOPED_TRACE(typeid(*e).name());
        const Event& constant = *e;
        EXPECT_EQ(e->AsChord(), dynamic_cast<SONote*>(e));
        EXPECT_EQ(constant.AsChord(), dynamic_cast<const SONote*>(&constant));
        EXPECT_EQ(e->AsBarRepeat(), dynamic_cast<BarRepeat*>(e));
        EXPECT_EQ(e->AsRest(), dynamic_cast<SORest*>(e));
        const std::unique_ptr<Event> clone(e->Clone());
        EXPECT_EQ(clone->AsRest() != nullptr, e->AsRest() != nullptr);
        EXPECT_EQ(clone->AsChord() != nullptr, e->AsChord() != nullptr);
        EXPECT_EQ(clone->AsBarRepeat() != nullptr, e->AsBarRepeat() != nullptr);
        chords += e->AsChord() != nullptr;
        rests += e->AsRest() != nullptr;
        repeats += e->AsBarRepeat() != nullptr;
        others += !e->AsChord() && !e->AsRest() && !e->AsBarRepeat();
    }
    EXPECT_EQ(chords, 2);
    EXPECT_EQ(rests, 1);
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(others, 2);   // the bar rest, the multibar rest
}

TEST(EventRecord, ChordFieldsSurvive)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(3);
    Fill(v);
    auto* chord = static_cast<SONote*>(v.GetFirstEvent());
    const std::string bytes = WriteEvent(*chord);
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    int32_t kind = -1;
    s.Serialize(kind);
    SONote back(&v);
    back.Read(s);
    ASSERT_EQ(back._notes.size(), 2u);
    EXPECT_EQ(back._notes[1]._dta, -12);
    EXPECT_EQ(back._noteValue._augmentation, 1);
    EXPECT_EQ(back._color, 0x0000ffu);
    EXPECT_EQ(back._dxUser, 40);
    EXPECT_EQ(back._midi.program, 5);
    EXPECT_TRUE(back._arp.HasArpeggio());
    EXPECT_EQ(back._tremoloKind, 1);
    EXPECT_EQ(back._tremoloValue._nominalValue, NV32nd);
    EXPECT_EQ(back._stemUp, 0);
    EXPECT_EQ(back.GetAction(), "Play");
}

TEST(EventRecord, OldTremoloValueIsOneByte)
{
    SONote chord(nullptr);
    chord.SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
    chord.AddHead(Note(4, 32, 0));
    chord.SetRepeatedTremolo(NoteValue(NV16th, 0, 1, 1));
    std::string bytes = WriteEvent(chord);
    // Cut the 4-byte tremolo value down to its nominal: the form of version 118.
    const size_t noteEventTail = 4 + 1 + 1 + 2 + 1;
    const size_t chordTail = 1 + 1 + 23 + 2 + 11 + 1;
    const size_t valueAt = bytes.size() - chordTail - noteEventTail;
    std::string old = bytes.substr(4, valueAt + 1 - 4) + bytes.substr(valueAt + 4);
    std::istringstream in(old);
    BinaryStream s(&in);
    s._version = 118;
    SONote back(nullptr);
    back.Read(s);
    EXPECT_EQ(back._tremoloValue, NoteValue(NV16th, 0, 1, 1));
    EXPECT_EQ(back._tremoloKind, 1);
    EXPECT_EQ(s.BytesLeft(), 0);
}

TEST(VoiceRecord, WholeVoiceRoundTrips)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(3);
    Fill(v);
    v._stemOptions.mode = 3;
    v._stemOptions.direction = 2;
    v._trackVolume = 70;
    v.GetBarRecord(1)._stemDirection = 1;
    const std::string bytes = WriteVoice(v);

    VoiceToRead read(bytes, 3);
    Voice& back = read.voice;
    BinaryStream& s = read.s;
    EXPECT_EQ(back.Read(s), 0);
    EXPECT_EQ(s.BytesLeft(), 0);
    EXPECT_EQ(back.CountEvents(), 5);
    EXPECT_EQ(back._stemOptions.mode, 3);
    EXPECT_EQ(back._trackVolume, 70);
    EXPECT_EQ(back.GetBarRecord(0)._count, 3);
    EXPECT_EQ(back.GetBarRecord(1)._stemDirection, 1);
    EXPECT_EQ(back.GetBarRecord(2)._first, back.GetLastEvent());
    EXPECT_EQ(WriteVoice(back), bytes);
}

TEST(VoiceRecord, EmptyVoiceRepairsStoredCounts)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(2);
    v.GetBarRecord(1)._count = 2;   // a stored count that the chain does not hold
    const std::string bytes = WriteVoice(v);
    VoiceToRead read(bytes, 2);
    Voice& back = read.voice;
    BinaryStream& s = read.s;
    ProblemList problems;
    ScopedProblemList scope(&problems);
    back.Read(s);
    EXPECT_EQ(back.GetBarRecord(1)._count, 0);
    EXPECT_EQ(back.GetBarRecord(1)._first, nullptr);
    ASSERT_EQ(problems.Count(), 1u);
    EXPECT_EQ(problems.Messages()[0], "Error #48 fixed during loading voice.");
}

TEST(VoiceRecord, DamagedEventKindGivesTheMessageAndKeepsAConsistentVoice)
{
    const int language = GetLanguage();
    SetLanguage(kEnglish);
    Voice v(nullptr, nullptr);
    v.AppendBars(3);
    Fill(v);
    std::string bytes = WriteVoice(v);
    // The third event's kind (after "ELST", the count and its identifier) becomes 9.
    const size_t elst = bytes.find("ELST");
    ASSERT_NE(elst, std::string::npos);
    size_t at = elst + 8;
    for (Event* e = v.GetFirstEvent(); e != v.GetFirstEvent()->_next->_next; e = e->_next)
        at += 4 + WriteEvent(*e).size();
    bytes[at + 4] = 9;
    VoiceToRead read(bytes, 3);
    Voice& back = read.voice;
    EXPECT_EQ(read.Error(), "Corrupt data at event index 2.");
    SetLanguage(language);
    EXPECT_EQ(back.CountEvents(), 2);
    EXPECT_EQ(back.GetBarRecord(0)._count, 2);
    EXPECT_EQ(back.GetBarRecord(1)._first, nullptr);
}

// The message is in the program's language; the German text also names the highest index.
TEST(VoiceRecord, DamagedEventKindMessageInEachLanguage)
{
    const int language = GetLanguage();
    Voice v(nullptr, nullptr);
    v.AppendBars(3);
    Fill(v);
    const int highest = v.CountEvents() - 1;
    std::string bytes = WriteVoice(v);
    const size_t elst = bytes.find("ELST");
    ASSERT_NE(elst, std::string::npos);
    bytes[elst + 8 + 4] = 7;   // the first event's kind
    struct Case
    {
        int language;
        std::string text;
    };
    const Case cases[] = {
        {kEnglish, "Corrupt data at event index 0."},
        {kGerman, "Defekte Daten bei Event-Index 0(" + std::to_string(highest) + ")."},
        {kDutch, "Corrupt data at event index 0."},   // no text of its own: the English one
    };
    for (const Case& c : cases) {
        SetLanguage(c.language);
        VoiceToRead read(bytes, 3);
        Voice& back = read.voice;
        EXPECT_EQ(read.Error(), c.text);
        EXPECT_EQ(back.CountEvents(), 0);
    }
    SetLanguage(language);
}

// A span whose end cannot be found among the events read is shown in an error box and
// dropped; the events and the other lists load.
TEST(VoiceRecord, SpanWithAnUnknownEventIsDroppedWithAnErrorBox)
{
    RecordingUi ui;
    ScopedUi scope(&ui);
    Voice v(nullptr, nullptr);
    v.AppendBars(3);
    Fill(v);
    Event* first = v.GetFirstEvent();
    v.AddSpan(new Slur(&v, first, first->_next, 1, Slur::SOLID));
    std::string bytes = WriteVoice(v);
    const size_t elst = bytes.find("ELST");
    ASSERT_NE(elst, std::string::npos);
    // The first event's identifier no longer matches the one the slur stores.
    bytes.replace(elst + 8, 4, std::string("\x7f\x7f\x7f\x7f", 4));

    VoiceToRead read(bytes, 3);
    Voice& back = read.voice;
    BinaryStream& s = read.s;
    ASSERT_NO_THROW(back.Read(s));
    EXPECT_EQ(back.CountEvents(), v.CountEvents());
    EXPECT_TRUE(back._spans.empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("Absturz '_from' beim Laden von Span:\niPiece "), std::string::npos) << ui.boxes[0];
    EXPECT_NE(ui.boxes[0].find(", Staff 0, Voice 0, Span 0\n"), std::string::npos) << ui.boxes[0];
}

// A span whose link to its next part names no stored span keeps the link empty, and the
// problem list names the span.
TEST(VoiceRecord, SpanWithAMissingLinkIsKeptWithAProblemMessage)
{
    ProblemList problems;
    ScopedProblemList scope(&problems);
    Voice v(nullptr, nullptr);
    v.AppendBars(3);
    Fill(v);
    Event* first = v.GetFirstEvent();
    auto* slur = new Slur(&v, first, first->_next, 1, Slur::SOLID);
    v.AddSpan(slur);
    Slur orphan(&v, first, first->_next, 1, Slur::SOLID);   // a next part that is not stored
    slur->_next = &orphan;
    const std::string bytes = WriteVoice(v);
    slur->_next = nullptr;

    VoiceToRead read(bytes, 3);
    Voice& back = read.voice;
    BinaryStream& s = read.s;
    ASSERT_NO_THROW(back.Read(s));
    ASSERT_EQ(back._spans.size(), 1u);
    EXPECT_EQ(back._spans[0]->_next, nullptr);
    EXPECT_EQ(back._spans[0]->_from, back.GetFirstEvent());
    ASSERT_EQ(problems.Count(), 1u);
    const std::string text = problems.Newest();
    EXPECT_EQ(text.rfind("Span: iPiece ", 0), 0u) << text;
    EXPECT_NE(text.find(", Staff 0, Voice 0, Span 0, frombar=0, tobar=0"), std::string::npos) << text;
}

TEST(VoiceRecord, BarsGoingBackwardsAreRepaired)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(3);
    auto add = [&](int bar) {
        auto* r = new SORest(&v);
        r->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
        v.AddEventToBar(r, bar);
        return r;
    };
    add(0);
    add(2);
    SORest* third = add(2);
    third->_ibar = 1;   // stored out of order
    const std::string bytes = WriteVoice(v);
    VoiceToRead read(bytes, 3);
    Voice& back = read.voice;
    BinaryStream& s = read.s;
    ProblemList problems;
    ScopedProblemList scope(&problems);
    back.Read(s);
    EXPECT_EQ(back.GetLastEvent()->_ibar, 2);
    EXPECT_EQ(back.GetBarRecord(2)._count, 2);
    ASSERT_GE(problems.Count(), 1u);
    EXPECT_EQ(problems.Messages()[0], "Error #47 fixed during loading voice.");
}

TEST(VoiceRecord, TruncatedRecordThrows)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(3);
    Fill(v);
    const std::string bytes = WriteVoice(v);
    VoiceToRead read(bytes.substr(0, bytes.size() / 2), 3);
    Voice& back = read.voice;
    BinaryStream& s = read.s;
    EXPECT_THROW(back.Read(s), std::runtime_error);
    EXPECT_NO_THROW(back.CountEvents());
}

TEST(EventRecord, AdditionsOfEveryReadableTypeRoundTrip)
{
    ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
    SORest rest(nullptr);
    rest.SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
    rest.AddAddition(new EventSymbol(12));
    ChordBase chord;
    chord._type = 0;
    chord._chordFlags = 0;
    chord._suffix = "";
    rest.AddAddition(new EventChord(chord));
    rest.AddAddition(new EventGrid(-1));
    const std::string bytes = WriteEvent(rest);

    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    int32_t kind = -1;
    s.Serialize(kind);
    SORest back(nullptr);
    back.Read(s);
    EXPECT_EQ(s.BytesLeft(), 0);
    ASSERT_EQ(back._additions.size(), 3u);
    EXPECT_EQ(back._additions[0]->GetAdditionType(), 0);
    EXPECT_EQ(back._additions[1]->GetAdditionType(), 4);
    EXPECT_EQ(back._additions[2]->GetAdditionType(), 5);
    EXPECT_EQ(back._additions[0]->GetOwner(), &back);
    EXPECT_EQ(WriteEvent(back), bytes);
}

TEST(EventRecord, ChordOutsideTheChordTableIsKeptWithAMessage)
{
    SORest rest(nullptr);
    rest.SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
    rest._ibar = 3;
    rest._time = 480;
    ChordBase chord;
    chord._type = 9999;   // no chord table holds this many types
    chord._chordFlags = 0;
    chord._suffix = "no-such-chord";
    rest.AddAddition(new EventChord(chord));
    const std::string bytes = WriteEvent(rest);

    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    int32_t kind = -1;
    s.Serialize(kind);
    ProblemList problems;
    ScopedProblemList scope(&problems);
    SORest back(nullptr);
    back.Read(s);
    ASSERT_EQ(back._additions.size(), 1u);
    const auto* kept = static_cast<const EventChord*>(back._additions[0]);
    EXPECT_EQ(kept->Symbol()._chord._suffix, "no-such-chord");
    ASSERT_EQ(problems.Count(), 2u);
    EXPECT_EQ(problems.Messages()[0], "ChordSymbol no-such-chord (no. 9999) not available.");
    EXPECT_EQ(problems.Messages()[1], "Chord symbol kept without its chord type at bar 4, time 480.");
}

TEST(EventRecord, UnknownAdditionTypeIsRefused)
{
    SORest rest(nullptr);
    rest.SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
    rest.AddAddition(new EventGrid(-1));
    std::string bytes = WriteEvent(rest);
    // The addition type follows the addition count; make it 7.
    const std::string grid = std::string("\x05\0\0\0", 4);
    const size_t at = bytes.rfind(std::string("\x01\0\0\0", 4) + grid);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 4] = 7;
    std::istringstream in(bytes);
    BinaryStream s(&in);
    int32_t kind = -1;
    s.Serialize(kind);
    SORest back(nullptr);
    try {
        back.Read(s);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unknown addition type 7");
    }
}

TEST(EventRecord, AShapeHolderIsReadThroughTheInstalledShapes)
{
    SORest rest(nullptr);
    rest.SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
    rest.AddAddition(TheAttachedShapes().MakeEventShape(&rest).release());
    const std::string bytes = WriteEvent(rest);
    const auto read = [&bytes](SORest& back) {
        std::istringstream in(bytes);
        BinaryStream s(&in);
        s._version = BinaryStream::kCurrentVersion;
        int32_t kind = -1;
        s.Serialize(kind);
        back.Read(s);
        EXPECT_EQ(s.BytesLeft(), 0);
    };
    SORest back(nullptr);
    read(back);
    ASSERT_EQ(back._additions.size(), 1u);
    EXPECT_EQ(back._additions[0]->GetAdditionType(), EventAddition::kShapeHolder);
    EXPECT_EQ(WriteEvent(back), bytes);

    // Without the shapes the record is refused, not read into nothing.
    ScopedAttachedShapes none(nullptr);
    SORest refused(nullptr);
    try {
        read(refused);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unknown addition type 1");
    }
}

TEST(VoiceRecord, LyricSettingsTravelInsideTheHeader)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(1);
    v.ResetLyricSettings();
    v._pLyricSettings->_toplineDist = 612;
    v._pLyricSettings->_userstretch = 1.5f;
    const std::string bytes = WriteVoice(v);
    VoiceToRead read(bytes, 1);
    Voice& back = read.voice;
    BinaryStream& s = read.s;
    back.Serialize(s);
    EXPECT_EQ(s.BytesLeft(), 0);
    ASSERT_NE(back._pLyricSettings, nullptr);
    EXPECT_EQ(back._pLyricSettings->_toplineDist, 612);
    EXPECT_EQ(back._pLyricSettings->_userstretch, 1.5f);
    EXPECT_EQ(WriteVoice(back), bytes);
}

// Records of older files lack fields that later versions added; such bytes are
// made here by cutting those fields out of a current record.
TEST(EventRecord, OlderVersionsReadAttachmentsWithoutTheLaterFields)
{
    EventGrid grid(-1);
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    grid.Serialize(w);
    w.Close();
    const std::string current = out.str();
    // The head index and the generator id are the record's last two bytes.
    struct Case { int version; size_t cut; };
    for (const Case& c : {Case{112, 2}, Case{124, 1}}) {
        SCOPED_TRACE(c.version);
        const std::string old = current.substr(0, current.size() - c.cut);
        std::istringstream in(old);
        BinaryStream s(&in);
        s._version = static_cast<int16_t>(c.version);
        EventGrid back(-1);
        back.Serialize(s);
        EXPECT_EQ(s.BytesLeft(), 0);
        EXPECT_EQ(back._headIndex, EventAddition::kNoHead);
        EXPECT_EQ(back.generatorid, 0);
    }
}

TEST(VoiceRecord, VersionBefore128ReadsLyricsWithoutTheAlignmentFlag)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(3);
    for (int bar : {0, 1}) {
        auto* r = new SORest(&v);
        r->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
        v.AddEventToBar(r, bar);
    }
    auto* lyrics = new EventLyrics();
    lyrics->AppendLine();
    lyrics->GetSyllable(0)->Set("la", 0, LyricSyllable::kHyphen);
    v.GetFirstEvent()->_next->SetLyrics(lyrics);
    const std::string current = WriteVoice(v);
    // Entry count 1, prefix flag false, two zero offsets, then the alignment flag (false).
    const std::string no = std::string("\xD2\xBA\xD1\xBA", 4);
    const std::string head = std::string("\x01", 1) + no + std::string(4, '\0');
    const size_t at = current.find(head + no);
    ASSERT_NE(at, std::string::npos);
    std::string old = current;
    old.erase(at + head.size(), 4);

    VoiceToRead read(old, 3, 127);
    Voice& back = read.voice;
    BinaryStream& s = read.s;
    back.Serialize(s);
    EXPECT_EQ(s.BytesLeft(), 0);
    ASSERT_NE(back.GetFirstEvent()->_next->_pLyrics, nullptr);
    EXPECT_EQ(back.GetFirstEvent()->_next->_pLyrics->GetSyllable(0)->_syllableText, "la");
    EXPECT_EQ(back._lyricLineCount, 1);
    EXPECT_EQ(WriteVoice(back), current);
}
