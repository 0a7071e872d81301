// DocTestCommands.cpp: the comparison and selection commands that test scripts use on the pieces read so far.
#include "files/oxel/document/DocParser.h"

#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/MasterStaff.h"
#include "files/oxel/document/PieceCompare.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <sstream>

void DocParser::CountTest(bool ok)
{
    ++testCount;
    lastTestOk = ok;
    if (!ok)
        ++failedCount;
}

Piece* DocParser::LastPiece() const
{
    return document && document->NumPieces() > 0 ? document->GetPiece(document->NumPieces() - 1) : nullptr;
}

void DocParser::CmdCompareNumBars()
{
    SkipWhitespace();
    const int expected = Val(ReadParameterValue());
    Piece* last = LastPiece();
    const int bars = last ? last->NumBars() : 0;
    CountTest(bars == expected);
    if (!lastTestOk)
        Warning("Anzahl Takte: erwartet %d, gelesen %d", expected, bars);
}

void DocParser::CmdCheckPlayBars()
{
    SkipWhitespace();
    std::vector<int> bars;
    SplitInts(ReadParameterValue(), ',', bars);
    Piece* last = LastPiece();
    CountTest(last && last->PlayOrderEquals(bars));
}

// The first piece is made active, then the second, and the two are compared:
// by their music with every flag, or strictly by their Oxel text.
void DocParser::ComparePieceIndexes(int first, int second, bool strict)
{
    const int a = PieceIndex(first), b = PieceIndex(second);
    if (a < 0 || b < 0) {
        Warning("Falscher Index bei ComparePieces.");
        return;
    }
    document->SetActivePiece(a);
    document->SetActivePiece(b);
    Piece& x = *document->GetPiece(a);
    Piece& y = *document->GetPiece(b);
    // Beams and other derived objects are made when a piece is formatted: the
    // pieces are brought up to date before their music is compared.
    x.Format();
    y.Format();
    CountTest(strict ? ComparePiecesToFile(x, y) : PiecesEqual(x, y, -1));
}

// The second-to-last piece against the last one.
void DocParser::CmdComparePieces()
{
    ComparePieceIndexes(-2, -1, false);
}

void DocParser::CmdComparePiecesStrict()
{
    ComparePieceIndexes(-2, -1, true);
}

// "i,j": piece j against piece i, counted from 1 (negative from the end).
void DocParser::CompareTwoNamedPieces(bool strict)
{
    SkipWhitespace();
    std::vector<int> numbers;
    SplitInts(ReadParameterValue(), ',', numbers);
    if (numbers.size() != 2) {
        Warning("CompareThePieces ben\xF6tigt zwei Parameter!");
        return;
    }
    ComparePieceIndexes(numbers[1], numbers[0], strict);
}

void DocParser::CmdCompareThePieces()
{
    CompareTwoNamedPieces(false);
}

void DocParser::CmdCompareThePiecesStrict()
{
    CompareTwoNamedPieces(true);
}

void DocParser::CmdSelectEvents()
{
    SkipWhitespace();
    const std::string value = ReadParameterValue();
    Piece* last = LastPiece();
    if (!last)
        return;
    if (Upper(value) == "ALL") {
        // The whole content of every voice, one range per voice.
        last->_selectedBlocks.clear();
        last->_selectedRanges.clear();
        for (Voice* voice : last->_voices)
            if (voice && voice->GetFirstEvent())
                last->_selectedRanges.push_back({voice->GetFirstEvent(), voice->GetLastEvent()});
        return;
    }
    std::vector<int> v;
    SplitInts(value, ',', v);
    v.resize(5, 1);
    const int staff = std::max(v[0] - 1, 0);
    const int voiceNumber = std::max(v[1] - 1, 0);
    const int bar = std::max(v[2] - 1, 0);
    const int event = std::max(v[3] - 1, 0);
    const int count = std::max(v[4], 1);
    // Out-of-range values select nothing; a count past the voice's end stops there.
    if (staff >= last->NumStaves() || bar >= last->NumBars())
        return;
    const std::vector<Voice*>& voices = last->GetStaff(staff)->_voices;
    if (voiceNumber >= static_cast<int>(voices.size()) || !voices[voiceNumber] ||
        bar >= voices[voiceNumber]->GetBarCount())
        return;
    const BarRecord& record = voices[voiceNumber]->GetBarRecord(bar);
    if (event >= record._count)
        return;
    Event* first = record._first;
    for (int i = 0; i < event; ++i)
        first = first->_next;
    Event* end = first;
    for (int i = 1; i < count && end->_next; ++i)
        end = end->_next;
    last->_selectedRanges.push_back({first, end});
}

void DocParser::CmdSelectBars()
{
    SkipWhitespace();
    const std::string value = ReadParameterValue();
    Piece* last = LastPiece();
    if (!last)
        return;
    last->_selectedBlocks.clear();
    last->_selectedRanges.clear();
    if (last->NumStaves() == 0 || last->NumBars() == 0)
        return;
    if (Upper(value) == "ALL") {
        last->_selectedBlocks.push_back({0, 0, last->NumBars() - 1, last->NumStaves() - 1});
        return;
    }
    std::vector<int> v;
    SplitInts(value, ',', v);
    v.resize(4, 1);
    const int staff = std::clamp(v[0] - 1, 0, last->NumStaves() - 1);
    const int bar = std::clamp(v[1] - 1, 0, last->NumBars() - 1);
    const int staves = std::max(v[2], 1);
    const int bars = std::max(v[3], 1);
    last->_selectedBlocks.push_back(
        {bar, staff, std::min(bar + bars, last->NumBars()) - 1, std::min(staff + staves, last->NumStaves()) - 1});
}

void DocParser::CmdUnselect()
{
    if (Piece* last = LastPiece()) {
        last->_selectedBlocks.clear();
        last->_selectedRanges.clear();
    }
}
