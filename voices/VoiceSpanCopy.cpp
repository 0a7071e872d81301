// VoiceSpanCopy.cpp: spans made again between copied events.
#include "voices/Voice.h"

#include "notation/SpannedObject.h"

#include <algorithm>
#include <memory>

void Voice::CopySpansBetween(const Voice& source, const std::unordered_map<const Event*, Event*>& copies)
{
    const size_t primary = source._spans.size() - static_cast<size_t>(std::max(source._spanTailCount, 0));
    for (size_t i = 0; i < primary; ++i) {
        const SpannedObject* span = source._spans[i];
        const auto from = copies.find(span->_from), to = copies.find(span->_to);
        if (span->IsBroken() || from == copies.end() || to == copies.end())
            continue;
        std::unique_ptr<SpannedObject> copy = span->Clone();
        copy->_pVoice = this;
        copy->_from = from->second;
        copy->_to = to->second;
        copy->_prev = copy->_next = nullptr;
        if (copy->_inner) {
            copy->UnshareInner();
            for (Event*& inner : *copy->_inner) {
                const auto at = copies.find(inner);
                inner = at == copies.end() ? nullptr : at->second;
            }
            std::erase(*copy->_inner, nullptr);
        }
        AddSpan(copy.release());
    }
}
