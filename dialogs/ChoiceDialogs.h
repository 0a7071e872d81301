// ChoiceDialogs.h: two dialogs that only collect a choice: where to go
// (bar, page, rehearsal mark, error or piece, and its number), and one
// question answered by a row of radio buttons.
#pragma once

#include "Lib/Dialog.h"

#include <string>
#include <vector>

// The caller's target of "Go to...".
struct GoToTarget
{
    int kind = 0;     // 0 bar, 1 page, 2 rehearsal mark, 3 error, 4 piece
    int number = 0;
};

class DlgGoTo : public TDialog<DlgGoTo>
{
public:
    explicit DlgGoTo(GoToTarget* target);
    bool OnInitDialog() override;
    void DataExchange() override;

    // The kinds in the order of the buttons ("Error" only with the
    // developers' functions switched on).
    const std::vector<int>& Kinds() const { return _kinds; }

private:
    GoToTarget* _target;
    std::vector<int> _kinds;
};

class DlgGenericRadio : public TDialog<DlgGenericRadio>
{
public:
    // `choices` separated by "|"; `intro` may be empty.
    DlgGenericRadio(int* index, const std::string& title, const std::string& choices, const std::string& intro);
    bool OnInitDialog() override;
    void DataExchange() override;

    int ChoiceCount() const { return _count; }

private:
    int* _index;
    std::string _choices;
    std::string _intro;
    int _count = 0;
};

// Whether the developers' functions are switched on (the environment
// variable TAVRIN_EXTENDED_FUNCTIONS holds a non-zero integer).
bool ExtendedFunctionsOn();
