// NoteRecordPartsTest.cpp: a head's fixed glyph written by its name and read back, heads from
// the readers' record, the family lists; a note event's lyric reach, its lyric lines put back
// with its data, its tremolo record and glissando; a voice's bar in MusicXML with the staff
// bar's directions once per staff.
#include "VoicePieceFixture.h"

#include "core/app/AppSettings.h"
#include "document/tests/PieceOxelFixture.h"
#include "interchange/XMLDocument.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsLineSettings.h"
#include "text/BarText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/EventData.h"
#include "voices/MusicXmlContext.h"
#include "voices/NoteHeadTable.h"
#include "voices/StaffBar.h"

#include "voices/tests/VoiceXmlBar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const Note& n, bool percussion = false)
{
    std::string out;
    n.WriteText(out, false, false, percussion);
    return out;
}

}  // namespace

TEST(NoteRecord, AFixedGlyphHeadIsWrittenByItsNameAndReadBack)
{
    Note head(0, 35, 0);
    head._head = Note::MakeGlyphHead(8);
    EXPECT_EQ(Text(head), " Note{c1 symbol=noteheadx}");
    EXPECT_EQ(Note::GlyphName(8), "noteheadx");
    EXPECT_EQ(Note::GlyphName(4000), "4000");   // no symbol of that number: its number

    PieceFromOxel first("Music\nVoice\n 4 Note{c1 symbol=noteheadx} Note{d symbol=noteheaddiamond} |\nEnd\nEnd\n");
    const Voice& v = *first.P()._voices[0];
    const auto* a = dynamic_cast<const SONote*>(v.GetFirstEvent());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetNote(0)._head, Note::MakeGlyphHead(8));
    const std::string text = PieceOxel(first.P());
    EXPECT_NE(text.find("symbol=noteheadx"), std::string::npos) << text;
    EXPECT_NE(text.find("symbol=noteheaddiamond"), std::string::npos) << text;
    PieceFromOxel back(text);
    EXPECT_EQ(PieceOxel(back.P()), text);
    EXPECT_TRUE(back.Problems().empty()) << back.Problems();
}

TEST(NoteRecord, AHeadFromTheReadersRecord)
{
    ImportedNote in;
    in.line = 3;
    in.accidental = 2;
    in.step = 40;
    in.midiKey = 70;
    in.head = 5;
    in.string = 2;
    in.fret = 7;
    const Note n(in);
    EXPECT_EQ(n._line, 3);
    EXPECT_EQ(n._acc, 2);
    EXPECT_EQ(n._step, 40);
    EXPECT_EQ(n._midiKey, 70);
    EXPECT_EQ(n._head, 5);
    EXPECT_EQ(n._string, 2);
    EXPECT_EQ(n._fret, 7);
    EXPECT_EQ(n._alter, 0);
    EXPECT_EQ(n._vel, 100);
    EXPECT_EQ(n._dta, 0);
    EXPECT_EQ(n._flags, 0);
}

TEST(NoteRecord, FamilyListsEndWithTheirSentinel)
{
    const auto& keywords = NoteHeadTable::Keywords();
    const auto& names = NoteHeadTable::DisplayNames();
    ASSERT_EQ(keywords.size(), 12u);
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(keywords.front(), "NORMAL");
    EXPECT_EQ(keywords[10], "PLUS");
    EXPECT_EQ(keywords.back(), "END");
    EXPECT_EQ(names[4], "Kreuz (dick)");
    EXPECT_EQ(names.back(), "END");
    // The table takes the brevis setting when it is made; a later change waits for Init.
    const bool kept = AppSettings::_modernBrevis;
    AppSettings::_modernBrevis = true;
    NoteHeadTable modern;
    EXPECT_EQ(modern.GetGlyph(0, NVBreve), 3);
    AppSettings::_modernBrevis = false;
    EXPECT_EQ(modern.GetGlyph(0, NVBreve), 3);
    modern.Init(AppSettings::_modernBrevis);
    EXPECT_EQ(modern.GetGlyph(0, NVBreve), 2);
    AppSettings::_modernBrevis = kept;
}

TEST(NoteEventParts, LyricLinesReachDownTheRange)
{
    VoicePiece f;
    SONote* c = f.Chord(0, kQuarterValue);
    int top = 0, bottom = 0;
    EXPECT_EQ(c->GetYRange(top, bottom), 0);
    const int plain = bottom;
    c->SetLyrics(new EventLyrics());
    c->_pLyrics->AppendLine();
    c->_pLyrics->AppendLine();
    c->_pLyrics->_yOffset = 30;
    ASSERT_NE(f.V()._pLyricSettings, nullptr);
    LyricsLineSettings& s = *f.V()._pLyricSettings;
    s._toplineDist = 900;
    s._baselineSkip = 500;
    EXPECT_EQ(c->GetYRange(top, bottom), 2);
    EXPECT_EQ(bottom, std::max(plain, 2 * 500 + 900 + 30));
}

