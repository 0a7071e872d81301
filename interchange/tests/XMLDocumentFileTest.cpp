// XMLDocumentFileTest.cpp: files in 8-bit, UTF-8 and UTF-16LE form, with and
// without byte-order marks, written and read back; failures keep old files.
#include "interchange/XMLDocument.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>


namespace fs = std::filesystem;

namespace {

using XD = XMLDocument;

class XMLDocumentFile : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Tests make the folder read-only; give it back so it can be removed.
        std::error_code ec;
        fs::permissions(_temp.Path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    std::string Path(const std::string& name) const { return (_temp / name).string(); }
    static std::string Bytes(const std::string& path) { return TempFolder::Read(path); }
    static void Put(const std::string& path, const std::string& bytes) { TempFolder::Write(path, bytes); }

    TempFolder _temp;
    const fs::path& _folder = _temp.Path();
};

// A document holding every node kind and bytes of the whole upper half.
std::string EveryKind(const char* declaration)
{
    std::string upper;
    for (int b = 0xA0; b < 0x100; ++b)
        upper += static_cast<char>(b);
    return std::string(declaration) + "\r\n<!DOCTYPE r>\r\n<!-- \x80 comment -->\r\n<r a=\"\xE9&quot;\">" +
           "text \x80\x9A &amp; " + upper + "<![CDATA[<c>\xFC]]><?pi x?><e/> </r>\r\n";
}

} // namespace

