// DebugDialogs.h: the two dialogs of the people who develop and test the
// program: the debug switches (drawing aids, traces, profiling, dumps) and
// the tester options (features under test and special behaviours, most of
// them settings of "Tavrin.ini").
//
// Both show the values as they stand and change them only on OK: Cancel
// leaves every switch and setting as it was.
#pragma once

#include "Lib/Dialog.h"

#include <string>
#include <vector>

class DlgDebug : public TDialog<DlgDebug>
{
public:
    DlgDebug();
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The check boxes of the pages "Graphic" and "Trace" in creation order.
    const std::vector<std::string>& GraphicNames() const { return _graphic; }
    const std::vector<std::string>& TraceNames() const { return _trace; }

private:
    void Check(const std::string& name);
    void Flip(const std::vector<std::string>& names, const std::string& leader, const std::string& first,
              const std::string& last);

    std::vector<std::string> _graphic;
    std::vector<std::string> _trace;
    std::vector<std::string> _all;
};

class DlgTestOptions : public TDialog<DlgTestOptions>
{
public:
    // `musicFont` and `keepMarkedRanges` are the document's; OK writes them back.
    DlgTestOptions(std::string& musicFont, bool& keepMarkedRanges);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The page shown last, kept for the program run.
    static int LastPage();
    static void SetLastPage(int page);
    int PageCount() const;

private:
    void ShowPage(int page);

    std::string& _musicFont;
    bool& _keepMarkedRanges;
    int _loadedFont = -1;
    int _shown = -1;
};
