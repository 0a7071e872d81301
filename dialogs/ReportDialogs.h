// ReportDialogs.h: lists of text lines in a fixed-pitch font: results,
// error lists and file lists with an optional filter and copy button, and
// the files a page export wrote with a button to their folder.
#pragma once

#include "Lib/Dialog.h"

#include <string>
#include <vector>

class DlgReport : public TDialog<DlgReport>
{
public:
    // `lines` must live while the dialog runs; an empty title is "Report".
    DlgReport(const std::vector<std::string>& lines, const std::string& title, bool copyButton, bool filter);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The lines shown now.
    std::vector<std::string> ShownLines() const;
    // The filter shared by every report for the program run.
    static std::string& Filter();

private:
    void Refill();

    const std::vector<std::string>& _lines;
    bool _copyButton;
    bool _filter;
    std::vector<int> _shown;
};

class DlgReportEx : public TDialog<DlgReportEx>
{
public:
    DlgReportEx(const std::vector<std::string>& lines, const std::string& folder, const std::string& header,
                const std::string& title);
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;

private:
    const std::vector<std::string>& _lines;
    std::string _folder;
    std::string _header;
};

// All lines, each ended by "\r\n", as the copy button puts them on the
// clipboard.
std::string ReportClipboardText(const std::vector<std::string>& lines);

void ShowReport(ovWindow owner, const std::vector<std::string>& lines, const std::string& title = std::string(),
                bool copyButton = true, bool filter = true);
void ShowReportEx(ovWindow owner, const std::vector<std::string>& lines, const std::string& folder,
                  const std::string& header, const std::string& title = std::string());
