// Drummap.cpp: drum maps: placements, defaults, binary and text forms, the Lua list and sound names.
#include "document/Drummap.h"

#include "core/app/App.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/lua/CLua.h"
#include "core/stream/BinaryStream.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

extern "C" {
#include <lua.h>
}

namespace {

const int kSlotHeads[Drummap::kSlotCount] = {0, 2, 5, 6, 8, 9, 10, 1};

int PlacementKey(int step, int slot)
{
    return static_cast<signed char>(step) + 256 * static_cast<signed char>(slot);
}

} // namespace

int Drummap::SlotOfHeadKind(int headKind)
{
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (kSlotHeads[slot] == headKind)
            return slot;
    return 255;
}

int Drummap::HeadKindOfSlot(int slot)
{
    return slot >= 0 && slot < kSlotCount ? kSlotHeads[slot] : -1;
}

void Drummap::SetSound(int sound, int step, int slot, int flag)
{
    if (step < lostep || step > histep || slot < 0 || slot > 7 || sound < losound || sound > hisound)
        return;
    const size_t index = static_cast<size_t>(sound - losound);
    if (index >= placements.size())
        placements.resize(index + 1);
    // A sound has one place: its former entry would otherwise still play it at the old place.
    const DrumPlacement& old = placements[index];
    if (old.slot != 255) {
        const auto it = byPlacement.find(PlacementKey(old.step, old.slot));
        if (it != byPlacement.end() && it->second == sound - losound)
            byPlacement.erase(it);
    }
    placements[index] = {static_cast<signed char>(step), static_cast<unsigned char>(slot),
                         static_cast<unsigned char>(flag)};
    byPlacement[PlacementKey(step, slot)] = sound - losound;
}

signed char Drummap::GetSound(int step, int headKind) const
{
    const int slot = SlotOfHeadKind(headKind);
    if (step < lostep || step > histep || slot == 255)
        return -1;
    const auto it = byPlacement.find(PlacementKey(step, slot));
    return it == byPlacement.end() ? -1 : static_cast<signed char>(it->second + losound);
}

signed char Drummap::GetSoundForNote(int step, int headKind) const
{
    const signed char sound = GetSound(step, headKind);
    if (sound != -1 || defaults.empty())
        return sound;
    return GetDefault(std::clamp(step, lostep, histep));
}

signed char Drummap::GetDefault(int step) const
{
    const int i = step - lostep;
    if (i < 0 || i >= static_cast<int>(defaults.size()))
        throw std::out_of_range(FormatBounded(64, "drum map: no default for step %d", step));
    return static_cast<signed char>(defaults[static_cast<size_t>(i)]);
}

DrumPlacement Drummap::GetDefaultPlacement(int step) const
{
    const int sound = GetDefault(step);
    Trace("Defaultsound auf Stufe %d ist %d\n", step, sound);
    return GetPlacement(sound);
}

DrumPlacement Drummap::GetPlacement(int sound) const
{
    if (sound < losound || sound > hisound || static_cast<size_t>(sound - losound) >= placements.size())
        return DrumPlacement();
    return placements[static_cast<size_t>(sound - losound)];
}

std::vector<int> Drummap::HeadKindsAtStep(int step) const
{
    std::vector<int> heads;
    for (const DrumPlacement& p : placements)
        if (p.slot != 255 && p.step == step)
            heads.push_back(HeadKindOfSlot(p.slot));
    return heads;
}

void Drummap::Reshape()
{
    soundCount = hisound - losound + 1;
    stepCount = histep - lostep + 1;
    if (soundCount < 0 || soundCount > 256 || stepCount < 0 || stepCount > 256)
        throw std::runtime_error(FormatBounded(128, "drum map: sounds %d to %d, steps %d to %d out of range",
                                               losound, hisound, lostep, histep));
    byPlacement.clear();
    placements.assign(static_cast<size_t>(soundCount), DrumPlacement());
    defaults.assign(static_cast<size_t>(stepCount), 0);
}

void Drummap::Serialize(BinaryStream& s)
{
    s.Serialize(lostep);
    s.Serialize(histep);
    s.Serialize(losound);
    s.Serialize(hisound);
    s.Serialize(name);
    int32_t slots = kSlotCount;
    s.Serialize(slots);
    if (!s._writing) {
        if (slots != kSlotCount)
            s.Damaged("Error while reading drummap-dimensions", s.GetPos() - 4);
        Reshape();
    }
    for (int sound = losound; sound <= hisound; ++sound) {
        DrumPlacement p = GetPlacement(sound);
        s.Serialize(p.step);
        s.Serialize(p.slot);
        s.Serialize(p.flag);
        if (!s._writing)
            SetSound(sound, p.step, p.slot, p.flag);
    }
    for (int& d : defaults)
        s.Serialize(d);
}

