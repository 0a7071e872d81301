// TextStyleManager.cpp: the slot table, Font-IDs per scale, lookup, adding,
// duplicating, purging and the chooser list.
#include "text/TextStyleManager.h"

#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/text/StringUtils.h"
#include "text/TextFontManager.h"

#include <sstream>

TextSubStyles::TextSubStyles()
{
    TextFrameSlot standard;
    standard.name = "Standard";
    _frameSlots.push_back(standard);

    TextFrameSlot rehearsal;
    rehearsal.name = "Rehearsalmark";
    rehearsal.frame.hmargin = 120;
    rehearsal.frame.vmargin = 10;
    rehearsal.frame.SetFrameByName("BOX");
    rehearsal.frame.filled = true;
    rehearsal.frame.fillcolor = 0xC8FFFF;
    rehearsal.frame.frameline = 20;
    _frameSlots.push_back(rehearsal);

    TextFrameSlot barnumber;
    barnumber.name = "Barnumber";
    barnumber.frame.hmargin = 80;
    barnumber.frame.vmargin = 30;
    barnumber.frame.SetFrameByName("NOFRAME");
    barnumber.frame.frameline = 20;
    _frameSlots.push_back(barnumber);

    TextFrameSlot section;
    section.name = "Abschnitt";
    section.frame.hmargin = 120;
    section.frame.vmargin = 10;
    section.frame.SetFrameByName("BOX");
    section.frame.frameline = 20;
    _frameSlots.push_back(section);
    section.name = "Stimmauszug";
    _frameSlots.push_back(section);

    TextParagraphSlot p;
    p.name = "Standard";
    _paragraphSlots.push_back(p);
    p.name = "Verse";
    p.paragraph.parindent = 350;
    p.paragraph.numindent = static_cast<int8_t>(255);
    p.paragraph.align = kAlignEnum;
    _paragraphSlots.push_back(p);

    TextRefPosSlot r;
    r.name = "Standard";
    _refPosSlots.push_back(r);
    r.name = "Rehearsalmark";
    r.refPos.hrefpos = kHRefCenter;
    r.refPos.vrefpos = kVRefBottom;
    _refPosSlots.push_back(r);
}

int TextSubStyles::AddFrameSlot(const std::string& name)
{
    TextFrameSlot slot;
    slot.name = name;
    slot.frame.frameSlot = static_cast<int8_t>(_frameSlots.size());
    _frameSlots.push_back(slot);
    return static_cast<int>(_frameSlots.size()) - 1;
}

// -------------------------------------------------------------------------

TextStyleManager::TextStyleManager()
{
    AddScale(kRefScale);
    InitDefaultStyles();
}

TextStyleManager::TextStyleManager(const TextStyleManager& o)
    : _scales(o._scales), _displayOrder(o._displayOrder), _refScale(o._refScale)
{
    for (const auto& slot : o._slots) {
        _slots.push_back(std::make_unique<TextStyleSlot>(*slot));
        _slots.back()->_pManager = this;
    }
}

TextStyleManager::~TextStyleManager() = default;

void TextStyleManager::Clear()
{
    _slots.clear();
    _displayOrder.clear();
    _nameIndex.clear();
    _scales.clear();
}

namespace {

int g_fontIdErrors = 0;

} // namespace

int TextStyleManager::GetFontID(const TextStyleRef& ref) const
{
    const TextStyleSlot& slot = *GetSlot(ref.slot);
    const int first = slot._fontIDs.empty() ? 0 : slot._fontIDs[0];
    if (ref.scale < 0) {
        ShowMessageF("Fehler 1 bei Slot '%s'\nVerlangter Scale-Index ist -1, das ist nicht m\xF6glich!",
                     slot._nameDe.c_str());
        return first;
    }
    if (ref.scale >= static_cast<int>(slot._fontIDs.size())) {
        ShowMessageF("Fehler 2 bei Slot '%s'\nVerlangter Scale-Index ist %d\nmaximal m\xF6glicher ist %d",
                     slot._nameDe.c_str(), ref.scale, static_cast<int>(slot._fontIDs.size()) - 1);
        return first;
    }
    const int id = slot._fontIDs[ref.scale];
    if (TheTextFontManager().IsValidID(id))
        return id;
    ++g_fontIdErrors;
    const char* format = "Fehler 3 bei Slot '%s'\nVerlangter Fontindex %d\nmaximal m\xF6glicher ist %d";
    if (g_fontIdErrors <= 3)
        ShowMessageF(format, slot._nameDe.c_str(), id, TheTextFontManager().Count() - 1);
    else
        ReportProblem(format, slot._nameDe.c_str(), id, TheTextFontManager().Count() - 1);
    return 0;
}

void TextStyleManager::SetFont(const TextStyleRef& ref, const TextFont& font)
{
    GetSlot(ref.slot)->SetFont(font, _scales, _refScale);
}

