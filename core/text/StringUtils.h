// StringUtils.h: small text helpers on 8-bit strings: trimming, case, numbers
// as text and back, splitting and joining.
//
// Functions that append to a list add to the list they are given and never
// clear it. Case rules are those of ASCII: bytes above 127 never change case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The characters that Trim and the Split family remove: " \t\n\r".
inline constexpr std::string_view kTrimChars = " \t\n\r";

void Trim(std::string& s);
void TrimLeft(std::string& s);
void TrimRight(std::string& s);

// A copy with 'a' to 'z' upper-cased; every other byte stays.
std::string Upper(std::string_view s);
// 'A' to 'Z' lower-cased; every other byte stays.
char LowerAscii(char c);
// ASCII letters only, whatever the locale.
std::string Lower(std::string_view s);

// The decimal integer at the start of `s`, read as a formatted input stream
// reads an int: leading white space, an optional sign, digits up to the first
// other character. 0 when no number starts the text; a number beyond the int
// range gives the nearest int.
int32_t Val(std::string_view s);

bool BeginsWithDigit(std::string_view s);

// Replaces every `search` in `s` from the start; the search goes on behind
// each inserted text, so a replacement holding `search` is not replaced again.
// Returns the number of replacements; an empty `search` replaces nothing.
int ReplaceAll(std::string& s, std::string_view search, std::string_view replacement);

// The white space of the program's file formats and texts: blank, tab, line
// feed, carriage return (never the locale's idea of it).
inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether `s` begins (ends) with `text`, ignoring the case of ASCII letters;
// an empty text always matches. With case: std::string_view::starts_with and
// ends_with.
bool NCCompareLeft(std::string_view s, std::string_view text);
bool NCCompareRight(std::string_view s, std::string_view text);

// Whether two texts are equal ignoring the case of ASCII letters; and their
// order in that sense (below zero: a before b).
bool NCEqual(std::string_view a, std::string_view b);
int NCCompare(std::string_view a, std::string_view b);

// Appends the trimmed pieces between separators to `out`; empty pieces are
// kept, and an empty text gives one empty piece.
void Split(std::string_view text, char separator, std::vector<std::string>& out);
// The same with a separator of several characters; an empty separator gives
// the whole text as one piece.
void SplitByString(std::string_view text, std::string_view separator,
                   std::vector<std::string>& out);
// Cuts as Split, skips empty pieces and appends Val of the others.
void SplitInts(std::string_view text, char separator, std::vector<int>& out);

// The numbers in decimal with `separator` between them ({10, 20} with '*'
// gives "10*20"); an empty list gives "".
std::string Join(const std::vector<int>& values, char separator);

// "%d:%02d'%2d": minutes (not limited to 59), seconds, hundredths padded with
// a blank (61050 gives "1:01' 5").
std::string FormatMilliseconds(int milliseconds);

// New code writes std::to_string; these two stay for the readers that still call them.
std::string IntToString(int32_t value);
std::string UIntToString(uint32_t value);
// Six significant digits, no trailing zeros, exponent only where the general
// notation needs it (1.5 gives "1.5", 2.0 gives "2").
std::string FloatToString(float value);

// The text for a double-quoted Oxel value: CR dropped, '"' escaped as \" and
// nothing else changed.
std::string OxelQuoteText(std::string_view text);
