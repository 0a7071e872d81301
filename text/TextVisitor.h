// TextVisitor.h: visitors over every text, staff definition, voice and lyric
// syllable of a document (the document walks, the visitor acts), the place
// of the visit, and the visitors that count, renumber, restyle, repair,
// translate, find, export and collect texts.
#pragma once

#include "text/TextStyleRef.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class MasterStaff;
class Syllable;
class TextObject;
class TextStyleManager;
class Voice;

// Where in the document the walk is.
struct DocumentLocation
{
    enum Type : int32_t { kOther = 0, kStaffName = 6, kPieceHeading = 7, kPageText = 8 };

    int32_t _iPage = 0;
    int32_t _iVbox = -1;
    int32_t _iPiece = -1;
    int32_t _iStaff = -1;
    int32_t _iVoice = -1;
    int32_t _iBar = -1;
    int32_t _reserved1 = -1;
    int32_t _reserved2 = -1;
    int32_t _type = kOther;

    void Dump() const;
};

class TextVisitor : public DocumentLocation
{
public:
    virtual ~TextVisitor() = default;
    virtual void VisitStaff(MasterStaff&) {}
    virtual void VisitVoice(Voice&) {}
    virtual void VisitSyllable(Syllable&) {}
    virtual void VisitText(TextObject&) {}
};

// Counts the texts of every slot (the counts start at 0).
class SlotUseCounter : public TextVisitor
{
public:
    explicit SlotUseCounter(TextStyleManager* manager);
    void VisitText(TextObject& text) override;

private:
    TextStyleManager* _pManager;
};

// Derives every text's Font-IDs again.
class SlotUpdater : public TextVisitor
{
public:
    void VisitText(TextObject& text) override;
};

// Moves the texts of one style to another, keeping their place on the page.
class SlotChangerEx : public TextVisitor
{
public:
    SlotChangerEx(TextStyleManager* manager, const TextStyleRef& source, const TextStyleRef& target);
    void VisitText(TextObject& text) override;
    int GetOffset() const { return _dy; }

private:
    TextStyleManager* _pManager;
    TextStyleRef _source;
    TextStyleRef _target;
    int _dy = 0;
};

// Applies the bold and italic changes of each text's slot to its characters.
class AttributeUpdater : public TextVisitor
{
public:
    explicit AttributeUpdater(TextStyleManager* manager) : _pManager(manager) {}
    void VisitText(TextObject& text) override;
    void VisitSyllable(Syllable& syllable) override;

private:
    TextStyleManager* _pManager;
};

// Renumbers the texts' slots after unused slots were purged.
class SlotRemapper : public TextVisitor
{
public:
    explicit SlotRemapper(TextStyleManager* manager) : _pManager(manager) {}
    // Numbers the slots and sizes the table to the slot count.
    void Init();
    void BuildTable();
    void VisitText(TextObject& text) override;
    const std::vector<int>& Table() const { return _table; }

private:
    TextStyleManager* _pManager;
    std::vector<int> _table;
};

// Moves the texts of merged styles: (slot, scale) -> new slot.
class MergedSlotsRemapper : public TextVisitor
{
public:
    explicit MergedSlotsRemapper(std::map<std::pair<int, int>, int> map) : _map(std::move(map)) {}
    // Slot -> new slot at every scale (the slots of appended styles).
    explicit MergedSlotsRemapper(const std::map<int, int>& slots);
    void VisitText(TextObject& text) override;

    static constexpr int kAnyScale = -0x7fffffff;   // a key's scale matching every scale

private:
    std::map<std::pair<int, int>, int> _map;
};

// Drops the scales no staff uses and renumbers the texts' scale indexes.
class ScalePurger : public TextVisitor
{
public:
    // Keeps the scale heights in `used`, numbers them in order, recomputes
    // every slot's Font-IDs; the table maps old index -> new index or -1.
    void RemapScales(TextStyleManager& manager, const std::set<int32_t>& used);
    void VisitText(TextObject& text) override;
    std::vector<int> GetTable() const { return _table; }

private:
    std::vector<int> _table;
};

// Marks empty and blank texts and repairs impossible width modes.
class ZombieHunter : public TextVisitor
{
public:
    void VisitText(TextObject& text) override;
    int _zombies = 0;
};

// Marks the texts that contain a search text with "=> ".
class TextFinder : public TextVisitor
{
public:
    explicit TextFinder(std::string search) : _search(std::move(search)) {}
    void VisitText(TextObject& text) override;

private:
    std::string _search;
};

// Replaces texts found in a translation table (keys are trimmed markup).
class TextTranslator : public TextVisitor
{
public:
    explicit TextTranslator(std::map<std::string, std::string> map) : _map(std::move(map)) {}
    void VisitText(TextObject& text) override;

private:
    std::map<std::string, std::string> _map;
};

// Writes every text's characters, one line each, into a file (a new
// temporary file when no name is given). As Lua table lines each text becomes
// the entry `  [ [[text]] ] = [[text]],` (key and value Lua strings that read
// back as the text), ready to be given other values in a document script.
class TextExporter : public TextVisitor
{
public:
    enum class Form { kLines, kLuaTable };
    explicit TextExporter(std::string path, Form form = Form::kLines);
    void VisitText(TextObject& text) override;
    const std::string& Path() const { return _path; }
    bool Failed() const { return _failed; }

private:
    bool Write();

    std::string _path;
    std::string _content;
    Form _form;
    bool _failed = false;
};

// Counts equal texts and keeps every text with its place.
class TextCollector : public TextVisitor
{
public:
    void VisitText(TextObject& text) override;

    std::map<std::string, int> _counts;
    std::vector<std::pair<TextObject*, DocumentLocation>> _texts;
};
