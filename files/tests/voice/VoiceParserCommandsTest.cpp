// VoiceParserCommandsTest.cpp: the voice commands for macros, bar-level objects, event settings, symbols and chord symbols.
#include "files/oxel/voice/VoiceParser.h"

#include "files/tests/voice/VoiceTestSupport.h"
#include "notation/ChordTable.h"
#include "notation/EventChord.h"
#include "testing/Golden.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/TrillWave.h"
#include "text/EventText.h"
#include "voices/BarRepeat.h"
#include "voices/StaffBar.h"
#include "voices/Volta.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> SymbolIds(const Event& e)
{
    std::vector<int> out;
    for (const EventAddition* a : e._additions)
        out.push_back(a->GetSymbolInfo());
    return out;
}

}  // namespace

// ---------------------------------------------------------------- macros

TEST(VoiceParserCommands, RhythmMacrosQueueOneTextPerEvent)
{
    VoiceFixture f;
    f.rhythmMacros[1] = "8@8@";
    f.rhythmMacros[2] = "4@";
    f.rhythmMacros[3] = "2";
    f.Read("R12 c d e f R3 g End");
    // The queued durations also went into the rhythm list: f and g take its values in turn.
    EXPECT_EQ(DescribeEvents(f.V()), "0:0 8 42 | 0:480 8 43 | 0:960 4 44 | 0:1920 8 45 | 0:2400 8 46");

    VoiceFixture bad;
    EXPECT_EQ(bad.Read("R c"), VoiceParser::kStopped);
    EXPECT_TRUE(bad.Said("nach R-Makro muss mindestens eine Ziffer von 1 bis 9 kommen!")) << bad.Messages();
}

TEST(VoiceParserCommands, ChordTemplatesCompleteEachLetter)
{
    VoiceFixture f;
    f.chordMacros[1] = "2 2>";
    f.Read("Relative{g1} A1ceg c End");
    EXPECT_EQ(Steps(f.V()), (std::vector<int>{38, 40, 42, 40, 42, 44, 42, 44, 46, 49}));

    VoiceFixture digit;
    EXPECT_EQ(digit.Read("A0c"), VoiceParser::kStopped);
    EXPECT_TRUE(digit.Said("Nach Akkordmakro muss eine Ziffer von 1 bis 9 kommen!")) << digit.Messages();

    VoiceFixture missing;
    EXPECT_EQ(missing.Read("A5c"), VoiceParser::kStopped);
    EXPECT_TRUE(missing.Said("Akkordmakro 5 nicht definiert")) << missing.Messages();
}

TEST(VoiceParserCommands, VoiceSwitchIsRefused)
{
    VoiceFixture f;
    f.Read("c X d");
    EXPECT_TRUE(f.Said("Stimmumschaltung 'X' aktuell nicht benutzbar.")) << f.Messages();
    EXPECT_EQ(EventList(f.V()).size(), 2u);
}

// ---------------------------------------------------------------- bar-level commands

TEST(VoiceParserCommands, BarVisibilityStretchSwingAndTempo)
{
    VoiceFixture f;
    f.Read("ShowMeter HideKey c | HideMeter ShowKey ShowClef ShowBrace Stretch -150 Swing 1 Tempo 120 d | "
           "Stretch{20} Swing 0 Tempo 1000000 e End");
    const MasterBarList& bars = f.piece.GetBarList();
    EXPECT_EQ(bars[0]->_meterDisplay, 2);
    EXPECT_EQ(bars[0]->_keyDisplay, 1);
    EXPECT_EQ(bars[1]->_meterDisplay, 1);
    EXPECT_EQ(bars[1]->_keyDisplay, 2);
    EXPECT_EQ(bars[1]->_clefDisplay, 2);
    EXPECT_EQ(bars[1]->_braceDisplay, 2);
    EXPECT_EQ(bars[1]->_userStretch, -100);
    EXPECT_EQ(bars[1]->_swing & 6, 6);
    EXPECT_EQ(bars[2]->_userStretch, 20);
    EXPECT_EQ(bars[2]->_swing & 6, 2);
    ASSERT_EQ(f.piece._tempoChanges.size(), 2u);
    EXPECT_EQ(f.piece._tempoChanges[0].tempo, 500000);
    EXPECT_EQ(f.piece._tempoChanges[1].tempo, 1000000);
}

