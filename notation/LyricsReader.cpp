// LyricsReader.cpp: lyrics markup into syllables.
//
// The same character states as the text markup reader (line start, inside a
// word, after a blank, command word, comment), but a blank, a line end or a
// link sign ("-", "_", "=") ends a syllable, and each stored syllable moves
// the cursor to the next event. The link sign is kept as the syllable's link,
// not as a character.
#include "notation/LyricsReader.h"

#include "core/diag/ProblemList.h"
#include "core/stream/FileDamage.h"
#include "core/stream/OxelException.h"
#include "text/TeXParser.h"
#include "notation/LyricsList.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "text/MarkupReader.h"
#include "text/TextAttributes.h"
#include "text/TextParams.h"

#include <stdexcept>

namespace {

enum State { kInWord = 0, kLineStart = 1, kCommand = 2, kAfterBlank = 3, kComment = 4 };

// A lyrics text places at most this many events and verse lines; numbers
// beyond them (a wild "\skipnum") are reported instead of allocated.
constexpr int kMaxEventIndex = 1 << 20;
constexpr int kMaxLine = 999;

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::vector<LyricCharAttr> SyllableAttributes(const TextParams& p)
{
    std::vector<LyricCharAttr> attrs;
    attrs.reserve(p._attributes.size());
    for (uint16_t a : p._attributes) {
        // The line-break bits have no meaning inside a syllable.
        const auto style = static_cast<uint8_t>((a >> 8) & ~((kAttrSoftBreak | kAttrHardReturn) >> 8));
        attrs.push_back(LyricCharAttr{static_cast<uint8_t>(a & 0xFF), style});
    }
    return attrs;
}

void Store(TextParams& p, LyricsList& list, LyricsCursor& cursor)
{
    if (cursor.syllable < 0 || cursor.syllable > kMaxEventIndex || cursor.line > kMaxLine)
        throw OxelException("syllable place out of range");   // a wild number in the text
    Syllable& syllable = list.GetSyllable(cursor.syllable, cursor.line);
    EventLyrics& lyrics = *list.Get(cursor.syllable);
    syllable.Set(p._text, SyllableAttributes(p), 0, cursor.link);
    if (cursor.unpitched)
        list.MarkForUnpitched(cursor.syllable);
    if (cursor.alignLeft)
        lyrics._leftAligned = true;
    if (cursor.dx != 0)
        lyrics._xOffset = static_cast<int16_t>(cursor.dx);
    if (cursor.ddx != 0)
        syllable._userX = static_cast<int16_t>(cursor.ddx);
    if (cursor.hs != 0)
        syllable.SetHalfsteps(cursor.hs);
    if (cursor.dy != 0)
        lyrics._yOffset = static_cast<int16_t>(cursor.dy);
}

} // namespace

void FinishSyllable(TextParams& p, LyricsList& list, LyricsCursor& cursor)
{
    if (p._text.empty() && cursor.link == 0)
        return;
    try {
        Store(p, list, cursor);
    } catch (const std::exception&) {
        PassOnOwnBug();
        // A syllable that cannot be placed is reported and dropped; the rest
        // of the lyrics is still read.
        ReportProblem("Absturz beim Verarbeiten der Lyricssilbe '%s' (Event %d)", p._text.c_str(),
                      cursor.syllable);
    }
    cursor.alignLeft = false;
    cursor.dx = cursor.ddx = cursor.hs = cursor.dy = 0;
    cursor.link = 0;
    ++cursor.syllable;
    cursor.unpitched = false;
    p._text.clear();
    p._attributes.clear();
}

