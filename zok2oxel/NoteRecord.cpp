// NoteRecord.cpp: decoding the packed data of one ZOK note: a fixed head, then blocks opened by marker bytes.
#include "zok2oxel/NoteRecord.h"

#include "zok2oxel/ByteReader.h"
#include "zok2oxel/DataError.h"

#include <algorithm>
#include <ostream>

namespace QMB {

namespace {

// Two bytes as a base-100 number.
int Pair(ByteReader& in)
{
    const int high = in.Byte();
    return high * 100 + in.Byte();
}

// A byte that is there only when it has the given value.
bool TryByte(ByteReader& in, uint8_t value)
{
    uint8_t next = 0;
    if (!in.PeekByte(next) || next != value)
        return false;
    in.Byte();
    return true;
}

void ReadSlur(ByteReader& in, NoteRecord& note)
{
    in.ExpectByte(0xFC);
    const int entries = in.Byte();
    for (int e = 0; e < entries; ++e) {
        const int points = in.Byte();
        for (int p = 0; p < points; ++p) {
            Pair(in);  // each point is two pairs stored plus 1000, kept by the other program only
            Pair(in);
        }
        note.slurValues[0] = Pair(in);
        note.slurValues[1] = Pair(in);
        note.slurValues[2] = Pair(in);
        Pair(in);
    }
    note.hasSlur = true;
}

void ReadSymbolsAndGrids(ByteReader& in, NoteRecord& note)
{
    if (TryByte(in, 0xF9)) {
        const int count = in.Byte();
        for (int s = 0; s < count; ++s) {
            NoteSymbol symbol;
            symbol.code = in.Byte();
            symbol.x = Pair(in) - 1000;
            symbol.y = Pair(in) - 1000;
            note.symbols.push_back(symbol);
        }
    }
    if (TryByte(in, 0xF7)) {
        const int count = in.Byte();
        for (int g = 0; g < count; ++g) {
            const std::string bytes = in.Bytes(21);
            NoteGrid grid;
            for (int f = 0; f < 6; ++f)
                grid.frets[f] = static_cast<uint8_t>(bytes[f]);
            grid.barreFrom = static_cast<uint8_t>(bytes[6]);
            grid.barreTo = static_cast<uint8_t>(bytes[7]);
            grid.barreFret = static_cast<uint8_t>(bytes[8]);
            grid.size = static_cast<uint8_t>(bytes[9]);
            for (int c = 10; c < 19 && bytes[c] != '\0' && bytes[c] != ' '; ++c)
                grid.name += bytes[c];
            grid.x = static_cast<uint8_t>(bytes[19]) - 100;
            grid.y = static_cast<uint8_t>(bytes[20]) - 100;
            note.grids.push_back(std::move(grid));
        }
    }
}

void ReadTexts(ByteReader& in, NoteRecord& note)
{
    in.ExpectByte(0xF8);
    const int count = in.Byte();
    for (int t = 0; t < count; ++t) {
        const int length = Pair(in);
        if (length > 200 || length < 4)
            in.Fail(0, "Textl\xC3\xA4nge " + std::to_string(length) + " au\xC3\x9f" "erhalb 4 bis 200");
        NoteText text;
        text.style = in.Byte();
        in.Byte();
        in.Byte();
        text.y = in.Byte() - 100;
        text.text = in.Bytes(static_cast<size_t>(length - 4));
        note.texts.push_back(std::move(text));
    }
}

void ReadExtendedFlags(ByteReader& in, NoteRecord& note)
{
    in.ExpectByte(0xF6);
    const int flags = in.Byte();
    if (flags)
        note.hasExtras = true;
    if (flags & 1) {
        in.ExpectByte(0xF5);
        in.Byte();
    }
    if (flags & 2) {
        in.ExpectByte(0xF4);
        note.multiRest = true;
        note.multiRestCounter = in.Byte();
    }
    if (flags & 4) {
        in.ExpectByte(0xF3);
        note.ottavaCode = in.Byte();
        in.Byte();
        const int v = in.Byte();
        note.ottavaValue = v != 0 ? v - 99 : 0;
        in.Skip(3);
    }
    if (flags & 8) {
        in.ExpectByte(0xF2);
        note.staffJump = in.Byte() - 100;
        in.Skip(3);
    }
    if (flags & 16) {
        in.ExpectByte(0xF1);
        Pair(in);
        Pair(in);
    }
    if (flags & 32) {
        in.ExpectByte(0xF0);
        note.hasChord = true;
        note.chordX = Pair(in) - 5000;
        note.chordY = Pair(in) - 5000;
        note.chordText = in.Bytes(in.Byte());
    }
    if (!(flags & 64))
        return;
    in.ExpectByte(0xEF);
    const int more = in.Byte();
    if (more & 1) {
        in.ExpectByte(0xEE);
        note.hasTremolo = true;
        note.tremoloKind = in.Byte();
        note.tremoloStrokes = in.Byte();
        in.Byte();
        in.Skip(1);
    }
    if (more & 2) {
        in.ExpectByte(0xED);
        note.hasTrill = true;
        note.trillWavy = in.Byte() != 0;
    }
    if (more & 4) {
        in.ExpectByte(0xEC);
        note.isGrace = true;
        note.graceKind = in.Byte();
        in.Skip(2);
    }
    if (more & 8) {
        in.ExpectByte(0xEB);
        note.doubleDot = in.Byte() == 2;
    }
    if (more & 16) {
        in.ExpectByte(0xEA);
        note.hasMidi = true;
        note.program = in.Byte();
        note.volume = in.Byte();
        const int high = in.Byte();
        note.tempo = high * 100 + in.Byte();
        note.transpose = in.Byte() - 50;
        note.midiFlags = in.Byte();
    }
    if (more & 32) {
        in.ExpectByte(0xE9);
        in.Byte();
    }
}

void ReadLastFlags(ByteReader& in, NoteRecord& note)
{
    in.ExpectByte(0xE8);
    const int flags = in.Byte();
    if (flags & 1) {
        in.ExpectByte(0xE7);
        note.hasArpeggio = true;
        note.arpeggioOffset = in.Byte() - 50;
        in.Skip(2);
    }
    note.dottedSlur = flags & 2;
    note.beamBreak = flags & 4;
    if (flags & 16) {
        in.ExpectByte(0xE6);
        note.shapeCode = in.Byte();
        in.Skip(3);
        for (int& corner : note.shapeCorners)
            corner = Pair(in) - 5000;
    }
    if (flags & 32)
        TryByte(in, 0xE3);
    if (!(flags & 64))
        return;
    in.ExpectByte(0xE5);
    const int more = in.Byte();
    if (more & 1)
        in.ExpectByte(0xE4);
    note.hideStem = more & 2;
    if (more & 4) {
        in.ExpectByte(0xE2);
        note.hasHeadSymbol = true;
        note.headSymbol = in.Byte();
        in.Skip(1);
    }
    note.invisibleRest = more & 8;
    if (more & 16) {
        in.ExpectByte(0xE1);
        note.hasTuplet = true;
        note.tupletValue = Pair(in);
        note.tupletFlags = in.Byte();
        if (note.tupletFlags & 3) {
            if (note.tupletFlags & 2) {
                in.Byte();
                note.tupletTotal = Pair(in);
            }
            Pair(in);
            Pair(in);
        }
    }
    if (more & 32) {
        in.ExpectByte(0xE0);
        note.freeText = in.Bytes(static_cast<size_t>(Pair(in)));
    }
}

void Decode(ByteReader& in, NoteRecord& note, bool& headsRead)
{
    note.byte0 = in.Byte();
    note.byte1 = in.Byte();
    note.column = in.Byte();
    note.durationCode = in.Byte();
    note.flagsA = in.Byte();
    note.beamStart = note.flagsA & 2;
    note.beamEnd = note.flagsA & 4;
    note.stemGiven = note.flagsA & 8;
    note.perHeadAttributes = note.flagsA & 16;
    note.stemDown = note.flagsA & 32;
    note.small = note.flagsA & 64;
    note.hasExtras = note.perHeadAttributes;
    if (note.durationCode > 24)
        note.restPosition = in.Byte() - 50;
    int count = in.Byte();
    if (count > 20) {
        count -= 20;
        note.extra1Present = true;
        note.extra2Present = in.Byte() != 0;
    }
    note.heads.resize(count);
    for (NoteHead& head : note.heads) {
        const int position = in.Byte();
        head.position = position % 100;
        head.positionFlag = position >= 100;
    }
    if (note.extra1Present)
        for (NoteHead& head : note.heads)
            head.extra1 = in.Byte();
    if (note.extra2Present)
        for (NoteHead& head : note.heads)
            head.extra2 = in.Byte();
    if (note.perHeadAttributes)
        for (NoteHead& head : note.heads) {
            const int attributes = in.Byte();
            head.shape = attributes & 7;
            head.tieAfter = attributes & 16;
            head.tieBefore = attributes & 32;
        }
    std::stable_sort(note.heads.begin(), note.heads.end(),
                     [](const NoteHead& a, const NoteHead& b) { return a.position < b.position; });
    headsRead = true;

    // Codes beyond 48 have no note value; lengths and exponents would run wild.
    if (note.durationCode < 1 || note.durationCode > 48)
        throw DataError(0, "Notenwert-Code " + std::to_string(note.durationCode) + " ung\xC3\xBCltig");

    if (TryByte(in, 0xFD)) {
        note.extensionFlags = in.Byte();
        const int ext = note.extensionFlags;
        if (ext)
            note.hasExtras = true;
        if (ext & 64)
            in.Byte();
        if (ext & 16)
            ReadSlur(in, note);
        if (ext & 8) {
            note.hasHairpin = true;
            note.hairpinKind = in.Byte();
            for (int& value : note.hairpin)
                value = Pair(in) - 5000;
        }
        if (ext & 4)
            ReadSymbolsAndGrids(in, note);
        if (ext & 32)
            ReadTexts(in, note);
    }
    if (note.flagsA & 1)
        ReadExtendedFlags(in, note);
    if (note.extensionFlags & 1)
        ReadLastFlags(in, note);
}

} // namespace

int NoteLength(int durationCode)
{
    if (durationCode < 1 || durationCode > 48)
        return 0;
    const int base = durationCode > 24 ? durationCode - 24 : durationCode;
    const int length = 3072 >> ((base - 1) / 3);
    return base % 3 == 1 ? length * 3 / 2 : length;
}

int NoteRecord::Length() const
{
    return NoteLength(durationCode);
}

void DecodeNoteData(std::string_view data, NoteRecord& note, std::ostream& console)
{
    note = NoteRecord();
    ByteReader in(data);
    bool headsRead = false;
    try {
        Decode(in, note, headsRead);
    } catch (DataError& e) {
        console << "Lesefehler " << e.Code() << ", Tondaten defekt!\n";
        if (headsRead)
            e.SetAbort(false);
        throw;
    } catch (...) {
        console << "Unvorhergesehener Lesefehler, Tondaten defekt!\n";
        throw;
    }
}

void DecodeNoteForOutput(std::string_view data, NoteRecord& note, std::ostream& console)
{
    try {
        DecodeNoteData(data, note, console);
    } catch (const DataError& e) {
        if (e.Code() != 241 && e.Code() != 252)
            throw;
    }
}

} // namespace QMB
