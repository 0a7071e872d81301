// DocPieces.cpp: the document commands that build pieces: Music and its variants, Staff, Voice, TitleLayout, KeepOnly and the end of a piece.
#include "files/oxel/document/DocParser.h"

#include "core/app/ProcessServices.h"
#include "core/files/PathUtils.h"
#include "core/MusicTerms/Interval.h"
#include "core/lua/ParTab.h"
#include "core/stream/FileDamage.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/BarRangeList.h"
#include "document/Clef.h"
#include "document/Doc.h"
#include "document/Drummap.h"
#include "document/InstrumentTable.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/SmallRecords.h"
#include "core/stream/OxelException.h"
#include "files/oxel/OxelProgress.h"
#include "files/oxel/ParserParamReader.h"
#include "files/oxel/document/OxelMidiBlock.h"
#include "notation/LyricsList.h"
#include "notation/LyricsReader.h"
#include "files/oxel/voice/VoiceParser.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsLineSettings.h"
#include "platform/FileOps.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// A string pitch of a tuning item: a MIDI number, or a note name in the
// octave notation of the language (E 40, E1 28, e 52, e1 64).
int TuningPitch(const std::string& item)
{
    if (BeginsWithDigit(item))
        return Val(item);
    static const char kUpper[] = "CDEFGAH";
    static const char kLower[] = "cdefgah";
    static const int kSemitones[] = {0, 2, 4, 5, 7, 9, 11};
    int step = 7;
    size_t i = 0;
    if (!item.empty()) {
        const char c = item[0];
        const char* upper = std::strchr(kUpper, c);
        const char* lower = std::strchr(kLower, c);
        if (c != '\0' && upper) {
            step = 21 + static_cast<int>(upper - kUpper);
            for (i = 1; i < item.size(); ++i)
                if (item[i] >= '1' && item[i] <= '3')
                    step -= 7 * (item[i] - '0');
        } else if (c != '\0' && lower) {
            step = 28 + static_cast<int>(lower - kLower);
            for (i = 1; i < item.size(); ++i)
                if (item[i] >= '1' && item[i] <= '6')
                    step += 7 * (item[i] - '0');
        }
    }
    return 12 * (step / 7) + kSemitones[step % 7];
}

// A new empty voice on `staff`, with a record for every bar of the piece.
Voice* NewVoiceOnStaff(Piece& piece, MasterStaff& staff)
{
    auto voice = std::make_unique<Voice>(&piece._barList, &piece._staves);
    voice->Init(piece.IndexOfStaff(&staff), staff.NumVoices());
    voice->AppendBars(piece.NumBars());
    staff._voices.push_back(voice.get());
    piece._voices.push_back(voice.get());
    piece.SetUpdateFlags(Piece::kAllFormatting);
    return voice.release();
}

}  // namespace

// ---------------------------------------------------------------- Music

void DocParser::SaveMusicXMLCopy()
{
    const int index = document->GetPieceIndex(piece);
    if (index >= 0)
        document->SetActivePiece(index);
    if (importFile.empty()) {
        importFile = document->GetPathOrName();
        AppendToFileTitle(importFile, "-Piece" + std::to_string(document->NumPieces()));
        ReplaceExtension(importFile, "xml");
    }
    // A document being read writes only beside itself: a name that leads out of the folders it
    // may reach (its own folder) is refused.
    if (!MayRead(importFile)) {
        Warning("Set xmlsave: %s is outside the document's folder; no MusicXML copy written", importFile.c_str());
        return;
    }
    std::string error;
    if (!WriteFileAtomically(ResolvePath(importFile), document->MakeMusicXMLText(2, ' '), &error)) {
        Warning("Set xmlsave: %s: %s", importFile.c_str(), error.c_str());
        return;
    }
    lastMidiFile = importFile;
}

