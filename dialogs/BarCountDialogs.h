// BarCountDialogs.h: how many empty bars to add and where: for the program
// command that inserts bars into the active piece, and for the bar tool's
// "Append empty bars..." and "Insert empty bars...". They only collect
// numbers; the callers change the piece in their own undo steps.
#pragma once

#include "Lib/Dialog.h"

#include <string>

// Reads the integer of the named edit, adds `step`, raises the result to
// `minimum` when below, and writes it back.
void StepEditNumber(ovDialog& dialog, const std::string& name, int step, int minimum);

class DlgInsertBars : public TDialog<DlgInsertBars>
{
public:
    // `position` is a displayed bar number, or -1 for after the last bar.
    DlgInsertBars(int* count, int* position, int firstBarNumber, int lastBarNumber);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The last choice of "wo" in the run: 0 before the first bar, 1 after
    // the last bar, 2 before a bar number.
    static int _where;

private:
    void EnableBarNumber();

    int* _count;
    int* _position;
    int _firstBarNumber;
    int _lastBarNumber;
};

class DlgAppendBars : public TDialog<DlgAppendBars>
{
public:
    DlgAppendBars();
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    int _count = 1;
};

class DlgInsertBars1 : public TDialog<DlgInsertBars1>
{
public:
    // `staffIndex` -1 offers no staff choice.
    explicit DlgInsertBars1(int staffIndex);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    int _count = 1;
    int _staffChoice = 1;   // 0 the clicked staff, 1 all staves
    int _staffIndex;
};
