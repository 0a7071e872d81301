// BarSequence.cpp: parsing and writing jump-list texts.
//
// Items are separated by any run of ",; "; each item is upper-cased and trimmed.
// "END" is stop, "CONT" and "*" continue; anything else is a number (raw mode)
// or a displayed bar number with an optional letter.
#include "document/BarSequence.h"

#include "core/text/StringUtils.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"

namespace {

constexpr const char* kSeparators = ",; ";

} // namespace

BarNumberRef BarNumberRef::Parse(const std::string& item)
{
    BarNumberRef ref;
    for (char c : item) {
        if (c >= '0' && c <= '9') {
            ref.number = static_cast<uint16_t>(ref.number * 10 + (c - '0'));
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            const int index = (c >= 'a' ? c - 'a' : c - 'A');
            ref.letterIndex = static_cast<unsigned char>(index);
            ref.letterPresent = static_cast<unsigned char>(index);
            break;
        }
    }
    return ref;
}

void ParseBarSequence(const std::string& text, std::vector<uint16_t>& codes, const Piece* piece, bool raw)
{
    codes.clear();
    if (text.empty())
        return;
    size_t pos = 0;
    for (;;) {
        const size_t end = text.find_first_of(kSeparators, pos);
        std::string item = Upper(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        Trim(item);
        if (item == "END") {
            codes.push_back(kJumpStop);
        } else if (item == "CONT" || item == "*") {
            codes.push_back(kJumpContinue);
        } else if (raw) {
            codes.push_back(static_cast<uint16_t>(Val(item)));
        } else {
            const BarNumberRef ref = BarNumberRef::Parse(item);
            if (piece) {
                const int bar = piece->_barList.FindBarByNumber(ref.number, ref.letterIndex);
                codes.push_back(bar < 0 ? kJumpStop : static_cast<uint16_t>(bar));
            } else {
                codes.push_back(ref.number);
            }
        }
        if (end == std::string::npos)
            return;
        pos = text.find_first_not_of(kSeparators, end);
        if (pos == std::string::npos)
            return;
    }
}

std::string FormatBarSequence(const std::vector<uint16_t>& codes, const Piece* piece, bool raw)
{
    std::string text;
    for (uint16_t code : codes) {
        if (!text.empty())
            text += ' ';
        if (code == kJumpContinue) {
            text += "cont";
        } else if (code == kJumpStop) {
            text += "end";
        } else if (raw || !piece) {
            text += UIntToString(code);
        } else {
            const MasterBar* bar = piece->_barList.GetBar(code);
            text += IntToString(bar->_number);
            if (bar->_letterCount != 0)
                text += static_cast<char>('A' + bar->_letterIndex);
        }
    }
    return text;
}