void DocParser::SaveMidiCopy()
{
    if (importFile.empty()) {
        importFile = document->GetPathOrName();
        AppendToFileTitle(importFile, "-Piece" + std::to_string(document->NumPieces()));
        ReplaceExtension(importFile, "mid");
    }
    // As the MusicXML copy: only beside the document being read.
    if (!MayRead(importFile)) {
        Warning("Set midisave: %s is outside the document's folder; no MIDI copy written", importFile.c_str());
        return;
    }
    const OxelMidiSaver saver = TheOxelMidiSaver();
    if (!saver) {
        Warning("Set midisave: no MIDI copy is written while reading");
        return;
    }
    std::string error;
    if (!saver(*piece, ResolvePath(importFile).string(), &error)) {
        Warning("Set midisave: %s: %s", importFile.c_str(), error.c_str());
        return;
    }
    lastMidiFile = importFile;
}

void DocParser::BeginMusic()
{
    if (mode != kOuter) {
        Error("Music-Befehl auf falscher Ebene");
        return;
    }
    midiSave = xmlSave = false;
    importFile.clear();
    piece = document->AddPiece(std::make_unique<Piece>(document));
    ++musicCount;
    // The document's skips narrow the piece on its page; its system indents stay its own.
    piece->lskip = leftSkip;
    piece->rskip = rightSkip;
    staffIndex = -1;
    ReadMusicParameters();
    mode = kMusic;
    breakCommands.clear();
    transposeKeySet = false;
    transposeKey = Key(0);
    ++pieceCounter;
    if (progress)
        progress->SetStatus(1, "Piece: " + std::to_string(pieceCounter));
    shownPieceNumber = pieceCounter;
    PushText(definitions["EveryMusic"].text);
}

void DocParser::CmdAddMusic()
{
    BeginMusic();
    if (piece && mode == kMusic)
        piece->_placement = VListElement::kAttached;
}

void DocParser::CmdFreePiece()
{
    BeginMusic();
    if (piece && mode == kMusic)
        piece->_placement = VListElement::kFixed;
}

void DocParser::ReadMusicParameters()
{
    if (!TryChar('{'))
        return;
    SkipWhitespace();
    ReadNamedValues([&](const std::string& key) {
        if (key == "W") {
            char c = 0;
            const bool word = ReadChar(c) && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
            if (c != 0)
                Unget();
            if (word) {
                std::string text;
                ReadString(text);
                if (Upper(text) != "FULL") {
                    Error("Falsche Textbreitenangabe %s.", text.c_str());
                    return true;
                }
            } else if (const int width = ReadLength(); width != 0) {
                piece->_w = width;
                piece->_hsize = width;
            }
        } else if (key == "STAFFHEIGHT") {
            Warning("'STAFFHEIGHT' deprecated");
            piece->_normalStaff = ReadLength();
        } else if (key == "NORMALSTAFF" || key == "H") {
            piece->_normalStaff = ReadLength();
        } else if (key == "SMALLSTAFF") {
            piece->_smallStaff = ReadLength();
        } else if (key == "STRETCH") {
            piece->_lineBreak.stretch = ReadInt();
        } else if (key == "FULLWD") {
            piece->_wmode = ReadInt() != 0 ? 1 : 0;
        } else {
            Error("unknown symbol '%s' in music-parameterlist", key.c_str());
            return true;
        }
        return true;
    });
}

// ---------------------------------------------------------------- Staff

void DocParser::CmdStaff()
{
    if (mode != kMusic) {
        Error("Befehl Staff nur innerhalb Music m\xF6glich");
        return;
    }
    if (piece->NumVoices() >= Piece::kMaxVoices || piece->NumStaves() >= Piece::kMaxStaves) {
        Error("Maximale Anzahl an Systemen/Stimmen \xFC" "berschritten");
        return;
    }
    MasterStaff* staff = piece->AppendStaff();
    ReadStaffParameters(*staff, nullptr);
}

void DocParser::CmdDrumStaff()
{
    Warning("Befehl DrumStaff veraltet. Ersetze einfach durch Staff");
    CmdStaff();
}

// A staff distance outside 0..30000 is taken as the usual 2000, with the warning.
int DocParser::ReadStaffDy(int dy)
{
    if (dy < 0 || dy > 30000) {
        Warning("Unsinniger dy-Wert %d, nehme 2000.\n", dy);
        dy = 2000;
    }
    return dy;
}