std::string Drummap::ToText() const
{
    std::string text = IntToString(losound) + "," + IntToString(hisound) + "," + IntToString(stepCount) + ",8";
    for (int sound = losound; sound <= hisound; ++sound) {
        const DrumPlacement p = GetPlacement(sound);
        text += "," + IntToString(p.step) + "," + IntToString(static_cast<signed char>(p.slot)) + ","
            + IntToString(static_cast<signed char>(p.flag));
    }
    for (int d : defaults)
        text += "," + IntToString(d);
    return text;
}

void Drummap::ReadText(const std::string& text)
{
    std::vector<int> v;
    SplitInts(text, ',', v);
    if (v.size() < 4)
        throw std::runtime_error(FormatBounded(96, "drummap text: %d numbers, at least 4 needed",
                                               static_cast<int>(v.size())));
    const int n = v[1] - v[0] + 1;
    const int64_t needed = 4 + int64_t{3} * n + stepCount;
    if (n < 0 || static_cast<int64_t>(v.size()) < needed)
        throw std::runtime_error(FormatBounded(96, "drummap text: %d numbers for %d sounds and %d steps",
                                               static_cast<int>(v.size()), n, stepCount));
    const int sounds = std::min(soundCount, n);
    for (int i = 0; i < sounds; ++i)
        SetSound(losound + i, v[static_cast<size_t>(4 + 3 * i)], v[static_cast<size_t>(5 + 3 * i)],
                 v[static_cast<size_t>(6 + 3 * i)]);
    defaults.resize(static_cast<size_t>(stepCount));
    for (int i = 0; i < stepCount; ++i)
        defaults[static_cast<size_t>(i)] = v[static_cast<size_t>(3 * n + 4 + i)];
}

void Drummap::ReadFromLua(lua_State* L, const std::string& mapName)
{
    if (!lua_istable(L, -1))
        return;
    name = mapName;
    losound = CLua::GetIntField(L, "losound");
    hisound = CLua::GetIntField(L, "hisound");
    lostep = CLua::GetIntField(L, "lostep");
    histep = CLua::GetIntField(L, "histep");
    Reshape();
    if (CLua::GetTableField(L, "sounds")) {
        const int count = static_cast<int>(lua_objlen(L, -1));
        for (int i = 1; i <= count; ++i) {
            if (!CLua::GetTableAt(L, i))
                continue;
            const int sound = CLua::GetIntAt(L, 1, 0), step = CLua::GetIntAt(L, 2, 0);
            const int slot = CLua::GetIntAt(L, 3, 0), flag = CLua::GetIntAt(L, 4, 0);
            CLua::Pop(L);
            SetSound(sound, step, slot, flag);
        }
        CLua::Pop(L);
    }
    if (CLua::GetTableField(L, "default")) {
        for (int i = 0; i < stepCount; ++i)
            defaults[static_cast<size_t>(i)] = CLua::GetIntAt(L, i + 1, 0);
        CLua::Pop(L);
    }
}

void Drummap::MakeGMStandard()
{
    struct Place { int sound, step, head, flag; };
    static const Place kPlaces[] = {
        {27, -3, 10, 0}, {28, -2, 10, 0}, {29, 10, 6, 1}, {30, 11, 6, 1}, {31, 4, 2, 0}, {32, -3, 6, 0},
        {33, -3, 8, 0}, {34, -3, 5, 0}, {35, 0, 0, 0}, {36, 1, 0, 0}, {37, 5, 2, 0}, {38, 5, 0, 0},
        {39, 4, 10, 0}, {40, 5, 6, 0}, {41, 2, 0, 0}, {42, 9, 8, 1}, {43, 3, 0, 0}, {44, 0, 8, 0},
        {45, 4, 0, 0}, {46, 9, 9, 1}, {47, 6, 0, 0}, {48, 7, 0, 0}, {49, 12, 8, 0}, {50, 8, 0, 0},
        {51, 10, 8, 1}, {52, 3, 8, 1}, {53, 10, 9, 0}, {54, 4, 1, 0}, {55, 7, 8, 1}, {56, -2, 5, 0},
        {57, 11, 9, 0}, {58, -2, 2, 0}, {59, 11, 8, 1}, {60, 12, 2, 0}, {61, 11, 2, 0}, {62, 10, 10, 0},
        {63, 10, 2, 0}, {64, 9, 2, 0}, {65, 8, 6, 1}, {66, 7, 6, 1}, {67, 7, 5, 1}, {68, 5, 5, 1},
        {69, 5, 1, 0}, {70, 3, 1, 0}, {71, 12, 10, 0}, {72, 11, 10, 0}, {73, 0, 1, 0}, {74, -2, 1, 0},
        {75, 7, 1, 1}, {76, 0, 6, 0}, {77, -1, 6, 0}, {78, 6, 10, 0}, {79, 6, 1, 0}, {80, 9, 5, 1},
        {81, 10, 5, 1}, {82, 1, 10, 0}, {83, 3, 5, 0}, {85, 1, 6, 0}, {86, 9, 10, 0}, {87, 9, 1, 0},
    };
    static const int kDefaults[] = {33, 56, 77, 44, 36, 41, 43, 45, 38, 47, 48, 50, 42, 51, 59, 49};
    name = "GM-Standard";
    losound = 27;
    hisound = 87;
    lostep = -3;
    histep = 12;
    Reshape();
    for (const Place& p : kPlaces)
        SetSound(p.sound, p.step, SlotOfHeadKind(p.head), p.flag);
    defaults.assign(std::begin(kDefaults), std::end(kDefaults));
}

