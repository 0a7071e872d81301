// BinaryStreamTest.cpp: the stream's encodings, round trips, error texts, reserved blocks, packed values and file streams.
#include "core/stream/BinaryStream.h"
#include "core/stream/FileDamage.h"

#include "core/diag/Trace.h"
#include "testing/StreamTestSupport.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <streambuf>

namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

std::string Hex(const std::string& bytes)
{
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

// The bytes that `write` produces on a writing stream.
std::string Written(const std::function<void(BinaryStream&)>& write)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    write(s);
    return out.str();
}

// Runs `read` over `bytes` (from a string stream, or straight from memory);
// returns the exception text, or "" when none was thrown.
// What a read of `bytes` fails with: the error text ("" when it does not fail)
// and the byte offset a FileDamage reports (-2 for any other error).
struct ReadFailure
{
    std::string what;
    int64_t at = -2;
};

ReadFailure FailureOf(const std::string& bytes, const std::function<void(BinaryStream&)>& read, bool memory)
{
    std::istringstream in(bytes);
    BinaryStream s;
    if (memory)
        s.OpenReadMemory(bytes);
    else
        s.OpenRead(&in);
    try {
        read(s);
    } catch (const FileDamage& e) {
        return {e.what(), e.Offset()};
    } catch (const std::runtime_error& e) {
        return {e.what(), -2};
    }
    return {};
}

std::string ReadError(const std::string& bytes, const std::function<void(BinaryStream&)>& read, bool memory = false)
{
    return FailureOf(bytes, read, memory).what;
}

int64_t DamageOffset(const std::string& bytes, const std::function<void(BinaryStream&)>& read, bool memory)
{
    return FailureOf(bytes, read, memory).at;
}

// An input that cannot seek or tell its size, as a pipe.
class UnseekableBuf : public std::streambuf
{
public:
    explicit UnseekableBuf(std::string data) : _data(std::move(data))
    {
        char* p = _data.data();
        setg(p, p, p + _data.size());
    }

private:
    std::string _data;
};

// Every write fails, as on a full disk.
class FailingOutBuf : public std::streambuf
{
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// Every read fails with an error of the device.
class FailingInBuf : public std::streambuf
{
protected:
    int_type underflow() override { throw std::ios_base::failure("device error"); }
};

} // namespace

