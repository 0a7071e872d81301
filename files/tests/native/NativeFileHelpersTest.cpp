// NativeFileHelpersTest.cpp: open checks and UTF-16 XML files turned into bytes.
#include "files/native/NativeFileHelpers.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::string Utf16(const std::string& text)
{
    std::string wide;
    for (char c : text) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

} // namespace

TEST(NativeFileHelpers, Utf16XmlBecomesBytes)
{
    TempFolder folder;
    const std::string path = (folder / "score.xml").string();
    TempFolder::Write(path, Utf16("<?xml version=\"1.0\"?><a>\xE4</a>"));
    EXPECT_EQ(ConvertUtf16XmlToBytes(path), 0);
    EXPECT_EQ(TempFolder::Read(path), "<?xml version=\"1.0\"?><a>\xE4</a>");
}

TEST(NativeFileHelpers, Utf16XmlRefusals)
{
    TempFolder folder;
    struct Case
    {
        std::string bytes;
        int code;
    } cases[] = {
        {Utf16("<?xml") + "x", 2},
        {Utf16("<?x"), 3},
        {"<?xml version=\"1.0\"?>\n", 4},
        {Utf16("<html>"), 4},
    };
    for (const Case& c : cases) {
        const std::string path = (folder / "f.xml").string();
        TempFolder::Write(path, c.bytes);
        EXPECT_EQ(ConvertUtf16XmlToBytes(path), c.code) << c.bytes.size();
        EXPECT_EQ(TempFolder::Read(path), c.bytes);
    }
    EXPECT_EQ(ConvertUtf16XmlToBytes((folder / "missing.xml").string()), 1);
}

TEST(NativeFileHelpers, ThrowIfNotOpenNamesThePath)
{
    std::ofstream closed;
    try {
        ThrowIfNotOpen(closed, "/x/y.txt");
        ADD_FAILURE() << "no error for a closed stream";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "couldn't open file /x/y.txt");
    }
}
