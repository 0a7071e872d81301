// HintWindow.cpp: the help topics of the dialogs and where their pictures
// for the manual go.
#include "mainwindow/HintWindow.h"

#include "core/diag/Trace.h"
#include "platform/Folders.h"

#include <algorithm>
#include <cctype>

namespace {

std::string g_screenshotFolder;

} // namespace

void HelpTopicMap::Add(const std::string& key, const std::string& topic)
{
    std::string lower = key;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    _topics[lower] = topic;
}

std::string HelpTopicMap::Lookup(const std::string& key) const
{
    for (const auto& [k, topic] : _topics)
        Trace("%s -> %s\n", k.c_str(), topic.c_str());
    std::string lower = key;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto it = _topics.find(lower);
    return it == _topics.end() ? std::string() : it->second;
}

std::string ManualScreenshotPath(const std::string& dialogClass)
{
    std::string name = dialogClass;
    if (name.rfind("class ", 0) == 0)
        name.erase(0, 6);
    const std::string folder =
        g_screenshotFolder.empty() ? (Folders::Documents() / "Screenshots").string() : g_screenshotFolder;
    return folder + "/" + name + ".png";
}

void SetManualScreenshotFolder(const std::string& folder)
{
    g_screenshotFolder = folder;
}