void DocParser::ReadStaffParameters(MasterStaff& staff, int* polyOut)
{
    int type = 0;
    bool bass = false;
    std::string drumMap, tuning;
    SkipWhitespace();
    const bool block = TryChar('{');
    if (block) {
        std::unique_ptr<ParTab> table = staff.CreateParTab();
        ParserParamReader reader(*this);
        SkipWhitespace();
        ReadNamedValues([&](const std::string& key) {
            if (ParTabEntry* entry = table->Find(key)) {
                entry->ReadParser(reader);
            } else if (key == "INSTRUMENT") {
                std::string name;
                ReadStringValue(name);
                const InstrumentTable& instruments = TheInstrumentTable();
                const int index = instruments.FindIndex(name);
                if (index >= 0 && index < instruments.NumInstruments()) {
                    const InstrumentDef& def = instruments.GetInstrument(index);
                    staff.SetTranspositionRaw(def.transposition);   // with its key difference
                    staff._minPitch = static_cast<unsigned char>(def.minPitch);
                    staff._maxPitch = static_cast<unsigned char>(def.maxPitch);
                    if (def.program >= 0)
                        staff._midi.sound = static_cast<unsigned char>(def.program);
                    else
                        staff._midi.channel = 9;
                }
            } else if (key == "Y") {
                Warning("Alter Parameter Y -> \xE4ndern!");
                int y = ReadLength();
                if (y < 0 || y > 30000) {
                    Warning("Unsinniger y-Wert %d, nehme 2000.\n", y);
                    y = 2000;
                }
                staff._y = y;
            } else if (key == "DY") {
                staff._dy = ReadStaffDy(ReadLength());
                staff._distMode = 2;
            } else if (key == "DIST") {
                // The staff writer puts the distance factor here ("dist=1.25"); a
                // value with a unit is a fixed distance. Either way the staff gets a
                // mode it knows, so the distance survives a write and a read.
                const double value = ReadReal();
                double scale;
                if (ReadLengthUnit(scale)) {
                    staff._dy = ReadStaffDy(Round(value * scale));
                    staff._distMode = 2;
                } else {
                    double factor = value;
                    if (factor < 0 || factor > 1000) {
                        Warning("Unsinniger distanzfaktor %f, nehme 2.0.\n", factor);
                        factor = 2.0;
                    }
                    staff._fac = static_cast<float>(factor);
                    staff._distMode = 1;
                }
            } else if (key == "DISTFAC") {
                double factor = ReadReal();
                if (factor < 0 || factor > 1000) {
                    Warning("Unsinniger distanzfaktor %f, nehme 2.0.\n", factor);
                    factor = 2.0;
                }
                staff._fac = static_cast<float>(factor);
                staff._distMode = 1;
            } else if (key == "H") {
                std::string word;
                ReadString(word);
                word = Upper(word);
                if (word == "SMALL") {
                    staff.SetSize(piece->_smallStaff, 1);
                } else if (word == "NORMAL") {
                    staff.SetSize(piece->_normalStaff, 0);
                } else {
                    double size = Val(word);
                    if (NCCompareRight(word, "MM"))
                        size *= 100;
                    else if (NCCompareRight(word, "CM"))
                        size *= 1000;
                    else if (NCCompareRight(word, "IN"))
                        size *= 2540;
                    const int height = Round(size);
                    const int kind = height == piece->_normalStaff ? 0 : height == piece->_smallStaff ? 1 : 2;
                    staff.SetSize(height, kind);
                }
            } else if (key == "TYPE") {
                std::string word;
                ReadString(word);
                word = Upper(word);
                if (word == "NORMAL")
                    type = 0;
                else if (word == "ZOKIMPORTSL" || word == "SINGLELINE")
                    type = 1;
                else if (word == "DRUMMAP")
                    type = 2;
                else if (word == "GUITARTAB")
                    type = 3;
                else if (word == "BASSTAB")
                    type = 3, bass = true;
                else
                    Warning("%s", _7_("Unknown stafftype", "Unbekannter Staff-Typ", "", "", "", "", ""));
            } else if (key == "DRUMMAP") {
                type = 2;
                drumMap = ReadParameterValue();
            } else if (key == "CAPO") {
                staff._capo = ReadInt();
            } else if (key == "STRINGS" || key == "TUNING") {
                type = 3;
                tuning = ReadParameterValue();
            } else if (key == "POLY") {
                const int poly = ReadInt();
                if (polyOut)
                    *polyOut = poly;
            } else if (key == "NOKEY") {
                staff._noKey = ReadInt() != 0;
            } else if (key == "TRANSPOSITION") {
                // The interval brings the staff's key difference with it, so the
                // staff shows the piece's keys moved as it did when written.
                staff.SetTranspositionRaw(Interval::GetNaturalFromChromaticStep(ReadInt()));
            } else if (key == "OCT") {
                ReadInt();
                Warning("deprecated = OCT");
            } else if (key == "CHANNEL") {
                int channel = ReadInt();
                if (channel < 1 || channel > 16) {
                    Warning("Falscher Kanal %d, nehme 1.\n", channel);
                    channel = 1;
                }
                staff._midi.channel = static_cast<signed char>(channel - 1);
            } else if (key == "LYRICDIST") {
                staff.SetLyricDistance(ReadInt());
            } else if (key == "LYRICSKIP") {
                staff.SetLyricsSkip(static_cast<float>(ReadInt()) / 100.0f);
            } else if (key == "STEMFACTOR") {
                staff._stemFactor = static_cast<float>(ReadInt()) / 100.0f;
            } else if (key == "VOLTA") {
                staff._volta = ReadInt() != 0;
            } else if (key == "VOLTADIR") {
                std::string word;
                ReadString(word);
                staff._voltaLayout._below = word == "below" || word == "BELOW";
            } else if (key == "SHOWBARNUMBERS") {
                staff._showBarNumbers = ReadInt() != 0;
            } else if (key == "DONTSUPPRESS") {
                staff._dontSuppress = ReadInt() != 0;
            } else if (key == "MULTICHANNEL") {
                ReadInt();
            } else if (key == "COLORSHAPES" || key == "NOTENAMES" || key == "BEATNAMES") {
                SkipWhitespace();
                const std::string value = ReadParameterValue();
                staff.ReadDisplayOptionText(key, value);
            } else {
                return false;
            }
            return true;
        });
        // Values that make no sense are replaced, each with a warning.
        if (staff._size < 200 || staff._size > 10000) {
            Warning("Unsinniger Systemh\xF6hen-Wert %d, nehme Normalwert.\n", staff._size);
            staff.SetSize(piece->_normalStaff, 0);
        }
        const int sound = static_cast<signed char>(staff._midi.sound);
        if (sound < -1) {
            Warning("Falscher Sound-Parameter %d, nehme 0.\n", sound);
            staff._midi.sound = 0;
        }
        const int pan = static_cast<signed char>(staff._midi.pan);
        if (pan < 0) {
            Warning("Falscher Panorama-Parameter %d, nehme 64.\n", pan);
            staff._midi.pan = 64;
        }
        const int volume = static_cast<signed char>(staff._midi.volume);
        if (volume < 0) {
            Warning("Falscher Volume-Parameter %d, nehme 100.\n", volume);
            staff._midi.volume = 100;
        }
    }
    if (type != staff._type)
        staff.SetStaffType(type);
    if (type == 3 && bass)
        staff.SetBassTuning();
    if (type == 2 && !drumMap.empty()) {
        if (!staff._pDrummap)
            staff._pDrummap = std::make_unique<Drummap>();
        try {
            staff._pDrummap->ReadText(drumMap);
        } catch (const std::runtime_error&) {
            Warning("Drummap %s ignored", drumMap.c_str());
        }
    }
    if (type == 3 && !tuning.empty()) {
        std::vector<std::string> items;
        Split(tuning, ',', items);
        staff._tuning.clear();
        for (const std::string& item : items)
            staff._tuning.push_back(static_cast<signed char>(TuningPitch(item)));
        staff.SetLines(static_cast<int>(staff._tuning.size()));
        staff.SetSize(staff._size, staff._sizeKind);
    }
    if (staff._group < 0)
        staff._group = 0;
    if (staff._group != 0) {
        if (staff._nameGroup.empty()) {
            staff._nameGroup = staff._name;
            staff._name.clear();
        }
        if (staff._abbrevGroup.empty()) {
            staff._abbrevGroup = staff._abbrev;
            staff._abbrev.clear();
        }
    } else if (!staff._nameGroup.empty()) {
        staff._group = 1;
    }
    // The names are shown through their text objects, made from the names just read.
    staff.CreateNameTexts();
    staff.SetBeaming(staff._beaming);
}