void TextStyleManager::ScaleFont(const TextStyleRef& ref, double factor)
{
    TextFont f = GetSlot(ref.slot)->_font;
    f.ScaleHeight(factor);
    SetFont(ref, f);
}

void TextStyleManager::RecomputeFontIDs(const TextStyleRef& ref)
{
    GetSlot(ref.slot)->ComputeFontIDs(_scales, _refScale);
}

void TextStyleManager::UpdateSlotFonts()
{
    for (auto& slot : _slots)
        slot->ComputeFontIDs(_scales, _refScale);
}

int TextStyleManager::AddScale(int32_t height)
{
    for (size_t i = 0; i < _scales.size(); ++i)
        if (_scales[i] == height)
            return static_cast<int>(i);
    _scales.push_back(height);
    const double factor = static_cast<double>(height) / _refScale;
    for (auto& slot : _slots) {
        TextFont f = slot->_font;
        f.ScaleHeight(factor);
        slot->_fontIDs.push_back(TheTextFontManager().AddFontUnchecked(f));
        slot->_changed = true;
    }
    return static_cast<int>(_scales.size()) - 1;
}

int TextStyleManager::FindSlotByKey(const std::string& name) const
{
    const auto it = _nameIndex.find(Upper(name));
    return it == _nameIndex.end() ? -1 : it->second;
}

int TextStyleManager::FindSlotByName(const std::string& name) const
{
    const int byKey = FindSlotByKey(name);
    if (byKey != -1)
        return byKey;
    for (int i = 0; i < SlotCount(); ++i)
        if (NCEqual(_slots[i]->_nameDe, name))
            return i;
    for (int i = 0; i < SlotCount(); ++i)
        if (NCEqual(_slots[i]->_nameEn, name))
            return i;
    return -1;
}

TextStyleRef TextStyleManager::FindStyleRef(const std::string& name) const
{
    const auto it = _nameIndex.find(Upper(name));
    if (it != _nameIndex.end())
        return TextStyleRef(it->second, 0);
    for (int i = 0; i < SlotCount(); ++i)
        if (_slots[i]->_nameDe == name)
            return TextStyleRef(i, 0);
    return TextStyleRef(-1, -1);
}

TextStyleRef TextStyleManager::AddStyle(std::string& name, const std::string& description, int group, bool scaled)
{
    std::string key = Upper(name);
    if (FindSlotByKey(key) != -1) {
        for (int n = 1;; ++n) {
            const std::string suffix = "-" + std::to_string(n);
            if (_nameIndex.find(key + suffix) == _nameIndex.end()) {
                key += suffix;
                name += suffix;
                break;
            }
        }
    }
    _nameIndex[key] = SlotCount();
    auto slot = MakeSlot();
    slot->_builtIn = false;
    slot->_scaled = scaled ? 1 : 0;
    slot->_group = static_cast<int8_t>(group);
    slot->_key = key;
    slot->_nameDe = name;
    slot->_description = description;
    slot->ComputeFontIDs(_scales, _refScale);
    _slots.push_back(std::move(slot));
    return TextStyleRef(SlotCount() - 1, 0);
}

TextStyleRef TextStyleManager::AddBuiltinStyle(const std::string& key, const std::string& nameDe,
                                               const std::string& description, const std::string& nameEn,
                                               const std::string& note, int group, bool scaled)
{
    const int n = SlotCount();
    _nameIndex[key] = n;
    if (static_cast<int>(_displayOrder.size()) <= n)
        _displayOrder.resize(n + 1);
    _displayOrder[n] = TextStyleRef(n, 0);
    auto slot = MakeSlot();
    slot->_builtIn = true;
    slot->_key = key;
    slot->_nameDe = nameDe;
    slot->_nameEn = nameEn;
    slot->_description = description;
    slot->_note = note;
    slot->_group = static_cast<int8_t>(group);
    slot->_scaled = scaled ? 1 : 0;
    slot->ComputeFontIDs(_scales, _refScale);
    _slots.push_back(std::move(slot));
    return TextStyleRef(n, 0);
}

TextStyleRef TextStyleManager::NewSlot(const std::string& name)
{
    auto slot = MakeSlot();
    slot->_key = Upper(name);
    slot->_nameDe = name;
    _nameIndex[slot->_key] = SlotCount();
    _slots.push_back(std::move(slot));
    return TextStyleRef(SlotCount() - 1, 0);
}

int TextStyleManager::AddSlot(std::unique_ptr<TextStyleSlot>& slot)
{
    if (_nameIndex.count(slot->_key))
        return -1;
    slot->_pManager = this;
    _nameIndex[slot->_key] = SlotCount();
    _slots.push_back(std::move(slot));
    return SlotCount() - 1;
}

TextStyleRef TextStyleManager::DuplicateSlot(const TextStyleRef& ref)
{
    auto copy = std::make_unique<TextStyleSlot>(*GetSlot(ref.slot));
    for (int n = 1;; ++n) {
        const std::string suffix = "-" + std::to_string(n);
        if (!HasStyle(copy->_nameDe + suffix)) {
            copy->_nameDe += suffix;
            copy->_nameEn += suffix;
            copy->_key += suffix;
            copy->_description += suffix;
            break;
        }
    }
    copy->_builtIn = false;
    copy->_pManager = this;
    _slots.push_back(std::move(copy));
    return TextStyleRef(SlotCount() - 1, 0);
}

