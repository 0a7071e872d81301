// BinaryStream.cpp: primitive encodings, checks and error texts of the binary stream.
#include "core/stream/BinaryStream.h"
#include "core/stream/FileDamage.h"
#include "core/stream/MarkLog.h"

#include "core/diag/Assert.h"
#include "core/text/CodePage.h"
#include "core/diag/Trace.h"
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace {

constexpr uint32_t kTrue = BinaryStream::kBoolTrue;
constexpr uint32_t kFalse = BinaryStream::kBoolFalse;
constexpr int32_t kMaxIntVector = 50000;
constexpr uint32_t kMaxLongString = 60000;
// Counted runs from input that cannot tell its size are read in pieces of this
// length, so memory grows only with the data actually present.
constexpr size_t kReadPiece = 1 << 20;

[[noreturn]] void Fail(const char* text) { throw std::runtime_error(text); }

void Put32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

uint32_t Get32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

} // namespace

BinaryStream::BinaryStream() = default;

BinaryStream::BinaryStream(std::istream* in)
{
    OpenRead(in);
}

BinaryStream::~BinaryStream() = default;

// Opening another stream first gives up one this object owns, so it is
// neither leaked nor (when the new one is borrowed) mistaken for owned.
void BinaryStream::OpenRead(std::istream* in)
{
    if (in != _pIn)
        Close();
    LeaveMemory();
    _pIn = in;
    _pOut = nullptr;
    _writing = false;
    _inEnd = -2;
}

void BinaryStream::OpenAsOwner(std::unique_ptr<std::istream> in)
{
    Close();
    OpenRead(in.get());
    _ownedIn = std::move(in);
}

void BinaryStream::OpenWrite(std::ostream* out)
{
    if (out != _pOut)
        Close();
    LeaveMemory();
    _pOut = out;
    _pIn = nullptr;
    _writing = true;
}

void BinaryStream::OpenWriteAsOwner(std::unique_ptr<std::ostream> out)
{
    Close();
    OpenWrite(out.get());
    _ownedOut = std::move(out);
}

void BinaryStream::OpenReadMemory(const char* data, size_t size)
{
    Close();
    _pIn = nullptr;
    _pOut = nullptr;
    LeaveMemory();
    static const char empty = 0;
    _memIn = data ? data : &empty;
    _memSize = data ? size : 0;
    _writing = false;
    _inEnd = -2;
}

void BinaryStream::OpenWriteMemory(std::string* out)
{
    TAVRIN_ASSERT(out);
    Close();
    _pIn = nullptr;
    _pOut = nullptr;
    LeaveMemory();
    _memOut = out;
    _memPos = out->size();   // written after what the string holds
    _writing = true;
}

void BinaryStream::OpenWriteBuffer(size_t reserve)
{
    Close();
    _pIn = nullptr;
    _pOut = nullptr;
    LeaveMemory();
    _buffer.resize(std::max<size_t>(reserve, 256));
    _memOut = &_buffer;
    _ownBuffer = true;
    _ownRoom = _buffer.size();
    _writing = true;
}

std::string BinaryStream::TakeBuffer()
{
    TAVRIN_ASSERT(_ownBuffer);   // only a stream opened by OpenWriteBuffer has one
    _memLen = MemOutEnd();
    _buffer.resize(_memLen);
    // Kept bytes (an undo step) should not hold the room a larger record needed.
    if (_buffer.capacity() > 2 * _memLen + 4096)
        _buffer.shrink_to_fit();
    std::string bytes = std::move(_buffer);
    Close();
    return bytes;
}

// The stream's own buffer, grown by doubling.
bool BinaryStream::AppendToBuffer(const void* bytes, size_t count)
{
    if (!_ownBuffer)
        return false;
    const size_t end = _memPos + count;
    if (end > _buffer.size()) {
        _buffer.resize(std::max(end, _buffer.size() * 2));
        _ownRoom = _buffer.size();
    }
    std::memcpy(_buffer.data() + _memPos, bytes, count);
    _memPos = end;
    _memLen = std::max(_memLen, end);
    return true;
}

void BinaryStream::LeaveMemory()
{
    if (_ownBuffer) {
        _ownBuffer = false;
        _ownRoom = 0;
        _buffer = std::string();
        _memLen = 0;
    }
    _lastMarkPos = -1;   // a mark of the data left behind names no record of the next
    _memIn = nullptr;
    _memOut = nullptr;
    _memSize = 0;
    _memPos = 0;
    _memEnded = false;
}