// ---------------------------------------------------------------- Voice

void DocParser::CmdVoice()
{
    if (mode != kMusic) {
        Error("Kommando 'Voice' im Modus %s nicht erlaubt", GetModeName().c_str());
        return;
    }
    if (piece->NumVoices() >= Piece::kMaxVoices || piece->NumStaves() >= Piece::kMaxStaves) {
        Error("%s", _7_("Maximum number of staves/voices exceeded!",
                        "Maximale Anzahl an Systemen/Stimmen \xFC" "berschritten", "", "", "", "", ""));
        return;
    }
    ++staffIndex;
    if (piece->NumStaves() < staffIndex + 1)
        piece->AppendStaff();
    if (progress)
        progress->SetStatus(2, "Voice: " + std::to_string(piece->NumVoices() + 1));
    if (ReadVoices(1) != 0)
        finished = 2;
}

void DocParser::CmdAddVoice()
{
    if (staffIndex == -1) {
        Error("AddVoice braucht ein bereits erzeugtes System");
        return;
    }
    if (mode == kMusic && piece->NumVoices() >= Piece::kMaxVoices) {
        Error("Maximale Anzahl an Systemen/Stimmen \xFC" "berschritten");
        return;
    }
    if (ReadVoices(1) != 0)
        finished = 2;
}

