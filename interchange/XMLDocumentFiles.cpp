// XMLDocumentFiles.cpp: XMLDocument, file side: reading and writing XML files in
// 8-bit, UTF-8 and UTF-16LE form, and the character conversions they need.
//
// The document text is Windows-1252. Conversions go through the explicit
// tables of core/CodePage, never through the C library's locale, so neither
// the user's locale nor its decimal point can change what a file holds.
// Characters the code page cannot hold become "?" and are counted.
#include "interchange/XMLDocument.h"

#include "core/text/CodePage.h"
#include "core/files/FileUtils.h"
#include "core/text/StringUtils.h"
#include "platform/FileOps.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Bom = "\xFF\xFE";

bool BeginsWithUtf8(std::string_view encoding)
{
    return NCCompareLeft(encoding, "utf-8");
}

// The system's message, cut at the first line break.
std::string ErrorText(const std::string& message)
{
    const std::string text = FromUtf8(message);
    return text.substr(0, text.find_first_of("\r\n"));
}

// The result text of a file operation is the system's message alone, as its
// callers add their own context.
std::string SystemMessageOf(const IoError& error)
{
    return ErrorText(SystemErrorText(error.code));
}

std::string ReplacedNote(int replaced)
{
    if (replaced <= 0)
        return {};
    return " (" + std::to_string(replaced) + " characters not in the code page written as '?')";
}

} // namespace

void XMLDocument::EncodeCharUTF8(int code, char* buffer, int& count)
{
    std::string bytes;
    AppendUtf8(bytes, code < 0 || code > 0x10FFFF ? U'\uFFFD' : static_cast<char32_t>(code));
    if (buffer)
        bytes.copy(buffer + count, bytes.size());
    count += static_cast<int>(bytes.size());
}

// The program's one decoder (core/text/CodePage): a byte without the top bit
// inside a sequence ends it unconsumed; a malformed sequence gives -1.
int XMLDocument::DecodeCharUTF8(const char*& cursor)
{
    const std::string_view rest(cursor, strnlen(cursor, 4));
    if (rest.empty()) {   // the terminating zero
        ++cursor;
        return 0;
    }
    size_t pos = 0;
    char32_t code = 0;
    const bool wellFormed = DecodeUtf8Checked(rest, pos, code);
    cursor += pos;
    return wellFormed ? static_cast<int>(code) : -1;
}

std::string XMLDocument::UTF8ToANSI(std::string_view text, int* failures)
{
    return FromUtf8(text, CodePage::Windows1252, failures);
}

std::string XMLDocument::ANSIToUTF8(std::string_view text)
{
    return ToUtf8(text, CodePage::Windows1252);
}

std::string XMLDocument::GetDeclaredEncoding(std::string_view text)
{
    const size_t open = text.find('<');
    if (open == std::string_view::npos || open + 1 >= text.size() || text[open + 1] != '?')
        return {};
    const size_t close = text.find("?>", open);
    if (close == std::string_view::npos)
        return {};
    XMLDocument declaration(text.substr(open, close + 2 - open));
    if (declaration.FindNode(0) != NodeProcessingInstruction)
        return {};
    return declaration.GetAttribute("encoding");
}

bool XMLDocument::ReadFile(std::string_view path, std::string& text, std::string* result, unsigned* flags,
                           const UnmappableCharacter& fallback)
{
    IoError error;
    std::optional<std::string> bytes = ReadWholeFile(ToDiskPath(path), &error);
    if (!bytes) {
        if (result)
            *result = SystemMessageOf(error);
        return false;
    }
    DecodeText(std::move(*bytes), text, result, flags, fallback);
    return true;
}

