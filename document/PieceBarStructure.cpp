// PieceBarStructure.cpp: voltas added and stretched, barlines of the staff bars kept with their master bars,
// break wishes and split bars as lists, the tempo setting, split bars joined back, and the piece's settings copied.
#include "document/Piece.h"

#include "core/stream/BinaryStream.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "voices/BarRecord.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <algorithm>
#include <cmath>
#include <sstream>

bool Piece::AddVolta(int first, int last, const std::string& text, bool openEnd, bool editing)
{
    return AddVolta(std::make_unique<Volta>(text, first, last, openEnd, editing));
}

bool Piece::ExtendVolta(int a, int b)
{
    const int c = FindVoltaAtBar(a);
    if (c < 0)
        return false;
    const int step = b > a ? -1 : 1;
    for (int d = b; d != a; d += step) {
        const int found = FindVoltaAtBar(d);
        if (found >= 0 && found != c)
            return false;
    }
    const Volta& old = *_voltas[static_cast<size_t>(c)];
    const std::string text = old._text;
    const bool openEnd = old._openEnd;
    const bool editing = old._editing;
    DeleteVoltaAtBar(a);
    return AddVolta(std::min(a, b), std::max(a, b), text, openEnd, editing);
}

void Piece::SyncStaffBarlines()
{
    for (MasterStaff* staff : _staves) {
        for (int i = 0; i < staff->NumBars() && i < NumBars(); ++i) {
            StaffBar* sb = staff->GetStaffBar(i);
            const unsigned char type = _barList.GetBar(static_cast<unsigned>(i))->_barlineType;
            if (sb->_barlineType != type)
                sb->SetBarlineType(type);
        }
        StaffBar* end = staff->GetStaffBar(staff->NumBars());
        if (end && end->_barlineType != _barList.GetEndBar()->_barlineType)
            end->SetBarlineType(_barList.GetEndBar()->_barlineType);
    }
}

void Piece::CollectBreakBars(std::vector<int>& wanted, std::vector<int>& forbidden) const
{
    for (int i = 0; i < NumBars(); ++i) {
        const signed char wish = _barList.GetBar(static_cast<unsigned>(i))->_lineBreakWish;
        if (wish >= 1)
            wanted.push_back(i);
        else if (wish < 0)
            forbidden.push_back(i);
    }
}

std::vector<int> Piece::CollectSplitBars() const
{
    std::vector<int> bars;
    for (int i = 1; i <= NumBars() - 2; ++i) {
        const MasterBar* bar = _barList.GetBar(static_cast<unsigned>(i));
        if (bar->_barlineType == 3 || (bar->_barlineType == 6 && (bar->_meterChange || bar->_keyChange)))
            bars.push_back(i);
    }
    return bars;
}

void Piece::ResetMeterToPrevious(int bar, bool resort, int* resortedFrom)
{
    if (bar <= 0 || bar >= NumBars())
        return;
    const MasterBar* mb = _barList.GetBar(static_cast<unsigned>(bar));
    if (!mb->_meterChange)
        return;
    ChangeMeter(bar, _barList.GetBar(static_cast<unsigned>(bar - 1))->_meter, resort, resortedFrom);
}

void Piece::SetTempo(int value)
{
    // Small values are beats per minute, larger ones microseconds per quarter.
    _playSettings.tempo = value > 0 && value < 800 ? static_cast<int32_t>(std::lround(60000000.0 / value)) : value;
}

void Piece::JoinSplitBars()
{
    HideSplitBarlines();
}

void Piece::Clear()
{
    for (Voice* v : _voices)
        delete v;
    _voices.clear();
    for (MasterStaff* s : _staves) {
        s->_voices.clear();
        delete s;
    }
    _staves.clear();
    _refStaff = -1;
    _activeStaff = -1;
    _selectedBlocks.clear();
    _selectedRanges.clear();
    _savedSystems.clear();
    SetUpdateFlags(kAllFormatting);
}

void Piece::CopySettingsTo(Piece& other)
{
    if (&other == this)
        return;
    std::stringstream bytes;
    BinaryStream out;
    out.OpenWrite(&bytes);
    SerializeSettings(out);
    out.Close();
    bytes.seekg(0);
    BinaryStream in(&bytes);
    in._version = out._version;
    other.SerializeSettings(in);
    other._playSettings = _playSettings;
    other.SetUpdateFlags(kAllFormatting);
}
