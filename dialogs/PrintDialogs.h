// PrintDialogs.h: the print dialog, which edits the program's print settings
// before a print, and the printer calibration dialog it opens.
//
// Both work on a copy of the settings: "&Print" and "&Accept" hand the copy
// back, "&Cancel" leaves the caller's settings as they were, also after the
// controls that act at once (printer, paper, arrangement, blank pages).
#pragma once

#include "Lib/Dialog.h"
#include "interchange/print/PrintSettings.h"

#include <string>
#include <vector>

class DlgPrint : public TDialog<DlgPrint>
{
public:
    // The scale choices; the last one is the free entry.
    static constexpr int kScaleChoices = 6;

    explicit DlgPrint(PrintSettings& settings);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The settings as the dialog holds them now.
    const PrintSettings& Working() const { return _s; }
    const std::vector<std::string>& PrinterNames() const { return _printers; }
    static const char* ScaleLabel(int index, float freeFactor);

private:
    void MatchPrinter();
    void ExchangeMulti();
    void EnableNumPages();
    void ExchangeScale();
    void ExchangeSheets();
    void FillSheets();
    void RecomputeSheets();
    void RefreshOrientation();
    void RefreshPrinter();
    void ShowBestScale();
    void EnableDuplexControls();
    void ExchangeDuplex();
    void ExchangeOrientation();
    void ExchangePaper();
    void StoreAll();
    void HandBack();

    PrintSettings& _settings;
    PrintSettings _s;
    std::vector<std::string> _printers;
    float _bestScale = 1.0f;
};

class DlgCalibration : public TDialog<DlgCalibration>
{
public:
    // `settings` is edited in place; OK also writes the printer's offsets to the ini.
    explicit DlgCalibration(PrintSettings& settings);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // Called by "Print testpage" with the settings as they stand (the typed
    // values not yet taken); without one the test page is printed on the
    // settings' printer (tests install their own).
    using PagePrinter = void (*)(PrintSettings& settings);
    static void SetPagePrinter(PagePrinter printer);

private:
    PrintSettings& _s;
};
