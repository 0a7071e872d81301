// NativeFileHelpers.h: small file helpers kept with the document code: open checks and UTF-16 XML to bytes.
#pragma once

#include <iosfwd>
#include <string>

// Throws "couldn't open file " + path when the stream is not open.
void ThrowIfNotOpen(const std::ofstream& out, const std::string& path);

// An XML file stored as UTF-16 little-endian without byte-order mark is
// rewritten in place (atomically) as 8-bit text, keeping the low byte of
// every character. Codes: 0 done, 1 file not opened, 2 odd file size, 3 fewer
// than 8 bytes, 4 the file does not begin with "<?xm" in UTF-16.
int ConvertUtf16XmlToBytes(const std::string& path);
