// HintWindow.h: the help topics of the dialogs and the folder of their
// pictures for the manual; the tools' hint window itself is tools/HintWindow.h.
#pragma once

#include "tools/HintWindow.h"

#include <map>
#include <string>

// The help topics of the dialogs; keys compared without regard to case.
class HelpTopicMap
{
public:
    void Add(const std::string& key, const std::string& topic);
    // Traces every pair, then the key's topic or "".
    std::string Lookup(const std::string& key) const;

private:
    std::map<std::string, std::string> _topics;   // keys in lower case
};

// Where dialogs save their pictures for the manual: the chosen folder (else
// "Screenshots" in the user's Tavrin documents), the class name and ".png".
std::string ManualScreenshotPath(const std::string& dialogClass);
void SetManualScreenshotFolder(const std::string& folder);
