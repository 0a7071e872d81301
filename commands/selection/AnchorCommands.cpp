// AnchorCommands.cpp: chord symbols from bars, chord-symbol and lyrics scaling, texts moved between anchorings.
#include "commands/selection/AnchorCommands.h"

#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/ChordMetric.h"
#include "notation/LyricsLineSettings.h"
#include "text/AttachedText.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/TextFontManager.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

int RoundScaled(int32_t v, double factor)
{
    return static_cast<int>(std::lround(v * factor));
}

// The time nodes of a bar that has not been laid out yet, from the voices' events.
void EnsureTimeNodes(Piece& piece, int bar)
{
    MasterBar* master = piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    if (!master || master->NumNodes() > 0)
        return;
    for (int v = 0; v < piece.NumVoices() && v < 128; ++v)
        if (Voice* voice = piece.GetVoice(v); voice && bar < voice->GetBarCount())
            voice->RegisterSyncNodes(bar, v);
}

// The staff and bar of a staff bar, found among the piece's staves.
bool LocateStaffBar(const Piece& piece, const StaffBar* bar, int& staff, int& index)
{
    for (int s = 0; s < piece.NumStaves(); ++s) {
        const int i = piece.GetStaff(s)->IndexOfBar(bar);
        if (i >= 0 && i < piece.NumBars()) {
            staff = s;
            index = i;
            return true;
        }
    }
    return false;
}

int BarIndexOf(const Piece& piece, const MasterBar* bar)
{
    for (int b = 0; b < piece.NumBars(); ++b)
        if (piece.GetBarList().GetBar(static_cast<unsigned>(b)) == bar)
            return b;
    return -1;
}

// The new text takes the old one's parameters, paragraph alignment and place.
template <class New, class Owner>
New* MakeLike(Owner* owner, const TextObject& old, CPoint place)
{
    TextParams params = TextParams::FromTextObject(old);
    auto* made = new New(owner, params);
    made->SetAlign(old.GetAlign());
    made->SetPos(place);
    return made;
}

void Changed(Piece& piece)
{
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

} // namespace

int CreateChords(Piece& piece)
{
    int staff = 0, first = 0, last = piece.NumBars() - 1;
    if (!piece._selectedBlocks.empty()) {
        const SelectedBlock& block = piece._selectedBlocks.front();
        staff = block.firstStaff;
        first = std::max(block.firstBar, 0);
        last = std::min(block.lastBar, piece.NumBars() - 1);
    }
    const int voice = piece.FindVoiceIndex(staff, 0);
    if (voice < 0)
        return 0;
    int written = 0;
    for (int b = first; b <= last; ++b) {
        EnsureTimeNodes(piece, b);
        if (MasterBar* master = piece.GetBarList().GetBar(static_cast<unsigned>(b)))
            written += master->DetectChords(b, voice);
    }
    if (written > 0)
        piece.GetVoice(voice)->SetUpdateFlags(12);
    Changed(piece);
    return written;
}

void ScaleChordSymbols(Piece& piece, double factor)
{
    TextStyleManager* styles = piece._pStyles;
    if (!styles || !(factor > 0))
        return;
    const TextStyleRef chordStyle(ChordMetric::kStyleSlot, 0);
    if (factor != 1.0 && styles->IsValidSlot(chordStyle))
        styles->ScaleFont(chordStyle, factor);
    const int current = std::clamp(piece._cursor.staff, 0, std::max(piece.NumStaves() - 1, 0));
    const MasterStaff* staff = piece.NumStaves() > 0 ? piece.GetStaff(current) : nullptr;
    ChordMetric& metric = piece._chordMetric;
    // Raise and gap follow the (scaled) style when the metric is refreshed; the
    // pen keeps its width times the factor.
    const int32_t pen = metric._penWidth;
    metric.SetStyle(*styles, std::max(AttachedText::StaffScaleIndex(staff, styles), 0));
    metric._penWidth = RoundScaled(pen, factor);
    metric.SetScale(AttachedText::StaffSizeFactor(staff));
    Changed(piece);
}

void ScaleLyrics(Piece& piece, double factor)
{
    if (!(factor > 0))
        return;
    // Voices of one staff share their lyric styles: each style's font is scaled
    // once, from the font it had before this call.
    std::map<std::pair<int, int>, TextFont> before;
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice& voice = *piece.GetVoice(v);
        const MasterStaff* staff = voice.GetMasterStaff();
        LyricsLineSettings* settings = voice._pLyricSettings;
        if (!settings || !staff || !staff->_pStyles)
            continue;
        TextStyleManager& styles = *staff->_pStyles;
        const std::pair<int, int> key(settings->_style.slot, settings->_style.scale);
        const auto known = before.find(key);
        if (known == before.end())
            before.emplace(key, TheTextFontManager().GetTextFont(styles.GetFontID(settings->_style)));
        else
            styles.SetFont(settings->_style, known->second);
        settings->Scale(factor, styles, true);
        settings->ScalePen(factor);
        voice.RefreshLyrics();
        voice.SetUpdateFlags(12);
    }
    Changed(piece);
}

