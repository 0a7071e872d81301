// FontFiles.cpp: font files through fontconfig, and its configuration read
// on a thread of its own.
#include "platform/FontFiles.h"

#include "platform/ThreadPriority.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

bool SameName(const char* a, const std::string& b)
{
    size_t i = 0;
    for (; a[i] != '\0'; ++i)
        if (i >= b.size() || std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == b.size();
}

std::mutex& LoadGuard()
{
    static std::mutex guard;
    return guard;
}

// Never destroyed: a process that ends while the thread still reads (a start
// that fails early) must not stop at the destruction of a joinable thread.
std::thread& LoadThread()
{
    static std::thread* thread = new std::thread;
    return *thread;
}

// Makes the system's font configuration current as FcInit does, without
// also parsing the configuration files that are offered but not enabled
// (fontconfig's conf.avail): FcInit reads those only to describe them in a
// listing of the configuration, and nothing here lists it. They are some
// forty files, two fifths of FcInit's time. What the enabled files say, the
// fonts and their caches are read as by FcInit. Anything unusual (a debug
// setting, a configuration that fails to load or names no cache) is left to
// FcInit itself, with its fallbacks and messages.
void LoadFontConfiguration()
{
    const char* debug = std::getenv("FC_DEBUG");
    if (debug && *debug) {
        FcInit();
        return;
    }
    FcConfig* config = FcConfigCreate();
    if (!config) {
        FcInit();
        return;
    }
    bool usable = FcConfigParseAndLoad(config, nullptr, FcTrue) == FcTrue;
    if (usable) {
        FcStrList* cacheDirs = FcConfigGetCacheDirs(config);
        usable = cacheDirs && FcStrListNext(cacheDirs) != nullptr;
        if (cacheDirs)
            FcStrListDone(cacheDirs);
    }
    // The current configuration holds its own reference.
    if (usable && FcConfigBuildFonts(config) == FcTrue && FcConfigSetCurrent(config) == FcTrue) {
        FcConfigDestroy(config);
        return;
    }
    FcConfigDestroy(config);
    FcInit();
}

} // namespace

FontConfigurationLoad::FontConfigurationLoad()
{
    std::lock_guard<std::mutex> lock(LoadGuard());
    if (LoadThread().joinable())
        return;
    try {
        LoadThread() = std::thread([] { LoadFontConfiguration(); });
        MoveOffCallingThreadsProcessor(LoadThread().native_handle());
    } catch (const std::system_error&) {
        // No thread to be had: the first font reads the configuration itself.
    }
}

FontConfigurationLoad::~FontConfigurationLoad()
{
    AwaitFontConfiguration();
}

void AwaitFontConfiguration()
{
    std::lock_guard<std::mutex> lock(LoadGuard());
    if (LoadThread().joinable())
        LoadThread().join();
}

std::vector<InstalledFontFile> InstalledFontFilesOf(const std::string& family)
{
    std::vector<InstalledFontFile> files;
    if (family.empty())
        return files;
    AwaitFontConfiguration();
    static std::mutex guard;   // fontconfig's lists are not safe across threads
    std::lock_guard<std::mutex> lock(guard);
    // The current configuration, loaded when there is none (fontconfig keeps its font
    // list in a cache on disk, so this reads no font file). It is asked for each time:
    // the display services may end and free the configuration they loaded.
    FcConfig* config = FcConfigGetCurrent();
    if (!config)
        return files;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_WIDTH, FC_SLANT, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!set)
        return files;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        int index = 0;
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch && index != 0)
            continue;
        // fontconfig also matches names that differ only in blanks; the family must
        // go by the very name.
        bool named = false;
        FcChar8* name = nullptr;
        for (int n = 0; !named && FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n)
            named = SameName(reinterpret_cast<const char*>(name), family);
        FcChar8* file = nullptr;
        if (!named || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        InstalledFontFile f;
        f.file = reinterpret_cast<const char*>(file);
        double value = 0;
        if (FcPatternGetDouble(font, FC_WEIGHT, 0, &value) == FcResultMatch)
            f.weight = static_cast<int>(value);
        else if (int w = 0; FcPatternGetInteger(font, FC_WEIGHT, 0, &w) == FcResultMatch)
            f.weight = w;
        if (FcPatternGetDouble(font, FC_WIDTH, 0, &value) == FcResultMatch)
            f.width = static_cast<int>(value);
        else if (int w = 0; FcPatternGetInteger(font, FC_WIDTH, 0, &w) == FcResultMatch)
            f.width = w;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        f.italic = slant != FC_SLANT_ROMAN;
        files.push_back(std::move(f));
    }
    FcFontSetDestroy(set);
    return files;
}