TEST(BinaryStream, EncodingsAreLittleEndianWithFixedWidths)
{
    struct Case {
        const char* what;
        std::function<void(BinaryStream&)> write;
        const char* hex;
    };
    const Case cases[] = {
        {"int32 -1", [](BinaryStream& s) { int32_t v = -1; s.Serialize(v); }, "FF FF FF FF"},
        {"int32", [](BinaryStream& s) { int32_t v = 0x12345678; s.Serialize(v); }, "78 56 34 12"},
        {"uint32", [](BinaryStream& s) { uint32_t v = 0xFAB1FAB2; s.Serialize(v); }, "B2 FA B1 FA"},
        {"int16", [](BinaryStream& s) { int16_t v = 0x7FFF; s.Serialize(v); }, "FF 7F"},
        {"uint16", [](BinaryStream& s) { uint16_t v = 0x1234; s.Serialize(v); }, "34 12"},
        {"char", [](BinaryStream& s) { char v = 'A'; s.Serialize(v); }, "41"},
        {"signed char", [](BinaryStream& s) { signed char v = -2; s.Serialize(v); }, "FE"},
        {"unsigned char", [](BinaryStream& s) { unsigned char v = 255; s.Serialize(v); }, "FF"},
        {"float", [](BinaryStream& s) { float v = 1.5f; s.Serialize(v); }, "00 00 C0 3F"},
        {"double", [](BinaryStream& s) { double v = 1.5; s.Serialize(v); }, "00 00 00 00 00 00 F8 3F"},
        {"true", [](BinaryStream& s) { bool v = true; s.Serialize(v); }, "B2 FA B1 FA"},
        {"false", [](BinaryStream& s) { bool v = false; s.Serialize(v); }, "D2 BA D1 BA"},
        {"raw bool", [](BinaryStream& s) { bool v = true; s.SerializeRawBool(v); }, "01"},
        {"point", [](BinaryStream& s) { CPoint p(1, -2); s.Serialize(p); }, "01 00 00 00 FE FF FF FF"},
        {"string", [](BinaryStream& s) { std::string t = "ab"; s.Serialize(t); }, "02 00 00 00 61 62"},
        {"empty string", [](BinaryStream& s) { std::string t; s.Serialize(t); }, "00 00 00 00"},
        {"mark", [](BinaryStream& s) { s.SerializeMark("STAF"); }, "53 54 41 46"},
        {"bytes", [](BinaryStream& s) { char b[3] = {1, 2, 3}; s.SerializeBytes(b, 3); }, "01 02 03"},
        {"int vector", [](BinaryStream& s) { std::vector<int32_t> v{1, -1}; s.SerializeVector(v); },
         "02 00 00 00 01 00 00 00 FF FF FF FF"},
        {"point vector", [](BinaryStream& s) { std::vector<CPoint> v{{3, 4}}; s.SerializeVector2(v); },
         "01 00 00 00 03 00 00 00 04 00 00 00"},
        {"byte vector", [](BinaryStream& s) { std::vector<unsigned char> v{7, 8}; s.SerializeVector3(v); },
         "02 00 00 00 07 08"},
        {"empty block", [](BinaryStream& s) { s.WriteEmptyBlock(); }, "00 00 00 00"},
        {"skip", [](BinaryStream& s) { s.Skip(3); }, "00 00 00"},
        {"long string", [](BinaryStream& s) { std::string t = "xy"; s.SerializeLongString(t); }, "02 78 79"},
        {"write int", [](BinaryStream& s) { EXPECT_EQ(s.WriteInt(-2), -2); }, "FE FF FF FF"},
        {"write uint", [](BinaryStream& s) { s.WriteUInt(1); }, "01 00 00 00"},
        {"write short", [](BinaryStream& s) { s.WriteShort(-1); }, "FF FF"},
        {"write chars", [](BinaryStream& s) { s.WriteChar(-1); s.WriteUChar(2); }, "FF 02"},
        {"write double", [](BinaryStream& s) { const double d = -2.0; s.WriteDouble(&d); },
         "00 00 00 00 00 00 00 C0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Hex(Written(c.write)), c.hex);
    }
}

// One field of every kind, transferred by one routine in both directions as
// records do.
struct AllKinds
{
    int32_t i32 = 0, i32min = 0;
    uint32_t u32 = 0;
    int16_t i16 = 0, i16min = 0;
    uint16_t u16 = 0;
    char ch = 0;
    signed char sc = 0;
    unsigned char uc = 0;
    float fl = 0;
    double db = 0;
    bool t = false, f = true, raw = false;
    CPoint pt;
    std::string empty = "x", text, big, allBytes, longString;
    std::vector<int32_t> ints{9};
    std::vector<CPoint> points;
    std::vector<unsigned char> bytes;
    std::array<char, 4> block{};

    void Serialize(BinaryStream& s)
    {
        s.SerializeMark("HEAD");
        s.Serialize(i32); s.Serialize(i32min); s.Serialize(u32);
        s.Serialize(i16); s.Serialize(i16min); s.Serialize(u16);
        s.Serialize(ch); s.Serialize(sc); s.Serialize(uc);
        s.Serialize(fl); s.Serialize(db);
        s.Serialize(t); s.Serialize(f); s.SerializeRawBool(raw);
        s.Serialize(pt);
        s.Serialize(empty); s.Serialize(text); s.Serialize(big); s.Serialize(allBytes);
        s.SerializeVector(ints); s.SerializeVector2(points); s.SerializeVector3(bytes);
        s.WriteEmptyBlock();
        s.SerializeBytes(block.data(), 4);
        s.SerializeLongString(longString);
        s.SerializeMark("TAIL");
    }

    friend bool operator==(const AllKinds&, const AllKinds&) = default;
};

TEST(BinaryStream, EveryRecordKindRoundTrips)
{
    AllKinds written;
    written.i32 = -1;
    written.i32min = std::numeric_limits<int32_t>::min();
    written.u32 = 0xFFFFFFFF;
    written.i16 = 0x7FFF;
    written.i16min = -32768;
    written.u16 = 0xFFFF;
    written.ch = '\x80';
    written.sc = -128;
    written.uc = 255;
    written.fl = 1.5f;
    written.db = -1e300;
    written.t = true;
    written.f = false;
    written.raw = true;
    written.pt = CPoint(-5, 7);
    written.empty = "";
    written.text = "Fa\xE7" "ade & %s";
    written.big = std::string(70000, '\xE9');
    for (int b = 0; b < 256; ++b)
        written.allBytes += static_cast<char>(b);
    written.longString = std::string(60000, 'q');
    written.ints = {0, -1, 50000, std::numeric_limits<int32_t>::max()};
    written.points = {{1, 2}, {-3, -4}};
    written.bytes = {0, 127, 255};
    written.block = {'a', 'b', 'c', 'd'};

    const std::string data = Written([&](BinaryStream& s) { written.Serialize(s); });
    std::istringstream in(data);
    BinaryStream s(&in);
    AllKinds read;
    read.Serialize(s);
    EXPECT_TRUE(read == written);
    EXPECT_EQ(read.big, written.big);
    EXPECT_EQ(read.ints, written.ints);
    EXPECT_EQ(s._skippedBlocks, 0);
    EXPECT_EQ(s._skippedBytes, 0);
    EXPECT_EQ(s.BytesLeft(), 0);
}

TEST(BinaryStream, BoolWritesAnyNonZeroByteAsTrue)
{
    bool odd;
    const unsigned char two = 2;
    std::memcpy(&odd, &two, 1);
    EXPECT_EQ(Hex(Written([&](BinaryStream& s) { s.Serialize(odd); })), "B2 FA B1 FA");
    EXPECT_EQ(Hex(Written([&](BinaryStream& s) { s.SerializeRawBool(odd); })), "01");
}

TEST(BinaryStream, CorruptOrShortDataGivesTheExactErrorText)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::function<void(BinaryStream&)> read;
        const char* error;
        int64_t at;   // the byte offset the error reports
    };
    auto readBool = [](BinaryStream& s) { bool b; s.Serialize(b); };
    auto readString = [](BinaryStream& s) { std::string t; s.Serialize(t); };
    auto readInts = [](BinaryStream& s) { std::vector<int32_t> v; s.SerializeVector(v); };
    auto readPoints = [](BinaryStream& s) { std::vector<CPoint> v; s.SerializeVector2(v); };
    auto readBytes = [](BinaryStream& s) { std::vector<unsigned char> v; s.SerializeVector3(v); };
    auto readLong = [](BinaryStream& s) { std::string t; s.SerializeLongString(t); };
    auto readInt = [](BinaryStream& s) { s.ReadInt(); };
    auto readPacked = [](BinaryStream& s) { int32_t v; s.ReadPackedInt(v); };
    auto readPackedU = [](BinaryStream& s) { uint32_t v; s.ReadPackedUInt(v); };
    const std::string negative = Bytes({0xFF, 0xFF, 0xFF, 0xFF});
    const std::string huge = Bytes({0xFF, 0xFF, 0xFF, 0x7F});

    const Case cases[] = {
        {"bool of 1", Bytes({1, 0, 0, 0}), readBool, "wrong bool - data corruption", 0},
        {"bool of true bytes reversed", Bytes({0xFA, 0xB1, 0xFA, 0xB2}), readBool, "wrong bool - data corruption", 0},
        {"string length -1", negative, readString, "read negative stringsize", 0},
        {"int vector count -1", negative, readInts, "read negative vectorsize", 0},
        {"int vector count 50001", Bytes({0x51, 0xC3, 0, 0}), readInts, "read unreasonable vectorsize", 0},
        {"point vector count -1", negative, readPoints, "read negative vectorsize", 0},
        {"byte vector count -1", negative, readBytes, "read negative vectorsize", 0},
        {"mark VOIC where STAF is stored", "STAF", [](BinaryStream& s) { s.SerializeMark("VOIC"); },
         "Mark not found: VOIC", 0},
        {"packed string length 60001", Bytes({0xFE, 0x61, 0xEA}), readLong, "read unreasonable stringsize", 3},
        {"read at the end", "", readInt, "unexpected end of file", 0},
        // Lengths beyond the data fail at once instead of allocating them.
        {"string longer than the data", Bytes({100, 0, 0, 0, 'a', 'b', 'c'}), readString, "unexpected end of file", 4},
        {"string of 2 GB", huge + "abc", readString, "unexpected end of file", 4},
        {"int vector beyond the data", Bytes({3, 0, 0, 0, 1, 0, 0, 0}), readInts, "unexpected end of file", 4},
        {"point vector of 2 GB", huge, readPoints, "unexpected end of file", 4},
        {"byte vector of 2 GB", huge + "x", readBytes, "unexpected end of file", 4},
        {"packed string beyond the data", Bytes({5, 'a'}), readLong, "unexpected end of file", 1},
        {"packed int 16-bit cut", Bytes({0x80, 0x01}), readPacked, "unexpected end of file", 1},
        {"packed int 32-bit cut", Bytes({0x7F, 1, 2, 3}), readPacked, "unexpected end of file", 1},
        {"packed uint 16-bit cut", Bytes({0xFE, 0x01}), readPackedU, "unexpected end of file", 1},
        {"packed uint 32-bit cut", Bytes({0xFF, 1, 2}), readPackedU, "unexpected end of file", 1},
        {"skip beyond the data", "ab", [](BinaryStream& s) { s.Skip(3); }, "unexpected end of file", 0},
        {"reserved block beyond the data", Bytes({9, 0, 0, 0, 1}), [](BinaryStream& s) { s.WriteEmptyBlock(); },
         "unexpected end of file", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadError(c.bytes, c.read), c.error);
        EXPECT_EQ(ReadError(c.bytes, c.read, true), c.error);
        EXPECT_EQ(DamageOffset(c.bytes, c.read, false), c.at);
        EXPECT_EQ(DamageOffset(c.bytes, c.read, true), c.at);
    }
}