void RunLyricsCommand(TeXParser& in, const std::string& name, TextParams& p, LyricsList& list,
                      LyricsCursor& cursor)
{
    if (name == "note") {
        // Whole syllables are short: only half, quarter and eighth notes.
        char c;
        if (in.GetChar(c) && c != '{')
            in.Unget();
        std::string arg;
        in.ReadString(arg);
        in.TryChar('}');
        if (!arg.empty() && (arg[0] == '2' || arg[0] == '4' || arg[0] == '8')) {
            const int value = (arg[0] - '0') + (arg.back() == '.' ? 1 : 0);
            p.AddChar(static_cast<char>(value));
            p._attributes.back() |= kAttrNote;
        }
        return;
    }
    if (name == "nb" || name == "ni" || name == "nu") {
        p.AddChar('\\');
        for (char c : name)
            p.AddChar(c);
        return;
    }
    if (RunSharedMarkupCommand(in, name, p))
        return;
    if (name == "&" || name == "-" || name == "=" || name == "_") {
        p.AddChar(name[0]);
    } else if (name == "r" || name == "\\") {
        FinishSyllable(p, list, cursor);
        ++cursor.line;
        cursor.syllable = 0;
    } else if (name == "alignleft") {
        FinishSyllable(p, list, cursor);
        cursor.alignLeft = true;
    } else if (name == "dx" || name == "ddx" || name == "dy" || name == "hs") {
        FinishSyllable(p, list, cursor);
        const int v = in.ReadInt();
        (name == "dx" ? cursor.dx : name == "ddx" ? cursor.ddx : name == "dy" ? cursor.dy : cursor.hs) = v;
    } else if (name == "s" || name == "skip") {
        FinishSyllable(p, list, cursor);
        ++cursor.syllable;
    } else if (name == "skipnum") {
        FinishSyllable(p, list, cursor);
        in.SkipWhitespace();
        const long long next = static_cast<long long>(cursor.syllable) + in.ReadInt();
        // Far out of range stays out of range: later small steps never bring it back.
        cursor.syllable = next < 0 ? -(1 << 30) : next > kMaxEventIndex ? (1 << 30) : static_cast<int>(next);
    } else if (name == "!") {
        cursor.unpitched = true;
    } else {
        p.AddChar('\\');
        for (char c : name)
            p.AddChar(c);
    }
}

void ReadLyrics(TeXParser& in, LyricsList& list)
{
    TextParams p;
    LyricsCursor cursor;
    in.SkipWhitespace();
    char close = 0;
    char c;
    if (in.GetChar(c)) {
        if (c == '"' || c == '\'') {
            close = c;
        } else if (c == '{') {
            close = '}';
        } else if (c == '[') {
            // "[[" and "[=[" both open: everything up to the next "[" goes.
            close = ']';
            while (in.GetChar(c) && c != '[') {
            }
        } else {
            in.Unget();
        }
    }
    int state = kLineStart;
    int depth = 0;
    std::string name;
    auto finishWith = [&](int link) {
        cursor.link = link;
        FinishSyllable(p, list, cursor);
    };
    while (in.GetChar(c)) {
        if (c == '\r')
            continue;
        if (state == kCommand) {
            if (IsLetter(c)) {
                name.push_back(c);
                continue;
            }
            if (name.empty())
                name.push_back(c);
            else if (c != ' ' && c != '\n' && c != '\t')
                in.Unget();
            if (name == "End") {
                FinishSyllable(p, list, cursor);
                return;
            }
            RunLyricsCommand(in, name, p, list, cursor);
            state = name == "\\" ? kAfterBlank : kInWord;
            continue;
        }
        if (state == kComment) {
            if (c == '\n')
                state = kLineStart;
            continue;
        }
        switch (c) {
        case ' ':
        case '\t':
            if (state == kLineStart) {
                if (p._keepBlanks)
                    p.AddChar(' ');
            } else if (state == kInWord) {
                FinishSyllable(p, list, cursor);
                if (!p._keepBlanks)
                    state = kAfterBlank;
            }
            continue;
        case '\\':
            state = kCommand;
            name.clear();
            continue;
        case '%':
            state = kComment;
            continue;
        case '{':
            p._attributeStack.push_back(p._currentAttribute);
            ++depth;
            continue;
        case '}':
            p.PopFormat();
            if (--depth < 0 && close == '}') {
                FinishSyllable(p, list, cursor);
                return;
            }
            continue;
        default:
            break;
        }
        if (c == ']' && close == ']') {
            char next;
            if (in.GetChar(next)) {
                if (next == ']') {
                    FinishSyllable(p, list, cursor);
                    return;
                }
                p.AddChar(c);
                p.AddChar(next);
            } else {
                p.AddChar(c);
            }
            state = kInWord;
            continue;
        }
        if (close != 0 && close != ']' && c == close) {
            FinishSyllable(p, list, cursor);
            return;
        }
        if (c == '\n')
            FinishSyllable(p, list, cursor);
        else if (c == '-')
            finishWith(LyricSyllable::kHyphen);
        else if (c == '_')
            finishWith(LyricSyllable::kExtender);
        else if (c == '=')
            finishWith(LyricSyllable::kElision);
        else if (c == '~')
            p.AddChar(' ');
        else
            p.AddChar(c);
        state = kInWord;
    }
    FinishSyllable(p, list, cursor);
}

int DeleteSyllables(LyricsList& list)
{
    return list.Clear();
}
