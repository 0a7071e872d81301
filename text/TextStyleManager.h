// TextStyleManager.h: the text styles of a document: the slot table, the name
// index, the built-in styles in display order, the scale list (one font size
// per staff reference height) and the named frame, paragraph and anchor presets.
#pragma once

#include "text/TextFrame.h"
#include "text/TextParagraph.h"
#include "text/TextStyleRef.h"
#include "text/TextStyleSlot.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BinaryStream;

class TextSubStyles
{
public:
    TextSubStyles();
    // Appends a default frame under `name`, its own index in the frame's slot field.
    int AddFrameSlot(const std::string& name);
    void SerializeFrameSlots(BinaryStream& s);

    std::vector<TextFrameSlot> _frameSlots;
    std::vector<TextParagraphSlot> _paragraphSlots;
    std::vector<TextRefPosSlot> _refPosSlots;
};

// The display-order numbers of built-in styles that program code asks for.
enum BuiltinStyle : int {
    kStyleDefaultPar = 0, kStyleVerse = 1, kStyleTitle = 8, kStyleSystemName = 12,
    kStylePlainText = 14, kStylePerformance = 15, kStyleTechnical = 17, kStyleRepeat = 20,
    kStyleLyric = 22, kStyleChord = 25, kStyleBarNumber = 26, kStyleDebug = 36,
};
inline constexpr int kBuiltinStyleCount = 37;

class TextStyleManager
{
public:
    static constexpr int32_t kRefScale = 700;

    // Default presets, reference scale 700, scale 700, the 37 built-in styles.
    TextStyleManager();
    // Copies the slots, display order, scales and reference; no name index.
    TextStyleManager(const TextStyleManager& other);
    TextStyleManager& operator=(const TextStyleManager&) = delete;
    ~TextStyleManager();

    void Clear();

    int SlotCount() const { return static_cast<int>(_slots.size()); }
    TextStyleSlot* GetSlot(int slot) { return _slots.at(slot).get(); }
    const TextStyleSlot* GetSlot(int slot) const { return _slots.at(slot).get(); }
    TextStyleSlot* GetSlotAt(int n) { return GetSlot(_displayOrder.at(n).slot); }
    TextStyleRef GetStyleRefAt(int n) const { return TextStyleRef(_displayOrder.at(n).slot, 0); }
    TextStyleRef GetStyleRefAtScale(int n, int s) const { return TextStyleRef(_displayOrder.at(n).slot, s); }
    bool IsValidSlot(const TextStyleRef& ref) const { return ref.slot >= 0 && ref.slot < SlotCount(); }

    // The slot's Font-ID at the reference's scale; bad scales and Font-IDs are
    // reported and answered with a usable Font-ID.
    int GetFontID(const TextStyleRef& ref) const;
    const TextFrame& GetFrame(const TextStyleRef& ref) const { return GetSlot(ref.slot)->_frame; }
    void SetFont(const TextStyleRef& ref, const TextFont& font);
    void ScaleFont(const TextStyleRef& ref, double factor);
    void RecomputeFontIDs(const TextStyleRef& ref);
    void UpdateSlotFonts();
    int AddScale(int32_t height);
    const std::vector<int32_t>& Scales() const { return _scales; }
    // Replaces the scale list (the caller recomputes the Font-IDs).
    void SetScales(std::vector<int32_t> scales) { _scales = std::move(scales); }
    int32_t RefScale() const { return _refScale; }

    int FindSlotByKey(const std::string& name) const;
    int FindSlotByName(const std::string& name) const;
    bool HasStyle(const std::string& name) const { return FindSlotByName(name) != -1; }
    TextStyleRef FindStyleRef(const std::string& name) const;

    TextStyleRef AddStyle(std::string& name, const std::string& description, int group, bool scaled);
    TextStyleRef AddBuiltinStyle(const std::string& key, const std::string& nameDe, const std::string& description,
                                 const std::string& nameEn, const std::string& note, int group, bool scaled);
    TextStyleRef NewSlot(const std::string& name);
    // Takes the slot unless its key exists (-1; the caller keeps it).
    int AddSlot(std::unique_ptr<TextStyleSlot>& slot);
    TextStyleRef DuplicateSlot(const TextStyleRef& ref);
    void MakeUniqueName(std::string& name) const;
    void DeleteSlot(int slot);
    // Exchanges the slot tables of two managers (each slot then belongs to its
    // new manager); the name indexes are the callers' to rebuild.
    void SwapSlots(TextStyleManager& other);
    void PurgeUnusedSlots();
    void RebuildNameIndex();
    bool NameIndexEmpty() const { return _nameIndex.empty(); }
    void NumberSlots();
    void BuildRemapTable(std::vector<int>& table) const;
    void ResetUseCounts();
    void MarkAllChanged();
    void ClearChanged();
    void RememberAttributes();
    int CountUserSlots() const;
    int CountUnusedUserSlots() const;
    void CountFontUses(std::map<std::string, int>& counts) const;
    std::vector<TextStyleRef> BuildChooserList() const;

    // Default styles.
    void CreateBuiltinSlots();
    void InitDefaultStyles();
    TextStyleRef GetLinebarsStyle();
    TextStyleRef GetListingStyle();
    TextStyleRef GetErrorReportStyle();

    // Files.
    void Serialize(BinaryStream& s);
    void WriteSlots(BinaryStream& s);
    void ReadSlots(BinaryStream& s);
    void SaveCollection(BinaryStream& s);
    // 0 read, 1 file too old, 2 file too new.
    int LoadCollection(BinaryStream& s);
    // One "SetStyle"/"NewStyle" line per slot.
    void WriteStyles(std::ostream& out, bool fullPrecision = false) const;
    // Faces the font engine replaces are renamed; returns the number replaced.
    int ReplaceMissingFonts();
    void Dump() const;
    // Walks the slots, the name index and the display order; says nothing and
    // changes nothing. Returns the number of entries that disagree (a key the
    // index misses or maps elsewhere, an index or display entry naming no slot).
    int CheckConsistency() const;

    TextSubStyles _subStyles;
    std::map<std::array<uint8_t, 3>, int> _legacyMap;

private:
    void ReadLegacySlots(BinaryStream& s);
    std::unique_ptr<TextStyleSlot> MakeSlot() { return std::make_unique<TextStyleSlot>(this); }

    std::vector<std::unique_ptr<TextStyleSlot>> _slots;
    std::vector<int32_t> _scales;
    std::map<std::string, int> _nameIndex;
    std::vector<TextStyleRef> _displayOrder;
    int32_t _refScale = kRefScale;
};

// The chooser rows of the style dialogs and tool windows.
class TextStyleList
{
public:
    void Fill(const TextStyleRef& current, const TextStyleManager& manager);

    std::vector<TextStyleRef> _entries;
    std::vector<std::string> _names;
    std::vector<int> _rowOfStyle;
    int _selection = -1;
};

// The text formatting's reference height (700).
int32_t TextReferenceHeight();
// A decimal number at the start of a text (0 when there is none).
double ReadNumberPrefix(const std::string& text);