std::string BinaryStream::ReadRest()
{
    if (_memIn) {
        TAVRIN_ASSERT(!_writing);
        const size_t at = std::min(_memPos, _memSize);
        std::string rest(_memIn + at, _memSize - at);
        _memPos = _memSize;
        return rest;
    }
    std::istream& in = In();
    std::string rest{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return rest;
}

void BinaryStream::Close()
{
    if (IsMemory()) {
        LeaveMemory();
        return;
    }
    if (!OwnsStream())
        return;
    if (_ownedOut && _pOut == _ownedOut.get())
        _pOut = nullptr;
    if (_ownedIn && _pIn == _ownedIn.get())
        _pIn = nullptr;
    _ownedOut.reset();
    _ownedIn.reset();
}

void BinaryStream::CloseFile()
{
    if (!OwnsStream())
        return;
    // A write error that only shows when the last bytes are flushed must not
    // pass as a successful save.
    bool failed = false;
    if (_writing && _pOut) {
        _pOut->flush();
        failed = _pOut->bad();
    }
    Close();
    if (failed)
        Fail("file write failed");
}

std::istream& BinaryStream::In()
{
    TAVRIN_ASSERT(!_writing && _pIn);   // a read on a writing or unopened stream is our bug
    return *_pIn;
}

std::ostream& BinaryStream::Out()
{
    TAVRIN_ASSERT(_writing && _pOut);   // a write on a reading or unopened stream is our bug
    return *_pOut;
}

// -- raw transfer -----------------------------------------------------------

void BinaryStream::Write(const void* bytes, size_t count)
{
    if (_memOut) {
        TAVRIN_ASSERT(_writing);
        if (AppendToBuffer(bytes, count))
            return;
        if (_memPos == _memOut->size()) {
            _memOut->append(static_cast<const char*>(bytes), count);
        } else {
            // Over bytes written before (a patched block length), perhaps past their end.
            const size_t over = std::min(count, _memOut->size() - _memPos);
            _memOut->replace(_memPos, over, static_cast<const char*>(bytes), over);
            _memOut->append(static_cast<const char*>(bytes) + over, count - over);
        }
        _memPos += count;
        return;
    }
    std::ostream& out = Out();
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    if (out.bad())
        Fail("file write failed");
}

// A read that runs into the end delivers what it got (the rest zero) and leaves
// the end-of-file flag set, so the next read throws. A read that gets nothing
// at all was started at the end and throws at once.
void BinaryStream::Read(void* bytes, size_t count)
{
    if (_memIn) {
        TAVRIN_ASSERT(!_writing);
        if (_memEnded)
            Damaged("unexpected end of file");
        const size_t got = std::min(count, _memSize - _memPos);
        std::memcpy(bytes, _memIn + _memPos, got);
        _memPos += got;
        if (got < count) {
            std::memset(static_cast<char*>(bytes) + got, 0, count - got);
            _memEnded = true;
            if (got == 0)
                Damaged("unexpected end of file");
        }
        return;
    }
    std::istream& in = In();
    if (in.eof())
        Damaged("unexpected end of file");
    if (in.fail())
        Damaged("file read failed");
    std::memset(bytes, 0, count);
    in.read(static_cast<char*>(bytes), static_cast<std::streamsize>(count));
    if (in.bad())
        Damaged("file read failed");
    if (count > 0 && in.gcount() == 0)
        Damaged("unexpected end of file");
}

int64_t BinaryStream::BytesLeft()
{
    if (_memIn)
        return _memEnded ? 0 : static_cast<int64_t>(_memSize - _memPos);
    std::istream& in = In();
    if (in.eof())
        return 0;
    std::streambuf* buf = in.rdbuf();
    if (!buf)
        return -1;
    const std::streamoff here = buf->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here < 0)
        return -1;
    if (_inEnd == -2) {
        const std::streamoff end = buf->pubseekoff(0, std::ios::end, std::ios::in);
        _inEnd = end < 0 ? -1 : static_cast<int64_t>(end);
        buf->pubseekpos(here, std::ios::in);
    }
    if (_inEnd < 0)
        return -1;
    return here >= _inEnd ? 0 : _inEnd - here;
}