TEST(VoiceParserCommands, JumpListsGoToTheBarWithoutEventsYet)
{
    VoiceFixture f;
    f.Read("JumpToBar 1 c | d JumpToBar {1,2} | e End");
    const MasterBarList& bars = f.piece.GetBarList();
    EXPECT_TRUE(bars[0]->HasJumps());
    EXPECT_FALSE(bars[1]->HasJumps());
    EXPECT_TRUE(bars[2]->HasJumps());
}

TEST(VoiceParserCommands, VoltaBrackets)
{
    VoiceFixture f;
    f.Read("c | c | Volta 1 c | c | Volta{2 open=1} c | EndVolta c | Volta{} EndVolta c End");
    const auto& voltas = f.piece._voltas;
    ASSERT_EQ(voltas.size(), 2u);
    EXPECT_EQ(voltas[0]->_text, "1");
    EXPECT_EQ(voltas[0]->_fromBar, 2);
    EXPECT_EQ(voltas[0]->_toBar, 3);
    EXPECT_EQ(voltas[1]->_text, "2");
    EXPECT_EQ(voltas[1]->_fromBar, 4);
    EXPECT_EQ(voltas[1]->_toBar, 5);
    EXPECT_TRUE(f.Said("Volta{} deprecated")) << f.Messages();
    EXPECT_TRUE(f.Said("EndVolta-Befehl ignoriert")) << f.Messages();

    VoiceFixture wh;
    wh.Read("Volta 1 c Wh d");
    EXPECT_TRUE(wh.Said("Ignoriere Wh-Befehl!")) << wh.Messages();
}

TEST(VoiceParserCommands, RepeatSignsCountTheirRun)
{
    VoiceFixture f;
    f.Read("c | Repeatbar | Repeatbar | Repeatbar{n=7 hidenumber=1} | d | Repeatbar | RepeatDoublebar | End");
    std::vector<int> numbers, kinds;
    for (const Event* e : EventList(f.V()))
        if (const auto* r = dynamic_cast<const BarRepeat*>(e)) {
            numbers.push_back(r->_n);
            kinds.push_back(r->_type);
        }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 7, 1, 1, 1}));
    EXPECT_EQ(kinds, (std::vector<int>{2, 2, 2, 2, 3, 4}));
}

// ---------------------------------------------------------------- event settings

TEST(VoiceParserCommands, StemDirections)
{
    VoiceFixture f;
    f.Read("H^ c d H,, e f H* g");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0]->_stemForce, 2);
    EXPECT_EQ(events[0]->_stemUp, 1);
    EXPECT_NE(events[1]->_stemForce, 2);
    EXPECT_EQ(events[2]->_stemForce, 2);
    EXPECT_EQ(events[2]->_stemUp, 0);
    EXPECT_EQ(events[3]->_stemForce, 2);
    EXPECT_NE(events[4]->_stemForce, 2);

    VoiceFixture bad;
    EXPECT_EQ(bad.Read("H ^c"), VoiceParser::kStopped);
    EXPECT_TRUE(bad.Said("unexpected character for stem-direction")) << bad.Messages();
}

TEST(VoiceParserCommands, FlagsForTheNextEventOnly)
{
    VoiceFixture f;
    f.Read("Hide HideStem c HideAccs HideHeads HideLedgerlines d OverlapHead e DontOverlapHead f "
           "Cluster HideFlags HideDots g a");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0]->_display, kInvisible | kHideStem);
    EXPECT_EQ(events[1]->_display, kHideAccidentals | kHideHeads | kHideLedgers);
    EXPECT_EQ(events[2]->_display, kOverlapChoiceSet | kOverlapHeads);
    EXPECT_EQ(events[3]->_display, kOverlapChoiceSet);
    EXPECT_EQ(static_cast<const SONote*>(events[4])->_flag, 7);
    EXPECT_EQ(static_cast<const SONote*>(events[5])->_flag, 0);
    EXPECT_EQ(events[5]->_display, 0);
}

TEST(VoiceParserCommands, SizesPitchMemoryAndDirections)
{
    VoiceFixture f;
    f.Read("Smallsize c SavePitch d Normalsize //e RestorePitch f");
    const auto events = EventList(f.V());
    EXPECT_EQ(events[0]->_noteSize, 2);
    EXPECT_EQ(events[1]->_noteSize, 2);
    EXPECT_EQ(events[2]->_noteSize, 0);
    EXPECT_EQ(Steps(f.V()), (std::vector<int>{42, 43, 58, 45}));
}

