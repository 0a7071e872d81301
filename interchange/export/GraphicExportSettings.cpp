// GraphicExportSettings.cpp: the picture-format table and the settings file.
#include "interchange/export/GraphicExportSettings.h"

#include "core/lua/CLua.h"

#include <cctype>
#include <cstdio>
#include <fstream>

namespace {

const char* const kGraphicFormatNames[kGraphicFormatCount] = {"GIF", "BMP", "JPG", "PNG", "TIF"};

} // namespace

const char* GraphicFormatName(int index)
{
    return index >= 0 && index < kGraphicFormatCount ? kGraphicFormatNames[index] : "";
}

int GetGraphicFormatIndex(const std::string& name)
{
    std::string upper;
    for (char c : name)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!upper.empty() && upper[0] == '.')
        upper.erase(0, 1);
    if (upper == "JPEG")
        return 2;
    for (int i = 0; i < kGraphicFormatCount; ++i)
        if (upper == kGraphicFormatNames[i])
            return i;
    return -1;
}

double GraphicExportSettings::GetResampleFactor() const
{
    return IsResampled() && resample > 0 ? resample / 100.0 : 1.0;
}

bool GraphicExportSettings::Load(const std::string& path)
{
    std::ifstream probe(path, std::ios::binary);
    if (!probe)
        return true;
    probe.close();
    LuaStatePtr L = CLua::NewState(CLua::kLevelNone);
    if (!L)
        return false;
    if (CLua::DoFile(L, path).code != 0 || !L)
        return false;
    if (!CLua::GetGlobalTable(L.get(), "grafexport"))
        return true;
    format = GetGraphicFormatIndex(CLua::GetStringField(L.get(), "format"));
    const int readDpi = CLua::GetIntField(L.get(), "dpi");
    const int readResample = CLua::GetIntField(L.get(), "resample");
    if (readDpi > 0)
        dpi = readDpi;
    if (readResample > 0)
        resample = readResample;
    color = CLua::GetBoolField(L.get(), "color");
    grayscale = CLua::GetBoolField(L.get(), "grayscale");
    CLua::Pop(L.get());
    return true;
}

std::string GraphicExportSettings::LuaText() const
{
    std::string text = "-- Einstellungen f\xFCr den Grafik-Export\n";
    text += "grafexport = {\n";
    text += std::string("  format   =\"") + GetFormatName() + "\",\n";
    text += "  dpi      =" + std::to_string(dpi) + ",\n";
    text += "  resample =" + std::to_string(resample) + ",\n";
    text += std::string("  color    =") + (color ? "1" : "0") + ",\n";
    text += std::string("  grayscale=") + (grayscale ? "1" : "0") + ",\n";
    text += "}\n";
    return text;
}

bool GraphicExportSettings::Write(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << LuaText();
    out.close();
    return static_cast<bool>(out);
}

std::string PageImageName(const std::string& nameTemplate, int pageNumber)
{
    char number[16];
    std::snprintf(number, sizeof number, "%03d", pageNumber);
    std::string name;
    for (char c : nameTemplate) {
        if (c == '#')
            name += number;
        else
            name += c;
    }
    return name;
}

std::string PageImagePath(const GraphicExportSettings& settings, int pageNumber)
{
    return settings.folder + PageImageName(settings.namePattern, pageNumber);
}