void BinaryStream::ReadLength(int64_t needed)
{
    const int64_t left = BytesLeft();
    if (left >= 0 && needed > left)
        Damaged("unexpected end of file");
}

// Exactly `count` bytes or an error: at once when the input tells that fewer
// are left, else as soon as a piece comes up short.
void BinaryStream::ReadInto(std::string& s, size_t count)
{
    s.clear();
    if (count == 0)
        return;
    const int64_t left = BytesLeft();
    if (left >= 0) {
        if (static_cast<int64_t>(count) > left)
            Damaged("unexpected end of file");
        if (_memIn) {
            s.assign(_memIn + _memPos, count);
            _memPos += count;
            return;
        }
        s.resize(count);
        Read(s.data(), count);
        return;
    }
    while (s.size() < count) {
        const size_t piece = std::min(kReadPiece, count - s.size());
        const size_t at = s.size();
        s.resize(at + piece);
        Read(s.data() + at, piece);
        if (static_cast<size_t>(In().gcount()) < piece)
            Damaged("unexpected end of file");
    }
}

void BinaryStream::Write32(uint32_t v)
{
    if (PutFast<4>(v))
        return;
    unsigned char b[4];
    Put32(b, v);
    Write(b, 4);
}

void BinaryStream::Write16(uint16_t v)
{
    if (PutFast<2>(v))
        return;
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    Write(b, 2);
}

void BinaryStream::Write8(uint8_t v)
{
    if (PutFast<1>(v))
        return;
    Write(&v, 1);
}

uint32_t BinaryStream::Read32()
{
    // The common case of a snapshot: whole in memory, no call per field.
    if (_memIn && !_memEnded && _memSize - _memPos >= 4) {
        const uint32_t v = Get32(reinterpret_cast<const unsigned char*>(_memIn) + _memPos);
        _memPos += 4;
        return v;
    }
    unsigned char b[4];
    Read(b, 4);
    return Get32(b);
}

