// DocEditCommands.cpp: the commands that test scripts use to change the pieces read so far
// (joining, transposing, splitting and joining voices) and the comparisons of the laid-out lines.
#include "files/oxel/document/DocParser.h"

#include "core/MusicTerms/Interval.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"

#include <string>
#include <vector>

void DocParser::CmdAppendPieces()
{
    // Three pieces, not two: the first piece of a test script is its reference.
    const int count = document ? document->NumPieces() : 0;
    if (count < 3) {
        Warning("%s", _7_("AppendPiece not possible, command ignored.",
                          "AppendPiece-Befehl nicht m\xF6glich. Befehl ignoriert!", "", "", "", "", ""));
        return;
    }
    document->SetActivePiece(count - 2);
    const CommentedInt result = document->JoinPiecesHorizontally(count - 2, count - 1);
    if (result.code != 0 && !result.comment.empty())
        Warning("%s", result.comment.c_str());
}

void DocParser::CmdTranspose()
{
    SkipWhitespace();
    const int semitones = ReadInt();
    Piece* last = LastPiece();
    if (!last)
        return;
    last->Transpose(Interval::GetNaturalFromChromaticStep(semitones));
    last->SetUpdateFlags(Piece::kAllFormatting);
}

// The staff of a SplitVoice or JoinVoices command: a list of staff and piece
// numbers, with the warnings of the command's name when one is out of range.
MasterStaff* DocParser::ReadVoiceCommandStaff(const char* name, Piece*& target)
{
    SkipWhitespace();
    std::vector<int> values = ReadIntList();
    if (values.empty())
        values.push_back(1);
    if (values.size() < 2)
        values.push_back(-1);
    const int index = PieceIndex(values[1]);
    if (index < 0) {
        Warning("%s-Befehl falsch: Index %d ung\xFCltig.", name, values[1]);
        return nullptr;
    }
    target = document->GetPiece(index);
    const int staff = values[0] - 1;
    if (staff < 0 || staff >= target->NumStaves()) {
        Warning("%s-Befehl falsch: Zielsystem %d ung\xFCltig.", name, values[0]);
        return nullptr;
    }
    return target->GetStaff(staff);
}

void DocParser::CmdSplitVoice()
{
    Piece* target = nullptr;
    if (MasterStaff* staff = ReadVoiceCommandStaff("SplitVoices", target)) {
        staff->SplitVoice(0);
        target->RebuildVoiceList();
        target->SetUpdateFlags(Piece::kAllFormatting);
    }
}

void DocParser::CmdJoinVoices()
{
    Piece* target = nullptr;
    if (MasterStaff* staff = ReadVoiceCommandStaff("JoinVoices", target)) {
        staff->MergeVoices();
        target->RebuildVoiceList();
        target->SetUpdateFlags(Piece::kAllFormatting);
    }
}

// The number of systems of the last piece as its lines were broken (0 without a piece).
int DocParser::LastPieceSystems() const
{
    const Piece* last = LastPiece();
    return last ? static_cast<int>(last->GetAllLineBarCounts().size()) : 0;
}

void DocParser::CmdCompare()
{
    SkipWhitespace();
    const std::string name = Upper(ReadWord());
    SkipWhitespace();
    const int expected = Val(ReadParameterValue());
    // An unknown name compares nothing; its line shows -1 as what was read.
    int read = -1;
    if (name == "NUMSYSTEMS")
        read = LastPieceSystems();
    else
        Warning("Compare: unbekannte Variable %s !", name.c_str());
    CountTest(name == "NUMSYSTEMS" && read == expected);
    if (!lastTestOk)
        AddMessage("Pr\xFC" "fe %s: erwartet %d, gelesen %d", name.c_str(), expected, read);
}

void DocParser::CmdCompareNumSystems()
{
    SkipWhitespace();
    const int expected = Val(ReadParameterValue());
    const int systems = LastPieceSystems();
    CountTest(systems == expected);
    if (!lastTestOk)
        Warning("Anzahl Systeme: erwartet %d, gelesen %d", expected, systems);
}

void DocParser::CmdCompareLinebreaks()
{
    SkipWhitespace();
    std::vector<int> counts;
    SplitInts(ReadParameterValue(), ',', counts);
    const Piece* last = LastPiece();
    CountTest(last && last->GetAllLineBarCounts() == counts);
}
