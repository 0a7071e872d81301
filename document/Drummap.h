// Drummap.h: the two-way assignment between percussion sounds and staff positions with note heads.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BinaryStream;
struct lua_State;

struct DrumPlacement
{
    signed char step = 0;
    unsigned char slot = 255;       // 255: the sound has no place
    unsigned char flag = 0;
};

class Drummap
{
public:
    static constexpr int kSlotCount = 8;

    // Head slot of a note-head kind (255 when the kind has none), and back.
    static int SlotOfHeadKind(int headKind);
    static int HeadKindOfSlot(int slot);

    void SetSound(int sound, int step, int slot, int flag);
    signed char GetSound(int step, int headKind) const;
    signed char GetSoundForNote(int step, int headKind) const;
    signed char GetDefault(int step) const;            // throws std::out_of_range outside the steps
    DrumPlacement GetDefaultPlacement(int step) const;
    DrumPlacement GetPlacement(int sound) const;
    std::vector<int> HeadKindsAtStep(int step) const;

    void Serialize(BinaryStream& s);
    std::string ToText() const;
    // Applies the text written by ToText; throws std::runtime_error when it holds
    // too few numbers, so nothing is read outside the text or the map.
    void ReadText(const std::string& text);
    void ReadFromLua(lua_State* L, const std::string& name);
    void MakeGMStandard();
    void LoadDefault();
    std::string DumpText() const;

    int losound = 0, hisound = 0, soundCount = 0;
    int lostep = 0, histep = 0, stepCount = 0;
    std::string name;
    std::map<int, int> byPlacement;                // key step + 256 * slot (signed bytes)
    std::vector<DrumPlacement> placements;         // index sound - losound
    std::vector<int> defaults;                     // index step - lostep

private:
    void Reshape();
};

// The maps of "drummaps.lua", or the built-in "GM-Standard" when it gives none.
class DrummapList
{
public:
    DrummapList();                                  // reads the user's file
    explicit DrummapList(const std::string& path);
    const Drummap& GetDefault() const;
    const Drummap& FindByName(const std::string& name) const;
    std::vector<std::string> GetNames() const;

    std::string defaultName;
    std::vector<Drummap> maps;

private:
    void Read(const std::string& path);
};

// "NOSOUND" for -1, "???" outside 27..87.
std::string DrumSoundName(int sound);