MBarText* BarTextToSystemText(Piece& piece, BarText& text)
{
    int staff = -1, bar = -1;
    if (!LocateStaffBar(piece, text.GetOwner(), staff, bar))
        return nullptr;
    MasterBar* master = piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    StaffBar* owner = text.GetOwner();
    if (!master || !owner)
        return nullptr;
    // The staff bar and its bar's system texts are all the step changes: it tells their bar.
    CommandHolder holder;
    holder.BeginBarTextToSystemText(owner, master, _7_("Change bartext to systemtext", "Takttext zu Systemtext machen",
                                                       nullptr, nullptr, nullptr, nullptr, nullptr));
    MBarText* made = MakeLike<MBarText>(master, text, text.GetPos());
    master->AddAddition(made);
    owner->RemoveShape(&text);
    delete &text;
    Changed(piece);
    return made;
}

BarText* SystemTextToBarText(Piece& piece, MBarText& text)
{
    MasterBar* master = text.GetOwner();
    const int bar = BarIndexOf(piece, master);
    if (bar < 0)
        return nullptr;
    MasterStaff* shown = nullptr;
    for (int s = 0; s < piece.NumStaves() && !shown; ++s)
        if (!piece.GetStaff(s)->_hide)
            shown = piece.GetStaff(s);
    // With every staff hidden the text stays where it is.
    if (!shown)
        return nullptr;
    StaffBar* owner = shown->GetStaffBar(bar);
    if (!owner)
        return nullptr;
    CommandHolder holder;
    holder.BeginBarTextToSystemText(owner, master, _7_("Change systemtext to bartext", "Systemtext zu Takttext machen",
                                                       nullptr, nullptr, nullptr, nullptr, nullptr));
    BarText* made = MakeLike<BarText>(owner, text, text.GetPos());
    owner->AddAddition(made);
    master->RemoveAddition(&text);
    delete &text;
    Changed(piece);
    return made;
}

namespace {

// An event text's place measured from its bar: the text's x plus the event's own x.
CPoint PlaceInBar(const EventText& text)
{
    const Event* event = text.GetOwner();
    const CPoint p = text.GetPos();
    return CPoint(p.x + (event ? event->GetX() : 0), p.y);
}

void DetachEventText(Event& event, EventText& text)
{
    const auto at = std::find(event._additions.begin(), event._additions.end(), &text);
    if (at == event._additions.end())
        return;
    event._additions.erase(at);
    delete &text;
    event.SetStateBits(kFmtAdditions);
    if (event._pVoice)
        event._pVoice->SetUpdateFlags(12);
}

} // namespace

BarText* EventTextToBarText(Piece& piece, EventText& text)
{
    Event* event = text.GetOwner();
    if (!event || piece.NumStaves() == 0)
        return nullptr;
    StaffBar* owner = piece.GetStaff(0)->GetStaffBar(event->_ibar);
    if (!owner || event->_ibar < 0 || event->_ibar >= piece.NumBars())
        return nullptr;
    // The note and the staff bar are all the step changes: it tells their bar.
    CommandHolder holder;
    holder.BeginNoteTextToBarText(event, owner, nullptr,
                                  _7_("Change eventtext to bartext", "Eventtext zu Takttext machen", nullptr, nullptr,
                                      nullptr, nullptr, nullptr));
    BarText* made = MakeLike<BarText>(owner, text, PlaceInBar(text));
    owner->AddAddition(made);
    DetachEventText(*event, text);
    Changed(piece);
    return made;
}

MBarText* EventTextToSystemText(Piece& piece, EventText& text)
{
    Event* event = text.GetOwner();
    if (!event || event->_ibar < 0 || event->_ibar >= piece.NumBars())
        return nullptr;
    MasterBar* master = piece.GetBarList().GetBar(static_cast<unsigned>(event->_ibar));
    if (!master)
        return nullptr;
    CommandHolder holder;
    holder.BeginNoteTextToBarText(event, nullptr, master,
                                  _7_("Change eventtext to systemtext", "Eventtext zu Systemtext machen", nullptr,
                                      nullptr, nullptr, nullptr, nullptr));
    MBarText* made = MakeLike<MBarText>(master, text, PlaceInBar(text));
    master->AddAddition(made);
    DetachEventText(*event, text);
    Changed(piece);
    return made;
}