int DocParser::ReadVoices(int n)
{
    if (mode != kMusic) {
        Error("Befehl Voice nur innerhalb Music m\xF6glich");
        return 0;
    }
    MasterStaff* staff = piece->GetStaff(staffIndex);
    std::vector<Voice*> voices;
    for (int i = 0; i < n; ++i)
        voices.push_back(NewVoiceOnStaff(*piece, *staff));
    if (n == 1)
        ReadVoiceParameters(*voices.front());
    voiceDefaults.pieceNumber = musicCount;
    mode = kVoice;
    int result = 0;
    try {
        VoiceParser reader(input, inputStack, &voices, piece, definitions, chordMacros, rhythmMacros, progress,
                           messages, &voiceDefaults);
        result = reader.Parse();
    } catch (const OxelException&) {
        throw;
    } catch (const std::exception&) {
        PassOnOwnBug();
        mode = kMusic;
        Error("Unknown Exception beim Parsen von Voice");
        return 0;
    }
    if (result != 0)
        return result;
    mode = kMusic;
    if (lyrics) {
        PlaceLyrics(*voices.front());
        lyrics.reset();
    }
    return 0;
}

void DocParser::CmdLyrics()
{
    lyrics = std::make_unique<LyricsList>();
    ReadLyrics(*this, *lyrics);
}

void DocParser::PlaceLyrics(Voice& voice)
{
    // Syllable n goes to the n-th note of the voice; a rest takes one only when
    // the syllable was written for an event without pitch ("\!").
    int index = 0;
    for (Event* e = voice.GetFirstEvent(); e && index < lyrics->EventCount(); e = e->_next) {
        if (!e->HasPitch() && !lyrics->IsForUnpitched(index))
            continue;
        if (std::unique_ptr<EventLyrics> taken = lyrics->Take(index++))
            e->SetLyrics(taken.release());
    }
    if (const int left = DeleteSyllables(*lyrics); left > 0)
        Warning("Lyrics: %d Silben wurden nicht zugeordnet.", left);
}

// The voice's own copy of its staff's lyric settings: the distance in the staff's
// Oxel units, skip and scale in percent.
void DocParser::ReadVoiceLyricSetting(Voice& voice, const std::string& key, int value)
{
    if (!voice._pLyricSettings)
        voice.ResetLyricSettings();
    LyricsLineSettings& settings = *voice._pLyricSettings;
    if (key == "LYRICDIST") {
        settings._toplineDist = Round(value * StaffObject::OxelFactorOf(voice.GetMasterStaff()));
    } else if (key == "LYRICSKIP") {
        settings._userstretch = static_cast<float>(value) / 100.0f;
        settings.UpdateBaselineSkip();
    } else {
        settings._scale = static_cast<float>(value) / 100.0f;
    }
}