TEST_F(XMLDocumentFile, EncodingsWriteAndReadBack)
{
    struct Case {
        const char* name;
        const char* declaration;
        unsigned flags;
        const char* head;          // the file's first bytes
        bool eightBit;             // written byte for byte
    };
    const Case cases[] = {
        {"plain", "<?xml version=\"1.0\"?>", 0, "<?xml", false},
        {"utf8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0, "<?xml", false},
        {"utf8bom", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", XD::DocUtf8Bom, "\xEF\xBB\xBF<?xml", false},
        {"latin", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0, "<?xml", true},
        {"latinbom", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", XD::DocUtf8Bom, "\xEF\xBB\xBF<?xml", true},
        {"utf16", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", XD::DocUtf16LE, "\xFF\xFE<\0?\0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = EveryKind(c.declaration);
        XMLDocument doc;
        doc.SetDocFlags(c.flags);
        ASSERT_TRUE(doc.SetDocText(text)) << doc.GetResultText();
        const std::string path = Path(std::string(c.name) + ".xml");
        ASSERT_TRUE(doc.Save(path)) << doc.GetResultText();
        const std::string bytes = Bytes(path);
        const std::string head(c.head, c.flags & XD::DocUtf16LE ? 6 : std::strlen(c.head));
        EXPECT_EQ(bytes.substr(0, head.size()), head);
        const size_t bom = c.flags & XD::DocUtf16LE ? 2 : (c.flags & XD::DocUtf8Bom ? 3 : 0);
        if (c.flags & XD::DocUtf16LE) {
            EXPECT_EQ(bytes.size(), 2 + 2 * text.size());
            EXPECT_EQ(doc.GetResultText(), std::to_string(text.size()) + " bytes to UTF-16LE BOM + " +
                                               std::to_string(text.size()) + " wide chars");
        } else if (c.eightBit) {
            EXPECT_EQ(bytes.substr(bom), text);
        } else {
            EXPECT_GT(bytes.size() - bom, text.size());  // UTF-8 takes more room
            EXPECT_NE(bytes.find("\xE2\x82\xAC"), std::string::npos);  // the euro sign
        }
        if (!(c.flags & XD::DocUtf16LE)) {
            EXPECT_EQ(doc.GetResultText(), std::string(bom ? "UTF-8 BOM + " : "") +
                                               std::to_string(bytes.size() - bom) + " bytes");
        }

        std::string back, result;
        unsigned flags = XD::DocUtf16LE | XD::DocUtf8Bom | XD::DocIgnoreCase;
        ASSERT_TRUE(XD::ReadFile(path, back, &result, &flags));
        EXPECT_EQ(back, text);
        EXPECT_EQ(flags, c.flags | XD::DocIgnoreCase);
        if (c.flags & XD::DocUtf16LE) {
            EXPECT_EQ(result, "UTF-16LE BOM + " + std::to_string(text.size()) + " wide chars to " +
                                  std::to_string(text.size()) + " bytes");
        } else {
            EXPECT_EQ(result, std::string(bom ? "UTF-8 BOM + " : "") + std::to_string(bytes.size() - bom) +
                                  " bytes");
        }
        XMLDocument reread;
        reread.SetDocText(back);
        EXPECT_TRUE(reread.IsWellFormed());
        ASSERT_TRUE(reread.FindElement("r"));
        EXPECT_EQ(reread.GetAttribute("a"), "\xE9\"");
    }
}

TEST_F(XMLDocumentFile, UnmappableCharactersBecomeQuestionMarks)
{
    const std::string path = Path("wide.xml");
    // U+4E2D and U+1F600 have no Windows-1252 byte; U+20AC has 0x80.
    Put(path, "<a>\xE4\xB8\xAD \xF0\x9F\x98\x80 \xE2\x82\xAC</a>");
    std::string text, result;
    ASSERT_TRUE(XD::ReadFile(path, text, &result));
    EXPECT_EQ(text, "<a>? ? \x80</a>");
    EXPECT_EQ(result, "19 bytes (2 characters not in the code page written as '?')");

    // A cut or over-long sequence is one character, and the count follows the
    // "<n> bytes" that every read result begins with.
    Put(path, "<a>\xE2\x82</a><b>\xC0\xAF</b>");
    ASSERT_TRUE(XD::ReadFile(path, text, &result));
    EXPECT_EQ(text, "<a>?</a><b>?</b>");
    EXPECT_EQ(result, "18 bytes (2 characters not in the code page written as '?')");
    Put(path, "\xEF\xBB\xBF<a>\xF0\x9F\x98</a>");
    ASSERT_TRUE(XD::ReadFile(path, text, &result));
    EXPECT_EQ(text, "<a>?</a>");
    EXPECT_EQ(result, "UTF-8 BOM + 10 bytes (1 characters not in the code page written as '?')");

    // The same in UTF-16LE, with a surrogate pair and a lone surrogate.
    const std::string utf16("\xFF\xFE<\0a\0>\0\x2D\x4E\x3D\xD8\x00\xDE\x00\xD8\xAC\x20<\0/\0a\0>\0", 26);
    Put(path, utf16);
    unsigned flags = 0;
    ASSERT_TRUE(XD::ReadFile(path, text, &result, &flags));
    EXPECT_EQ(text, "<a>???\x80</a>");
    EXPECT_EQ(flags, unsigned(XD::DocUtf16LE));
    EXPECT_EQ(result, "UTF-16LE BOM + 12 wide chars to 11 bytes (3 characters not in the code page written as '?')");
}

TEST_F(XMLDocumentFile, TruncatedUtf16FileEndsWithAResult)
{
    const std::string path = Path("cut.xml");
    Put(path, std::string("\xFF\xFE<\0a\0>\0x\0<\0/\0a\0>", 17));  // the last byte is missing
    std::string text, result;
    ASSERT_TRUE(XD::ReadFile(path, text, &result));
    EXPECT_EQ(text, "<a>x</a?");
    EXPECT_EQ(result, "UTF-16LE BOM + 7 wide chars to 8 bytes (1 characters not in the code page written as '?')");
    XMLDocument doc(text);
    EXPECT_EQ(doc.GetResultText(), "Element end tag at offset 4 unterminated");

    Put(path, "\xFF\xFE");  // nothing but the mark
    ASSERT_TRUE(XD::ReadFile(path, text, &result));
    EXPECT_EQ(text, "");
    EXPECT_EQ(result, "UTF-16LE BOM + 0 wide chars to 0 bytes");
    XMLDocument empty(text);
    EXPECT_EQ(empty.GetResultText(), "Empty document");
}

// Some programs write UTF-16LE without the mark; the text starting with "<?"
// tells it apart, and the file itself is left as it is.
TEST_F(XMLDocumentFile, Utf16WithoutByteOrderMarkIsDecoded)
{
    const std::string path = Path("bare16.xml");
    const std::string bytes("<\0?\0x\0m\0l\0?\0>\0<\0a\0>\0\xE9\0<\0/\0a\0>\0", 30);
    Put(path, bytes);
    std::string text, result;
    unsigned flags = 0;
    ASSERT_TRUE(XD::ReadFile(path, text, &result, &flags));
    EXPECT_EQ(text, "<?xml?><a>\xE9</a>");
    EXPECT_EQ(result, "UTF-16LE + 15 wide chars to 15 bytes");
    EXPECT_EQ(flags, unsigned(XD::DocUtf16LE));
    EXPECT_EQ(Bytes(path), bytes);
}

TEST_F(XMLDocumentFile, ByteOrderMarkOfUtf8IsReported)
{
    const std::string path = Path("bom.xml");
    Put(path, "\xEF\xBB\xBF<a>\xC3\xA9</a>");
    std::string text, result;
    unsigned flags = 0;
    ASSERT_TRUE(XD::ReadFile(path, text, &result, &flags));
    EXPECT_EQ(text, "<a>\xE9</a>");
    EXPECT_EQ(result, "UTF-8 BOM + 9 bytes");
    EXPECT_EQ(flags, unsigned(XD::DocUtf8Bom));
}

TEST_F(XMLDocumentFile, FailuresReportTheSystemMessageAndKeepFiles)
{
    std::string text = "kept", result;
    EXPECT_FALSE(XD::ReadFile(Path("missing.xml"), text, &result));
    EXPECT_EQ(result, "No such file or directory");
    EXPECT_EQ(text, "kept");

    EXPECT_FALSE(XD::WriteFile(Path("no/such/folder/x.xml"), "<a/>", &result));
    EXPECT_EQ(result, "No such file or directory");

    // A folder in the way, and a read-only file: both refused, nothing lost.
    fs::create_directory(Path("folder.xml"));
    EXPECT_FALSE(XD::WriteFile(Path("folder.xml"), "<a/>", &result));
    EXPECT_EQ(result, "Is a directory");
    EXPECT_FALSE(XD::ReadFile(Path("folder.xml"), text, &result));
    EXPECT_EQ(result, "Is a directory");
    const std::string readOnly = Path("ro.xml");
    Put(readOnly, "<old/>");
    fs::permissions(readOnly, fs::perms::owner_read);
    XMLDocument doc("<new/>");
    EXPECT_FALSE(doc.Save(readOnly));
    EXPECT_EQ(doc.GetResultText(), "Permission denied");
    EXPECT_EQ(Bytes(readOnly), "<old/>");
    errno = ENOENT;
    EXPECT_EQ(XD::FileErrorText(), "No such file or directory");
    // Save keeps the parse message only until it has its own summary.
    ASSERT_TRUE(doc.Save(Path("new.xml")));
    EXPECT_EQ(doc.GetResultText(), "6 bytes");
}

TEST_F(XMLDocumentFile, PathsAreTheFileSystemsBytes)
{
    // Either separator, and a name outside ASCII given as the disk spells it.
    const std::string path = _folder.string() + "\\caf\xC3\xA9.xml";
    std::string result;
    ASSERT_TRUE(XD::WriteFile(path, "<a>\xE9</a>", &result)) << result;
    EXPECT_EQ(result, "9 bytes");
    EXPECT_EQ(Bytes((_folder / "caf\xC3\xA9.xml").string()), "<a>\xC3\xA9</a>");
    std::string text;
    ASSERT_TRUE(XD::ReadFile(path, text, &result)) << result;
    EXPECT_EQ(text, "<a>\xE9</a>");
    EXPECT_EQ(result, "9 bytes");
}

TEST(XMLDocumentEncoding, DeclaredEncoding)
{
    struct Case { const char* text; const char* encoding; };
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", "ISO-8859-1"},
        {"\r\n  <?xml encoding='UTF-8' ?><a/>", "UTF-8"},
        {"<?xml version=\"1.0\"?><a encoding='x'/>", ""},
        {"<a/><?xml encoding='x'?>", ""},
        {"<?xml encoding='x'", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(XD::GetDeclaredEncoding(c.text), c.encoding);
    }
}

TEST(XMLDocumentEncoding, Utf8Characters)
{
    struct Case { int code; const char* bytes; };
    const Case cases[] = {
        {0x41, "A"}, {0xE9, "\xC3\xA9"}, {0x20AC, "\xE2\x82\xAC"}, {0x1F600, "\xF0\x9F\x98\x80"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        char buffer[8] = {};
        int count = 0;
        XD::EncodeCharUTF8(c.code, nullptr, count);
        EXPECT_EQ(count, static_cast<int>(std::strlen(c.bytes)));
        count = 0;
        XD::EncodeCharUTF8(c.code, buffer, count);
        EXPECT_EQ(std::string(buffer, count), c.bytes);
        const char* cursor = c.bytes;
        EXPECT_EQ(XD::DecodeCharUTF8(cursor), c.code);
        EXPECT_EQ(*cursor, '\0');
    }
    // A sequence cut by a plain byte gives -1 and leaves that byte.
    const char* cut = "\xE2\x82x";
    EXPECT_EQ(XD::DecodeCharUTF8(cut), -1);
    EXPECT_EQ(*cut, 'x');
    const char* bad = "\xF8z";
    EXPECT_EQ(XD::DecodeCharUTF8(bad), -1);
    EXPECT_EQ(*bad, 'z');

    int failures = -1;
    EXPECT_EQ(XD::UTF8ToANSI("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", &failures), "\xE9\x80?");
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(XD::ANSIToUTF8("\xE9\x80"), "\xC3\xA9\xE2\x82\xAC");
}