// Damage names the record being read: the last mark read inside the innermost
// named record, and the records around it. Leaving a record forgets its marks.
TEST(BinaryStream, DamageNamesTheRecordBeingRead)
{
    const std::string bytes = std::string("HEAD") + "VOBJ" + "STAF" + Bytes({1, 0, 0, 0}) + "TRAI" + Bytes({2, 0, 0, 0});
    for (bool memory : {false, true}) {
        SCOPED_TRACE(memory ? "memory" : "stream");
        std::istringstream in(bytes);
        BinaryStream s;
        if (memory)
            s.OpenReadMemory(bytes);
        else
            s.OpenRead(&in);
        s.SerializeMark("HEAD");
        EXPECT_EQ(s.RecordBeingRead(), "mark \"HEAD\" (byte 0)");
        {
            StreamRecord element(s, "document element", 2);
            EXPECT_EQ(s.RecordBeingRead(), "document element 2");
            s.SerializeMark("VOBJ");
            StreamRecord staff(s, "staff");
            s.SerializeMark("STAF");
            try {
                bool b = false;
                s.Serialize(b);
                ADD_FAILURE() << "a bool of 1 was read";
            } catch (const FileDamage& e) {
                EXPECT_STREQ(e.what(), "wrong bool - data corruption");
                EXPECT_EQ(e.Offset(), 12);
                EXPECT_EQ(e.Record(), "mark \"STAF\" (byte 8) in staff in document element 2");
                EXPECT_EQ(e.Report(), "wrong bool - data corruption\n"
                                      "at byte 12, in mark \"STAF\" (byte 8) in staff in document element 2");
            }
        }
        EXPECT_EQ(s.RecordBeingRead(), "mark \"HEAD\" (byte 0)");
        s.SerializeMark("TRAI");
        try {
            s.SerializeMark("ENDE");
            ADD_FAILURE() << "a wrong mark was read";
        } catch (const FileDamage& e) {
            EXPECT_EQ(e.Report(), "Mark not found: ENDE\nat byte 20, in mark \"TRAI\" (byte 16)");
        }
    }
}

