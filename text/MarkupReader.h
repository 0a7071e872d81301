// MarkupReader.h: the one reader of text markup (the TeX-like form in which
// formatted texts are stored in Oxel files, in documents' macro texts and on
// the clipboard): characters with their bold, italic, underline, soft-break,
// hard-return, note and symbol attributes, read into a construction record.
// The Oxel readers call it with their own character reader; stored texts go
// through a reader over a string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TeXParser;
class TextBase;
class TextParams;

// Reads one markup text from `in` into the record. The starting switches come
// from the style's font of the record's style manager (plain when it has
// none). A reader over a text in memory holds the whole text; from any other
// reader a first double quote, single quote or "{" encloses the text.
void ReadTextMarkup(TeXParser& in, TextParams& params);

// The same over a string. With `delimited` the first quote or "{" encloses
// the text, as inside an Oxel file. Returns the number of bytes consumed.
size_t ReadMarkup(std::string_view markup, TextParams& params, bool delimited = false);

// The reader's text as markup into the text object: a record with the
// object's style, ReadTextMarkup, then the characters and attributes replaced
// and the Font-IDs derived (no formatting).
void ReadMarkupInto(TeXParser& in, TextBase& text);

// One backslash command of a text ("End" is the caller's). Unknown words add
// the backslash and the word as plain characters.
void RunTextCommand(TeXParser& in, const std::string& name, TextParams& params);

// The commands that texts and lyrics share: placeholder texts, "abc",
// "symbol", "backslash", the switches b, i, u and n, "t", the escaped
// characters and "relax". False when `name` is none of them.
bool RunSharedMarkupCommand(TeXParser& in, const std::string& name, TextParams& params);

// The music-symbol number of a "\symbol{...}" argument: a number when it
// begins with a digit, else the symbol's name (any case); 0 when unknown.
int SymbolArgument(const std::string& arg);
