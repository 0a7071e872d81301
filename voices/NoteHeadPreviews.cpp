// NoteHeadPreviews.cpp: the half and the black head of each family, centred
// on their ink boxes in a small bitmap.
#include "voices/NoteHeadPreviews.h"

#include "core/MusicTerms/NoteValue.h"
#include "layout/xdc/MemoryDevices.h"
#include "layout/xdc/XDC.h"
#include "text/MusicFontManager.h"
#include "voices/NoteHeadTable.h"

namespace {

constexpr int kFontSize = 30;
constexpr int kHalfCentreX = 7;
constexpr int kBlackCentreX = 22;
constexpr int kCentreY = 6;

// Draws symbol `glyph` with its ink box centred on (centreX, kCentreY).
void DrawCentred(XDC& dc, MusicFontManager& fonts, int index, const GlyphMetrics* metrics, int glyph, int centreX)
{
    const GlyphBox box = metrics && glyph > 0 && glyph < kSymbolCount ? metrics->_boxes[static_cast<size_t>(glyph)]
                                                                      : GlyphBox();
    const int x = centreX - (box.left + box.right + 1) / 2;
    const int y = kCentreY - (box.top + box.bottom + 1) / 2;
    fonts.DrawSymbol(dc, index, glyph, x, y);
}

} // namespace

bool MakeNoteHeadPreviews(NoteHeadPreviewList& list, const std::vector<int>& families, MusicFontManager& fonts)
{
    if (!HasMemoryDeviceFactory())
        return false;
    // The previews are drawn in device pixels: the font entry at scale 1.
    // The scale the screen uses is put back afterwards.
    const float screenScale = fonts.GetScale();
    const int index = fonts.GetFontIndex(kFontSize, 1.0f);
    fonts.SetScale(1.0f);
    const GlyphMetrics* metrics = fonts.GetEntry(index).displayMetrics;
    const NoteHeadTable& table = TheNoteHeadTable();
    if (list.size() < families.size())
        list.resize(families.size());
    bool all = true;
    for (size_t i = 0; i < families.size(); ++i) {
        list[i].reset();
        const int family = families[i];
        std::unique_ptr<XDC> dc;
        if (family >= 0 && family < table.GetFamilyCount())
            dc = MakeMemoryDevice(kNoteHeadPreviewWidth, kNoteHeadPreviewHeight);
        if (!dc) {
            all = false;
            continue;
        }
        dc->FillSolidRect(CRect(0, 0, kNoteHeadPreviewWidth, kNoteHeadPreviewHeight), RGB(255, 255, 255));
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextAlign(TA_BASELINE | TA_LEFT);
        DrawCentred(*dc, fonts, index, metrics, table.GetGlyph(family, NVHalf), kHalfCentreX);
        DrawCentred(*dc, fonts, index, metrics, table.GetGlyph(family, NVQuarter), kBlackCentreX);
        // The kept device must not hold on to the manager's fonts, which a
        // change of scale replaces.
        dc->RestoreFont();
        list[i] = std::move(dc);
    }
    if (screenScale > 0 && screenScale != 1.0f)
        fonts.SetScale(screenScale);
    return all;
}

bool MakeNoteHeadPreviews(NoteHeadPreviewList& list, const std::vector<int>& families)
{
    return MakeNoteHeadPreviews(list, families, TheMusicFontManager());
}