TEST(FileDamage, ReportLeavesOutWhatIsNotKnown)
{
    EXPECT_EQ(FileDamage("bad", -1, "").Report(), "bad");
    EXPECT_EQ(FileDamage("bad", 7, "").Report(), "bad\nat byte 7");
    EXPECT_EQ(FileDamage("bad", -1, "piece").Report(), "bad\nin piece");
    EXPECT_EQ(ReadFailureText(std::runtime_error("plain")), "plain");
    EXPECT_EQ(ReadFailureText(FileDamage("bad", 3, "trailer")), "bad\nat byte 3, in trailer");
}

// In a checked build a handler that carries on passes our own bugs on and keeps
// only damage of the input.
TEST(FileDamage, HandlersPassOnOwnBugsAndKeepDamage)
{
    auto handle = [](const std::function<void()>& body) {
        try {
            body();
        } catch (const std::exception&) {
            PassOnOwnBug();
            return true;   // skipped
        }
        return false;
    };
    EXPECT_TRUE(handle([] { throw FileDamage("bad", 1, ""); }));
#if defined(TAVRIN_CHECKED) || !defined(NDEBUG)
    EXPECT_THROW(handle([] { throw std::out_of_range("index 9 of 3"); }), std::out_of_range);
    EXPECT_THROW(handle([] { throw std::runtime_error("our text"); }), std::runtime_error);
#else
    EXPECT_TRUE(handle([] { throw std::out_of_range("index 9 of 3"); }));
#endif
}

TEST(BinaryStream, CorruptBoolLeavesTheVariableAlone)
{
    for (bool before : {true, false}) {
        bool b = before;
        EXPECT_EQ(ReadError(Bytes({1, 0, 0, 0}), [&](BinaryStream& s) { s.Serialize(b); }),
                  "wrong bool - data corruption");
        EXPECT_EQ(b, before);
    }
}

TEST(BinaryStream, IntegerVectorOfTheLimitIsAccepted)
{
    std::vector<int32_t> v(50000, 7);
    std::istringstream in(Written([&](BinaryStream& s) { s.SerializeVector(v); }));
    BinaryStream s(&in);
    std::vector<int32_t> back;
    s.SerializeVector(back);
    EXPECT_EQ(back, v);
}

TEST(BinaryStream, ShortReadThrowsOnTheNextRead)
{
    std::istringstream in(Bytes({1, 2}));
    BinaryStream s(&in);
    int32_t v = -1;
    EXPECT_NO_THROW(s.Serialize(v));
    EXPECT_EQ(v, 0x0201);   // what arrived; the rest is zero
    try {
        s.ReadUChar();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unexpected end of file");
    }
}

TEST(BinaryStream, FailingDevicesReportReadAndWriteFailures)
{
    FailingOutBuf outBuf;
    std::ostream out(&outBuf);
    BinaryStream w;
    w.OpenWrite(&out);
    int32_t v = 1;
    try {
        w.Serialize(v);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "file write failed");
    }

    FailingInBuf inBuf;
    std::istream in(&inBuf);
    BinaryStream r(&in);
    try {
        r.Serialize(v);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "file read failed");
    }
}

TEST(BinaryStream, ReservedBlocksAreSkippedAndCounted)
{
    // An empty block reads back without touching the counters.
    {
        std::istringstream in(Written([](BinaryStream& s) { s.WriteEmptyBlock(); s.WriteInt(5); }));
        BinaryStream s(&in);
        s.WriteEmptyBlock();
        EXPECT_EQ(s.ReadInt(), 5);
        EXPECT_EQ(s._skippedBlocks, 0);
        EXPECT_EQ(s._skippedBytes, 0);
    }
    // What a newer writer stored in the block is stepped over.
    {
        std::istringstream in(Bytes({12, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x2A, 0, 0, 0}));
        BinaryStream s(&in);
        s.WriteEmptyBlock();
        EXPECT_EQ(s.ReadInt(), 42);
        EXPECT_EQ(s._skippedBlocks, 1);
        EXPECT_EQ(s._skippedBytes, 12);
    }
    // A negative stored length skips nothing.
    {
        std::istringstream in(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0}));
        BinaryStream s(&in);
        s.WriteEmptyBlock();
        EXPECT_EQ(s.ReadInt(), 3);
        EXPECT_EQ(s._skippedBlocks, 0);
    }
}

TEST(BinaryStream, SizedBlockPatchesItsLengthAndOldReadersSkipTheRest)
{
    const std::string data = Written([](BinaryStream& s) {
        SizedBlock block(s);
        s.WriteInt(1);
        s.WriteInt(2);   // a field an older reader does not know
        block.End();
        s.WriteShort(9);
    });
    EXPECT_EQ(Hex(data), "08 00 00 00 01 00 00 00 02 00 00 00 09 00");

    std::istringstream in(data);
    BinaryStream s(&in);
    SizedBlock block(s);
    EXPECT_EQ(s.ReadInt(), 1);
    block.End();
    EXPECT_EQ(s.ReadShort(), 9);
    EXPECT_EQ(s._skippedBlocks, 1);
    EXPECT_EQ(s._skippedBytes, 4);
}

// A packed integer read from `bytes`, and the bytes that writing one gives.
int64_t ReadPacked(const std::string& bytes, bool isSigned, int64_t* left = nullptr)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    int32_t i = 0;
    uint32_t u = 0;
    if (isSigned)
        s.ReadPackedInt(i);
    else
        s.ReadPackedUInt(u);
    if (left)
        *left = s.BytesLeft();
    return isSigned ? int64_t(i) : int64_t(u);
}

