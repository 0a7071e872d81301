// LyricsSizeCommand.cpp: a piece's lyric settings and their styles' fonts kept and put back.
#include "commands/undo/LyricsSizeCommand.h"

#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "voices/Voice.h"

#include <algorithm>

LyricsSizeCommand::LyricsSizeCommand(Piece* piece, const char* caption)
    : WrapCommand(piece ? piece->_pDoc : nullptr, caption), _piece(piece)
{
    TAVRIN_ASSERT(piece != nullptr && _doc != nullptr);
    _pieceIndex = _doc->GetPieceIndex(piece);
    _before = KeptOf(*piece);
    _fonts.MarkBefore();
}

LyricsSizeCommand::Kept LyricsSizeCommand::KeptOf(const Piece& piece)
{
    Kept kept;
    for (int v = 0; v < piece.NumVoices(); ++v) {
        const Voice& voice = *piece.GetVoice(v);
        const LyricsLineSettings* settings = voice._pLyricSettings;
        kept.voices.emplace_back(settings ? std::optional<LyricsLineSettings>(*settings) : std::nullopt);
        const MasterStaff* staff = voice.GetMasterStaff();
        if (!settings || !staff || !staff->_pStyles || !staff->_pStyles->IsValidSlot(settings->_style))
            continue;
        // A style the voices of one staff share is kept once.
        const int index = voice.GetStaffIndex();
        const bool known = std::any_of(kept.fonts.begin(), kept.fonts.end(), [&](const StyleFont& f) {
            return piece.GetStaff(f.staff)->_pStyles == staff->_pStyles && f.slot == settings->_style.slot;
        });
        if (!known)
            kept.fonts.push_back(
                {index, settings->_style.slot, staff->_pStyles->GetSlot(settings->_style.slot)->_font});
    }
    return kept;
}

void LyricsSizeCommand::TakeAfterSnapshot()
{
    _after = KeptOf(*_piece);
    _fonts.MarkAfter();
}

bool LyricsSizeCommand::Restore(const Kept& kept)
{
    Piece* piece = _doc->IsValidPieceIndex(_pieceIndex) ? _doc->GetPiece(_pieceIndex) : nullptr;
    if (!piece || piece->NumVoices() != static_cast<int>(kept.voices.size())) {
        ShowUndoStepImpossible();
        return false;
    }
    for (const StyleFont& f : kept.fonts) {
        TextStyleManager* styles = f.staff < piece->NumStaves() ? piece->GetStaff(f.staff)->_pStyles : nullptr;
        if (!styles || f.slot >= styles->SlotCount()) {
            ShowUndoStepImpossible();
            return false;
        }
        styles->SetFont(TextStyleRef(f.slot, 0), f.font);
    }
    for (int v = 0; v < piece->NumVoices(); ++v) {
        Voice& voice = *piece->GetVoice(v);
        const std::optional<LyricsLineSettings>& settings = kept.voices[static_cast<size_t>(v)];
        if (!settings || !voice._pLyricSettings)
            continue;
        *voice._pLyricSettings = *settings;
        // The syllables are measured by the settings put back; what that derives of the settings
        // again from the style is what they held.
        voice.RefreshLyrics();
        *voice._pLyricSettings = *settings;
        voice.SetUpdateFlags(12);
    }
    piece->SetUpdateFlags(Piece::kAllFormatting);
    _doc->NotifyDocChanged();
    return true;
}

bool LyricsSizeCommand::Undo()
{
    if (!Restore(_before))
        return false;
    _fonts.TakeOut();
    return true;
}

bool LyricsSizeCommand::Redo() { return Restore(_after); }

int LyricsSizeCommand::GetSize() const
{
    const auto size = [](const Kept& k) {
        return k.voices.size() * sizeof(std::optional<LyricsLineSettings>) + k.fonts.size() * sizeof(StyleFont);
    };
    return static_cast<int>(sizeof(*this) + size(_before) + size(_after));
}