void XMLDocument::DecodeText(std::string&& bytes, std::string& text, std::string* result, unsigned* flags,
                             const UnmappableCharacter& fallback)
{
    text.clear();
    unsigned f = flags ? *flags : 0;
    std::string summary;
    const std::string_view file = bytes;

    // UTF-16LE with its byte-order mark, or without one where the text starts
    // with "<?" (some programs write such files): both are decoded here.
    const bool utf16Bom = file.substr(0, 2) == kUtf16Bom;
    if (utf16Bom || file.substr(0, 4) == std::string_view("<\0?\0", 4)) {
        f = (f | DocUtf16LE) & ~DocUtf8Bom;
        const std::string_view body = file.substr(utf16Bom ? 2 : 0);
        const size_t units = body.size() / 2;
        text.reserve(units + 1);
        int replaced = 0;
        const auto unit = [&](size_t i) {
            return static_cast<char32_t>(static_cast<unsigned char>(body[2 * i]) |
                                         (static_cast<unsigned char>(body[2 * i + 1]) << 8));
        };
        for (size_t i = 0; i < units; ++i) {
            const char32_t u = unit(i);
            int byte = -1;
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF)
                ++i;  // a pair: a character beyond the code page
            else if (u < 0xD800 || u > 0xDFFF)
                byte = UnicodeToByte(u);
            const bool pair = u >= 0xD800 && u <= 0xDBFF && unit(i) >= 0xDC00 && unit(i) <= 0xDFFF;
            if (byte < 0 && fallback && (pair || u < 0xD800 || u > 0xDFFF)) {
                const char32_t code = pair ? 0x10000 + ((u - 0xD800) << 10) + (unit(i) - 0xDC00) : u;
                char out[4];
                const int n = fallback(code, out, sizeof out);
                if (n >= 0) {
                    text.append(out, static_cast<size_t>(n));
                    continue;
                }
            }
            if (byte < 0) {
                text += '?';
                ++replaced;
            } else {
                text += static_cast<char>(byte);
            }
        }
        if (body.size() % 2) {  // cut inside the last character
            text += '?';
            ++replaced;
        }
        summary = std::string(utf16Bom ? "UTF-16LE BOM + " : "UTF-16LE + ") + std::to_string(units) +
                  " wide chars to " + std::to_string(text.size()) + " bytes" + ReplacedNote(replaced);
    } else {
        // UTF-8 (the usual case) is decoded in the buffer it was read into:
        // a large score is never copied on the way in.
        std::string prefix;
        if (file.substr(0, 3) == kUtf8Bom) {
            f = (f | DocUtf8Bom) & ~DocUtf16LE;  // a mark left from another file must not stay
            prefix = "UTF-8 BOM + ";
            bytes.erase(0, 3);
        } else {
            f &= ~(DocUtf16LE | DocUtf8Bom);
        }
        const size_t size = bytes.size();
        const std::string encoding = GetDeclaredEncoding(bytes);
        int replaced = 0;
        if (encoding.empty() || BeginsWithUtf8(encoding))
            replaced = FromUtf8InPlace(bytes, CodePage::Windows1252, fallback);
        text = std::move(bytes);
        summary = prefix + std::to_string(size) + " bytes" + ReplacedNote(replaced);
    }
    if (result)
        *result = summary;
    if (flags)
        *flags = f;
}

bool XMLDocument::WriteFile(std::string_view path, std::string_view text, std::string* result, unsigned* flags)
{
    const unsigned f = flags ? *flags : 0;
    std::string bytes;
    std::string summary;
    if (f & DocUtf16LE) {
        bytes.reserve(2 + 2 * text.size());
        bytes += kUtf16Bom;
        for (char c : text) {
            const char32_t u = ByteToUnicode(static_cast<unsigned char>(c));
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        }
        summary = std::to_string(text.size()) + " bytes to UTF-16LE BOM + " + std::to_string(text.size()) +
                  " wide chars";
    } else {
        std::string prefix;
        if (f & DocUtf8Bom) {
            bytes += kUtf8Bom;
            prefix = "UTF-8 BOM + ";
        }
        const std::string encoding = GetDeclaredEncoding(text);
        const size_t before = bytes.size();
        if (encoding.empty() || BeginsWithUtf8(encoding))
            bytes = bytes.empty() ? ANSIToUTF8(text) : bytes + ANSIToUTF8(text);
        else
            bytes += text;
        summary = prefix + std::to_string(bytes.size() - before) + " bytes";
    }

    // The file is replaced through a temporary one, so a failed write leaves
    // the old file as it was. A read-only file is refused as opening it for
    // writing would be.
    const std::filesystem::path file = ToDiskPath(path);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) && IsReadOnly(file)) {
        if (result)
            *result = ErrorText(SystemErrorText(EACCES));
        return false;
    }
    IoError error;
    if (!WriteFileAtomically(file, bytes, &error)) {
        if (result)
            *result = SystemMessageOf(error);
        return false;
    }
    if (result)
        *result = summary;
    if (flags)
        *flags = f;
    return true;
}

std::string XMLDocument::FileErrorText()
{
    return ErrorText(SystemErrorText(errno));
}

bool XMLDocument::Save(std::string_view path)
{
    return WriteFile(path, _doc, &_result, &_flags);
}