std::string WritePacked(int64_t value, bool isSigned)
{
    return Written([&](BinaryStream& s) {
        if (isSigned)
            s.WritePackedInt(static_cast<int32_t>(value));
        else
            s.WritePackedUInt(static_cast<uint32_t>(value));
    });
}

TEST(BinaryStream, PackedIntegersReadTheirThreeForms)
{
    struct Case { bool isSigned; std::string bytes; int64_t value; };
    const Case cases[] = {
        {true, Bytes({0x80, 0xFF, 0x7F}), 32767},
        {true, Bytes({0x7F, 1, 0, 0, 0}), 1},
        {true, Bytes({0xFE}), -2},
        {true, Bytes({0x80, 0x00, 0x80}), -32768},
        {false, Bytes({0xFE, 0x34, 0x12}), 0x1234},
        {false, Bytes({0xFD}), 253},
        {false, Bytes({0xFF, 0x78, 0x56, 0x34, 0x12}), 0x12345678},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.bytes));
        EXPECT_EQ(ReadPacked(c.bytes, c.isSigned), c.value);
    }
}

TEST(BinaryStream, PackedIntegersRoundTripAtTheirBoundaries)
{
    struct Case { bool isSigned; int64_t value; size_t size; };
    const Case cases[] = {
        {true, std::numeric_limits<int32_t>::min(), 5}, {true, -32769, 5}, {true, -32768, 3},
        {true, -129, 3}, {true, -128, 3}, {true, -127, 1}, {true, -1, 1}, {true, 0, 1},
        {true, 126, 1}, {true, 127, 3}, {true, 128, 3}, {true, 32767, 3}, {true, 32768, 5},
        {true, std::numeric_limits<int32_t>::max(), 5},
        {false, 0, 1}, {false, 253, 1}, {false, 254, 3}, {false, 255, 3}, {false, 65535, 3},
        {false, 65536, 5}, {false, 0xFFFFFFFF, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.isSigned ? "signed " : "unsigned ") << c.value);
        const std::string data = WritePacked(c.value, c.isSigned);
        EXPECT_EQ(data.size(), c.size);
        int64_t left = -1;
        EXPECT_EQ(ReadPacked(data, c.isSigned, &left), c.value);
        EXPECT_EQ(left, 0);
    }
}

TEST(BinaryStream, OneDirectionOperationsLeaveTheOtherDirectionAlone)
{
    std::istringstream in(Bytes({5, 0, 0, 0}));
    BinaryStream r(&in);
    EXPECT_EQ(r.WriteInt(7), 0);
    r.WriteUInt(1);
    r.WriteShort(1);
    r.WriteChar(1);
    r.WriteUChar(1);
    const double d = 1;
    r.WriteDouble(&d);
    r.WritePackedInt(300);
    EXPECT_EQ(r.GetPos(), 0);
    EXPECT_EQ(r.ReadInt(), 5);

    EXPECT_EQ(Written([](BinaryStream& s) {
        int32_t i = 9;
        uint32_t u = 9;
        s.ReadPackedInt(i);
        s.ReadPackedUInt(u);
        EXPECT_EQ(i, 9);
        EXPECT_EQ(u, 9u);
    }), "");
}

// Reading from a writing stream, or using one never opened, is a fault in our
// own code, not in the data: it stops at an assertion rather than throwing an
// error that a loader would report as a damaged file.
TEST(BinaryStreamDeathTest, WrongDirectionIsAnAssertion)
{
    EXPECT_DEATH({
        std::ostringstream out;
        BinaryStream w;
        w.OpenWrite(&out);
        w.ReadInt();
    }, "internal error: assertion");
    EXPECT_DEATH({
        BinaryStream closed;
        int32_t v = 0;
        closed.Serialize(v);
    }, "internal error: assertion");
}

// A record too large for its length field is bad data, reported as the
// runtime error every loader and saver catches, never as a logic or length error.
TEST(BinaryStream, OversizedVectorsAreRuntimeErrors)
{
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    std::vector<int32_t> ints(50001, 7);
    try {
        w.SerializeVector(ints);
        ADD_FAILURE() << "no error for 50001 elements";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "write unreasonable vectorsize");
    }
    EXPECT_EQ(out.str(), "");   // nothing of the refused vector was written
    ints.resize(50000);
    EXPECT_NO_THROW(w.SerializeVector(ints));
}

TEST(BinaryStream, PositionsSeekAndSkip)
{
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    EXPECT_EQ(w.GetPos(), 0);
    w.WriteInt(1);
    w.WriteInt(2);
    EXPECT_EQ(w.GetPos(), 8);
    w.Seek(0);
    w.WriteInt(3);
    w.Seek(8);
    w.Skip(2);
    EXPECT_EQ(Hex(out.str()), "03 00 00 00 02 00 00 00 00 00");

    std::istringstream in(out.str());
    BinaryStream r(&in);
    r.Skip(4);
    EXPECT_EQ(r.ReadInt(), 2);
    r.SeekRelative(-8);
    EXPECT_EQ(r.ReadInt(), 3);
    r.Seek(4);
    EXPECT_EQ(r.GetPos(), 4);
    EXPECT_EQ(r.BytesLeft(), 6);

    std::string traced;
    {
        ScopedDebugOutput output([&](const char* text) { traced += text; });
        EXPECT_EQ(r.CheckPos(0), 4);
        EXPECT_EQ(traced, "");
        EXPECT_EQ(r.CheckPos(7), 4);
    }
    EXPECT_EQ(traced, "CheckPos 7 = 4\n");
}

