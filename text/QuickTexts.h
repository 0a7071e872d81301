// QuickTexts.h: the short ready-made texts that text tools insert by letter,
// each with the style it is placed in, kept in the user's "quicktext.lua".
#pragma once

#include <string>
#include <vector>

class TextStyleManager;

struct QuickTextEntry
{
    QuickTextEntry() = default;
    QuickTextEntry(const std::string& text, int styleIndex, const std::string& styleName, bool listed);

    std::string _text;        // markup
    std::string _sortKey;
    int _styleIndex = -1;     // slot of the style; -1 when the name is not found
    std::string _styleName;   // as read from the file
    bool _listed = true;      // takes part in the letter cycling
    bool _new = false;        // made by the entry editor as a new entry
};

// Slots of the default style set that quick texts use.
inline constexpr int kQuickPlainStyle = 14;
inline constexpr int kQuickExpressionStyle = 15;
inline constexpr int kQuickTechniqueStyle = 17;
inline constexpr int kQuickRepeatStyle = 20;

class QuickTexts
{
public:
    // Reads the user's "quicktext.lua" and sorts it.
    explicit QuickTexts(TextStyleManager* manager);
    // Reads the given file (tests, and the dialog's own copy).
    QuickTexts(TextStyleManager* manager, std::string path);

    void Load();
    void Add(const std::string& text, const std::string& styleName, bool listed);
    void AddByIndex(const std::string& text, int styleIndex, bool listed);
    // Appends an entry as it is (the list is not sorted again).
    void Append(const QuickTextEntry& entry) { _entries.push_back(entry); }
    // Removes the entry at `index`; nothing for an index outside the list.
    void Remove(int index);
    void Sort();
    int IndexOf(const std::string& text) const;
    QuickTextEntry GetCurrentForLetter(char letter) const;
    QuickTextEntry GetNextForLetter(char letter);
    QuickTextEntry GetPreviousForLetter(char letter);
    // Replaces the whole file; false when it cannot be written.
    bool Save() const;
    // The file's text as Save writes it.
    std::string FileText() const;

    const std::vector<QuickTextEntry>& Entries() const { return _entries; }
    const std::string& Path() const { return _path; }

private:
    QuickTextEntry Validated(const QuickTextEntry& e) const;
    QuickTextEntry Step(char letter, int direction);

    std::vector<QuickTextEntry> _entries;
    std::string _path;
    TextStyleManager* _pManager;
};

// The file the text tools' lists read: the user's "quicktext.lua" unless a
// path is set (tests; null or empty goes back to the user's file).
std::string QuickTextPath();
void SetQuickTextPath(const std::string& path);

class ScopedQuickTextPath
{
public:
    explicit ScopedQuickTextPath(const std::string& path);
    ~ScopedQuickTextPath();
    ScopedQuickTextPath(const ScopedQuickTextPath&) = delete;
    ScopedQuickTextPath& operator=(const ScopedQuickTextPath&) = delete;

private:
    std::string _previous;
};

// The position of the letter cycling, shared by every list.
int& TheQuickTextIndex();
// The first letter a text sorts under (the 256-entry fold table).
char QuickTextFold(unsigned char c);
