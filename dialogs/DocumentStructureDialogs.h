// DocumentStructureDialogs.h: the options asked before document operations
// that the model carries out: creating the table of contents, joining
// pieces and splitting the active piece at a list of bars. Each keeps its
// last choices for the rest of the run.
#pragma once

#include "Lib/Dialog.h"

#include <string>

class Doc;
class Piece;

class DlgCreateTableOfContents : public TDialog<DlgCreateTableOfContents>
{
public:
    explicit DlgCreateTableOfContents(Doc& doc);
    bool OnInitDialog() override;
    void DataExchange() override;

    // After OK: replace the table that exists, sort alphabetically, number.
    bool Replace() const { return _replace != 0; }
    static bool Alphabetic();
    static bool Numbered();
    // The choices of the run back to their start.
    static void ForgetChoices();

private:
    Doc& _doc;
    int _replace = 0;
    bool _hasTable = false;
};

class DlgJoinPieces : public TDialog<DlgJoinPieces>
{
public:
    explicit DlgJoinPieces(Doc& doc);
    bool OnInitDialog() override;
    void DataExchange() override;

    // 0 concatenate, 1 merge the staves; the number of pieces to join.
    static int Kind();
    static int Count();
    static bool CountShown();
    static void ForgetChoices();

private:
    Doc& _doc;
};

class DlgSplitPiece : public TDialog<DlgSplitPiece>
{
public:
    // `bars` (the bar numbers, "12,30") and `removeEmptyStaves` are edited in place.
    DlgSplitPiece(Piece& piece, std::string& bars, int& removeEmptyStaves);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // Shows the bar `number` of the list in the score: the program selects
    // two bars from there and scrolls to them.
    using BarShower = void (*)(Piece& piece, int number);
    static void SetBarShower(BarShower shower);
    // The position in the list that "Prev" and "Next" last showed (-1 none).
    static int ListPosition();
    static void ForgetListPosition();

private:
    void Step(int direction);

    Piece& _piece;
    std::string& _bars;
    int& _removeEmptyStaves;
};

// The commands that wait for these dialogs: the table of contents as one
// undo step; joining the active piece with the next or merging pieces (only
// with two pieces or more); splitting the active piece at the bars proposed
// and edited. Each returns DoModal's result (0 when nothing was asked).
int RunJoinPieces(Doc& doc);
// The two halves of joining for the named command, whose undo step holds only
// the join: the question (false after Cancel, with one piece, or when the
// next piece cannot be appended, which is said), and the join with the
// choices kept, which a redo repeats without asking.
bool AskJoinPieces(Doc& doc);
void JoinPiecesAsAsked(Doc& doc);
int RunSplitPiece(Doc& doc);