void DocParser::ReadVoiceParameters(Voice& voice)
{
    if (!TryChar('{'))
        return;
    SkipWhitespace();
    ReadNamedValues([&](const std::string& key) {
        if (key == "LYRICDIST" || key == "LYRICSKIP" || key == "LYRICSCALE") {
            ReadVoiceLyricSetting(voice, key, ReadInt());
        } else if (key == "AUTOBEAM") {
            voiceDefaults.autoBeam = ReadInt() == 1 ? 1 : 0;
        } else if (key == "STEMDIR") {
            std::string word;
            ReadString(word);
            word = Upper(word);
            if (word == "UP")
                voice._stemOptions = {3, 1, voice._stemOptions.interaction};
            else if (word == "DOWN")
                voice._stemOptions = {3, 2, voice._stemOptions.interaction};
            else if (word == "AUTOLOCAL" || word == "AUTO")
                voice._stemOptions.mode = 1;
            else if (word == "AUTOGLOBAL")
                voice._stemOptions.mode = 2;
            else if (word == "FREE")
                voice._stemOptions.mode = 0;
        } else if (key == "STEMINTERACTION") {
            voice._stemOptions.interaction = ReadInt() == 0;
        } else {
            return false;
        }
        return true;
    });
}

// ---------------------------------------------------------------- TitleLayout, KeepOnly

void DocParser::CmdTitleLayout()
{
    if (mode != kMusic) {
        Error("Befehl TitleLayout nur innerhalb Music m\xF6glich");
        return;
    }
    if (!TryChar('{'))
        return;
    SkipWhitespace();
    static const char* const kRows[] = {"TOP", "LEFT", "RIGHT", "BOTTOM"};
    ReadNamedValues([&](const std::string& key) {
        if (key == "VARIANT") {
            piece->_titleLayout.SetDefault(ReadInt());
        } else {
            for (int row = 0; row < TitleLayout::kRowCount; ++row)
                if (key == kRows[row])
                    ReadPieceTextList(piece->_titleLayout, row);
        }
        return true;
    });
}

void DocParser::ReadPieceTextList(TitleLayout& layout, int row)
{
    layout._items[row].clear();
    if (!TryChar('{'))
        return;
    SkipWhitespace();
    static const char* const kItems[] = {"TITLE", "SUBTITLE", "COMPOSER", "TEXTER", "COPYRIGHT"};
    while (finished == 0 && !AtEndOfInput() && !TryChar('}')) {
        const std::string word = Upper(ReadWord());
        if (word.empty()) {
            // Not a word at all: skip the character so the list always moves on.
            char c;
            ReadChar(c);
            continue;
        }
        if (word == "POS") {
            ExpectEquals();
            std::string name;
            ReadString(name);
            const int align = TitleLayout::AlignFromName(Upper(name));
            if (layout._alignFlag[row] && align >= 0)
                layout._align[row] = align;
        } else {
            int item = -1;
            for (int i = 0; i < TitleLayout::kItemCount; ++i)
                if (word == kItems[i])
                    item = i;
            if (item >= 0)
                layout._items[row].push_back(item);
            else
                Warning("Parameter %s (Piecetext-Type) invalid.", word.c_str());
        }
        SkipWhitespace();
    }
}

void DocParser::CmdKeepOnly()
{
    SkipWhitespace();
    const std::string text = ReadFileName();
    SkipWhitespace();
    SplitInts(text, ',', keepOnly);
}

// ---------------------------------------------------------------- the end of a piece

void DocParser::ArrangeHeader(Piece& piece)
{
    piece.ArrangeHeaderTexts();
    piece.SetHeaderTextWidth();
    for (int slot = 0; slot < PieceHeader::kCount; ++slot)
        if (TextObject* text = piece.GetPieceText(slot))
            text->Format();
}

// A read that stops before its end rebuilds nothing: the pieces it finished still need their header.
void DocParser::ArrangePendingHeaders()
{
    std::vector<Piece*> pending;
    pending.swap(headersPending);
    for (Piece* piece : pending) {
        if (!document || document->GetPieceIndex(piece) < 0)
            continue;
        try {
            ArrangeHeader(*piece);
        } catch (const std::exception&) {
            PassOnOwnBug();
            Error("Absturz beim Formatieren");
        }
    }
}

