// FuzzSetup.h: what the document fuzz targets set up once before the first
// input: the model's services as the program installs them, quiet message
// boxes and traces, and font measurements remembered.
#pragma once

#include "commands/ModelServices.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "platform/UiServices.h"
#include "text/FreeTypeFontMeasurer.h"
#include "text/TextFont.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

// The font files measured once per face, switches and character set: every new
// document measures its text styles again, and the fuzzer makes thousands of
// documents. The results are the FreeType measurer's own.
class RememberingMeasurer : public TextFontMeasurer
{
public:
    bool Measure(const TextFont& font, TextFontMeasurement& out, int& errorCode) override
    {
        const auto key = std::make_tuple(font.face, font.bold, font.italic, font.charset);
        if (auto it = _known.find(key); it != _known.end()) {
            errorCode = it->second.errorCode;
            out = it->second.measurement;
            return it->second.ok;
        }
        if (_known.size() > 4096)
            _known.clear();   // faces the fuzzer made up: bounded
        Known known;
        known.ok = _fonts.Measure(font, known.measurement, known.errorCode);
        _known.emplace(key, known);
        errorCode = known.errorCode;
        out = known.measurement;
        return known.ok;
    }

private:
    struct Known
    {
        bool ok = false;
        int errorCode = 0;
        TextFontMeasurement measurement;
    };
    FreeTypeFontMeasurer _fonts;
    std::map<std::tuple<std::string, bool, bool, uint8_t>, Known> _known;
};

// English messages; message boxes and the layout's trace go nowhere instead
// of to stderr (a sanitizer's report still does).
inline void SetUpDocumentFuzzing()
{
    InstallModelServices();
    SetLanguage(0);
    static HeadlessUi quiet([](const std::string&) {});
    SetUiServices(&quiet);
    SetDebugOutput([](const char*) {});
    static RememberingMeasurer measurer;
    SetTextFontMeasurer(&measurer);
}