uint16_t BinaryStream::Read16()
{
    if (_memIn && !_memEnded && _memSize - _memPos >= 2) {
        const auto* p = reinterpret_cast<const unsigned char*>(_memIn) + _memPos;
        _memPos += 2;
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    unsigned char b[2];
    Read(b, 2);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint8_t BinaryStream::Read8()
{
    if (_memIn && !_memEnded && _memPos < _memSize)
        return static_cast<uint8_t>(_memIn[_memPos++]);
    uint8_t b;
    Read(&b, 1);
    return b;
}

uint32_t BinaryStream::Transfer32(uint32_t v)
{
    if (_writing) {
        Write32(v);
        return v;
    }
    return Read32();
}

uint16_t BinaryStream::Transfer16(uint16_t v)
{
    if (_writing) {
        Write16(v);
        return v;
    }
    return Read16();
}

// -- both directions --------------------------------------------------------

// A record read from bytes in memory reads most of its fields here: each one without a call more.
void BinaryStream::SerializeOut(int32_t& v)
{
    if (_writing)
        Write32(static_cast<uint32_t>(v));
    else
        v = static_cast<int32_t>(Read32());
}

void BinaryStream::SerializeOut(uint32_t& v)
{
    v = Transfer32(v);
}

void BinaryStream::SerializeOut(int16_t& v)
{
    if (_writing)
        Write16(static_cast<uint16_t>(v));
    else
        v = static_cast<int16_t>(Read16());
}

void BinaryStream::SerializeOut(uint16_t& v)
{
    v = Transfer16(v);
}

void BinaryStream::SerializeOut(char& v)
{
    if (_writing)
        Write8(static_cast<uint8_t>(v));
    else
        v = static_cast<char>(Read8());
}

void BinaryStream::SerializeOut(signed char& v)
{
    if (_writing)
        Write8(static_cast<uint8_t>(v));
    else
        v = static_cast<signed char>(Read8());
}

void BinaryStream::SerializeOut(unsigned char& v)
{
    if (_writing)
        Write8(static_cast<uint8_t>(v));
    else
        v = static_cast<unsigned char>(Read8());
}

void BinaryStream::Serialize(float& v)
{
    const uint32_t bits = Transfer32(FloatBits(v));
    std::memcpy(&v, &bits, 4);
}

void BinaryStream::Serialize(double& v)
{
    unsigned char b[8];
    if (_writing) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        Put32(b, static_cast<uint32_t>(u));
        Put32(b + 4, static_cast<uint32_t>(u >> 32));
        Write(b, 8);
    } else {
        Read(b, 8);
        const uint64_t u = uint64_t(Get32(b)) | uint64_t(Get32(b + 4)) << 32;
        std::memcpy(&v, &u, 8);
    }
}

void BinaryStream::SerializeBool(bool& v)
{
    if (_writing) {
        // Any non-zero byte in the flag is true.
        unsigned char raw;
        std::memcpy(&raw, &v, 1);
        Write32(raw ? kTrue : kFalse);
        return;
    }
    const uint32_t u = Read32();
    if (u == kTrue)
        v = true;
    else if (u == kFalse)
        v = false;
    else
        Damaged("wrong bool - data corruption", GetPos() - 4);
}

void BinaryStream::SerializeRawBool(bool& v)
{
    unsigned char raw;
    if (_writing) {
        std::memcpy(&raw, &v, 1);
        Write8(raw ? 1 : 0);
    } else {
        raw = Read8();
        v = raw != 0;
    }
}

void BinaryStream::Serialize(CPoint& p)
{
    Serialize(p.x);
    Serialize(p.y);
}

void BinaryStream::SerializeText(std::string& s)
{
    if (_writing) {
        if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            Fail("write unreasonable stringsize");
        Write32(static_cast<uint32_t>(s.size()));
        Write(s.data(), s.size());
        return;
    }
    const int32_t length = static_cast<int32_t>(Read32());
    if (length < 0)
        Damaged("read negative stringsize", GetPos() - 4);
    ReadInto(s, static_cast<size_t>(length));
}

void BinaryStream::SerializeBytes(char* buffer, int count)
{
    if (count <= 0)
        return;
    if (_writing)
        Write(buffer, static_cast<size_t>(count));
    else
        Read(buffer, static_cast<size_t>(count));
}

void BinaryStream::SerializeBytes(unsigned char* buffer, int count)
{
    SerializeBytes(reinterpret_cast<char*>(buffer), count);
}

MarkLog*& MarkLog::Current()
{
    static MarkLog* listening = nullptr;
    return listening;
}

void BinaryStream::SerializeMark(const char* tag)
{
    char four[5] = {0, 0, 0, 0, 0};
    if (_writing) {
        std::strncpy(four, tag, 4);
        if (MarkLog* log = MarkLog::Current())
            log->Note(*this, four, GetPos());
        Write(four, 4);
        return;
    }
    Read(four, 4);
    const int32_t at = GetPos() - 4;
    if (std::strncmp(four, tag, 4) != 0)   // the four characters a writer stores
        Damaged(std::string("Mark not found: ") + tag, at);
    std::memcpy(_lastMark, four, 4);
    _lastMarkPos = at;
}

void BinaryStream::SerializeVector(std::vector<int32_t>& v)
{
    if (_writing) {
        if (v.size() > static_cast<size_t>(kMaxIntVector))
            Fail("write unreasonable vectorsize");
        std::vector<unsigned char> bytes(4 + 4 * v.size());
        Put32(bytes.data(), static_cast<uint32_t>(v.size()));
        for (size_t i = 0; i < v.size(); ++i)
            Put32(bytes.data() + 4 + 4 * i, static_cast<uint32_t>(v[i]));
        Write(bytes.data(), bytes.size());
        return;
    }
    const int32_t count = static_cast<int32_t>(Read32());
    if (count > kMaxIntVector)
        Damaged("read unreasonable vectorsize", GetPos() - 4);
    if (count < 0)
        Damaged("read negative vectorsize", GetPos() - 4);
    std::string bytes;
    ReadInto(bytes, static_cast<size_t>(count) * 4);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    v.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<int32_t>(Get32(p + 4 * i));
}

void BinaryStream::SerializeVector2(std::vector<CPoint>& v)
{
    if (_writing) {
        if (v.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 8))
            Fail("write unreasonable vectorsize");
        std::vector<unsigned char> bytes(4 + 8 * v.size());
        Put32(bytes.data(), static_cast<uint32_t>(v.size()));
        for (size_t i = 0; i < v.size(); ++i) {
            Put32(bytes.data() + 4 + 8 * i, static_cast<uint32_t>(v[i].x));
            Put32(bytes.data() + 8 + 8 * i, static_cast<uint32_t>(v[i].y));
        }
        Write(bytes.data(), bytes.size());
        return;
    }
    const int32_t count = static_cast<int32_t>(Read32());
    if (count < 0)
        Damaged("read negative vectorsize", GetPos() - 4);
    std::string bytes;
    ReadInto(bytes, static_cast<size_t>(count) * 8);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    v.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = CPoint(static_cast<int32_t>(Get32(p + 8 * i)), static_cast<int32_t>(Get32(p + 8 * i + 4)));
}