TEST(BinaryStream, AfterAnErrorTheStreamKeepsItsPositionAndFields)
{
    std::istringstream in(Bytes({1, 0, 0, 0, 1, 0, 0, 0}));
    BinaryStream s(&in);
    s._version = 120;
    s._contextIndex[2] = 4;
    EXPECT_EQ(s.ReadInt(), 1);
    bool b;
    EXPECT_THROW(s.Serialize(b), std::runtime_error);
    EXPECT_EQ(s.GetPos(), 8);
    EXPECT_EQ(s._version, 120);
    EXPECT_EQ(s._contextIndex[2], 4);
}

// A record with fields added in later versions, as record routines write them.
struct VersionedRecord
{
    int32_t a = 0;
    int32_t addedIn113 = -1;
    std::string addedIn125 = "default";
    int16_t last = 0;

    void Serialize(BinaryStream& s)
    {
        s.SerializeMark("VREC");
        s.Serialize(a);
        if (s.Since(113))
            s.Serialize(addedIn113);
        if (s.Since(125))
            s.Serialize(addedIn125);
        s.Serialize(last);
    }
};

TEST(BinaryStream, VersionGatedFieldsAreReadOnlyFromTheirVersion)
{
    VersionedRecord written{1, 2, "three", 4};
    const std::string current = Written([&](BinaryStream& s) { written.Serialize(s); });

    std::istringstream in(current);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    VersionedRecord read;
    read.Serialize(s);
    EXPECT_EQ(read.addedIn113, 2);
    EXPECT_EQ(read.addedIn125, "three");
    EXPECT_EQ(read.last, 4);

    // A file of version 113 has the first added field but not the second.
    const std::string v113 = Written([](BinaryStream& s) {
        s.SerializeMark("VREC");
        s.WriteInt(1);
        s.WriteInt(2);
        s.WriteShort(4);
    });
    for (int16_t version : {int16_t(113), int16_t(124)}) {
        SCOPED_TRACE(version);
        std::istringstream old(v113);
        BinaryStream os(&old);
        os._version = version;
        VersionedRecord r;
        r.Serialize(os);
        EXPECT_EQ(r.addedIn113, 2);
        EXPECT_EQ(r.addedIn125, "default");
        EXPECT_EQ(r.last, 4);
    }

    // Read as an older version, the newer bytes put the reader out of step.
    std::istringstream older(v113);
    BinaryStream os(&older);
    os._version = 112;
    VersionedRecord r;
    r.Serialize(os);
    EXPECT_EQ(r.addedIn113, -1);
    EXPECT_EQ(r.last, 2);
}

// A record with a field of every kind that a truncation can cut.
struct SampleRecord
{
    VersionedRecord head;
    bool flag = false;
    std::vector<int32_t> ints;
    std::vector<CPoint> points;
    std::vector<unsigned char> bytes;
    int32_t packed = 0;
    double d = 0;

    void Serialize(BinaryStream& s)
    {
        head.Serialize(s);
        s.Serialize(flag);
        s.SerializeVector(ints);
        s.SerializeVector2(points);
        s.SerializeVector3(bytes);
        if (s._writing)
            s.WritePackedInt(packed);
        else
            s.ReadPackedInt(packed);
        s.Serialize(d);
        s.WriteEmptyBlock();
        s.SerializeMark("ENDR");
    }
};

TEST(BinaryStream, TruncatedRecordFailsCleanlyAtEveryOffset)
{
    SampleRecord sample{{7, 8, "nine & ten", 11}, true, {1, 2, 3}, {{1, 1}, {2, 2}}, {1, 2, 3, 4, 5}, 40000, 2.5};
    const std::string full = Written([&](BinaryStream& s) { sample.Serialize(s); });
    ASSERT_GT(full.size(), 60u);

    for (size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(Deserialized<SampleRecord>(full.substr(0, cut)), std::runtime_error);
    }
    const SampleRecord back = Deserialized<SampleRecord>(full);
    EXPECT_EQ(back.head.addedIn125, "nine & ten");
    EXPECT_EQ(back.points, sample.points);
    EXPECT_EQ(back.packed, 40000);
    EXPECT_EQ(back.d, 2.5);
}

TEST(BinaryStream, UnseekableInputReadsCountedRunsOnlyAsFarAsTheDataGoes)
{
    std::string data = Written([](BinaryStream& s) {
        std::string t(3 << 20, 'z');   // longer than one read piece
        s.Serialize(t);
    });
    {
        UnseekableBuf buf(data);
        std::istream in(&buf);
        BinaryStream s(&in);
        EXPECT_EQ(s.BytesLeft(), -1);
        std::string t;
        s.Serialize(t);
        EXPECT_EQ(t.size(), size_t(3) << 20);
    }
    {
        UnseekableBuf buf(Bytes({0xFF, 0xFF, 0xFF, 0x7F}) + "abc");
        std::istream in(&buf);
        BinaryStream s(&in);
        std::string t;
        EXPECT_THROW(s.Serialize(t), std::runtime_error);
    }
}

TEST(BinaryStream, ObjectIdentifiersAreSmallUniqueAndStable)
{
    BinaryStream s;
    int a, b;
    EXPECT_EQ(s.GetObjectId(nullptr), 0u);
    EXPECT_EQ(s.GetObjectId(&a), 1u);
    EXPECT_EQ(s.GetObjectId(&b), 2u);
    EXPECT_EQ(s.GetObjectId(&a), 1u);
}

