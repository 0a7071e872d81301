// CommandManagerBase.cpp: the case-insensitive name map of a command table.
#include "commands/tables/CommandManagerBase.h"

#include "core/text/StringUtils.h"

bool AsciiNoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(LowerAscii(a[i]));
        const unsigned char y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

void CommandManagerBase::AddName(const char* name, int index)
{
    if (!_names.emplace(name ? name : "", index).second)
        _duplicates.emplace_back(name ? name : "");
}

int CommandManagerBase::FindIndex(std::string_view name) const
{
    const auto it = _names.find(std::string(name));
    return it == _names.end() ? -1 : it->second;
}

std::vector<std::string> CommandManagerBase::Names() const
{
    std::vector<std::string> names;
    names.reserve(_names.size());
    for (const auto& [name, index] : _names)
        names.push_back(name);
    return names;
}

void CommandManagerBase::ListEntries(std::vector<std::pair<std::string, std::string>>& target)
{
    for (const auto& [name, index] : _names)
        target.emplace_back(name, GetText(index));
}

void CommandManagerBase::AppendNames(std::vector<std::string>& target) const
{
    for (const auto& [name, index] : _names)
        target.push_back(name);
}

void CommandManagerBase::AppendEntries(std::vector<std::pair<std::string, std::string>>& target)
{
    for (const auto& [name, index] : _names)
        target.emplace_back(GetText(index), name);
}