void BinaryStream::SerializeVector3(std::vector<unsigned char>& v)
{
    if (_writing) {
        if (v.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            Fail("write unreasonable vectorsize");
        Write32(static_cast<uint32_t>(v.size()));
        if (!v.empty())
            Write(v.data(), v.size());
        return;
    }
    const int32_t count = static_cast<int32_t>(Read32());
    if (count < 0)
        Damaged("read negative vectorsize", GetPos() - 4);
    std::string bytes;
    ReadInto(bytes, static_cast<size_t>(count));
    v.assign(bytes.begin(), bytes.end());
}

void BinaryStream::WriteEmptyBlock()
{
    SizedBlock block(*this);
    block.End();
}

// -- one direction ----------------------------------------------------------

int32_t BinaryStream::WriteInt(int32_t v)
{
    if (!_writing)
        return 0;
    Write32(static_cast<uint32_t>(v));
    return v;
}

void BinaryStream::WriteUInt(uint32_t v)
{
    if (_writing)
        Write32(v);
}

void BinaryStream::WriteShort(int16_t v)
{
    if (_writing)
        Write16(static_cast<uint16_t>(v));
}

void BinaryStream::WriteChar(signed char v)
{
    if (_writing)
        Write8(static_cast<uint8_t>(v));
}

void BinaryStream::WriteUChar(unsigned char v)
{
    if (_writing)
        Write8(v);
}

void BinaryStream::WriteDouble(const double* v)
{
    if (!_writing)
        return;
    double d = *v;
    Serialize(d);
}

// Packed signed: one byte for -127..126; 0x80 and a 16-bit value; 0x7F and a 32-bit value.
void BinaryStream::WritePackedInt(int32_t v)
{
    if (!_writing)
        return;
    if (v >= -127 && v <= 126) {
        Write8(static_cast<uint8_t>(v));
    } else if (v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max()) {
        Write8(0x80);
        Write16(static_cast<uint16_t>(v));
    } else {
        Write8(0x7F);
        Write32(static_cast<uint32_t>(v));
    }
}

// Packed unsigned: one byte below 254; 254 and a 16-bit value; 255 and a 32-bit value.
void BinaryStream::WritePackedUInt(uint32_t v)
{
    if (!_writing)
        return;
    if (v < 254) {
        Write8(static_cast<uint8_t>(v));
    } else if (v <= 0xFFFF) {
        Write8(254);
        Write16(static_cast<uint16_t>(v));
    } else {
        Write8(255);
        Write32(v);
    }
}

int32_t BinaryStream::ReadInt()
{
    return static_cast<int32_t>(Read32());
}

int16_t BinaryStream::ReadShort()
{
    return static_cast<int16_t>(Read16());
}

uint16_t BinaryStream::ReadUShort()
{
    return Read16();
}

signed char BinaryStream::ReadChar()
{
    return static_cast<signed char>(Read8());
}

unsigned char BinaryStream::ReadUChar()
{
    return Read8();
}

void BinaryStream::ReadPackedInt(int32_t& v)
{
    if (_writing)
        return;
    // The marker byte says how many bytes follow; a marker at the very end of
    // the data is a truncated value, not one to be padded with zeros.
    const auto b = static_cast<signed char>(Read8());
    if (b == -128) {
        ReadLength(2);
        v = static_cast<int16_t>(Read16());
    } else if (b == 127) {
        ReadLength(4);
        v = static_cast<int32_t>(Read32());
    } else {
        v = b;
    }
}

void BinaryStream::ReadPackedUInt(uint32_t& v)
{
    if (_writing)
        return;
    const uint8_t b = Read8();
    if (b < 254) {
        v = b;
    } else if (b == 254) {
        ReadLength(2);
        v = Read16();
    } else {
        ReadLength(4);
        v = Read32();
    }
}

void BinaryStream::SerializeLongString(std::string& s)
{
    if (_writing) {
        if (s.size() > kMaxLongString)
            Fail("write unreasonable stringsize");
        WritePackedUInt(static_cast<uint32_t>(s.size()));
        Write(s.data(), s.size());
        return;
    }
    uint32_t length = 0;
    ReadPackedUInt(length);
    if (length > kMaxLongString)
        Damaged("read unreasonable stringsize");
    ReadInto(s, length);
}

// -- positions --------------------------------------------------------------

int32_t BinaryStream::GetPos()
{
    // Asked of the buffer, so a stream whose end-of-file flag is set still tells.
    std::streamoff pos = -1;
    if (IsMemory())
        pos = static_cast<std::streamoff>(_memPos);
    else if (_writing && _pOut && _pOut->rdbuf())
        pos = _pOut->rdbuf()->pubseekoff(0, std::ios::cur, std::ios::out);
    else if (!_writing && _pIn && _pIn->rdbuf())
        pos = _pIn->rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
    return static_cast<int32_t>(pos);
}

void BinaryStream::Seek(int32_t pos)
{
    if (IsMemory()) {
        MemorySeek(static_cast<int64_t>(pos));
        return;
    }
    if (_writing) {
        std::ostream& out = Out();
        out.seekp(pos);
        if (out.fail())
            Fail("file write failed");
    } else {
        std::istream& in = In();
        in.clear();
        in.seekg(pos);
        if (in.fail())
            Damaged("file read failed");
    }
}

// A position outside the bytes fails as a stream's seek would; a reading
// stream forgets that it ran into the end.
void BinaryStream::MemorySeek(int64_t pos)
{
    const size_t size = _memOut ? MemOutEnd() : _memSize;
    if (_ownBuffer)
        _memLen = size;   // the bytes' end, before the position leaves it
    if (pos < 0 || static_cast<uint64_t>(pos) > size) {
        if (!_writing)
            Damaged("file read failed");
        Fail("file write failed");
    }
    _memPos = static_cast<size_t>(pos);
    _memEnded = false;
}

void BinaryStream::SeekRelative(int32_t distance)
{
    if (IsMemory()) {
        MemorySeek(static_cast<int64_t>(_memPos) + distance);
        return;
    }
    if (_writing) {
        std::ostream& out = Out();
        out.seekp(distance, std::ios::cur);
        if (out.fail())
            Fail("file write failed");
    } else {
        std::istream& in = In();
        in.clear();
        in.seekg(distance, std::ios::cur);
        if (in.fail())
            Damaged("file read failed");
    }
}

void BinaryStream::Skip(int32_t count)
{
    if (count <= 0)
        return;
    if (_writing) {
        static const char zeros[256] = {};
        for (int32_t left = count; left > 0; left -= 256)
            Write(zeros, static_cast<size_t>(std::min<int32_t>(left, 256)));
        return;
    }
    ReadLength(count);
    if (_memIn) {
        if (_memEnded)
            Damaged("unexpected end of file");
        _memPos += static_cast<size_t>(count);   // within the bytes: ReadLength checked
        return;
    }
    std::istream& in = In();
    if (in.eof())
        Damaged("unexpected end of file");
    in.ignore(count);
    if (in.bad())
        Damaged("file read failed");
    if (in.gcount() < count)
        Damaged("unexpected end of file");
}

int32_t BinaryStream::CheckPos(int label)
{
    const int32_t pos = GetPos();
    if (label != 0)
        Trace("CheckPos %d = %d\n", label, pos);
    return pos;
}

uint32_t BinaryStream::GetObjectId(const void* object)
{
    if (!object)
        return 0;
    return _objectIds.IdOf(object);
}

namespace {

size_t SlotOf(const void* object, size_t mask)
{
    // Heap addresses share their low bits; the multiply spreads the rest.
    const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
    return static_cast<size_t>(((bits >> 4) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

} // namespace

uint32_t BinaryStream::ObjectIds::IdOf(const void* object)
{
    if ((_count + 1) * 4 > _slots.size() * 3)
        Grow();
    const size_t mask = _slots.size() - 1;
    for (size_t i = SlotOf(object, mask);; i = (i + 1) & mask) {
        auto& slot = _slots[i];
        if (slot.first == object)
            return slot.second;
        if (!slot.first) {
            slot = {object, static_cast<uint32_t>(++_count)};
            return slot.second;
        }
    }
}

void BinaryStream::ObjectIds::Grow()
{
    std::vector<std::pair<const void*, uint32_t>> old(std::max<size_t>(_slots.size() * 2, 64));
    old.swap(_slots);
    const size_t mask = _slots.size() - 1;
    for (const auto& slot : old) {
        if (!slot.first)
            continue;
        size_t i = SlotOf(slot.first, mask);
        while (_slots[i].first)
            i = (i + 1) & mask;
        _slots[i] = slot;
    }
}

// -- damage -----------------------------------------------------------------

void BinaryStream::Damaged(const std::string& text, int32_t at)
{
    if (at < 0)
        at = GetPos();
    throw FileDamage(text, at, RecordBeingRead());
}

std::string BinaryStream::RecordBeingRead()
{
    std::string where;
    const int32_t innerStart = _records.empty() ? 0 : _records.back().start;
    if (_lastMarkPos >= 0 && _lastMarkPos >= innerStart)
        where = "mark \"" + std::string(_lastMark, 4) + "\" (byte " + std::to_string(_lastMarkPos) + ")";
    for (auto frame = _records.rbegin(); frame != _records.rend(); ++frame) {
        if (!where.empty())
            where += " in ";
        where += frame->name;
        if (frame->index >= 0)
            where += " " + std::to_string(frame->index);
    }
    return where;
}

StreamRecord::StreamRecord(BinaryStream& s, const char* name, int32_t index) : _s(s)
{
    if (_s._writing)
        return;
    BinaryStream::RecordFrame frame{name, index, _s.GetPos(), {}, _s._lastMarkPos};
    std::memcpy(frame.outerMark, _s._lastMark, 4);
    _s._records.push_back(frame);
    _entered = true;
}

StreamRecord::~StreamRecord()
{
    if (!_entered || _s._records.empty())
        return;
    const BinaryStream::RecordFrame& frame = _s._records.back();
    std::memcpy(_s._lastMark, frame.outerMark, 4);
    _s._lastMarkPos = frame.outerMarkPos;
    _s._records.pop_back();
}

// -- file streams -----------------------------------------------------------

BinaryFileStream::BinaryFileStream(const std::string& path, char access)
{
    Open(path, access);
}

void BinaryFileStream::Open(const std::string& path, char access)
{
    if (access == 'r' || access == 'R')
        OpenInputFile(path);
    else if (access == 'w' || access == 'W')
        OpenOutputFile(path);
    else
        Fail("wrong access-character (only r or w");
}

void BinaryFileStream::OpenInputFile(const std::string& path)
{
    auto file = std::make_unique<std::ifstream>(std::filesystem::path(path), std::ios::in | std::ios::binary);
    if (!file->is_open())
        throw std::runtime_error("couldn't open file " + path);
    OpenAsOwner(std::move(file));
}

void BinaryFileStream::OpenOutputFile(const std::string& path)
{
    auto file = std::make_unique<std::ofstream>(std::filesystem::path(path),
                                                std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file->is_open())
        throw std::runtime_error("couldn't open file " + path);
    OpenWriteAsOwner(std::move(file));
}

// -- sized blocks -----------------------------------------------------------

SizedBlock::SizedBlock(BinaryStream& s) : _s(s)
{
    if (_s._writing) {
        _s.WriteInt(0);
        _start = _s.GetPos();
    } else {
        _length = _s.ReadInt();
        _start = _s.GetPos();
    }
}

void SizedBlock::End()
{
    if (_s._writing) {
        const int32_t end = _s.GetPos();
        const int32_t length = end - _start;
        if (length == 0)
            return;   // the placeholder already says 0
        _s.Seek(_start - 4);
        _s.WriteInt(length);
        _s.Seek(end);
        return;
    }
    if (_length <= 0)
        return;
    const int32_t consumed = _s.GetPos() - _start;
    const int32_t rest = _length - consumed;
    if (rest <= 0)
        return;
    _s.Skip(rest);
    _s._skippedBlocks += 1;
    _s._skippedBytes += rest;
}
