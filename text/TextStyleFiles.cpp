// TextStyleFiles.cpp: the style table in documents, in ".tss" style
// collections and in Oxel, the font check after loading, and the dump.
#include "text/TextStyleManager.h"

#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "text/TextFontMeasurer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace {

constexpr int32_t kCollectionIdentifier = 0x59190503;
constexpr int16_t kCollectionVersion = 131;
constexpr int16_t kCollectionSubVersion = 3;
constexpr int kLastLegacyVersion = 70;

void SerializeDisplayOrder(BinaryStream& s, std::vector<TextStyleRef>& order)
{
    std::vector<int32_t> packed;
    for (const TextStyleRef& r : order)
        packed.push_back(r.Packed());
    s.SerializeVector(packed);
    if (!s._writing) {
        order.clear();
        for (int32_t v : packed)
            order.push_back(TextStyleRef::FromPacked(v));
    }
}

// The layout looks styles up by their place in the display order, so a stored order
// that names a slot the table lacks, or stops before the built-in styles, is damage.
void CheckReadDisplayOrder(BinaryStream& s, const std::vector<TextStyleRef>& order, int slotCount)
{
    if (static_cast<int>(order.size()) < std::min(slotCount, kBuiltinStyleCount))
        s.Damaged("text styles: the display order holds " + std::to_string(order.size()) + " of " +
                  std::to_string(slotCount) + " styles");
    for (const TextStyleRef& ref : order)
        if (ref.slot < 0 || ref.slot >= slotCount)
            s.Damaged("text styles: the display order names style " + std::to_string(ref.slot) + " of " +
                      std::to_string(slotCount));
}

} // namespace

void TextStyleRef::Serialize(BinaryStream& s)
{
    s.Serialize(slot);
    s.Serialize(scale);
}

void TextSubStyles::SerializeFrameSlots(BinaryStream& s)
{
    int32_t n = static_cast<int32_t>(_frameSlots.size());
    s.Serialize(n);
    if (!s._writing) {
        if (n < 0 || n > 10000)
            s.Damaged("frame presets: unreasonable count " + std::to_string(n));
        _frameSlots.assign(n, TextFrameSlot{});
    }
    for (TextFrameSlot& slot : _frameSlots)
        slot.Serialize(s);
}

void TextStyleManager::Serialize(BinaryStream& s)
{
    if (s._writing)
        WriteSlots(s);
    else
        ReadSlots(s);
    _subStyles.SerializeFrameSlots(s);
}

void TextStyleManager::WriteSlots(BinaryStream& s)
{
    s.CheckPos(0);
    int32_t n = SlotCount();
    s.Serialize(n);
    for (auto& slot : _slots)
        slot->Serialize(s);
    SerializeDisplayOrder(s, _displayOrder);
    std::vector<int32_t> scales = _scales;
    s.SerializeVector(scales);
    s.CheckPos(0);
}

void TextStyleManager::ReadSlots(BinaryStream& s)
{
    Clear();
    s.CheckPos(0);
    if (s._version > kLastLegacyVersion) {
        int32_t n = 0;
        s.Serialize(n);
        if (n < 0 || (s.BytesLeft() >= 0 && n > s.BytesLeft()))
            s.Damaged("text styles: unreasonable slot count " + std::to_string(n));
        for (int32_t i = 0; i < n; ++i) {
            auto slot = MakeSlot();
            slot->Serialize(s);
            _slots.push_back(std::move(slot));
        }
        SerializeDisplayOrder(s, _displayOrder);
        CheckReadDisplayOrder(s, _displayOrder, SlotCount());
        std::vector<int32_t> scales;
        s.SerializeVector(scales);
        for (int32_t h : scales)
            AddScale(h);
    } else {
        ReadLegacySlots(s);
    }
    s.CheckPos(0);
    RebuildNameIndex();
    if (!s._options[3])
        ReplaceMissingFonts();
}