void Drummap::LoadDefault()
{
    const DrummapList list;
    *this = list.GetDefault();
}

std::string Drummap::DumpText() const
{
    static const char* const kGermanHeads[] = {"Normal", "Strich", "Raute", "Kreuz", "Kreuz (dick)", "Dreieck",
                                                "Quadrat", "Gregor", "xdrum", "oxdrum", "plus"};
    std::string text = "\n*** Drummap ***\n";
    text += FormatBounded(300, "Namen = \"%s\":\n", name.c_str());
    text += "Notenk\xf6pfe:\n";
    for (int slot = 0; slot < kSlotCount; ++slot)
        text += FormatBounded(64, "%d = %s\n", slot, kGermanHeads[HeadKindOfSlot(slot)]);
    text += "Ausgabe in zwei Richtungen:\n";
    text += "1. Zu jeder Stufe des Notensystems die zugeordneten Miditon-Nummern:\n";
    text += "   (f\xfcr jede Notenkopfart)\n";
    for (int step = lostep; step <= histep; ++step) {
        text += FormatBounded(16, " %2d : ", step);
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const auto it = byPlacement.find(PlacementKey(step, slot));
            text += it == byPlacement.end() ? std::string(" --") : FormatBounded(16, " %2d", it->second + losound);
        }
        const int i = step - lostep;
        text += FormatBounded(16, " [%2d]", i < static_cast<int>(defaults.size()) ? defaults[static_cast<size_t>(i)] : 0);
        text += "\n";
    }
    text += "2. Zu jedem Midi-Drumset-Ton die Darststellung in der Drummap:\n";
    text += "   (also Notenh\xf6he und Kopf)\n";
    text += " Ton            (also Notenh\xf6he und Kopf)\n";
    for (int sound = losound; sound <= hisound; ++sound) {
        const DrumPlacement p = GetPlacement(sound);
        if (p.slot == 255)
            continue;
        text += FormatBounded(64, " %2d (%-20s) : ", sound, DrumSoundName(sound).c_str());
        text += FormatBounded(32, "%3d %3d  \n", p.step, p.slot);
    }
    return text;
}

// -- the list

DrummapList::DrummapList()
{
    const App* app = ovGetApp();
    Read(app ? app->GetUserFilePath("drummaps.lua") : std::string());
}

DrummapList::DrummapList(const std::string& path)
{
    Read(path);
}

void DrummapList::Read(const std::string& path)
{
    if (!path.empty() && std::filesystem::exists(path)) {
        // The user's own configuration file: the configuration level, no io or os.
        if (const LuaStatePtr state = CLua::CreateStateFromFile(path, CLua::kLevelConfig)) {
            lua_State* L = state.get();
            if (CLua::GetGlobalTable(L, "drummaps")) {
                defaultName = CLua::GetStringFieldDefault(L, "default", "");
                lua_pushnil(L);
                while (lua_next(L, -2) != 0) {
                    if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1)) {
                        Drummap map;
                        try {
                            map.ReadFromLua(L, lua_tostring(L, -2));
                            maps.push_back(std::move(map));
                        } catch (const std::runtime_error& e) {
                            ReportProblem("%s", e.what());
                        }
                    }
                    lua_pop(L, 1);
                }
                CLua::Pop(L);
            }
        }
    }
    if (!maps.empty())
        return;
    ReportProblem("%s", _7_("Error reading drummaps", "Fehler beim Lesen der Drummaps", "Fout bij het lezen van Drummaps",
                            "Fejl under l\xe6sning af drummaps", "Fel vid l\xe4sning av drummaps", "",
                            "P\xf8i \xe8ten\xed Drummapy do\x9alo k chyb\xec."));
    maps.emplace_back();
    maps.back().MakeGMStandard();
}

