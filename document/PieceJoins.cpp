// PieceJoins.cpp: whether two pieces can be joined, appending one piece's bars after another's, and the one-bar piece.
#include "document/Piece.h"

#include "core/text/Language.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/BlockCopy.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <algorithm>
#include <stdexcept>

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
    // The checks come first: a refused join leaves both pieces as they were.
    CommentedInt result = CheckCompatible(other);
    if (result.code != 0)
        return result;
    const int n = NumBars();
    const int count = other.NumBars();
    int room = count;
    if (!ClipBarCount(room) || room < count)
        return CommentedInt(3, "%s", _7_("Maximum %d bars possible.", "Maximal %d Takte m\xf6glich.", "", "", "", "", ""));
    other.HeaderTextToSystemText(PieceHeader::kTitle, -1000);
    other.HeaderTextToSystemText(PieceHeader::kSubtitle, -800);

    // The music of every staff with its ties, spans, clef changes and staff-bar contents.
    const int joint = _barList.GetEndBar()->_barlineType;   // the barline between the pieces stays this piece's
    AppendBar();
    other.ClearSelection();
    other.AddBlockSelection(0, 0, other.NumStaves(), count);
    CopyBlock(*this, other, 0, n);
    other.ClearSelection();
    ClearSelection();
    SetBarlineType(n, joint);

    for (int i = 0; i < count; ++i) {
        const MasterBar& bar = *other.GetBarList().GetBar(static_cast<unsigned>(i));
        const int d = n + i;
        ChangeMeter(d, bar._meter);
        ChangeKey(bar._key, d);
        if (i > 0)
            SetBarlineType(d, bar._barlineType);
        BarProperties properties;
        bar.GetProperties(properties);
        MasterBar& target = *_barList.GetBar(static_cast<unsigned>(d));
        target.SetProperties(properties);
        // A fixed jump list names bars of the other piece: they now stand n bars later.
        if (target.HasJumps() && n > 0) {
            std::vector<uint16_t> codes = target.GetJumpCodes();
            for (uint16_t& code : codes)
                if (code < kJumpFiller)
                    code = static_cast<uint16_t>(code + n);
            target.SetJumpListFixed(codes);
        }
    }
    SetBarlineType(n + count, other.GetBarList().GetEndBar()->_barlineType);
    for (const auto& v : other._voltas) {
        auto copy = std::make_unique<Volta>(*v);   // without its drawn segments
        copy->_fromBar = static_cast<int16_t>(copy->_fromBar + n);
        copy->_toBar = static_cast<int16_t>(copy->_toBar + n);
        AddVolta(std::move(copy));
    }
    SyncStaffBarlines();
    AfterBarChange();
    SetUpdateFlags(kAllFormatting);
    return result;
}

int Piece::AppendStaffFrom(MasterStaff& t)
{
    Piece* q = t._pPiece;
    const int from = q ? q->IndexOfStaff(&t) : -1;
    if (!q || from < 0 || from >= q->NumStaves())
        throw std::invalid_argument("a staff to append must belong to a piece");
    const int index = AppendNewStaff(t._startClef.Kind());
    for (int v = 0; v < t.NumVoices(); ++v)
        AddVoice(index);
    RebuildShownVoices();
    MasterStaff* staff = GetStaff(index);
    staff->SetStaffType(t._type);
    staff->CopySettingsFrom(t);

    ClearSelection();
    q->ClearSelection();
    q->AddBlockSelection(from, 0, 1, q->NumBars());
    CopyBlock(*this, *q, index, 0);
    q->ClearSelection();
    SetUpdateFlags(kAllFormatting);
    return index;
}

CommentedBool Piece::AppendStavesOf(Piece& other)
{
    const CommentedBool room = CheckStaffLimits(other.NumStaves(), other.NumVoices());
    if (!room.ok)
        return room;
    // Multi-bar rests that count differently in the two pieces are resolved in both first.
    const int common = std::min(NumBars(), other.NumBars());
    for (int b = 0; b < common; ++b)
        if (_barList.GetBar(static_cast<unsigned>(b))->_barCount !=
            other.GetBarList().GetBar(static_cast<unsigned>(b))->_barCount) {
            AutoResolveMultirests();
            other.AutoResolveMultirests();
            break;
        }
    const int s = NumStaves();
    for (int i = 0; i < other.NumStaves(); ++i)
        AppendStaffFrom(*other.GetStaff(i));
    CopyStaffGroupingsFrom(other, s);
    UpdateStaffGroupings();
    _fixedPageFrames.Clear();
    _midiTracksValid = false;
    return CommentedBool(true);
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
    _lineBreak.stretch = 0;
    SetUpdateFlags(kAllFormatting);
    CheckConsistency();
}
