// StaffVoiceForwards.cpp: the staff's work that every voice of it does in turn: layout marks,
// recomputing, beams, the places of chord symbols and grids; and a few queries of the staff.
#include "document/MasterStaff.h"

#include "document/Piece.h"
#include "notation/EventAddition.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

constexpr int kChordAddition = 4;
constexpr int kGridAddition = 5;

template <class Visit>
void ForEachAddition(const std::vector<Voice*>& voices, int type, Visit visit)
{
    for (Voice* voice : voices)
        for (Event* e = voice->GetFirstEvent(); e; e = e->_next)
            for (EventAddition* a : e->_additions)
                if (a->GetAdditionType() == type)
                    visit(*a);
}

std::vector<CPoint> SavePlaces(const std::vector<Voice*>& voices, int type)
{
    std::vector<CPoint> places;
    ForEachAddition(voices, type, [&](EventAddition& a) { places.push_back(a.GetPos1()); });
    return places;
}

void RestorePlaces(const std::vector<Voice*>& voices, int type, const std::vector<CPoint>& places)
{
    size_t i = 0;
    ForEachAddition(voices, type, [&](EventAddition& a) {
        if (i < places.size())
            a.GetPos1Ref() = places[i++];
    });
}

} // namespace

void MasterStaff::RefreshVoices()
{
    for (Voice* voice : _voices)
        for (Event* e = voice->GetFirstEvent(); e; e = e->_next)
            e->SetStateBits(kFmtLayoutMask);
}

void MasterStaff::RecalcShownVoices()
{
    for (Voice* voice : _shownVoices)
        voice->RecalcAll();
}

void MasterStaff::RebeamVoices()
{
    for (Voice* voice : _voices)
        voice->AutoCreateBeams();
}

std::vector<CPoint> MasterStaff::SaveChordPositions() const
{
    return SavePlaces(_voices, kChordAddition);
}

void MasterStaff::RestoreChordPositions(const std::vector<CPoint>& places)
{
    RestorePlaces(_voices, kChordAddition, places);
}

std::vector<CPoint> MasterStaff::SaveGridPositions() const
{
    return SavePlaces(_voices, kGridAddition);
}

void MasterStaff::RestoreGridPositions(const std::vector<CPoint>& places)
{
    RestorePlaces(_voices, kGridAddition, places);
}

void MasterStaff::ApplyToChordSymbols(const std::function<void(EventAddition&)>& operation)
{
    ForEachAddition(_voices, kChordAddition, operation);
}

void MasterStaff::ApplyToGrids(const std::function<void(EventAddition&)>& operation)
{
    ForEachAddition(_voices, kGridAddition, operation);
}

void MasterStaff::SetBarlineType(int bar, int type)
{
    StaffBar* staffBar = bar >= 0 && bar < NumBars() ? _bars[static_cast<size_t>(bar)].get() : _endBar.get();
    if (staffBar)
        staffBar->SetBarlineType(type);
}

int MasterStaff::GetTempoAtBar(int bar) const
{
    return _pPiece ? _pPiece->GetTempoAtBar(bar) : 500000;
}

bool MasterStaff::IsEmptyForLayout() const
{
    for (const Voice* voice : _voices)
        if (!voice->IsEmpty())
            return false;
    for (const auto& bar : _bars)
        if (!bar->_additions.empty())
            return false;
    return true;
}