const Drummap& DrummapList::GetDefault() const
{
    return FindByName(defaultName);
}

const Drummap& DrummapList::FindByName(const std::string& mapName) const
{
    for (const Drummap& m : maps)
        if (m.name == mapName)
            return m;
    return maps.front();
}

std::vector<std::string> DrummapList::GetNames() const
{
    std::vector<std::string> names;
    for (const Drummap& m : maps)
        names.push_back(m.name);
    return names;
}

// -- sound names

std::string DrumSoundName(int sound)
{
    static const char* const kEnglish[] = {
        "High Q", "Slap", "Scratch Push", "Scratch Pull", "Sticks", "Square Click", "Metronome Click",
        "Metronome Bell", "Acoustic Bass Drum", "Bass Drum 1", "Side Stick", "Acoustic Snare", "Hand Clap",
        "Electric Snare", "Low Floor Tom", "Closed Hi Hat", "High Floor Tom", "Pedal Hi-Hat", "Low Tom",
        "Open Hi-Hat", "Low-Mid Tom", "Hi Mid Tom", "Crash Cymbal 1", "High Tom", "Ride Cymbal 1",
        "Chinese Cymbal", "Ride Bell", "Tambourine", "Splash Cymbal", "Cowbell", "Crash Cymbal 2", "Vibraslap",
        "Ride Cymbal 2", "Hi Bongo", "Low Bongo", "Mute Hi Conga", "Open Hi Conga", "Low Conga", "High Timbale",
        "Low Timbale", "High Agogo", "Low Agogo", "Cabasa", "Maracas", "Short Whistle", "Long Whistle",
        "Short Guiro", "Long Guiro", "Claves", "Hi Wood Block", "Low Wood Block", "Mute Cuica", "Open Cuica",
        "Mute Triangle", "Open Triangle", "Shaker", "Jingle Bell", "Belltree", "Castanets", "Mute Surdo",
        "Open Surdo"};
    struct Danish { int sound; const char* name; };
    static const Danish kDanishNames[] = {
        {31, "Stikker"}, {33, "Metronom klik"}, {34, "Metronom klokke"}, {35, "Akustisk stortromme"},
        {36, "Stortromme 1"}, {37, "Kantslag"}, {38, "Ak. lilletromme"}, {39, "H\xe5ndklap"},
        {40, "El. lilletromme"}, {41, "Dyb gulvtam"}, {42, "Lukket Hi-Hat"}, {43, "H\xf8j gulvtam"},
        {45, "Dyb tam"}, {46, "\xc5" "ben Hi-Hat"}, {47, "Low-Mid tam"}, {48, "Hi-Mid tam"},
        {49, "Crashb\xe6kken 1"}, {50, "H\xf8j tam"}, {51, "Rideb\xe6kken 1"}, {52, "Chinese b\xe6kken"},
        {54, "Tamburin"}, {55, "Splash b\xe6kken"}, {56, "Koklokke"}, {57, "Crash b\xe6kken 2"},
        {59, "Ride b\xe6kken 2"}, {60, "H\xf8j Bongo"}, {61, "Lav Bongo"}, {62, "Mute h\xf8j Conga"},
        {63, "\xc5" "ben h\xf8j Conga"}, {64, "Lav Conga"}, {65, "H\xf8j Timbale"}, {66, "Lav Timbale"},
        {67, "H\xf8j Agogo"}, {68, "Lav Agogo"}, {71, "Kort Whistle"}, {72, "Lang Whistle"}, {73, "Kort Guiro"},
        {74, "Lang Guiro"}, {76, "H\xf8j Wood Block"}, {77, "Lav Wood Block"}, {79, "\xc5" "ben Cuica"},
        {80, "Mute Triangel"}, {81, "\xc5" "ben Triangel"}, {85, "Kastagnetter"}, {87, "\xc5" "ben Surdo"}};
    if (sound == -1)
        return "NOSOUND";
    if (sound < 27 || sound > 87)
        return "???";
    if (GetLanguage() == kDanish)
        for (const Danish& d : kDanishNames)
            if (d.sound == sound)
                return d.name;
    return kEnglish[sound - 27];
}
