// CommandManagerBase.h: one command table seen by name and index, whatever class owns its commands.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Names compare with ASCII case folding only, whatever the locale.
struct AsciiNoCaseLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

class CommandManagerBase
{
public:
    virtual ~CommandManagerBase() = default;
    virtual void Execute(int index) = 0;
    virtual int GetState(int index) = 0;          // 0 disabled, 1 enabled, 2 enabled and checked
    virtual const char* GetText(int index) = 0;   // menu text
    virtual const char* GetName(int index) = 0;
    virtual int GetId(int index) = 0;             // toolbar picture, -1 none of its own

    int FindIndex(std::string_view name) const;   // -1 when unknown
    // Names in name order.
    std::vector<std::string> Names() const;
    int Count() const { return static_cast<int>(_names.size()); }
    // Appends (name, menu text) of every entry, in name order.
    void ListEntries(std::vector<std::pair<std::string, std::string>>& target);
    // For the command-list dialog: every name, and every (caption, name)
    // pair, appended in name order.
    void AppendNames(std::vector<std::string>& target) const;
    void AppendEntries(std::vector<std::pair<std::string, std::string>>& target);
    // Rows whose name another row of the table already had (the first row is kept).
    const std::vector<std::string>& Duplicates() const { return _duplicates; }

protected:
    void AddName(const char* name, int index);

private:
    std::map<std::string, int, AsciiNoCaseLess> _names;
    std::vector<std::string> _duplicates;
};
