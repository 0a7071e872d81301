// MarkupReader.h: reads text markup (the TeX-like form in which formatted
// texts are stored in Oxel files and on the clipboard) from a string into a
// construction record: characters with their bold, italic, underline, soft-break,
// hard-return, note and symbol attributes.
#pragma once

#include <string_view>

class TextParams;

// Reads the whole of `markup` into the record's characters and attributes.
// The starting switches come from the style's font of the record's style
// manager (plain when it has none). With `delimited`, a first double quote,
// single quote or "{" encloses the text, as inside an Oxel file. Returns the
// number of bytes consumed.
size_t ReadMarkup(std::string_view markup, TextParams& params, bool delimited = false);