TEST(BinaryStream, OwnedStreamIsDeletedOnClose)
{
    BinaryStream s;
    s.OpenAsOwner(std::make_unique<std::istringstream>(Bytes({1, 0, 0, 0})));
    EXPECT_TRUE(s.OwnsStream());
    EXPECT_EQ(s.ReadInt(), 1);
    s.CloseFile();
    EXPECT_EQ(s._pIn, nullptr);   // the sanitiser build sees a leak or a double free here

    std::istringstream borrowed("x");
    BinaryStream b(&borrowed);
    b.Close();
    EXPECT_EQ(b._pIn, &borrowed);
}

TEST(BinaryStream, ReopeningGivesUpTheOwnedStreamOnly)
{
    // Closed first: the borrowed stream opened next must not count as owned.
    std::istringstream borrowed(Bytes({2, 0, 0, 0}));
    {
        BinaryStream s;
        s.OpenAsOwner(std::make_unique<std::istringstream>(Bytes({1, 0, 0, 0})));
        s.Close();
        EXPECT_FALSE(s.OwnsStream());
        s.OpenRead(&borrowed);
        EXPECT_EQ(s.ReadInt(), 2);
    }   // a delete of `borrowed` here would crash (and the sanitiser build names it)

    // Not closed: reopening deletes the owned input (no leak) and keeps the new one.
    std::ostringstream out;
    {
        BinaryStream s;
        s.OpenAsOwner(std::make_unique<std::istringstream>(Bytes({1, 0, 0, 0})));
        s.OpenWrite(&out);
        EXPECT_FALSE(s.OwnsStream());
        s.WriteInt(3);
    }
    EXPECT_EQ(out.str(), Bytes({3, 0, 0, 0}));
}

TEST(BinaryStream, MarkOfMoreThanFourCharactersReadsBackByItsFirstFour)
{
    std::istringstream in(Written([](BinaryStream& s) { s.SerializeMark("STAFF"); }));
    EXPECT_EQ(in.str(), "STAF");
    BinaryStream s(&in);
    EXPECT_NO_THROW(s.SerializeMark("STAFF"));
}

class BinaryFileStreamTest : public ::testing::Test
{
protected:
    TempFolder _folder;
    const std::filesystem::path& _dir = _folder.Path();
};

TEST_F(BinaryFileStreamTest, WritesAndReadsAFile)
{
    const std::string path = (_dir / "data.bin").string();
    {
        BinaryFileStream w(path, 'W');
        std::string t = "Stimme";
        w.SerializeMark("DOCU");
        w.Serialize(t);
        w.CloseFile();
    }
    BinaryFileStream r(path, 'r');
    std::string t;
    r.SerializeMark("DOCU");
    r.Serialize(t);
    EXPECT_EQ(t, "Stimme");
    EXPECT_THROW(r.ReadUChar(), std::runtime_error);
}

TEST_F(BinaryFileStreamTest, OpenFailuresNameThePathOrTheAccess)
{
    const std::string missing = (_dir / "missing" / "x.tvn").string();
    for (char access : {'r', 'w'}) {
        try {
            BinaryFileStream s(missing, access);
            FAIL() << "opened " << missing;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "couldn't open file " + missing);
        }
    }
    try {
        BinaryFileStream s((_dir / "x").string(), 'a');
        FAIL() << "opened with access a";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "wrong access-character (only r or w");
    }
}

// -- memory in place of a stream ---------------------------------------------

namespace {

std::string WrittenToMemory(const std::function<void(BinaryStream&)>& write)
{
    std::string out;
    BinaryStream s;
    s.OpenWriteMemory(&out);
    write(s);
    s.Close();
    return out;
}

// What a reader makes of `bytes`: the fields read, or the error text, with the end position.
template <typename Record>
std::string Outcome(const std::string& bytes, bool memory)
{
    std::istringstream in(bytes);
    BinaryStream s;
    if (memory)
        s.OpenReadMemory(bytes);
    else
        s.OpenRead(&in);
    Record r;
    std::string result;
    try {
        r.Serialize(s);
        std::string again;
        BinaryStream w;
        w.OpenWriteMemory(&again);
        r.Serialize(w);
        result = "read " + Hex(again);
    } catch (const std::runtime_error& e) {
        result = std::string("error ") + e.what();
    }
    return result + " at " + std::to_string(s.GetPos()) + " left " + std::to_string(s.BytesLeft());
}

void WriteSample(BinaryStream& s)
{
    AllKinds all;
    all.text = "memory";
    all.big = std::string(5000, 'b');
    all.ints = {1, -2, 3};
    all.points = {{4, 5}};
    all.bytes = {6, 7};
    all.longString = "long";
    all.Serialize(s);
    SizedBlock block(s);
    s.WriteInt(11);
    SizedBlock inner(s);
    s.WriteShort(12);
    inner.End();
    block.End();
    s.Skip(3);
    s.WritePackedInt(70000);
}

} // namespace

TEST(BinaryStreamMemory, WritesTheSameBytesAsAStream)
{
    EXPECT_EQ(Hex(WrittenToMemory(WriteSample)), Hex(Written(WriteSample)));
    // Written after what the string held; block lengths are patched in place.
    std::string out = "ab";
    BinaryStream s;
    s.OpenWriteMemory(&out);
    SizedBlock block(s);
    s.WriteShort(1);
    block.End();
    s.WriteUChar(9);
    EXPECT_EQ(Hex(out), "61 62 02 00 00 00 01 00 09");
    EXPECT_TRUE(s.IsMemory());
    s.Close();
    EXPECT_FALSE(s.IsMemory());
}

