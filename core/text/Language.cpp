// Language.cpp: the current language and the text selector.
#include "core/text/Language.h"

#include "core/text/BoundedFormat.h"
#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"

#include <cstdarg>

const char* const kLanguageCodes[kLanguageCount] = {"en", "de", "nl", "da", "sv", "fr", "cz"};

namespace {

int gLanguage = kGerman;
int gPreviousLanguage = kGerman;
bool gLogMissingTranslations = false;

constexpr std::size_t kMissingLogBuffer = 4096;

bool Present(const char* text)
{
    return text != nullptr && *text != '\0';
}

// The first present text of the two, else the second (which may be empty);
// never null.
const char* FirstPresent(const char* first, const char* second)
{
    if (Present(first))
        return first;
    return second ? second : "";
}

} // namespace

const char* _7_(const char* english, const char* german, const char* dutch, const char* danish,
                const char* swedish, const char* french, const char* czech)
{
    switch (gLanguage) {
    case kEnglish:
        return FirstPresent(english, german);
    case kDutch:
    case kDanish: {
        const char* own = gLanguage == kDutch ? dutch : danish;
        if (Present(own))
            return own;
        if (gLogMissingTranslations)
            LogMissingTranslation("%s // %s\n", english ? english : "", german ? german : "");
        return FirstPresent(english, german);
    }
    case kSwedish:
    case kFrench:
    case kCzech: {
        const char* own = gLanguage == kSwedish ? swedish : gLanguage == kFrench ? french : czech;
        if (Present(own))
            return own;
        return FirstPresent(english, german);
    }
    default:
        return Present(german) ? german : FirstPresent(english, german);
    }
}

int GetLanguageIndex(std::string_view code)
{
    for (int i = 0; i < kLanguageCount; ++i) {
        if (code == kLanguageCodes[i])
            return i;
    }
    return kGerman;
}

const char* GetLanguageCode(int index)
{
    if (index < 0 || index >= kLanguageCount)
        return kLanguageCodes[kGerman];
    return kLanguageCodes[index];
}

int GetLanguage()
{
    return gLanguage;
}

void SetLanguage(int index)
{
    gLanguage = index;
}

int GetPreviousLanguage()
{
    return gPreviousLanguage;
}

void SetPreviousLanguage(int index)
{
    gPreviousLanguage = index;
}

CodePage LanguageCodePage(int index)
{
    return index == kCzech ? CodePage::Windows1250 : CodePage::Windows1252;
}

CodePage CurrentCodePage()
{
    return LanguageCodePage(gLanguage);
}

void SetLogMissingTranslations(bool on)
{
    gLogMissingTranslations = on;
}

bool GetLogMissingTranslations()
{
    return gLogMissingTranslations;
}

void LogMissingTranslation(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = VFormatBounded(kMissingLogBuffer, format, args);
    va_end(args);
    AppendToFile(GetLogFolder() / "Tavrin-missing-translation.log", text);
}
