// OptionsDialogs.h: the program options and the folders files are loaded
// from. Both edit program-wide settings in memory (written to "Tavrin.ini"
// when the program ends) and change them only on OK.
#pragma once

#include "Lib/Dialog.h"

#include <string>
#include <utility>
#include <vector>

class Doc;

class DlgOptions : public TDialog<DlgOptions>
{
public:
    DlgOptions();
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The favourite templates: file title and full path, in folder order.
    static std::vector<std::pair<std::string, std::string>> FavoriteTemplates();
    // The standard document the dialog holds now (stored on OK).
    const std::string& StandardDocument() const { return _defaultDoc; }

private:
    void UpdateControls();
    void ShowRightClickTexts();

    std::string _contextMenu;
    std::string _delete;
    std::string _defaultDoc;
};

class DlgPath : public TDialog<DlgPath>
{
public:
    // The four file types whose load folders the dialog edits, by type id.
    static constexpr int kTypes = 4;

    explicit DlgPath(const Doc& doc);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The ini key of the load folder of type `type` (0 to 3).
    static const char* Key(int type);

    // Opens a folder in the desktop's file manager; tests install their own.
    using FolderOpener = bool (*)(const std::string& folder);
    static void SetFolderOpener(FolderOpener opener);

private:
    const Doc& _doc;
    int _editIds[kTypes] = {};
    int _buttonIds[kTypes] = {};
};