// The stream's own buffer, grown from a reserve too small for the sample
// (its 5,000-byte string) and patched by the blocks, hands over the same bytes.
TEST(BinaryStreamMemory, AnOwnBufferHandsOverTheSameBytesAsAStream)
{
    for (size_t reserve : {size_t(0), size_t(300), size_t(100000)}) {
        BinaryStream s;
        s.OpenWriteBuffer(reserve);
        WriteSample(s);
        const int32_t end = s.GetPos();
        EXPECT_EQ(Hex(s.TakeBuffer()), Hex(Written(WriteSample))) << "reserve " << reserve;
        EXPECT_EQ(static_cast<size_t>(end), Written(WriteSample).size());
        EXPECT_FALSE(s.IsMemory());
    }
    // A seek past the bytes written fails as on a stream, within the buffer's room too.
    BinaryStream s;
    s.OpenWriteBuffer(64);
    s.WriteInt(1);
    EXPECT_THROW(s.Seek(8), std::runtime_error);
    // Back into the bytes written and on again, the bytes still end where the writing reached:
    // a number patched in before the end leaves them as long as they were.
    struct Patch
    {
        const char* name;
        std::function<void(BinaryStream&)> after;   // after two numbers and a seek to the start
        std::string hex;
    };
    const std::vector<Patch> patches = {
        {"back to the end", [](BinaryStream& b) { b.Seek(8); }, Hex(std::string("\x01\0\0\0\x02\0\0\0", 8))},
        {"one patched", [](BinaryStream& b) { b.WriteInt(7); }, Hex(std::string("\x07\0\0\0\x02\0\0\0", 8))},
        {"patched, then on at the end",
         [](BinaryStream& b) {
             b.WriteInt(7);
             b.Seek(8);
             b.WriteShort(3);
         },
         Hex(std::string("\x07\0\0\0\x02\0\0\0\x03\0", 10))},
    };
    for (const Patch& p : patches) {
        BinaryStream b;
        b.OpenWriteBuffer(64);
        b.WriteInt(1);
        b.WriteInt(2);
        b.Seek(0);
        p.after(b);
        EXPECT_EQ(Hex(b.TakeBuffer()), p.hex) << p.name;
    }
}

// Every cut of a record of every field kind reads from memory exactly as from a
// stream: the same fields or the same error, at the same position.
TEST(BinaryStreamMemory, EveryCutReadsAsFromAStream)
{
    AllKinds written;
    written.text = "cut";
    written.big = std::string(300, 'x');
    written.ints = {1, 2};
    written.points = {{1, 2}};
    written.bytes = {3};
    written.longString = "packed";
    const std::string full = Written([&](BinaryStream& s) { written.Serialize(s); });
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::string part = full.substr(0, cut);
        EXPECT_EQ(Outcome<AllKinds>(part, true), Outcome<AllKinds>(part, false));
    }
    EXPECT_EQ(Outcome<AllKinds>(full, true).rfind("read ", 0), 0u);
}

TEST(BinaryStreamMemory, ShortReadThrowsOnTheNextReadAndSeekingClearsTheEnd)
{
    const std::string bytes = Bytes({1, 2});
    BinaryStream s;
    s.OpenReadMemory(bytes);
    int32_t v = -1;
    EXPECT_NO_THROW(s.Serialize(v));
    EXPECT_EQ(v, 0x0201);
    EXPECT_EQ(s.BytesLeft(), 0);
    EXPECT_EQ(ReadError(bytes, [](BinaryStream& r) { r.ReadInt(); r.ReadUChar(); }, true), "unexpected end of file");
    s.Seek(1);
    EXPECT_EQ(s.ReadUChar(), 2);
    EXPECT_THROW(s.Seek(3), std::runtime_error);
    EXPECT_THROW(s.SeekRelative(-3), std::runtime_error);
    s.SeekRelative(-1);
    EXPECT_EQ(s.GetPos(), 1);
    EXPECT_EQ(s.ReadRest(), "\x02");
    EXPECT_EQ(s.BytesLeft(), 0);
}

TEST(BinaryStreamMemory, PositionsSkipAndReopening)
{
    const std::string bytes = Bytes({3, 0, 0, 0, 2, 0, 0, 0, 0, 0});
    BinaryStream r;
    r.OpenReadMemory(bytes);
    r.Skip(4);
    EXPECT_EQ(r.ReadInt(), 2);
    r.SeekRelative(-8);
    EXPECT_EQ(r.ReadInt(), 3);
    EXPECT_EQ(r.BytesLeft(), 6);
    EXPECT_EQ(ReadError(bytes, [](BinaryStream& s) { s.Skip(11); }, true), "unexpected end of file");
    // A stream opened afterwards leaves memory behind.
    std::istringstream in(Bytes({7, 0, 0, 0}));
    r.OpenRead(&in);
    EXPECT_FALSE(r.IsMemory());
    EXPECT_EQ(r.ReadInt(), 7);
    // An empty input is at its end at once.
    BinaryStream empty;
    empty.OpenReadMemory(nullptr, 0);
    EXPECT_EQ(empty.BytesLeft(), 0);
    EXPECT_THROW(empty.ReadInt(), std::runtime_error);
}
