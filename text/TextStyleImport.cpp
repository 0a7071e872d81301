// TextStyleImport.cpp: merging style collections and the style sample.
#include "text/TextStyleImport.h"

#include "core/stream/BinaryStream.h"
#include "core/stream/CRect.h"
#include "layout/xdc/XDC.h"
#include "platform/UiServices.h"
#include "text/TextFontManager.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextVisitor.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

void MergeTextStyles(TextStyleManager& target, const TextStyleManager& collection, const TextWalk& walk)
{
    SlotUseCounter counter(&target);
    walk(counter);
    target.RememberAttributes();

    for (int i = 0; i < collection.SlotCount(); ++i) {
        const TextStyleSlot& s = *collection.GetSlot(i);
        if (s._builtIn) {
            if (i < target.SlotCount())
                target.GetSlot(i)->CopyAttributes(s);
            continue;
        }
        int found = target.FindSlotByName(s.GetDisplayName());
        bool added = false;
        if (found < 0) {
            auto copy = std::make_unique<TextStyleSlot>(s);
            found = target.AddSlot(copy);
            added = found >= 0;
            if (!added)   // another slot holds the key: that one takes the attributes
                found = target.FindSlotByKey(s._key);
        }
        if (found < 0)
            continue;
        TextStyleSlot& slot = *target.GetSlot(found);
        if (!added)
            slot.CopyAttributes(s);
        ++slot._useCount;
    }

    SlotRemapper remapper(&target);
    remapper.Init();
    target.PurgeUnusedSlots();
    remapper.BuildTable();
    walk(remapper);

    AttributeUpdater updater(&target);
    walk(updater);
    target.UpdateSlotFonts();
    target.MarkAllChanged();
}

int ReadTextStyleCollection(const std::filesystem::path& path, TextStyleManager& collection)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return kStyleFileUnreadable;
    try {
        BinaryStream s(&file);
        return collection.LoadCollection(s);
    } catch (const std::runtime_error&) {
        // A damaged file changes nothing; the loader's message is its code.
        return kStyleFileDamaged;
    }
}

int ImportTextStyleFile(const std::filesystem::path& path, TextStyleManager& target, const TextWalk& walk)
{
    TextStyleManager collection;
    if (const int result = ReadTextStyleCollection(path, collection); result != 0)
        return result;
    MergeTextStyles(target, collection, walk);
    return 0;
}

void TextStyleSample::Paint(XDC& dc, const CRect& item) const
{
    // The control's background is the system's button highlight (white).
    dc.FillSolidRect(item, 0xFFFFFF);
    if (!_pManager || !_pManager->IsValidSlot(_style)) {
        TheUi().Beep();
        return;
    }
    constexpr float kScale = 0.037f;
    const float oldScale = dc.GetScale();
    dc.SetScale(kScale);
    const int d = static_cast<int>(7 / kScale);
    const double widthUnits = item.Width() / kScale;
    TextParams p = TextParams::TextParamsForStyle(_pManager, _style);
    p._text = "Text";
    p._refPos.vrefpos = kVRefTop;
    const bool fixed = _pManager->GetSlot(_style.slot)->_widthMode != 0;
    if (fixed) {
        p._refPos.hrefpos = kHRefLeft;
        p._fixedWidth = p._width = static_cast<int>(widthUnits - 2 * d);
    }
    int x = d;
    if (!fixed && p._refPos.hrefpos == kHRefCenter)
        x = static_cast<int>(widthUnits * 0.5 - d);
    else if (!fixed && p._refPos.hrefpos == kHRefRight)
        x = static_cast<int>(widthUnits - d);
    {
        TextObject sample(_pManager, p);
        sample.Draw(dc, CPoint(x, d));
    }
    // The text made its screen fonts for the sample's scale; a font kept
    // would be reused by the next painter at whatever scale it draws.
    TheTextFontManager().DeleteGdiFonts();
    dc.SetScale(oldScale);
    dc.RestoreObjects();
}
