// ListDialogs.h: three small list dialogs: the favourite documents in their
// order, a recently used document chosen through a word filter, and a named
// command of the program chosen through a filter.
#pragma once

#include "Lib/Dialog.h"

#include <string>
#include <utility>
#include <vector>

class RecentFiles;

class DlgFavorites : public TDialog<DlgFavorites>
{
public:
    // Edits the favourites; OK writes them to their file.
    explicit DlgFavorites(RecentFiles& favorites);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    const std::vector<std::string>& Items() const { return _items; }

private:
    void Fill(int select);
    int Selected() const;
    void RefreshButtons();

    RecentFiles& _favorites;
    std::vector<std::string> _items;
};

class DlgFileList : public TDialog<DlgFileList>
{
public:
    explicit DlgFileList(std::vector<std::string> paths);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The chosen path after OK (empty when no row was selected).
    const std::string& Chosen() const { return _chosen; }
    const std::vector<std::string>& Rows() const { return _rows; }
    // The filter kept for the program run.
    static std::string& Filter();

private:
    void Refill();
    void ShowMissing();

    std::vector<std::string> _paths;
    std::vector<int> _shown;
    std::vector<std::string> _rows;
    std::string _chosen;
};

// Whether `path` passes a filter of blank-separated words: each word, in any
// case, somewhere in the path.
bool FileListFilterPasses(const std::string& path, const std::string& filter);

class DlgCommandList : public TDialog<DlgCommandList>
{
public:
    // `name` is the current command; after OK the chosen one, with its text.
    DlgCommandList(std::string& name, std::string& text);
    // The entries given instead of the program's commands (tests).
    DlgCommandList(std::string& name, std::string& text, std::vector<std::pair<std::string, std::string>> entries);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    const std::vector<std::string>& Rows() const { return _rows; }
    static std::string& Filter();

private:
    void Refill();
    int SelectedEntry() const;

    std::string& _name;
    std::string& _text;
    std::vector<std::pair<std::string, std::string>> _entries;
    std::vector<int> _shown;
    std::vector<std::string> _rows;
};