// An event's data put back (an undo step's record) brings its syllables' lines with it: the
// voice counts them, the first line of a voice without syllables as a further line of one with.
TEST(NoteEventParts, LyricLinesPutBackWithTheEventsDataAreCountedByItsVoice)
{
    struct Case
    {
        int voiceLines;   // the lines the voice counts before
        int eventLines;   // the lines the event's data holds
        int counted;
    };
    const Case cases[] = {{0, 1, 1}, {1, 2, 2}, {2, 1, 2}, {0, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.voiceLines << " lines, the data " << k.eventLines);
        VoicePiece f;
        SONote* c = f.Chord(0, kQuarterValue);
        for (int line = 0; line < k.eventLines; ++line)
            c->SetLyricText("la", line);
        EventData data;
        c->GetData(data);
        c->DeleteLyrics();
        f.V()._lyricLineCount = k.voiceLines;
        c->SetData(data);
        EXPECT_EQ(c->GetLyricLineCount(), k.eventLines);
        EXPECT_EQ(f.V()._lyricLineCount, k.counted);
    }
}

TEST(NoteEventParts, AnAlternatingTremoloKeepsItsOffsetThroughItsRecord)
{
    VoicePiece f;
    SONote* a = f.Chord(0, kHalfValue);
    SONote* b = f.Chord(0, kHalfValue);
    a->_beamUser = 1;
    b->_beamUser = 2;
    a->SetAlternatingTremolo(NoteValue(NV16th, 0, 1, 1));
    b->SetAlternatingTremolo(NoteValue(NV16th, 0, 1, 1));
    b->_tremoloDY = -40;
    EventData data;
    b->GetData(data);
    b->ClearTremolo();
    b->SetData(data);
    EXPECT_EQ(b->_tremoloKind, 2);
    EXPECT_EQ(b->_tremoloDY, -40);
}

TEST(NoteEventParts, AGlissandoIsAddedAndRemovedByTheEvent)
{
    VoicePiece f;
    SONote* a = f.Chord(0, kQuarterValue, 35);
    f.Chord(0, kQuarterValue, 40);
    const size_t before = a->_additions.size();
    a->AddGlissando();
    ASSERT_EQ(a->_additions.size(), before + 1);
    EXPECT_NE(a->_fmtflags & kFmtAdditions, 0);
    EXPECT_EQ(a->RemoveGlissandos(), 1);
    EXPECT_EQ(a->_additions.size(), before);
    EXPECT_EQ(a->RemoveGlissandos(), 0);
}

TEST(NoteGlissando, AGlissandoGetsRoomToTheNextNote)
{
    // A line squeezed between two heads reads as nothing: the note it starts from keeps room
    // for it before the next note of its bar, and before the bar's end when it leads on into
    // the next bar.
    VoicePiece f;
    SONote* a = f.Chord(0, kQuarterValue, 35);
    SONote* b = f.Chord(0, kQuarterValue, 40);
    for (Event* e : {static_cast<Event*>(a), static_cast<Event*>(b)}) {
        e->SetStateBits(kFmtLayoutMask);
        e->Layout();
    }
    f.voice->FormatBar(0);
    const int within = a->_dist._min, atEnd = b->_dist._min;
    a->AddGlissando();
    b->AddGlissando();
    f.voice->FormatBar(0);
    EXPECT_GE(a->_dist._min, within + a->ToStaffUnits(6));
    EXPECT_GE(b->_dist._min, atEnd + b->ToStaffUnits(6));
    a->RemoveGlissandos();
    b->RemoveGlissandos();
    f.voice->FormatBar(0);
    EXPECT_EQ(a->_dist._min, within);
    EXPECT_EQ(b->_dist._min, atEnd);
}

namespace {

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(VoiceXmlBar, TheStaffBarsDirectionsComeOncePerStaff)
{
    VoicePiece f;
    StaffBar& sb = *f.piece.GetStaff(0)->GetStaffBar(0);
    TextParams p = TextParams::TextParamsForStyle(sb._pMS->_pStyles, TextStyleRef(14, 0));
    p._text = "dolce";
    auto* text = new BarText(&sb, p);
    text->SetPos(CPoint(0, -800));
    sb.AddAddition(text);
    f.Chord(0, kWholeValue);
    Voice* second = new Voice(&f.piece.GetBarList(), &f.piece._staves);
    f.piece.AddVoice(second, f.piece.GetStaff(0));
    MusicXmlContext context;
    const std::string first = WriteBar(f.V(), 0, context);
    EXPECT_EQ(Count(first, "<words"), 1u) << first;
    EXPECT_LT(first.find("dolce"), first.find("<note")) << first;
    // An empty bar still carries them.
    EXPECT_EQ(Count(WriteBar(f.V(), 1, context), "<words"), 0u);
    const std::string other = WriteBar(*second, 0, context);
    EXPECT_EQ(Count(other, "<words"), 0u) << other;
}
