// ByteReader.h: big-endian reading of ZOK data from a byte string, with every read bounds-checked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace QMB {

// Reads words and longs high byte first. Every read that would pass the end of
// the data throws `DataError` (code 0) naming the byte offset, so a truncated
// file can never be taken for one whose missing bytes are zero. `base` is
// added to the offsets in messages when the reader works on a piece of a larger
// file.
class ByteReader
{
public:
    explicit ByteReader(std::string_view data, size_t base = 0) : _data(data), _base(base) {}

    uint8_t Byte();
    int SignedByte();
    int Word();          // 16 bits, signed
    int UnsignedWord();  // 16 bits
    int32_t Long();      // 32 bits, signed
    std::string String(); // word length, then that many bytes
    std::string Bytes(size_t count);
    void Skip(size_t count);

    // Throw `DataError` with the expected value as code when the byte differs.
    void ExpectByte(uint8_t expected);
    void ExpectMarker();  // 0xFF 0xFF, else code 255

    // A byte that may be absent: false at the end.
    bool PeekByte(uint8_t& value) const;
    bool AtEnd() const { return _pos >= _data.size(); }
    size_t Remaining() const { return _data.size() - _pos; }
    size_t Offset() const { return _base + _pos; }  // position for messages

    [[noreturn]] void Fail(int code, const std::string& what) const;

private:
    void Need(size_t count) const;

    std::string_view _data;
    size_t _base = 0;
    size_t _pos = 0;
};

} // namespace QMB
