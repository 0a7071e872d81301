// ScriptImport.cpp: running an import script's conversion function on a source file.
#include "files/oxel/ScriptImport.h"

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/lua/CLua.h"
#include "core/stream/FileDamage.h"
#include "core/text/Language.h"
#include "files/oxel/ZokImport.h"

#include <lua.hpp>

#include <filesystem>
#include <fstream>

namespace {

const char* const kScriptNotFound = "Script not found";
const char* const kScriptLoadError = "Error when loading script";

std::string ScriptsFolder()
{
    return LuaScript::GetEnvironment().scriptsFolder;
}

}  // namespace

int GetCapellaFormat(const std::string& path)
{
    std::ifstream in(ToDiskPath(path), std::ios::binary);
    unsigned char head[8] = {};
    if (!in.read(reinterpret_cast<char*>(head), 8))
        return 4;
    if (std::string(reinterpret_cast<char*>(head), 7) == "cap3-v:")
        return 0;
    const uint32_t magic = head[0] | (head[1] << 8) | (head[2] << 16) | (static_cast<uint32_t>(head[3]) << 24);
    switch (magic) {
    case 0x74b3e289: return 3;
    case 0x74b3e28a: return 2;
    case 0x74b3e28b: return 1;
    default: return 4;
    }
}

CommentedInt ImportByScript(const std::string& scriptsFolder, const std::string& scriptName, const char* function,
                            const std::string& source, std::string& tempPath, const std::string& tempFolder)
{
    tempPath.clear();
    LuaScript script(scriptsFolder, scriptName);
    if (!script.FindScript())
        return CommentedInt(1, "%s", kScriptNotFound);
    if (!script.Open())
        return CommentedInt(2, "%s", kScriptLoadError);
    lua_State* L = script.State();
    const std::string folder = tempFolder.empty() ? PrivateImportFolder() : tempFolder;
    const std::string output = folder + "tmp-" + GetFileTitleFromPath(source) + ".oxel";
    std::error_code ec;
    std::filesystem::remove(ToDiskPath(output), ec);   // an earlier run's output is no result
    LuaScript::SetScriptGlobals(L);
    lua_getglobal(L, function);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        CommentedInt result(5);
        const std::string english = std::string("Function not found '") + function + "'";
        const std::string german = std::string("Funktion '") + function + "' nicht vorhanden!";
        result.comment = _7_(english.c_str(), german.c_str(), "", "", "", "", "");
        return result;
    }
    lua_pushstring(L, ToDiskPath(source).c_str());
    lua_pushstring(L, ToDiskPath(output).c_str());
    if (lua_pcall(L, 2, 2, 0) != 0) {
        CommentedInt result(3);
        const char* text = lua_tostring(L, -1);
        result.comment = text ? text : "";
        lua_pop(L, 1);
        return result;
    }
    const bool ok = lua_toboolean(L, -2) != 0;
    const char* message = lua_tostring(L, -1);
    CommentedInt result(ok ? 0 : 4);
    if (!ok)
        result.comment = message ? message : "";
    lua_pop(L, 2);
    if (ok) {
        if (!FileExist(output)) {
            result.code = 6;
            result.comment = "Konvertierte Datei nicht gefunden";
        } else {
            tempPath = output;
        }
    }
    return result;
}

namespace {
Capella3Converter& InstalledCapella3Converter()
{
    static Capella3Converter converter = nullptr;
    return converter;
}
} // namespace

void SetCapella3Converter(Capella3Converter converter)
{
    InstalledCapella3Converter() = converter;
}

bool HasCapella3Converter()
{
    return InstalledCapella3Converter() != nullptr;
}

CommentedInt ImportCapella3File(const std::string& source, std::string& tempPath, bool append,
                                const std::string& tempFolder)
{
    tempPath.clear();
    const int format = GetCapellaFormat(source);
    if (format != 0) {
        std::string text = format == 4 ? "Diese Datei hat kein capella-Format."
                                       : "Diese Datei hat nicht das aktuelle capella3-Format.";
        if (format == 3)
            text += "\n(sie hat das veraltete capella-2.0-Format)";
        else if (format == 2)
            text += "\n(sie hat das veraltete capella-2.1-Format)";
        else if (format == 1)
            text += "\n(sie hat das veraltete capella-2.2-Format)";
        CommentedInt result(1);
        result.comment = text;
        return result;
    }
    const Capella3Converter converter = InstalledCapella3Converter();
    if (!converter) {
        CommentedInt result(2);
        result.comment = _7_("capella 3 files are read through the capella import script only.",
                             "capella-3-Dateien werden nur \xFC" "ber das capella-Importskript gelesen.", "", "", "",
                             "", "");
        return result;
    }
    const std::string folder = tempFolder.empty() ? PrivateImportFolder() : tempFolder;
    const std::string output = folder + "tmp-" + GetFileTitleFromPath(source) + ".oxel";
    std::error_code ec;
    std::filesystem::remove(ToDiskPath(output), ec);   // an earlier run's output is no result
    try {
        converter(ToDiskPath(source), ToDiskPath(output), append);
    } catch (const std::exception& e) {
        PassOnOwnBug();
        std::filesystem::remove(ToDiskPath(output), ec);
        CommentedInt result(3);
        result.comment = ReadFailureText(e);
        return result;
    }
    tempPath = output;
    return CommentedInt(0);
}

CommentedInt ImportCapellaByScript(const std::string& source, std::string& tempPath, bool)
{
    return ImportByScript(ScriptsFolder(), "capellaimport", "cap2oxel", source, tempPath);
}

CommentedInt ImportGuitarProByScript(const std::string& source, std::string& tempPath, bool)
{
    return ImportByScript(ScriptsFolder(), "guitarproimport", "gp2oxel", source, tempPath);
}

std::string GetScriptVersion(const std::string& scriptsFolder, const std::string& scriptName, bool byFunction)
{
    LuaScript script(scriptsFolder, scriptName);
    if (!script.FindScript())
        return kScriptNotFound;
    if (!script.Open())
        return kScriptLoadError;
    std::string version;
    if (byFunction) {
        if (CLua::CallFunction(script.State(), "gp2version", ">S", &version) != 0)
            version.clear();
        return version;
    }
    lua_State* L = script.State();
    lua_getglobal(L, "_VERSION");
    if (lua_type(L, -1) == LUA_TSTRING)
        version = lua_tostring(L, -1);
    lua_pop(L, 1);
    return version;
}

std::string GetCapellaScriptVersion()
{
    return GetScriptVersion(ScriptsFolder(), "capellaimport", false);
}

std::string GetGuitarProScriptVersion()
{
    return GetScriptVersion(ScriptsFolder(), "guitarproimport", true);
}

CommentedInt RunScriptFile(const std::string& path)
{
    LuaScript script(GetPathOnly(path), GetFileTitleFromPath(path));
    if (!script.FindScript())
        return CommentedInt(1, "%s", kScriptNotFound);
    const CommentedInt created = script.CreateState();
    if (created.code != 0)
        return created;
    return script.Run();
}
