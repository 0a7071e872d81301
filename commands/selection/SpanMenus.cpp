// SpanMenus.cpp: the context menus of wedges and slurs: their items, and what a
// chosen item does to the model, each change in its own undo step.
#include "commands/selection/SpanMenus.h"

#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "document/Piece.h"
#include "notation/Crescendo.h"
#include "notation/Slur.h"
#include "voices/Voice.h"

namespace {

const char* DeleteWedgeCaption()
{
    return _7_("Delete wedge", "", "", "", "", "", "");
}

const char* ChangeWedgeCaption()
{
    return _7_("Change wedge", "", "", "", "", "", "");
}

const char* ChangeSlurCaption()
{
    return _7_("Change slur", "Bogen \xE4ndern", "Legatobogen wijzigen", "Redig\xE9r legatobue",
               "Redigera legatob\xE5ge", "", "Zm\xECnit oblou\xE8\x65k");
}

}  // namespace

std::vector<MenuItemEntry> WedgeMenuEntries()
{
    return {
        {1, 0, _7_("Delete", "", "", "", "", "", ""), false},
        {2, 0, _7_("Flip", "", "", "", "", "", ""), false},
        {0, 0, nullptr, false},   // separator
        {3, 0, _7_("Properties...", "", "", "", "", "", ""), false},
    };
}

MenuChoiceResult RunWedgeMenuChoice(Crescendo& wedge, int item)
{
    Voice* voice = wedge.GetVoice();
    switch (item) {
    case 1: {
        if (!voice)
            return MenuChoiceResult::kNothing;
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, DeleteWedgeCaption());
        voice->DeleteSpan(&wedge);
        return MenuChoiceResult::kDeleted;
    }
    case 2: {
        CommandHolder holder;
        if (voice)
            holder.BeginVoiceWrap(voice, ChangeWedgeCaption());
        wedge.Flip();
        return MenuChoiceResult::kChanged;
    }
    case 3:
        // The wedge's properties need their dialog, which the window library brings.
        return MenuChoiceResult::kNeedsDialog;
    case -1:
        wedge.Dump();
        return MenuChoiceResult::kNothing;
    default: return MenuChoiceResult::kNothing;
    }
}

std::vector<MenuItemEntry> SlurMenuEntries(const Slur& slur)
{
    const int style = slur._style;
    const int dir = slur._dir;
    return {
        {1, 0,
         _7_("Delete slur", "Bogen l\xF6schen", "Legatobogen wissen", "Slet legatobue", "Radera legatob\xE5ge", "",
             "Vymazat oblou\xE8\x65k"),
         false},
        {0, 1, _7_("Linestyle", "Linienstil", "Lijnenstijl", "Linjestilart", "Linjestil", "", "Styl linky"), false},
        {2, 1, _7_("solid", "normal", "normaal", "normal", "normal", "", "norm\xE1ln\xED"), style == Slur::SOLID},
        {3, 1, _7_("dotted", "gepunktet", "gepunteerd", "punkteret", "punkterad", "", "te\xE8kovan\xFD"),
         style == Slur::DOTTED},
        {4, 1, _7_("dashed", "gestrichelt", "gestreept", "gennembrudt", "genomstruken", "", "\xE8\xE1rkovan\xFD"),
         style == Slur::DASHED},
        {0, 2, _7_("Position", "Lage", "Positie", "Placering", "Placering", "", "Um\xEDst\xECn\xED"), false},
        {5, 2, _7_("auto", "automatisch", "automatisch", "automatisk", "automatiskt", "", "automaticky"),
         dir > -2 && dir < 2},
        {6, 2, _7_("above", "oben", "Boven", "over", "\xF6ver", "", "nad"), dir == 2},
        {7, 2, _7_("below", "unten", "onder", "under", "under", "", "pod"), dir == -2},
    };
}

MenuChoiceResult RunSlurMenuChoice(Slur& slur, int item)
{
    Voice* voice = slur.GetVoice();
    if (item == 1) {
        if (!voice)
            return MenuChoiceResult::kNothing;
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, _7_("Delete slur", "Bogen l\xF6schen", "Legatobogen wissen", "Slet legatobue",
                                         "Radera legatob\xE5ge", "", "Vymazat oblou\xE8\x65k"));
        voice->DeleteSpan(&slur);
        return MenuChoiceResult::kDeleted;
    }
    if (item >= 2 && item <= 4) {
        CommandHolder holder;
        if (voice)
            holder.BeginVoiceWrap(voice, ChangeSlurCaption());
        slur._style = static_cast<uint8_t>(item - 2);
        return MenuChoiceResult::kChanged;
    }
    if (item >= 5 && item <= 7) {
        // Only a single segment takes a position; a chain keeps its shape.
        if (slur.GetSegmentCount() != 1 || slur._points.size() < 4)
            return MenuChoiceResult::kNothing;
        CommandHolder holder;
        if (voice)
            holder.BeginVoiceWrap(voice, ChangeSlurCaption());
        static const int8_t kDirs[] = {0, 2, -2};
        slur._dir = kDirs[item - 5];
        slur.CopyAutoToPoints();
        slur.Layout(slur._points.front().x, slur._points.back().x);
        if (Piece* piece = voice ? voice->GetPiece() : nullptr)
            piece->Reformat();
        return MenuChoiceResult::kChanged;
    }
    return MenuChoiceResult::kNothing;
}