void TextStyleManager::ReadLegacySlots(BinaryStream& s)
{
    static const int kOldBuiltinCount[7] = {2, 2, 4, 7, 1, 10, 10};
    // The built-in styles need a scale for their Font-IDs while they are made;
    // the stored scale list replaces it at the end.
    _scales = {kRefScale};
    InitDefaultStyles();
    _legacyMap.clear();
    int32_t ignored = 0;
    s.Serialize(ignored);
    for (int g = 0; g < 7; ++g) {
        int32_t count = 0;
        s.Serialize(count);
        if (count < 0 || (s.BytesLeft() >= 0 && count > s.BytesLeft()))
            s.Damaged("text styles: unreasonable style count " + std::to_string(count));
        for (int32_t i = 0; i < count; ++i) {
            std::string name;
            s.Serialize(name);
            int slotNo = -1;
            if (i < kOldBuiltinCount[g] && FindSlotByKey(name) != -1) {
                slotNo = FindSlotByKey(name);
                std::string a, b;
                bool c = false, e = false;
                unsigned char d = 0;
                s.Serialize(a);
                s.Serialize(b);
                s.Serialize(c);
                s.Serialize(d);
                s.Serialize(e);
            } else {
                std::string nameDe, description;
                bool scaled = false, e = false;
                unsigned char d = 0;
                s.Serialize(nameDe);
                s.Serialize(description);
                s.Serialize(scaled);
                s.Serialize(d);
                s.Serialize(e);
                slotNo = AddStyle(nameDe, description, g, scaled).slot;
            }
            TextStyleSlot& slot = *GetSlot(slotNo);
            s.Serialize(slot._anchor);
            // The old text-format record.
            unsigned char widthMode = 1;
            s.Serialize(widthMode);
            slot._widthMode = widthMode == 2 ? -1 : (widthMode == 1 ? 0 : 1);
            s.Serialize(slot._paragraph.parindent);
            s.Serialize(slot._paragraph.numindent);
            bool reserved = false;
            s.Serialize(reserved);
            s.Serialize(slot._frame.hmargin);
            s.Serialize(slot._frame.vmargin);
            s.Serialize(slot._paragraph.align);
            s.Serialize(slot._refPos.hrefpos);
            s.Serialize(slot._refPos.vrefpos);
            s.Serialize(slot._paragraph.stretch);
            s.Serialize(slot._frame.frame);
            s.Serialize(slot._frame.filled);
            s.Serialize(slot._frame.frameline);
            s.Serialize(slot._textColor);
            s.Serialize(slot._frame.fillcolor);
            s.Serialize(slot._frame.framecolor);
            unsigned char reservedByte = 0;
            s.Serialize(reservedByte);
            s.Serialize(slot._frame.framed);
            slot._font.Serialize(s);
            if (slot._font.height < 1) {
                slot._font.height = 351;
                ReportProblem("Fontgr\xF6\xDF" "e <=0 gelesen. Auf 10pt gesetzt.");
            }
            _legacyMap[{static_cast<uint8_t>(g), static_cast<uint8_t>(i), 255}] = slotNo;
        }
    }
    // The Font-IDs follow the scale list read below, starting from 700.
    _scales.clear();
    for (auto& slot : _slots)
        slot->_fontIDs.clear();
    AddScale(kRefScale);
    std::vector<int32_t> scales;
    s.SerializeVector(scales);
    for (int32_t h : scales)
        AddScale(h);
}

void TextStyleManager::SaveCollection(BinaryStream& s)
{
    int32_t id = kCollectionIdentifier;
    int16_t version = kCollectionVersion;
    int16_t subVersion = kCollectionSubVersion;
    s.Serialize(id);
    s.Serialize(version);
    s.Serialize(subVersion);
    int32_t n = SlotCount();
    s.Serialize(n);
    for (auto& slot : _slots)
        slot->Serialize(s);
    SerializeDisplayOrder(s, _displayOrder);
}

int TextStyleManager::LoadCollection(BinaryStream& s)
{
    Clear();
    int32_t id = 0;
    s.Serialize(id);
    if (id != kCollectionIdentifier)
        s.Damaged("not a text-style collection (identifier " + std::to_string(id) + ")", s.GetPos() - 4);
    s.Serialize(s._version);
    s.Serialize(s._subVersion);
    if (s._version > kCollectionVersion) {
        const char* format = GetLanguage() == kGerman
            ? "Diese Datei wurde mit einer neueren Version von Tavrin abgespeichert und kann daher nicht "
              "geladen werden: erwartet %d, gelesen %d."
            : "This file has been created with a more recent version of Tavrin and cannot be loaded. "
              "Expected %d, found %d.";
        ShowMessageF(format, kCollectionVersion, s._version);
        return 2;
    }
    if (s._version <= kLastLegacyVersion) {
        ShowMessage("Alte tss-Dateien k\xF6nne nicht importiert werden.\n Abhilfe siehe Mail vom 7.8.\n");
        return 1;
    }
    int32_t n = 0;
    s.Serialize(n);
    if (n < 0 || (s.BytesLeft() >= 0 && n > s.BytesLeft()))
        s.Damaged("text-style collection: unreasonable slot count " + std::to_string(n));
    _slots.reserve(n);
    for (int32_t i = 0; i < n; ++i) {
        auto slot = MakeSlot();
        slot->Serialize(s);
        _slots.push_back(std::move(slot));
    }
    SerializeDisplayOrder(s, _displayOrder);
    CheckReadDisplayOrder(s, _displayOrder, SlotCount());
    return 0;
}

