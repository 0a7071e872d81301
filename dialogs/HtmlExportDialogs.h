// HtmlExportDialogs.h: the dialogs of the web-site export: what happens after
// it, the look and texts of the pages (kept with the document, and in a
// settings file on request), and which pages are exported.
#pragma once

#include "Lib/Dialog.h"
#include "document/HTMLExportSettings.h"

#include <string>
#include <vector>

class DlgHTMLExport : public TDialog<DlgHTMLExport>
{
public:
    // `settings` is the document's; the sub-dialogs edit a copy, which OK
    // hands back. `folder` is the document's folder (settings files).
    DlgHTMLExport(HTMLExportSettings& settings, int pageCount, const std::string& folder);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    const HTMLExportSettings& Working() const { return _working; }

private:
    HTMLExportSettings& _settings;
    HTMLExportSettings _working;
    int _pageCount;
    std::string _folder;
};

class DlgHTMLSettings : public TDialog<DlgHTMLSettings>
{
public:
    DlgHTMLSettings(HTMLExportSettings& settings, const std::string& folder);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;
    void OnOK() override;

    // The settings file's text, and its reading; false (and nothing changed)
    // when the file cannot be run or has no table "htmlexport".
    static std::string SettingsText(HTMLExportSettings& settings);
    static bool ReadSettings(const std::string& path, HTMLExportSettings& settings);

private:
    HTMLExportSettings& _settings;
    HTMLExportSettings _working;
    std::string _folder;
};

class DlgHTMLPages : public TDialog<DlgHTMLPages>
{
public:
    DlgHTMLPages(std::vector<int>& pages, int pageCount);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

private:
    std::vector<int>& _pages;
    int _pageCount;
};
