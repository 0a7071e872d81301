// LogWinText.cpp: the log window's text rules.
#include "core/diag/LogWinText.h"

#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"

void LogWinText::AddText(const char* text)
{
    const std::string added = text ? text : "";
    if (!_copyFile.empty())
        AppendToFile(_copyFile, added);
    if (_text.size() > kMaxCount)
        _text.erase(0, kCutCount);
    _text += added;
}
