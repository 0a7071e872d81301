// NativeHeaderTest.cpp: the header bytes and the version rules of native documents.
#include "files/native/NativeHeader.h"

#include "core/stream/BinaryStream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Identifier, version, revision and, from version 100, the four flags.
std::string HeaderBytes(int16_t version, bool compatible)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    int32_t id = kNativeIdentifier;
    int16_t revision = 3;
    s.Serialize(id);
    s.Serialize(version);
    s.Serialize(revision);
    if (version >= 100) {
        bool flag = compatible, t = true;
        s.Serialize(flag);
        s.Serialize(t);
        s.Serialize(t);
        s.Serialize(t);
    }
    int32_t body = 77;   // the first field after the header
    s.Serialize(body);
    s.Close();
    return out.str();
}

struct ReadResult
{
    CommentedInt result;
    bool newer = false;
    int32_t position = 0;
    int16_t streamVersion = 0;
};

ReadResult ReadHeader(const std::string& bytes)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    NativeHeader header;
    ReadResult r;
    r.result = header.Read(s, &r.newer);
    r.position = s.GetPos();
    r.streamVersion = s._version;
    return r;
}

}  // namespace

TEST(NativeHeader, WritesTheCurrentVersionAndFlags)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    NativeHeader().Write(s);
    s.Close();
    const std::string expected("\x03\x05\x19\x59\x83\x00\x03\x00"
                               "\xD2\xBA\xD1\xBA\xB2\xFA\xB1\xFA\xB2\xFA\xB1\xFA\xB2\xFA\xB1\xFA",
                               24);
    EXPECT_EQ(out.str(), expected);
    EXPECT_EQ(out.str(), HeaderBytes(131, false).substr(0, 24));
}

TEST(NativeHeader, VersionRules)
{
    struct Case { int16_t version; bool compatible; int code; const char* text; bool newer; int32_t position; };
    for (const Case& c : {
             Case{131, false, 0, "", false, 24},
             Case{101, false, 0, "", false, 24},
             Case{120, true, 0, "", false, 24},
             Case{100, false, 1, "Wrong, outdated file-version.\nExpected 131.xx, found 100.xx.", false, 24},
             Case{99, false, 1, "Wrong, outdated file-version.\nExpected 131.xx, found 99.xx.", false, 8},
             Case{132, false, 2,
                  "This file has been created with a more recent version of Tavrin and cannot be loaded. "
                  "Expected 131, found 132.", false, 24},
             Case{132, true, 0, "", true, 24},
         }) {
        SCOPED_TRACE(c.version);
        const ReadResult r = ReadHeader(HeaderBytes(c.version, c.compatible));
        EXPECT_EQ(r.result.code, c.code);
        EXPECT_EQ(r.result.comment, c.text);
        EXPECT_EQ(r.newer, c.newer);
        EXPECT_EQ(r.position, c.position);
        EXPECT_EQ(r.streamVersion, c.version);
    }
}

TEST(NativeHeader, WrongIdentifierIsNotANativeFile)
{
    std::string bytes = HeaderBytes(131, false);
    bytes[0] = 'x';
    try {
        ReadHeader(bytes);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid filetype");
    }
    EXPECT_THROW(ReadHeader(bytes.substr(0, 6)), std::runtime_error);
}
