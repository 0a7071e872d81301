// PieceJoins.cpp: whether two pieces can be joined, appending one piece's bars after another's, and the one-bar piece.
#include "document/Piece.h"

#include "core/text/Language.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <algorithm>

CommentedInt Piece::CheckCompatible(const Piece& other) const
{
    if (NumStaves() != other.NumStaves())
        return CommentedInt(1, "%s",
                            _7_("they have a different number of staves", "Die Anzahl der Systeme ist nicht gleich.",
                                "Het aantal notenbalken is niet gelijk.", "Antal systemer er ikke ens.",
                                "Antal system \xe4r inte lika.", "", "Po\xe8" "et syst\xe9m\xf9 nen\xed stejn\xfd."));
    for (int i = 0; i < NumStaves(); ++i) {
        const MasterStaff& a = *GetStaff(i);
        const MasterStaff& b = *other.GetStaff(i);
        const auto sounding = [](const MasterStaff& s) {
            return static_cast<int8_t>(s._transposition.GetChromaticStep() + (s._midi.shift & 0xff));
        };
        if (sounding(a) != sounding(b))
            return CommentedInt(
                2, "%s",
                _7_("There are Staves with different transposed instruments.",
                    "Nicht alle Systeme haben dieselbe Stimmung (transp. Instrumente).",
                    "Niet alle notenbalken hebben dezelfde stemming (transp. instrumenten).",
                    "Nogle systemer har forskellig toneart (transp. instrumenter).",
                    "N\xe5gra system har annan tonart (transponerat instrument).", "",
                    "Syst\xe9my nemaj\xed shodn\xe1 p\xf8" "edznamen\xe1n\xed (transp. N\xe1stroje)."));
    }
    for (int i = 0; i < NumStaves(); ++i)
        if (GetStaff(i)->_type != other.GetStaff(i)->_type)
            return CommentedInt(4, _7_("The staff no. %d has different type in both pieces.",
                                       "Das System Nr. %d hat nicht denselben Typ in beiden St\xfc" "cken.",
                                       "Notenbalk no. %d heeft verschillende typen in beide stukken.",
                                       "System nr. %d er af forskellig type i de to stykker",
                                       "System nr. %d \xe4r olika i de b\xe5" "da styckena.", "",
                                       "System \xe8. %d nem\xe1 v obou \xe8\xe1stech tent\xfd\xbe typ."),
                                i);
    return CommentedInt(0);
}

CommentedInt Piece::AppendPiece(Piece& other)
{
    // The check comes first: a refused join leaves the other piece as it was.
    CommentedInt result = CheckCompatible(other);
    if (result.code != 0)
        return result;
    other.HeaderTextToSystemText(PieceHeader::kTitle, -1000);
    other.HeaderTextToSystemText(PieceHeader::kSubtitle, -800);

    const int n = NumBars();
    const int count = other.NumBars();
    int room = count;
    if (!ClipBarCount(room) || room < count)
        return CommentedInt(3, "%s", _7_("Maximum %d bars possible.", "Maximal %d Takte m\xf6glich.", "", "", "", "", ""));
    AppendBars(count);

    // The music, staff by staff and voice by voice; voices the piece lacks are added.
    for (int s = 0; s < NumStaves(); ++s) {
        const MasterStaff& from = *other.GetStaff(s);
        for (int v = 0; v < from.NumVoices(); ++v) {
            while (GetStaff(s)->NumVoices() <= v)
                AddVoice(s);
            const Voice& source = *from._voices[static_cast<size_t>(v)];
            Voice& target = *GetStaff(s)->_voices[static_cast<size_t>(v)];
            for (Event* e = source.GetFirstEvent(); e; e = e->_next) {
                const int bar = n + e->_ibar;
                if (bar >= target.GetBarCount())
                    break;
                Event* copy = e->Clone();
                target.AddEventToBar(copy, bar);
                copy->_time = e->_time;
            }
            for (int b = n; b < n + count && b < target.GetBarCount(); ++b)
                if (target.GetBarRecord(b)._count > 0)
                    target.CalcEventtimesForBar(b);
            target.SetUpdateFlags(12);
        }
    }
    RebuildVoiceList();

    for (int i = 0; i < count; ++i) {
        const MasterBar& bar = *other.GetBarList().GetBar(static_cast<unsigned>(i));
        const int d = n + i;
        ChangeMeter(d, bar._meter);
        ChangeKey(bar._key, d);
        if (i > 0)
            SetBarlineType(d, bar._barlineType);
        MasterBar& target = *_barList.GetBar(static_cast<unsigned>(d));
        target._lineBreakWish = bar._lineBreakWish;
        target._numberOffset = bar._numberOffset;
        target._rehearsalMark = bar._rehearsalMark;
    }
    SetBarlineType(n + count, other.GetBarList().GetEndBar()->_barlineType);
    for (const auto& v : other._voltas) {
        auto copy = std::make_unique<Volta>(*v);
        copy->_fromBar = static_cast<int16_t>(copy->_fromBar + n);
        copy->_toBar = static_cast<int16_t>(copy->_toBar + n);
        AddVolta(std::move(copy));
    }
    SyncStaffBarlines();
    AfterBarChange();
    return result;
}

int Piece::AppendStaffFrom(const MasterStaff& t)
{
    const int index = AppendNewStaff(t._startClef.Kind());
    MasterStaff* staff = GetStaff(index);
    staff->SetStaffType(t._type);
    staff->CopySettingsFrom(t);
    for (int v = 0; v < t.NumVoices(); ++v) {
        Voice* target = AddVoice(index);
        const Voice& source = *t._voices[static_cast<size_t>(v)];
        for (Event* e = source.GetFirstEvent(); e; e = e->_next) {
            if (e->_ibar >= target->GetBarCount())
                break;
            Event* copy = e->Clone();
            target->AddEventToBar(copy, e->_ibar);
            copy->_time = e->_time;
        }
        for (int b = 0; b < target->GetBarCount(); ++b)
            if (target->GetBarRecord(b)._count > 0)
                target->CalcEventtimesForBar(b);
    }
    staff->CopyAllBarsFrom(t);
    _selectedBlocks.clear();
    _selectedRanges.clear();
    SetUpdateFlags(kAllFormatting);
    return index;
}

void Piece::AppendStavesOf(const Piece& other)
{
    const int s = NumStaves();
    for (int i = 0; i < other.NumStaves(); ++i)
        AppendStaffFrom(*other.GetStaff(i));
    CopyStaffGroupingsFrom(other, s);
    UpdateStaffGroupings();
    _midiTracksValid = false;
}

void Piece::SetupSingleBar(Key key, const Meter& meter, int height)
{
    _barList.AppendBars(1, meter, key);
    AppendStaffWithVoice(1);
    ParseGrouping();
    MasterStaff* staff = GetStaff(0);
    if (height == -1)
        staff->SetSize(_normalStaff, 0);
    else
        staff->SetSize(height, height == _normalStaff ? 0 : height == _smallStaff ? 1 : 2);
    _clefIndication = 0;
    _meterIndication = 0;
    _wmode = 2;
    _lineBreakMode = 3;
    _stretch = 0;
    SetUpdateFlags(kAllFormatting);
}
