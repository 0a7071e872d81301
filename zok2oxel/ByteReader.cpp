// ByteReader.cpp: big-endian reading of ZOK data from a byte string, with every read bounds-checked.
#include "zok2oxel/ByteReader.h"

#include "zok2oxel/DataError.h"

namespace QMB {

void ByteReader::Fail(int code, const std::string& what) const
{
    throw DataError(code, what + " bei Byte " + std::to_string(Offset()));
}

void ByteReader::Need(size_t count) const
{
    if (count > Remaining())
        Fail(0, "Unerwartetes Dateiende (" + std::to_string(count) + " Bytes gebraucht, "
                    + std::to_string(Remaining()) + " vorhanden)");
}

uint8_t ByteReader::Byte()
{
    Need(1);
    return static_cast<uint8_t>(_data[_pos++]);
}

int ByteReader::SignedByte()
{
    return static_cast<int8_t>(Byte());
}

int ByteReader::UnsignedWord()
{
    Need(2);
    const int high = static_cast<uint8_t>(_data[_pos]);
    const int low = static_cast<uint8_t>(_data[_pos + 1]);
    _pos += 2;
    return high * 256 + low;
}

int ByteReader::Word()
{
    return static_cast<int16_t>(static_cast<uint16_t>(UnsignedWord()));
}

int32_t ByteReader::Long()
{
    Need(4);
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<uint8_t>(_data[_pos++]);
    return static_cast<int32_t>(value);
}

std::string ByteReader::String()
{
    const int length = Word();
    if (length < 0) {
        _pos -= 2;
        Fail(0, "Negative Textlänge " + std::to_string(length));
    }
    return Bytes(static_cast<size_t>(length));
}

std::string ByteReader::Bytes(size_t count)
{
    Need(count);
    std::string out(_data.substr(_pos, count));
    _pos += count;
    return out;
}

void ByteReader::Skip(size_t count)
{
    Need(count);
    _pos += count;
}

// A marker missing at the end of the data is reported as that marker missing.
void ByteReader::ExpectByte(uint8_t expected)
{
    if (AtEnd())
        Fail(expected, "Kontrollbyte " + std::to_string(expected) + " erwartet, Datenende erreicht");
    const uint8_t got = Byte();
    if (got != expected) {
        --_pos;
        Fail(expected, "Kontrollbyte " + std::to_string(expected) + " erwartet, "
                           + std::to_string(got) + " gelesen");
    }
}

void ByteReader::ExpectMarker()
{
    if (Remaining() < 2 || static_cast<uint8_t>(_data[_pos]) != 0xFF || static_cast<uint8_t>(_data[_pos + 1]) != 0xFF)
        Fail(255, "Marke FF FF fehlt");
    _pos += 2;
}

bool ByteReader::PeekByte(uint8_t& value) const
{
    if (AtEnd())
        return false;
    value = static_cast<uint8_t>(_data[_pos]);
    return true;
}

} // namespace QMB