void TextStyleManager::WriteStyles(std::ostream& out, bool fullPrecision) const
{
    for (const auto& slot : _slots) {
        out << (slot->_builtIn ? "SetStyle " : "NewStyle ") << '"' << slot->_key << "\" {";
        slot->WriteText(out, fullPrecision);
        out << "}\n";
    }
}

int TextStyleManager::ReplaceMissingFonts()
{
    std::string report;
    int replaced = 0;
    for (auto& slot : _slots) {
        TextFont probe = slot->_font;
        probe.height = 10;
        TextFontMeasurement m;
        int error = 0;
        if (!TheTextFontMeasurer().Measure(probe, m, error) || NCEqual(m.face, slot->_font.face))
            continue;
        if (replaced < 15) {
            char line[512];
            std::snprintf(line, sizeof line,
                          _7_("Textstyle %s: original font '%s' -> replacement '%s'\n",
                              "Textstil %s: Original '%s' -> Ersatz '%s'\n",
                              "Tekststijl %s: Orgineel '%s' -> Vervanging '%s'\n",
                              "Tekststilart %s: Original '%s' -> Erstatning '%s'\n",
                              "Textstilart %s: Original '%s' -> Ers\xE4ttning '%s'\n", "",
                              "Textov\xFD styl %s: Origin\xE1l '%s' -> N\xE1hrada '%s'\n"),
                          slot->GetDisplayName().c_str(), slot->_font.face.c_str(), m.face.c_str());
            report += line;
        }
        ++replaced;
        slot->_font.face = m.face;
    }
    if (!report.empty()) {
        if (replaced > 15)
            report += "   etc. ...\n";
        std::string message;
        if (GetLanguage() == kGerman)
            message = "Das Dokument enth\xE4lt Schriften, die auf diesem Computer nicht vorhanden sind.\n"
                      "Sie wurden wie folgt ersetzt:\n\n" + report +
                      "\n\nWenn Sie das Dokument abspeichern, werden die ung\xFCltigen Schriften daraus\n"
                      "entfernt und die Ersatzfonts daf\xFCr eingetragen.";
        else
            message = "The document contains fonts, which are not installed on this computer.\n"
                      "They have been replaced as follows:\n\n" + report +
                      "\n\nIn order to permanently replace those fonts in this document,\nyou have to save it.";
        ShowMessageStr(message);
    }
    return replaced;
}

void TextStyleManager::Dump() const
{
    Trace("\nAusgabe der Text-Style-Slots:\n\n");
    Trace("Legende: $ = used   ! = built in\n");
    Trace("Slot   Slotname           Font 100%%         Scaled      \n");
    Trace("Nr.    Name,grp           ID  pt  Name       IDs         Description\n");
    for (int i = 0; i < SlotCount(); ++i) {
        const TextStyleSlot& s = *_slots[i];
        Trace("%3d ", i + 1);
        Trace("%s", s._useCount > 0 ? "$" : " ");
        Trace("%s", s._builtIn ? "!" : " ");
        Trace("%s", s._changed ? "<>" : "  ");
        Trace("  %-16s", s._key.c_str());
        Trace("  %-16s", s._nameDe.c_str());
        Trace("grp-%1d", s._group);
        Trace("%4d %3d %-16s  ", s._fontIDs.empty() ? -1 : s._fontIDs[0],
              static_cast<int>(std::lround(s._font.Points())), s._font.face.c_str());
        if (s._scaled) {
            if (!_scales.empty()) {
                Trace("+[");
                for (size_t k = 1; k < s._fontIDs.size(); ++k)
                    Trace(k + 1 < s._fontIDs.size() ? "%d," : "%d]  ", s._fontIDs[k]);
            } else {
                Trace("---");
            }
        } else {
            Trace("   -   ");
        }
        Trace("%-16s", s._description.c_str());
        Trace("\n");
    }
    Trace("Ausgabe der ID-Map:\n ");
    int n = 0;
    for (const auto& [key, slot] : _nameIndex)
        Trace("   %2d %15s  %2d\n ", n++, key.c_str(), slot);
    if (!_scales.empty()) {
        Trace("Anzahl Skalierungen: %d: ", static_cast<int>(_scales.size()));
        for (int32_t h : _scales)
            Trace("%d ", static_cast<int>(std::lround(100.0 * h / _refScale)));
        Trace("\n");
    }
}
