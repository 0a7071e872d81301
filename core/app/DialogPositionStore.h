// DialogPositionStore.h: where each dialog was last left and how large it
// was, kept per dialog class in the user file "dialogs.lua".
#pragma once

#include <string>
#include <vector>

struct DialogPosition
{
    std::string name;  // the dialog's class name, the key
    int x = 0;         // left edge in screen coordinates
    int y = 0;         // top edge
    int width = 0;     // width of the laid-out content; 0 = no size stored
    int height = 0;
};

class DialogPositionStore
{
public:
    static constexpr const char* kFileName = "dialogs.lua";

    // The store of "dialogs.lua" in `userFolder`; no records until Load.
    explicit DialogPositionStore(const std::string& userFolder);
    // The store of the running program, in App::GetUserFolder.
    DialogPositionStore();

    // Reads the file. A missing file gives no records; a damaged one gives no
    // records and a problem message (Problem()), and the next Save keeps it
    // as "dialogs.lua.damaged".
    void Load();
    bool Contains(const std::string& name) const;
    // The record of exactly this name; a new one with zeros when there is none.
    DialogPosition& FindOrAdd(const std::string& name);
    // Writes the whole file anew; false when it cannot be written.
    bool Save();

    const std::vector<DialogPosition>& Records() const { return _records; }
    const std::string& Path() const { return _path; }
    const std::string& Problem() const { return _problem; }
    // The file's text for the current records.
    std::string Text() const;

private:
    static constexpr const char* kTableName = "dialogpositions";
    std::string _path;
    std::vector<DialogPosition> _records;
    bool _damaged = false;
    std::string _problem;
};
