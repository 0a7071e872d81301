// BinaryStream.h: the typed, direction-neutral byte stream under native documents and undo snapshots.
//
// A record's Serialize routine hands each field, in a fixed order, to one of the
// Serialize overloads below: a writing stream writes the value, a reading stream
// reads it into the same variable. Encodings (little-endian, no tags, no padding):
//   32-bit integers 4 bytes, 16-bit 2, 8-bit 1, float 4, double 8,
//   bool 4 (0xFAB1FAB2 true, 0xBAD1BAD2 false), a raw one-byte flag 1,
//   point 8 (x then y), string int32 length + bytes, mark 4 characters,
//   vectors int32 count + elements, empty reserved block int32 length 0.
// Every "long" of a stored record is a 32-bit field (int32_t): on LP64 Linux a C++
// long is 64 bits, so the long overloads are deleted to keep the format fixed.
// A failure of the input (its end reached, a wrong mark, a bad value) is a
// FileDamage with a fixed text (see BinaryStream.cpp), the byte offset and the
// record being read; a failed write is a std::runtime_error.
#pragma once

#include "core/stream/CPoint.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BinaryStream
{
public:
    // Format version that the running program writes; readers of our own data
    // (undo snapshots, copied pieces) set _version to it so every gated field is read.
    static constexpr int16_t kCurrentVersion = 131;

    BinaryStream();   // defined where the stream types are complete
    explicit BinaryStream(std::istream* in);   // reading, not owned
    virtual ~BinaryStream();

    BinaryStream(const BinaryStream&) = delete;
    BinaryStream& operator=(const BinaryStream&) = delete;

    // Each Open first gives up (deletes) a stream the object owned before.
    void OpenRead(std::istream* in);           // reading, borrowed
    void OpenAsOwner(std::unique_ptr<std::istream> in);   // reading, owned until closed
    void OpenWrite(std::ostream* out);         // writing, borrowed
    void OpenWriteAsOwner(std::unique_ptr<std::ostream> out);
    // Memory in place of a stream, for undo snapshots and copies that never
    // touch a file. Reading borrows the bytes (they must outlive the reading);
    // writing writes into `out` at the write position, so a block length can be
    // patched after a Seek like on a stream. Errors and their texts are the
    // same as with a stream.
    void OpenReadMemory(const char* data, size_t size);
    void OpenReadMemory(const std::string& bytes) { OpenReadMemory(bytes.data(), bytes.size()); }
    void OpenWriteMemory(std::string* out);
    // Writing into a buffer of the stream's own, which nobody sees until
    // TakeBuffer hands it over and closes the stream: the fastest way to write
    // a large record (an undo snapshot) to memory.
    void OpenWriteBuffer(size_t reserve);
    std::string TakeBuffer();
    bool IsMemory() const { return _memIn || _memOut; }
    // Every byte from the read position to the end (reading only); the
    // position is then at the end.
    std::string ReadRest();
    void Close();                              // deletes the attached stream when owned
    void CloseFile();
    bool OwnsStream() const { return _ownedIn || _ownedOut; }

    // True when a field added in format `version` is to be transferred: always when
    // writing, and when reading data of that version or later.
    bool Since(int version) const { return _writing || _version >= version; }

    // -- both directions
    // Written into the stream's own buffer, a number goes there inline: an undo snapshot of
    // a voice writes millions of them.
    void Serialize(int32_t& v) { if (!PutFast<4>(static_cast<uint32_t>(v))) SerializeOut(v); }
    void Serialize(uint32_t& v) { if (!PutFast<4>(v)) SerializeOut(v); }
    void Serialize(int16_t& v) { if (!PutFast<2>(static_cast<uint16_t>(v))) SerializeOut(v); }
    void Serialize(uint16_t& v) { if (!PutFast<2>(v)) SerializeOut(v); }
    void Serialize(char& v) { if (!PutFast<1>(static_cast<uint8_t>(v))) SerializeOut(v); }
    void Serialize(signed char& v) { if (!PutFast<1>(static_cast<uint8_t>(v))) SerializeOut(v); }
    void Serialize(unsigned char& v) { if (!PutFast<1>(v)) SerializeOut(v); }
    void Serialize(float& v);
    void Serialize(double& v);
    // The 4-byte magic values; a voice's snapshot writes about ten for each event.
    static constexpr uint32_t kBoolTrue = 0xFAB1FAB2u;
    static constexpr uint32_t kBoolFalse = 0xBAD1BAD2u;
    void Serialize(bool& v)
    {
        unsigned char raw;
        std::memcpy(&raw, &v, 1);   // any non-zero byte in the flag is true
        if (!PutFast<4>(raw ? kBoolTrue : kBoolFalse))
            SerializeBool(v);
    }
    void Serialize(CPoint& p);
    // Written into the stream's own buffer, a text goes there inline too: an event's action text.
    void Serialize(std::string& s) { if (!PutTextFast(s)) SerializeText(s); }
    void Serialize(long&) = delete;            // stored longs are int32_t
    void Serialize(unsigned long&) = delete;
    void SerializePoint(CPoint& p) { Serialize(p); }
    void SerializeRawBool(bool& v);            // one byte: 0 or 1; any non-zero reads as true

    void SerializeBytes(char* buffer, int count);
    void SerializeBytes(unsigned char* buffer, int count);
    void SerializeBytes2(unsigned char* buffer, int count) { SerializeBytes(buffer, count); }

    // Writes the first four characters of `tag`; reading compares them and
    // throws "Mark not found: " + tag on a mismatch.
    void SerializeMark(const char* tag);

    // At most 50000 elements: writing more throws "write unreasonable vectorsize",
    // as a reader would refuse the count.
    void SerializeVector(std::vector<int32_t>& v);
    void SerializeVector2(std::vector<CPoint>& v);
    void SerializeVector3(std::vector<unsigned char>& v);

    // A reserved block: written empty; when reading, whatever a newer writer put
    // there is skipped and counted in _skippedBlocks and _skippedBytes.
    void WriteEmptyBlock();

    // -- writing only (no effect on a reading stream)
    int32_t WriteInt(int32_t v);               // returns v, or 0 on a reading stream
    void WriteUInt(uint32_t v);
    void WriteShort(int16_t v);
    void WriteChar(signed char v);
    void WriteUChar(unsigned char v);
    void WriteDouble(const double* v);
    void WritePackedInt(int32_t v);            // the shortest form ReadPackedInt reads
    void WritePackedUInt(uint32_t v);

    // -- reading only (on a writing stream a failed TAVRIN_ASSERT: that is our bug)
    int32_t ReadInt();
    int16_t ReadShort();
    uint16_t ReadUShort();
    signed char ReadChar();
    unsigned char ReadUChar();
    void ReadPackedInt(int32_t& v);            // no effect on a writing stream
    void ReadPackedUInt(uint32_t& v);          // no effect on a writing stream
    // Packed length (at most 60000) and bytes; writing writes the same form.
    void SerializeLongString(std::string& s);

    // -- positions
    int32_t GetPos();
    void Seek(int32_t pos);
    void SeekRelative(int32_t distance);
    void Skip(int32_t count);                  // reading: step over; writing: zero bytes
    int32_t CheckPos(int label);               // label != 0 also traces the position

    // Bytes between the read position and the end of the input, or -1 when the
    // input cannot tell (not seekable). Lengths read from the data are checked
    // against it so a corrupt count never allocates more than the data holds.
    int64_t BytesLeft();

    // The 32-bit identifier under which a writer stores a reference to an object
    // (an event, a span): 0 for null, else 1, 2, 3 ... in order of first request,
    // unique within this stream. Addresses do not fit 32 bits, so records never
    // write them; the record that writes the object and every record that refers
    // to it ask here and get the same number.
    uint32_t GetObjectId(const void* object);

    // -- damage
    // Throws FileDamage with `text`, the byte offset `at` (-1: the read
    // position) and the record being read. A record's reader calls it for a
    // value it refuses, with the value in the text.
    [[noreturn]] void Damaged(const std::string& text, int32_t at = -1);
    // The record being read, for a damage report: the last mark read inside the
    // innermost named record (StreamRecord) and that record's name; empty when none.
    std::string RecordBeingRead();

    int16_t _version = -1;
    int16_t _subVersion = -1;
    int32_t _contextIndex[5] = {-1, -1, -1, -1, -1};
    int32_t _skippedBlocks = 0;
    int32_t _skippedBytes = 0;
    bool _writing = false;
    std::istream* _pIn = nullptr;
    std::ostream* _pOut = nullptr;             // borrowed, or _ownedOut
    unsigned char _options[4] = {0, 0, 0, 0};

private:
    // -- the stream's own buffer
    size_t MemOutEnd() const { return _ownBuffer ? std::max(_memLen, _memPos) : _memOut->size(); }
    bool AppendToBuffer(const void* bytes, size_t count);
    // The low `Bytes` bytes of `v`, little-endian as every number of the format, straight
    // into the stream's own buffer; false when it is not written there or has no room.
    template <size_t Bytes>
    bool PutFast(uint32_t v)
    {
        const size_t at = _memPos, end = at + Bytes;
        if (end > _ownRoom)
            return false;
        char* p = &_buffer[at];
        if constexpr (std::endian::native == std::endian::little) {
            // One store of the number as it stands in memory: a loop of byte stores is not
            // unrolled, and a voice's snapshot writes millions of numbers.
            if constexpr (Bytes == 4) {
                std::memcpy(p, &v, 4);
            } else if constexpr (Bytes == 2) {
                const auto low = static_cast<uint16_t>(v);
                std::memcpy(p, &low, 2);
            } else {
                *p = static_cast<char>(v);
            }
        } else {
            for (size_t k = 0; k < Bytes; ++k)
                p[k] = static_cast<char>(v >> (8 * k));
        }
        _memPos = end;   // the end of the bytes follows from it until the next seek
        return true;
    }
    bool PutTextFast(const std::string& s)
    {
        const size_t n = s.size();
        if (n > 0x7fffffffu || _memPos + 4 + n > _ownRoom)
            return false;
        PutFast<4>(static_cast<uint32_t>(n));
        if (n > 0)
            std::memcpy(&_buffer[_memPos], s.data(), n);
        _memPos += n;
        return true;
    }
    void SerializeText(std::string& s);
    void SerializeBool(bool& v);
    void SerializeOut(int32_t& v);
    void SerializeOut(uint32_t& v);
    void SerializeOut(int16_t& v);
    void SerializeOut(uint16_t& v);
    void SerializeOut(char& v);
    void SerializeOut(signed char& v);
    void SerializeOut(unsigned char& v);

    void Write(const void* bytes, size_t count);
    void Read(void* bytes, size_t count);
    void ReadLength(int64_t needed);           // throws when fewer bytes are left
    void ReadInto(std::string& s, size_t count);
    uint32_t Transfer32(uint32_t v);
    uint16_t Transfer16(uint16_t v);
    uint32_t Read32();
    uint16_t Read16();
    uint8_t Read8();
    void Write32(uint32_t v);
    void Write16(uint16_t v);
    void Write8(uint8_t v);
    std::istream& In();
    std::ostream& Out();
    void LeaveMemory();
    void MemorySeek(int64_t pos);

    std::unique_ptr<std::istream> _ownedIn;    // the input when the stream owns it
    std::unique_ptr<std::ostream> _ownedOut;   // the output when the stream owns it
    int64_t _inEnd = -2;   // end offset of the input; -2 not yet asked, -1 unknown
    // Memory mode: the borrowed input or output and the position in it. A read
    // that runs past the end sets _memEnded, as the end-of-file flag of a stream.
    const char* _memIn = nullptr;
    std::string* _memOut = nullptr;
    size_t _memSize = 0;
    size_t _memPos = 0;
    bool _memEnded = false;
    // The stream's own buffer (OpenWriteBuffer): grown ahead of the writing, so
    // its bytes end at the later of _memLen and _memPos, not at its size. _memLen is
    // brought up to the position before a seek, not at every number written.
    std::string _buffer;
    size_t _memLen = 0;
    bool _ownBuffer = false;
    // The own buffer's size while the stream writes into it, else 0: the one bound a number
    // written inline is checked against (a stream only writes into its own buffer).
    size_t _ownRoom = 0;
    // The identifiers given so far, by open addressing: a voice's snapshot asks
    // for thousands of them, and a hash node apiece cost more than the writing.
    class ObjectIds
    {
    public:
        uint32_t IdOf(const void* object);   // the next number at the first request
    private:
        void Grow();
        std::vector<std::pair<const void*, uint32_t>> _slots;   // empty slot: null
        size_t _count = 0;
    };
    ObjectIds _objectIds;

    friend class StreamRecord;
    struct RecordFrame
    {
        const char* name;
        int32_t index;
        int32_t start;
        char outerMark[4];      // the last mark read before the record, again when it ends
        int32_t outerMarkPos;
    };
    std::vector<RecordFrame> _records;   // named records being read, innermost last
    char _lastMark[4] = {0, 0, 0, 0};   // the last mark read, and where it began
    int32_t _lastMarkPos = -1;
};

