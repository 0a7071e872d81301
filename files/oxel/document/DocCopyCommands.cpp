// DocCopyCommands.cpp: the test-script commands that copy the last piece's
// selected events to a place in a voice, and a selected block between pieces.
#include "files/oxel/document/DocParser.h"

#include "document/BlockCopy.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/Piece.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// "a:b": both numbers, a missing or non-positive one counting as 1.
void ReadPair(const std::string& text, int& a, int& b)
{
    std::vector<std::string> parts;
    Split(text, ':', parts);
    a = parts.size() > 0 ? Val(parts[0]) : 1;
    b = parts.size() > 1 ? Val(parts[1]) : 1;
    if (a < 1)
        a = 1;
    if (b < 1)
        b = 1;
}

}  // namespace

void DocParser::CmdCopySelection()
{
    ReadSelectionCopy(false);
}

void DocParser::CmdSimpleCopySelection()
{
    ReadSelectionCopy(true);
}

void DocParser::ReadSelectionCopy(bool simple)
{
    SkipWhitespace();
    const std::string value = ReadParameterValue();
    Piece* last = LastPiece();
    if (!last)
        return;
    int staff = 0, voice = 0, bar = 0, event = 0;
    if (value.find(',') != std::string::npos) {
        std::vector<int> v;
        SplitInts(value, ',', v);
        v.resize(4, 1);
        staff = std::max(v[0] - 1, 0);
        voice = std::max(v[1] - 1, 0);
        bar = std::max(v[2] - 1, -1);
        event = std::max(v[3] - 1, -1);
    } else {
        std::vector<std::string> parts;
        Split(value, '-', parts);
        int a = 1, b = 1, c = 1, d = 1;
        if (!parts.empty())
            ReadPair(parts[0], a, b);
        if (parts.size() == 2)
            ReadPair(parts[1], c, d);
        staff = a - 1;
        voice = b - 1;
        bar = c - 1;
        event = d - 1;
    }
    last->CopySelectionTo(staff, voice, bar, event, simple, false);
}

void DocParser::CmdCopyBlock()
{
    SkipWhitespace();
    std::vector<int> v = ReadIntList();
    if (v.empty())
        v.push_back(1);
    if (v.size() < 2)
        v.push_back(1);
    v.resize(4, -1);
    const int target = PieceIndex(v[3]);
    if (target < 0) {
        Warning("Kopierbefehl falsch: Ziel-Index %d ung\xFCltig.", v[3]);
        return;
    }
    const int source = PieceIndex(v[2]);
    if (source < 0) {
        Warning("Kopierbefehl falsch: Quell-Index %d ung\xFCltig.", v[2]);
        return;
    }
    Piece* to = document->GetPiece(target);
    Piece* from = document->GetPiece(source);
    // The target bar counts like a piece number: 1 the first, 0 and below from the end.
    const int bars = to->NumBars();
    const int bar = v[1] >= 1 ? v[1] - 1 : bars + v[1];
    if (bar < 0 || bar >= bars) {
        Warning("Kopierbefehl falsch: Zieltakt %d ung\xFCltig.", v[1]);
        return;
    }
    const int staff = v[0] - 1;
    if (staff < 0 || staff >= to->NumStaves()) {
        Warning("Kopierbefehl falsch: Zielsystem %d ung\xFCltig.", v[0]);
        return;
    }
    if (!from->HasBlockSelection()) {
        Warning("%s", "Kopierbefehl falsch: Quellblock nicht definiert.");
        return;
    }
    CopyBlock(*to, *from, staff, bar);
}