// The number of the piece as a text of the first style just above it.
void DocParser::AttachPieceNumber()
{
    if (!attachPieceNumbers || !document->_pTextStyles)
        return;
    TextParams params = TextParams::TextParamsForIndex(document->_pTextStyles.get(), 0);
    params._text = std::to_string(shownPieceNumber);
    params._y = -1200;
    document->AddVText(params, false);
}

void DocParser::EndMusic()
{
    if (staffIndex == -1) {
        // A piece without voices gets one empty voice; the second End finishes it.
        PushText("Voice End End ");
        return;
    }
    if (lyrics) {
        Warning("Lyrics ohne Stimmzuordnung gehen verloren");
        DeleteSyllables(*lyrics);
        lyrics.reset();
    }
    MasterBarList& bars = piece->GetBarList();
    piece->EnsureVoices();
    if (soundInput)
        piece->ConvertSoundingInput();
    for (int value : breakCommands) {
        const int index = value < 0 ? -value : value;
        if (index >= bars.Count()) {
            Warning("Ignore breakcommand");
            continue;
        }
        bars.GetBar(static_cast<unsigned>(index))->_lineBreakWish = value >= 1 ? 1 : -1;
    }
    // Staves of the percussion channel show the percussion clef.
    for (MasterStaff* staff : piece->_staves)
        if ((staff->_type == 0 || staff->_type == 3) && staff->_midi.channel == 9)
            staff->SetStartClef(Clef(14));
    // The arrangement starts each header row's texts at their pre-spaces, the bottom row's first
    // one too, so "postspacing" needs no move of its own. The rebuild at the end of a whole read
    // arranges them once, after the fonts are settled.
    if (rebuildAtEnd)
        headersPending.push_back(piece);
    else
        ArrangeHeader(*piece);
    if (piece->NumBars() > 1)
        piece->CutEmptyBars(true);
    // The staves' bars take the clefs the text set. A staff's bars can be opened by an earlier
    // staff's voice before its own voice names its clef, and the writer writes the clefs the
    // bars hold, so without this a later staff's clef was written as the treble clef.
    for (MasterStaff* staff : piece->_staves) {
        staff->NormalizeClefChanges(document->_allowRedundantClefChanges);
        staff->UpdateBarClefs();
    }
    try {
        bars.NumberBars();
        if (!piece->_noSystemOptimisationText.empty()) {
            piece->_noSystemOptimisation.FromText(piece->_noSystemOptimisationText, *piece);
            piece->_noSystemOptimisationText.clear();
        }
        piece->ParseGrouping();
        piece->ApplyGroupNumbers();
        if (transposeKeySet)
            piece->TransposeToKey(transposeKey.Value());
        piece->SetUpdateFlags(Piece::kLineBreaks | Piece::kJustify);
        // Hand-set staff positions need the systems they belong to; the piece
        // is formatted here only for them, the document lays out the rest.
        if (!staffPositions.empty()) {
            piece->PrepareFormatting();
            piece->FormatToLines();
            piece->ApplyStaffPositions(staffPositions);
        }
    } catch (const std::exception&) {
        PassOnOwnBug();
        Error("Absturz beim Formatieren");
    }
    if (piece->_placement == VListElement::kFlow)
        ApplyPendingSpacing(*piece);
    ApplyPendingFlags(*piece);
    if (midiImportOpen)
        FinishMidiImport();
    if (piece->_placement == VListElement::kFlow)
        AttachPieceNumber();
    if (midiSave)
        SaveMidiCopy();
    if (xmlSave)
        SaveMusicXMLCopy();
    mode = kOuter;
    piece = nullptr;
    // A part-extraction block met before the first piece takes effect now.
    if (!deferredPartExtraction.empty()) {
        PushText(deferredPartExtraction);
        deferredPartExtraction.clear();
    }
    if (!keepOnly.empty() &&
        std::find(keepOnly.begin(), keepOnly.end(), musicCount + 1) == keepOnly.end())
        document->RemovePieceAt(document->NumPieces() - 1);
}