TEST(VoiceParserCommands, MidiValues)
{
    VoiceFixture f;
    f.Read("Midiprogram 5 Midibank 2 Midivolume 90 Miditranspose -12 c Midibank 2 Midiprogram 5 d e");
    const auto events = EventList(f.V());
    EXPECT_EQ(events[0]->_midi.program, 5);
    EXPECT_EQ(events[0]->_midi.bank, 2);
    EXPECT_EQ(events[0]->_midi.volume, 90);
    EXPECT_EQ(events[0]->_midi.transpose, -12);
    EXPECT_EQ(events[1]->_midi.bank, 0);
    EXPECT_FALSE(events[2]->_midi.IsSet());
}

TEST(VoiceParserCommands, StaffJumps)
{
    VoiceFixture f;
    f.piece.AppendStaff();
    f.Read("JumpUp c JumpDown d e Back f Back g");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 5u);
    EXPECT_TRUE(f.Said("JumpUp-Befehl ignoriert")) << f.Messages();
    EXPECT_EQ(events[0]->_extern, 0);
    EXPECT_EQ(events[1]->_extern, 1);
    EXPECT_EQ(events[2]->_extern, 1);
    EXPECT_EQ(events[3]->_extern, 0);
    EXPECT_TRUE(f.Said("JumpBack-Befehl ignoriert")) << f.Messages();
}

TEST(VoiceParserCommands, AutoBeamAndActions)
{
    VoiceFixture f;
    f.Read("AutoBeam 0 8 c d e f | Action {\"Play it\"} g Action Next a | End");
    EXPECT_FALSE(f.V().GetBarRecord(0)._autoBeam);
    EXPECT_TRUE(f.V().GetBarRecord(1)._autoBeam);
    const auto events = EventList(f.V());
    EXPECT_EQ(events[4]->GetAction(), "Play it");
    EXPECT_EQ(events[5]->GetAction(), "Next");

    VoiceFixture bad;
    EXPECT_EQ(bad.Read("AutoBeam 2 c"), VoiceParser::kStopped);
    EXPECT_TRUE(bad.Said("Wrong parameter for Autobeam")) << bad.Messages();
}

TEST(VoiceParserCommands, MoveEventIsOldAndLeavesItsNumber)
{
    VoiceFixture f;
    f.Read("MoveEvent 8 c");
    EXPECT_TRUE(f.Said("MoveEvent ist alt. Verwende MoveTime!!")) << f.Messages();
    EXPECT_EQ(EventList(f.V()).at(0)->_noteValue._nominalValue, NVEighth);
}

// ---------------------------------------------------------------- symbols at events

TEST(VoiceParserCommands, SymbolsByNameWaitForTheNextEvent)
{
    VoiceFixture f;
    f.Read("i{^.} c i .^ d i zz e Fermata f Finger{3} g Digit{2 size=small} a");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 6u);
    const int staccato = MusicSymbol::FindByName("^.");
    ASSERT_GE(staccato, 0);
    EXPECT_EQ(SymbolIds(*events[0]), (std::vector<int>{staccato}));
    EXPECT_EQ(SymbolIds(*events[1]), (std::vector<int>{staccato}));
    EXPECT_EQ(SymbolIds(*events[2]), (std::vector<int>{63}));
    EXPECT_TRUE(f.Said("wrong musicsymbol zz")) << f.Messages();
    EXPECT_EQ(SymbolIds(*events[3]), (std::vector<int>{53}));
    EXPECT_EQ(SymbolIds(*events[4]), (std::vector<int>{93}));
    EXPECT_EQ(SymbolIds(*events[5]), (std::vector<int>{82}));
    EXPECT_EQ(events[5]->_additions[0]->GetSymbol()->SizeIndex(), 1);
}

TEST(VoiceParserCommands, BreathMarksJoinTheEventBeforeThem)
{
    VoiceFixture f;
    f.Read("Breathmark c Breathmark d Caesura e");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]->_additions.size(), 2u);   // the first waited, the second joined c
    EXPECT_EQ(events[1]->_additions.size(), 1u);
    EXPECT_TRUE(events[2]->_additions.empty());
}

TEST(VoiceParserCommands, FreeSymbolsByNumber)
{
    VoiceFixture f;
    f.Read("Symbol 0 Symbol 311 Symbol 1 c Symbol{310 dy=2} d");
    EXPECT_TRUE(f.Said("wrong musicsymbolno 0")) << f.Messages();
    EXPECT_TRUE(f.Said("wrong musicsymbolno 311")) << f.Messages();
    const auto events = EventList(f.V());
    EXPECT_EQ(SymbolIds(*events[0]), (std::vector<int>{kFreeGlyphSymbol}));
    EXPECT_EQ(SymbolIds(*events[1]), (std::vector<int>{kFreeGlyphSymbol}));
}

