// TextStyleSlot.h: one text style of a document: key and names, font with one
// Font-ID per scale of the style manager, colour, frame, paragraph, anchor and
// width mode.
#pragma once

#include "text/TextFont.h"
#include "text/TextFrame.h"
#include "text/TextParagraph.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class BinaryStream;
class ParTab;
class TextStyleManager;

class TextStyleSlot
{
public:
    explicit TextStyleSlot(TextStyleManager* manager);
    // Copies the stored fields, the Font-IDs and the manager; working state reset.
    TextStyleSlot(const TextStyleSlot& other);
    TextStyleSlot& operator=(const TextStyleSlot&) = delete;

    // Font-IDs, paragraph, group, scaled, anchor point, colour, font, frame, width mode.
    bool operator==(const TextStyleSlot& other) const;

    // Takes the attributes (not the names) of another slot, then the attribute change.
    void CopyAttributes(const TextStyleSlot& other);
    // By the program language: German name, else English (or the other way round).
    const std::string& GetDisplayName() const;
    void SetDisplayName(const std::string& name);

    // Copies the font and recomputes the Font-ID of scale 0 (unscaled) or of
    // every scale (scaled); _fontIDs must already have those entries.
    void SetFont(const TextFont& font, const std::vector<int32_t>& scales, int32_t refScale);
    void SetFont(const TextFont& font);
    // Resizes _fontIDs to the scales and computes them all.
    void ComputeFontIDs(const std::vector<int32_t>& scales, int32_t refScale);
    void ComputeFontIDs();

    void RememberAttributes();
    void ComputeAttributeChange();

    void Serialize(BinaryStream& s);
    // The style keys read by the Oxel "NewStyle"/"SetStyle" bodies.
    void AddKeys(ParTab& tab);
    // The body of the slot's Oxel line (between "{" and "}").
    void WriteText(std::ostream& out, bool fullPrecision = false) const;

    bool _builtIn = false;
    uint8_t _scaled = 0;
    int8_t _group = -1;
    std::string _key;
    std::string _nameDe;
    std::string _nameEn;
    std::string _description;
    std::string _note;
    std::vector<int> _fontIDs;
    TextFont _font;
    uint32_t _textColor = 0;
    TextFrame _frame;
    TextParagraph _paragraph;
    TextRefPos _refPos;
    int32_t _widthMode = 0;        // 0 automatic, -1 full width, > 0 fixed
    uint8_t _anchor = 0;
    // working state, neither stored nor compared
    int32_t _useCount = 0;
    bool _changed = false;
    int16_t _oldIndex = -1;
    int8_t _rememberedBold = 0;
    int8_t _rememberedItalic = 0;
    int8_t _boldChange = 0;
    int8_t _italicChange = 0;
    TextStyleManager* _pManager = nullptr;
};

// The size in points as Oxel writes it: whole points and at most two decimals
// (10, 10.05, 10.25, 10.5).
std::string FormatPointSize(double points);