void TextStyleManager::MakeUniqueName(std::string& name) const
{
    if (!HasStyle(name))
        return;
    for (int n = 1;; ++n) {
        const std::string candidate = name + "-" + std::to_string(n);
        if (!HasStyle(candidate)) {
            name = candidate;
            return;
        }
    }
}

void TextStyleManager::DeleteSlot(int slot)
{
    _slots.erase(_slots.begin() + slot);
}

void TextStyleManager::SwapSlots(TextStyleManager& other)
{
    _slots.swap(other._slots);
    for (auto& slot : _slots)
        slot->_pManager = this;
    for (auto& slot : other._slots)
        slot->_pManager = &other;
}

void TextStyleManager::PurgeUnusedSlots()
{
    for (int i = SlotCount() - 1; i >= 1; --i)
        if (_slots[i]->_useCount == 0 && !_slots[i]->_builtIn)
            _slots.erase(_slots.begin() + i);
    RebuildNameIndex();
}

void TextStyleManager::RebuildNameIndex()
{
    _nameIndex.clear();
    for (int i = 0; i < SlotCount(); ++i)
        _nameIndex[_slots[i]->_key] = i;
}

void TextStyleManager::NumberSlots()
{
    for (int i = 0; i < SlotCount(); ++i)
        _slots[i]->_oldIndex = static_cast<int16_t>(i);
}

void TextStyleManager::BuildRemapTable(std::vector<int>& table) const
{
    for (int i = 0; i < SlotCount(); ++i) {
        const int old = _slots[i]->_oldIndex;
        if (old != -1)
            table.at(old) = i;
    }
}

void TextStyleManager::ResetUseCounts()
{
    for (auto& s : _slots)
        s->_useCount = 0;
}

void TextStyleManager::MarkAllChanged()
{
    for (auto& s : _slots)
        s->_changed = true;
}

void TextStyleManager::ClearChanged()
{
    for (auto& s : _slots)
        s->_changed = false;
}

void TextStyleManager::RememberAttributes()
{
    for (auto& s : _slots)
        s->RememberAttributes();
}

int TextStyleManager::CountUserSlots() const
{
    int n = 0;
    for (const auto& s : _slots)
        n += s->_builtIn ? 0 : 1;
    return n;
}

int TextStyleManager::CountUnusedUserSlots() const
{
    int n = 0;
    for (const auto& s : _slots)
        n += (!s->_builtIn && s->_useCount == 0) ? 1 : 0;
    return n;
}

void TextStyleManager::CountFontUses(std::map<std::string, int>& counts) const
{
    for (const auto& s : _slots)
        if (s->_useCount >= 1)
            counts[s->_font.face] += s->_useCount;
}

std::vector<TextStyleRef> TextStyleManager::BuildChooserList() const
{
    std::vector<TextStyleRef> rows;
    const auto builtin = [&](int n) { rows.push_back(GetStyleRefAt(n)); };
    const auto userOfGroup = [&](int group) {
        for (int i = 0; i < SlotCount(); ++i)
            if (!_slots[i]->_builtIn && _slots[i]->_group == group)
                rows.push_back(TextStyleRef(i, 0));
    };
    rows.push_back(TextStyleRef(-1, 0));
    for (int n : {8, 9, 10, 11, 12, 22})
        builtin(n);
    if (ovGetApp()->_extendedFunctions)
        builtin(23);
    rows.push_back(TextStyleRef(-1, 1));
    for (int n = 14; n <= 21; ++n)
        builtin(n);
    userOfGroup(3);
    rows.push_back(TextStyleRef(-1, 2));
    for (int n = 0; n <= 7; ++n)
        builtin(n);
    userOfGroup(1);
    rows.push_back(TextStyleRef(-1, 3));
    for (int n : {25, 26, 27, 28, 32, 29})
        builtin(n);
    return rows;
}

void TextStyleList::Fill(const TextStyleRef& current, const TextStyleManager& manager)
{
    _entries = manager.BuildChooserList();
    _names.clear();
    _rowOfStyle.clear();
    _selection = -1;
    for (int r = 0; r < static_cast<int>(_entries.size()); ++r) {
        if (_entries[r].slot < 0) {
            _names.push_back("-");
            continue;
        }
        _names.push_back(manager.GetSlot(_entries[r].slot)->GetDisplayName());
        _rowOfStyle.push_back(r);
        if (_entries[r].slot == current.slot)
            _selection = r;
    }
}

int32_t TextReferenceHeight()
{
    return 700;
}

double ReadNumberPrefix(const std::string& text)
{
    std::istringstream in(text);
    double v = 0;
    if (!(in >> v))
        return 0;
    return v;
}
