// Song.cpp: reading a ZOK song file into the song model, block by block.
#include "zok2oxel/Song.h"

#include "zok2oxel/ByteReader.h"
#include "zok2oxel/DataError.h"

#include <charconv>
#include <ostream>

namespace QMB {

namespace {

std::string Num(long long value) { return std::to_string(value); }

double ParseVersion(const std::string& text)
{
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    double value = 0;
    const char* first = text.data() + start;
    const auto result = std::from_chars(first, text.data() + text.size(), value);
    if (result.ec != std::errc())
        return 0;
    return value;
}

int ZoomFromDigits(std::string_view digits)
{
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (digits.size() < 2 || !isDigit(digits[0]) || !isDigit(digits[1]))
        return 100;
    int value = (digits[0] - '0') * 10 + (digits[1] - '0');
    if (digits[0] == '1') {
        if (digits.size() < 3 || !isDigit(digits[2]))
            return 100;
        value = value * 10 + (digits[2] - '0');
    } else if (digits.size() >= 3 && isDigit(digits[2])) {
        return 100;  // three digits not beginning with 1 lie above 200
    }
    return value >= 20 && value <= 200 ? value : 100;
}

} // namespace

Song::Song()
{
    fonts = DefaultFonts();
    SetDefaultMixer();
}

MeterRecord ReadMeter(ByteReader& in)
{
    MeterRecord meter;
    meter.kind = in.Byte();
    meter.count = in.Byte();
    for (int i = 0; i < 3; ++i) {
        meter.numerators[i] = in.Byte();
        meter.denominators[i] = in.Byte();
    }
    meter.barLength = in.Long();
    return meter;
}

FontData ReadLogFont(std::string_view bytes)
{
    auto at = [&](size_t i) -> int {
        return i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0;
    };
    FontData font;
    font.height = static_cast<int16_t>(static_cast<uint16_t>(at(0) | (at(1) << 8)));
    font.weight = static_cast<int16_t>(static_cast<uint16_t>(at(8) | (at(9) << 8)));
    font.italic = at(10) != 0;
    font.quality = at(16);
    for (size_t i = 18; i < 50 && i < bytes.size() && bytes[i] != '\0'; ++i)
        font.face += bytes[i];
    return font;
}

FontData Song::MakeLogFont(char face, std::string_view style, int height)
{
    FontData font;
    font.face = face == 'a' ? "Arial" : face == 'c' ? "Courier New" : "Times New Roman";
    font.weight = style.find('b') != std::string_view::npos ? 700 : 400;
    font.italic = style.find('i') != std::string_view::npos;
    font.height = height;
    font.quality = 2;
    return font;
}

std::vector<FontRecord> Song::DefaultFonts()
{
    std::vector<FontRecord> list(10);
    const struct { const char* description; char face; const char* style; int height; } defined[] = {
        {"1  Times New Roman 10", 't', "", -13},
        {"2  Times New Roman 20", 't', "", -26},
        {"3  Times New Roman 10 italic", 't', "i", -13},
        {"4  Arial 12 bold", 'a', "b", -16},
    };
    for (int i = 0; i < 10; ++i) {
        list[i].number = i;
        list[i].hasFontData = true;
        if (i < 4) {
            list[i].defined = true;
            list[i].description = defined[i].description;
            list[i].data = MakeLogFont(defined[i].face, defined[i].style, defined[i].height);
        }
    }
    return list;
}

void Song::SetDefaultMixer()
{
    mixer = MixerTable();
    mixer.names = {"LAUTST\xC4RKE", "HALL", "CHORUS", "PAN"};
    mixer.values[0].assign(16, 100);
    mixer.values[1].assign(16, 0);
    mixer.values[2].assign(16, 0);
    mixer.values[3].assign(16, 64);
}

void Song::ReadMixer()
{
    if (mixerText.size() <= 6 || mixerText.compare(0, 6, "MIXER:") != 0) {
        SetDefaultMixer();
        return;
    }
    ByteReader in(std::string_view(mixerText).substr(6));
    MixerTable table;
    table.channelCount = in.Byte();
    table.controllerCount = in.Byte();
    table.maximum = in.Byte();
    for (int c = 0; c < 4; ++c) {
        table.names[c] = in.String();
        in.Skip(1);
        table.controllers[c] = in.Byte();
        for (int ch = 0; ch < table.channelCount; ++ch)
            table.values[c].push_back(in.Byte());
    }
    mixer = table;
}

int Song::ChannelVolume(int channel) const
{
    if (channel < 1 || channel > mixer.channelCount
        || static_cast<size_t>(channel) > mixer.values[0].size())
        return 100;
    return mixer.values[0][channel - 1];
}

int Song::ChannelPan(int channel) const
{
    if (channel < 1 || channel > mixer.channelCount
        || static_cast<size_t>(channel) > mixer.values[3].size())
        return 63;
    return mixer.values[3][channel - 1];
}

int Song::BarMeter(int bar) const
{
    return bar >= 0 && static_cast<size_t>(bar) < barMeters.size() ? static_cast<uint8_t>(barMeters[bar]) : 0;
}

int Song::BarKey(int bar) const
{
    return bar >= 0 && static_cast<size_t>(bar) < barKeys.size() ? static_cast<uint8_t>(barKeys[bar]) : 20;
}

int Song::BarLineByte(int bar) const
{
    return bar >= 0 && static_cast<size_t>(bar) < barLines.size() ? static_cast<uint8_t>(barLines[bar]) : 0;
}

const MeterRecord& Song::MeterOfBar(int bar) const
{
    const int number = BarMeter(bar);
    if (number >= 1 && static_cast<size_t>(number) <= meters.size())
        return meters[number - 1];
    return defaultMeter;
}

const std::vector<std::string>& Song::NotesOf(int voice, int bar) const
{
    if (voice < 0 || static_cast<size_t>(voice) >= notes.size() || bar < 0
        || static_cast<size_t>(bar) >= notes[voice].size())
        return _empty;
    return notes[voice][bar];
}

const FontRecord* Song::Font(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < fonts.size() ? &fonts[index] : nullptr;
}

// The record size of the column tables holds for the whole song: the first
// table whose record part is not a multiple of 70 bytes (the least common
// multiple of both sizes) decides; otherwise 14.
int Song::ColumnRecordSize() const
{
    for (const std::string& table : columnTables) {
        if (table.size() < 10)
            continue;
        const size_t records = table.size() - 9;
        if (records % 70 != 0)
            return records % 10 != 0 ? 14 : 10;
    }
    return 14;
}

int Song::Read(std::string_view data, std::ostream& out, std::ostream& err)
{
    _console = &out;
    ByteReader in(data);
    int result = kReadFailed;
    try {
        result = ReadSongData(in);
    } catch (const std::exception& e) {
        err << "Fehler " << kReadFailed << " beim Lesen des Headers \n(" << e.what() << ")\n";
        return kReadFailed;
    }
    if (result != kReadOk) {
        err << "Fehler " << result << " beim Lesen des Headers \n";
        return result;
    }
    if (voiceCount == 0)
        return kReadOk;
    try {
        columnTables.assign(barCount, std::string());
        if (VersionAbove(1.822)) {
            for (int b = 0; b < barCount; ++b)
                columnTables[b] = in.String();
            in.String();
        }
        barData.assign(voiceCount, std::vector<std::string>(barCount));
        for (int v = 0; v < voiceCount; ++v) {
            const int stored = voices[v].storedBars;
            if (stored < 0 || stored > barCount)
                in.Fail(0, "Stimme " + Num(v + 1) + " hat " + Num(stored) + " gespeicherte Takte, der Song "
                               + Num(barCount));
            const int count = stored == 0 ? 1 : stored;
            for (int b = 0; b < count; ++b) {
                std::string bar = in.String();
                if (b < barCount)
                    barData[v][b] = std::move(bar);
            }
            in.String();
        }
        SplitNotes();
        if (layoutPresent)
            ReadLayout(in);
    } catch (const DataError& e) {
        err << "Fehler " << e.what() << " beim Lesen des Songs\n";
        return kReadFailed;
    } catch (const std::exception& e) {
        err << "Unbekannter Fehler beim Lesen des Songs\n(" << e.what() << ")\n";
        return kReadFailed;
    }
    return kReadOk;
}

int Song::ReadSongData(ByteReader& in)
{
    magic = in.Bytes(2);
    const auto b0 = static_cast<uint8_t>(magic[0]);
    const auto b1 = static_cast<uint8_t>(magic[1]);
    if (b0 == 0xF0 && b1 == 0xF0)
        return kQmb5;
    if (b0 != 0xF0 || b1 != 0xEE)
        return kNotASong;
    const uint8_t type = in.Byte();
    magic += static_cast<char>(type);
    switch (type) {
    case 0xED: break;
    case 0xEC: return kTypeEC;
    case 0x02: return kType02;
    case 0x01: return kType01;
    default: return kOtherType;
    }
    versionText = in.String();
    version = ParseVersion(versionText) - 10;
    secondText = in.String();
    voiceCount = in.Word();
    barCount = in.Word();
    if (voiceCount < 0 || voiceCount > kMaxVoices)
        in.Fail(0, "Stimmenzahl " + Num(voiceCount) + " au\xC3\x9f" "erhalb 0 bis " + Num(kMaxVoices));
    if (barCount < 0)
        in.Fail(0, "Taktzahl " + Num(barCount) + " negativ");
    in.ExpectByte(0);
    in.ExpectByte(12);
    defaultMeter = ReadMeter(in);
    key = in.Word() - 20;
    layoutPresent = in.Byte();
    headerByte2 = in.Byte();
    voices.assign(voiceCount, VoiceRecord());
    for (VoiceRecord& voice : voices)
        ReadVoiceRecord(in, voice);
    for (int& word : headerWords)
        word = in.Word();
    const std::string headerBytes = in.Bytes(6);
    swing = static_cast<uint8_t>(headerBytes[1]);
    if (VersionAbove(1.7)) {
        in.Skip(27);
        nameMode = in.Byte();
        in.Skip(3);
        if (VersionAbove(2.9))
            in.Skip(1);
        in.Skip(1 + 2 + 4);
    }
    if (VersionAbove(1.83))
        in.Skip(60);
    if (VersionAbove(1.95))
        in.Skip(3);
    for (std::string& list : groupingLists)
        list = in.String();
    groupingMode = in.Word();
    barVolta.assign(barCount, -1);
    if (barCount != 0)
        ReadBarTables(in);
    const size_t textStart = in.Offset() + 2;
    ReadTextObjects(in.String(), textStart);
    clefChanges.assign(voiceCount, {});
    drumMaps.assign(voiceCount, {});
    const size_t blockStart = in.Offset() + 2;
    ReadStaves(in.String(), blockStart);
    ReadMixer();
    if (VersionAbove(2.9))
        ReadFonts(in);
    else
        fonts = DefaultFonts();
    return kReadOk;
}

void Song::ReadVoiceRecord(ByteReader& in, VoiceRecord& voice)
{
    const std::string name = in.String();
    const size_t open = name.find(" [");
    if (open != std::string::npos) {
        voice.name = name.substr(0, open);
        const size_t close = name.find(']', open + 2);
        voice.abbreviation = name.substr(open + 2, close == std::string::npos ? std::string::npos : close - open - 2);
    } else {
        voice.name = name;
    }
    voice.y = in.Word();
    voice.lineCount = in.Byte();
    voice.transposition = in.SignedByte();
    voice.smallStaff = in.Byte();
    voice.beaming = in.Word();
    voice.clef = in.Byte();
    voice.storedBars = in.Word();
    voice.byteB = in.Byte();
    voice.midiChannel = in.Byte();
    voice.visible = in.Byte();
    voice.audible = in.Byte();
    voice.joinsPrevious = in.Byte();
}

void Song::ReadBarTables(ByteReader& in)
{
    const int meterBytes = in.Word();
    if (meterBytes < 0)
        in.Fail(0, "Negative L\xC3\xA4nge " + Num(meterBytes) + " der Taktarten");
    meters.clear();
    for (int i = 0; i < meterBytes / 12; ++i)
        meters.push_back(ReadMeter(in));
    const size_t meterStart = in.Offset() + 2;
    barMeters = in.String();
    barKeys = in.String();
    barLines = in.String();
    in.String();
    const std::string volta = in.String();
    const size_t need = static_cast<size_t>(barCount);
    if (barMeters.size() < need || barKeys.size() < need || barLines.size() < need)
        in.Fail(0, "Takttabellen k\xC3\xBCrzer als die " + Num(barCount) + " Takte");
    for (int b = 0; b < barCount; ++b)
        if (static_cast<size_t>(BarMeter(b)) > meters.size())
            throw DataError(0, "Takt " + Num(b + 1) + " verweist auf Taktart " + Num(BarMeter(b)) + " von "
                                   + Num(meters.size()) + " bei Byte " + Num(meterStart + b));
    ReadVoltas(volta);
}

void Song::ReadVoltas(const std::string& volta)
{
    ByteReader in(volta);
    while (!in.AtEnd()) {
        VoltaRecord record;
        if (VersionBelow(1.6)) {
            in.ExpectByte(0xFF);
            record.bar = in.Byte();
        } else {
            in.ExpectMarker();
            record.bar = in.Word();
            // Some files hold the bar in the high byte; such a word lies far
            // beyond the song's bars.
            if (record.bar < 0 || record.bar > barCount) {
                record.bar = (record.bar >> 8) & 0xFF;
                *_console << "Kaputte Taktklammer-Taktnummer repariert\n";
            }
        }
        record.ending = in.Byte();
        record.value = in.Byte() - 120;
        record.extra = in.Byte();
        voltas.push_back(record);
        if (record.bar >= 1 && record.bar <= barCount)
            barVolta[record.bar - 1] = static_cast<int>(voltas.size()) - 1;
    }
}

void Song::ReadTextObjects(const std::string& text, size_t base)
{
    ByteReader in(text, base);
    while (!in.AtEnd()) {
        TextRecord record;
        in.ExpectMarker();
        record.voice = in.Byte();
        record.bar = in.Word();
        record.x = in.Word() - 5000;
        record.y = in.Word() - 5000;
        record.style = in.Byte();
        record.centred = in.Byte();
        record.extra = in.Byte();
        record.text = in.String();
        texts.push_back(std::move(record));
    }
}

void Song::ReadStaves(const std::string& blocks, size_t base)
{
    if (blocks.empty())
        return;
    ByteReader in(blocks, base);
    const int count = in.Byte();
    for (int i = 0; i < count; ++i) {
        const size_t blockStart = in.Offset() + 2;
        const std::string block = in.String();
        if (i == 0) {
            for (int v = 0; v < voiceCount && static_cast<size_t>(v) < block.size(); ++v)
                voices[v].firstBlockFlags = static_cast<uint8_t>(block[v]) & 3;
            continue;
        }
        if (block.size() < 2 || static_cast<uint8_t>(block[0]) != 0xFF || static_cast<uint8_t>(block[1]) != 0xFF)
            continue;  // untyped: nothing to read
        if (block.size() < 3 || block.back() != '2')
            throw DataError(50, "Kontrollbyte '50' nicht gefunden bei Byte " + Num(blockStart + block.size()));
        const int type = static_cast<uint8_t>(block[2]);
        ByteReader content(std::string_view(block).substr(3), blockStart + 3);
        ReadExtensionBlock(type, content, block);
    }
}

void Song::ReadExtensionBlock(int type, ByteReader& in, std::string_view whole)
{
    // The text of some blocks runs from the fourth byte to the one before the
    // control byte.
    const std::string_view inner = whole.substr(3, whole.size() - 4);
    switch (type) {
    case 1:
        for (int entry = 0; entry < kGridCount && !in.AtEnd(); ++entry) {
            const int number = in.Byte();
            if (number > 40)
                break;
            if (number >= kGridCount)
                in.Fail(0, "Griffbild-Nummer " + Num(number) + " au\xC3\x9f" "erhalb 0 bis 30");
            grids[number] = in.Bytes(21);
        }
        break;
    case 2:
        for (int v = 0; v < voiceCount; ++v) {
            const size_t start = in.Offset() + 2;
            const std::string changes = in.String();
            ByteReader records(changes, start);
            while (!records.AtEnd()) {
                records.ExpectMarker();
                ClefChange change;
                change.bar = records.Word();
                change.note = records.Byte();
                change.clef = records.Byte();
                clefChanges[v].push_back(change);
            }
        }
        break;
    case 3:
        for (int v = 0; v < voiceCount; ++v)
            voices[v].sound = in.Word();
        break;
    case 4:
        barNumberMode = in.Byte();
        in.Skip(2);
        barNumberOffset = in.Word() - 5000;
        barNumberFrame = in.Byte();
        break;
    case 5:
        clefIndicationFlags = in.Byte() & 3;
        clefIndication = in.Byte();
        clefIndicationBit = in.Byte() & 1;
        break;
    case 6:
        mixerText = std::string(inner);
        break;
    case 7:
        hideEmptyStaves = true;
        break;
    case 8:
        in.Long();
        break;
    case 9:
        barNumberSteps.clear();
        for (size_t i = 0; i + 1 < inner.size(); i += 2)
            barNumberSteps.push_back(static_cast<int16_t>(static_cast<uint16_t>(
                static_cast<uint8_t>(inner[i]) * 256 + static_cast<uint8_t>(inner[i + 1]))));
        break;
    case 10:
        for (int v = 0; v < voiceCount; ++v) {
            voices[v].extensionFlags = in.Byte() & (1 | 4 | 8);
            voices[v].shift = in.Byte() - 50;
            voices[v].sizeCode = in.Byte();
            in.Skip(1);
        }
        break;
    case 13: {
        const std::string bytes = in.Bytes(5);
        emptyStaffMode = static_cast<uint8_t>(bytes[4]);
        break;
    }
    case 14:
        categoryFonts = in.Bytes(20);
        break;
    case 15:
        for (int v = 0; v < voiceCount; ++v)
            drumMaps[v] = in.String();
        break;
    case 16:
        zoom = ZoomFromDigits(inner);
        break;
    default:
        break;  // 0, 11, 12 and unknown types are kept by the other program only
    }
}

void Song::ReadFonts(ByteReader& in)
{
    const int count = in.Byte();
    if (count == 0) {
        fonts = DefaultFonts();
        return;
    }
    fonts.clear();
    for (int i = 0; i < count; ++i) {
        FontRecord font;
        font.number = in.Byte();
        font.defined = in.Byte() != 0;
        font.hasFontData = in.Byte() != 0;
        if (font.defined) {
            font.description = in.String();
            const std::string data = in.String();
            if (font.hasFontData)
                font.data = ReadLogFont(data);
        } else {
            font.description = "Font Nr...";
        }
        in.String();
        fonts.push_back(std::move(font));
    }
}

void Song::ReadLayout(ByteReader& in)
{
    for (int& word : layout.pageWords)
        word = in.Word();
    if (VersionBelow(1.829))
        for (int b = 0; b < barCount; ++b)
            columnTables[b] = in.String();
    const int pageCount = in.Word();
    if (pageCount < 0)
        in.Fail(0, "Negative Seitenzahl " + Num(pageCount));
    layout.indent = in.Word();
    for (int p = 0; p < pageCount; ++p) {
        LayoutPage page;
        const int lineCount = in.Word();
        if (lineCount < 0)
            in.Fail(0, "Negative Zeilenzahl " + Num(lineCount) + " auf Seite " + Num(p + 1));
        for (int l = 0; l < lineCount; ++l) {
            LayoutLine line;
            line.barWidth = in.Word();
            line.firstBar = in.Word();
            line.lastBar = in.Word();
            for (int v = 0; v < voiceCount; ++v)
                line.y.push_back(in.Word());
            in.String();
            page.lines.push_back(std::move(line));
        }
        layout.pages.push_back(std::move(page));
    }
    if (VersionAbove(2.19)) {
        layout.pageNumbers = in.Byte() != 0;
        if (layout.pageNumbers) {
            in.Word();
            const std::string flags = in.Bytes(3);
            layout.pageNumberAtTop = flags[1] != 0;
            in.Skip(4);
            in.Skip(4 * static_cast<size_t>(pageCount));
        }
    }
}

// Notes are marked by 0xFE and their number, counted from 1; each note's data
// runs from behind its marker to the next note's marker.
void Song::SplitNotes()
{
    notes.assign(voiceCount, std::vector<std::vector<std::string>>(barCount));
    for (int v = 0; v < voiceCount; ++v) {
        for (int b = 0; b < barCount; ++b) {
            const std::string& data = barData[v][b];
            auto marker = [](int number) { return std::string{'\xFE', static_cast<char>(number)}; };
            size_t pos = data.find(marker(1));
            int number = 1;
            while (pos != std::string::npos) {
                const size_t next = data.find(marker(number + 1), pos + 2);
                if (next != std::string::npos && number == kMaxNotesPerBar)
                    throw DataError(0, "Mehr als " + Num(kMaxNotesPerBar) + " T\xC3\xB6ne in Stimme "
                                           + Num(v + 1) + " Takt " + Num(b + 1));
                notes[v][b].push_back(data.substr(pos + 2, next == std::string::npos ? std::string::npos
                                                                                     : next - pos - 2));
                pos = next;
                ++number;
            }
        }
    }
}

} // namespace QMB