// Names the record a reader is in while it lives, so that damage found inside
// says where: StreamRecord record(s, "document element", i). Costs nothing on
// a writing stream.
class StreamRecord
{
public:
    StreamRecord(BinaryStream& s, const char* name, int32_t index = -1);
    ~StreamRecord();
    StreamRecord(const StreamRecord&) = delete;
    StreamRecord& operator=(const StreamRecord&) = delete;

private:
    BinaryStream& _s;
    bool _entered = false;
};

// A file opened by the stream itself: access 'r'/'R' reads, 'w'/'W' writes
// (created or truncated). The path is a Windows-1252 text.
class BinaryFileStream : public BinaryStream
{
public:
    BinaryFileStream(const std::string& path, char access);

    void Open(const std::string& path, char access);
    void OpenInputFile(const std::string& path);   // throws "couldn't open file " + path
    void OpenOutputFile(const std::string& path);
};

// A length-prefixed block. Writing reserves the 32-bit length and patches it in
// End() with the bytes written since; reading reads the length and End() steps
// over what the reader did not consume, counting it as skipped.
class SizedBlock
{
public:
    explicit SizedBlock(BinaryStream& s);
    void End();
    // Reading: the stored length (0 for a block written empty).
    int32_t Length() const { return _length; }

private:
    BinaryStream& _s;
    int32_t _start = 0;   // position after the length field
    int32_t _length = 0;
};
