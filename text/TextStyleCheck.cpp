// TextStyleCheck.cpp: the quiet consistency walk over a document's style table.
#include "text/TextStyleManager.h"

int TextStyleManager::CheckConsistency() const
{
    int disagreements = 0;
    for (int i = 0; i < SlotCount(); ++i) {
        const auto it = _nameIndex.find(_slots[static_cast<size_t>(i)]->_key);
        if (it == _nameIndex.end() || it->second != i)
            ++disagreements;
    }
    for (const auto& [key, slot] : _nameIndex)
        if (slot < 0 || slot >= SlotCount() || _slots[static_cast<size_t>(slot)]->_key != key)
            ++disagreements;
    for (const TextStyleRef& ref : _displayOrder)
        if (!IsValidSlot(ref))
            ++disagreements;
    return disagreements;
}