TEST(VoiceParserCommands, UnknownDynamicEndsTheVoice)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("c S{nosuchmark} d"), VoiceParser::kCrashed);
    EXPECT_TRUE(f.Said("Voice-Parser Error 'unbekanntes Musiksymbol'")) << f.Messages();
}

TEST(VoiceParserCommands, SymbolsLeftWithoutAnEventAreDropped)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("c Fermata"), VoiceParser::kReadToEnd);
    EXPECT_TRUE(f.Said("Zusatzelemente ohne Noten am Ende der Stimme werden gel\xF6scht!")) << f.Messages();
}

TEST(VoiceParserCommands, Arpeggio)
{
    VoiceFixture f;
    f.Read("Arpeggio <c e g> Arpeggio{ytop=2 arrow=1} <d f a> <e g h>");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(static_cast<const SONote*>(events[0])->_arp.HasArpeggio());
    EXPECT_FALSE(static_cast<const SONote*>(events[0])->_arp.arpUserY);
    EXPECT_TRUE(static_cast<const SONote*>(events[1])->_arp.arpUserY);
    EXPECT_EQ(static_cast<const SONote*>(events[1])->_arp.arrow, 1);
    EXPECT_FALSE(static_cast<const SONote*>(events[2])->_arp.HasArpeggio());
}

// ---------------------------------------------------------------- chord symbols

TEST(VoiceParserCommands, ChordSymbols)
{
    ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
    VoiceFixture f;
    f.Read("C Am7 c C{ Am7 } d ^G/H e C {Am7 DY=2} f C{} g C{Xyz} a");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 6u);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(events[static_cast<size_t>(i)]->_additions.size(), 1u) << i;
        EXPECT_NE(dynamic_cast<const EventChord*>(events[static_cast<size_t>(i)]->_additions[0]), nullptr) << i;
    }
    EXPECT_TRUE(f.Said("Empty chord")) << f.Messages();
    EXPECT_TRUE(events[4]->_additions.empty());
    EXPECT_TRUE(f.Said("Wrong chord: Xyz")) << f.Messages();
    ASSERT_EQ(events[5]->_additions.size(), 1u);
    EXPECT_NE(dynamic_cast<const EventText*>(events[5]->_additions[0]), nullptr);
    TheChordTable().Clear();
}

TEST(VoiceParserCommands, LyricSyllableOfTheNextEvent)
{
    VoiceFixture f;
    f.Read("L {La} c d L {so fa} e");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 3u);
    ASSERT_NE(events[0]->_pLyrics, nullptr);
    EXPECT_EQ(events[1]->_pLyrics, nullptr);
    ASSERT_NE(events[2]->_pLyrics, nullptr);
    EXPECT_TRUE(f.Said("Lyrics: 1 Silben wurden nicht zugeordnet.")) << f.Messages();

    VoiceFixture left;
    left.Read("c L {la}");
    EXPECT_TRUE(left.Said("Lyrics ohne Noten am Ende der Stimme werden gel\xF6scht!")) << left.Messages();
}

TEST(VoiceParserCommands, TextsAtBars)
{
    VoiceFixture f(0, 1);
    f.piece.AppendStaff();
    Voice* lower = f.AddVoice(1);
    Voice& upper = f.V();
    f.Read("c | Systemtext {Allegro} Stafftext {dolce} d End");
    f.voices = {lower};
    f.Read("e | Systemtext {Allegro} f End");
    const MasterBar& bar = *f.piece.GetBarList()[1];
    EXPECT_EQ(bar._additions.size(), 1u);   // the second staff's equal text is left out
    EXPECT_EQ(upper.GetStaffBar(1)->_additions.size(), 1u);
    EXPECT_TRUE(lower->GetStaffBar(1)->_additions.empty());
}

TEST(VoiceParserCommands, TrillLines)
{
    VoiceFixture f;
    // Lengths are given for a staff 400 high: on a staff 800 high they count twice.
    f.piece.GetStaff(0)->SetSizeSimple(800);
    f.Read("i{tr~ x2=20 dy=3} c i ~~ d");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 2u);
    ASSERT_EQ(events[0]->_additions.size(), 1u);
    const auto* wave = dynamic_cast<const TrillWave*>(events[0]->_additions[0]);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->GetSymbolInfo(), 44);
    EXPECT_EQ(wave->GetX2(), 40);
    ASSERT_EQ(events[1]->_additions.size(), 1u);
    EXPECT_EQ(events[1]->_additions[0]->GetSymbolInfo(), 45);
}
