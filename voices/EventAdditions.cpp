// EventAdditions.cpp: the objects attached to an event: removing and finding them, converting
// chord symbols, grids, texts and fingerings into each other, transposing chord symbols, and
// stacking music symbols above or below the event.
//
// Stacking: the symbols of one side are placed in list order, each beyond the one
// before. Heights in the stack grow upwards from the bottom staff line; the anchor
// handed to a symbol is the negated stack height (screen y grows downwards). Symbols
// that stand at the note (y modes 4 and 5) form list A, placed first on the side
// opposite the stem; the other stacked symbols (list B) continue A's stack when they
// land on the same side.
#include "voices/Event.h"

#include "core/MusicTerms/AlterationTable.h"
#include "core/app/AppSettings.h"
#include "core/diag/Trace.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/xdc/XDC.h"
#include "notation/ChordBase.h"
#include "notation/AutoPlacement.h"
#include "notation/EventAddition.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "notation/EventLyrics.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/Syllable.h"
#include "text/EventText.h"
#include "text/TextStyleManager.h"
#include "text/TextVisitor.h"
#include "voices/BarRecord.h"
#include "voices/LyricsOwnership.h"
#include "voices/NoteSpelling.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cctype>

namespace {

enum AdditionType { kSymbolAddition = 0, kShapeAddition = 1, kTextAddition = 3, kChordAddition = 4, kGridAddition = 5 };

const MusicSymbol* HeldMusicSymbol(const EventAddition& a)
{
    if (a.GetAdditionType() != kSymbolAddition)
        return nullptr;
    const auto* m = AsMusicSymbol(a.GetSymbol());
    return m && m->GetId() >= 0 && m->GetId() < kMusicSymbolCount ? m : nullptr;
}

// The sign an addition places as a music symbol: that of a symbol, and the sign a trill's wavy
// line starts with, which stands where the trill sign alone would.
const MusicSymbol* PlacedMusicSymbol(const EventAddition& a)
{
    if (a.GetAdditionType() == 2) {
        const auto* m = AsMusicSymbol(a.GetSymbol());
        return m && m->GetId() >= 0 && m->GetId() < kMusicSymbolCount ? m : nullptr;
    }
    return HeldMusicSymbol(a);
}

void MarkMidiOutdated(const Event& e)
{
    if (e._pVoice)
        if (Piece* piece = e._pVoice->GetPiece())
            piece->_midiTracksValid = false;
}

// A chord symbol made from a text; null when the chord table does not know it.
std::unique_ptr<EventChord> ChordFromText(const std::string& text)
{
    ChordBase chord;
    if (chord.SetFromText(text) != ChordBase::kParseOk || chord.IsEmpty() || chord.IsUnknown() || chord._type < 0)
        return nullptr;
    return std::make_unique<EventChord>(chord);
}

void SetGridY(EventGrid& grid, const Event& owner)
{
    const MasterStaff* staff = owner.GetMasterStaff();
    grid.GetSymbol()->SetY(owner.Scale(staff ? staff->_yGrid : -1000));
}

} // namespace

// -- attaching and removing

void Event::RemoveAddition(EventAddition* addition)
{
    auto it = std::find(_additions.begin(), _additions.end(), addition);
    if (it == _additions.end())
        return;
    _additions.erase(it);
    SetStateBits(kFmtAdditions);
    if (_pVoice)
        _pVoice->SetUpdateFlags(4);
    Layout();
}

void Event::DeleteAdditionAt(int i)
{
    if (i < 0 || i >= static_cast<int>(_additions.size()))
        return;
    delete _additions[static_cast<size_t>(i)];
    _additions.erase(_additions.begin() + i);
}

namespace {

template <class Pred>
void DeleteWhere(std::vector<EventAddition*>& list, Pred pred)
{
    auto keep = std::stable_partition(list.begin(), list.end(), [&](EventAddition* a) { return !pred(*a); });
    for (auto it = keep; it != list.end(); ++it)
        delete *it;
    list.erase(keep, list.end());
}

} // namespace

void Event::DeleteChordSymbols()
{
    DeleteWhere(_additions, [](const EventAddition& a) { return a.GetAdditionType() == kChordAddition; });
}

void Event::DeleteGrids()
{
    DeleteWhere(_additions, [](const EventAddition& a) { return a.GetAdditionType() == kGridAddition; });
}

void Event::DeleteTexts()
{
    DeleteWhere(_additions, [](const EventAddition& a) { return a.GetAdditionType() == kTextAddition; });
}

void Event::DeleteShapes()
{
    DeleteWhere(_additions, [](const EventAddition& a) { return a.GetAdditionType() == kShapeAddition; });
}

void Event::DeleteSymbolsOfCategory(int category)
{
    DeleteWhere(_additions, [category](const EventAddition& a) {
        const MusicSymbol* m = HeldMusicSymbol(a);
        return m && GetMusicSymbolInfo(m->GetId()).category == category;
    });
}

void Event::DeleteChordSymbolsAndGrids()
{
    DeleteWhere(_additions, [](const EventAddition& a) {
        return a.GetAdditionType() == kChordAddition || a.GetAdditionType() == kGridAddition;
    });
    MarkMidiOutdated(*this);
}

void Event::DeleteGridsOnly()
{
    DeleteGrids();
    MarkMidiOutdated(*this);
}

void Event::CopyChordsAndGridsTo(Event* target) const
{
    if (!target || target == this)
        return;
    for (const EventAddition* a : _additions)
        if (a->GetAdditionType() == kChordAddition || a->GetAdditionType() == kGridAddition)
            target->AddAddition(a->Clone().release());
}

void Event::CopySymbolsTo(Event* target) const
{
    if (!target || target == this)
        return;
    for (const EventAddition* a : _additions)
        if (HeldMusicSymbol(*a))
            target->AddAddition(a->Clone().release());
}

// -- queries

bool Event::FindChordSymbol(EventChord*& out) const
{
    EventChord* found[2] = {};
    if (GetChordSymbols(found) == 0)
        return false;
    out = found[0];
    return true;
}

bool Event::FindGrid(EventGrid*& out) const
{
    EventGrid* found[2] = {};
    if (GetGrids(found) == 0)
        return false;
    out = found[0];
    return true;
}

int Event::GetChordSymbols(EventChord* out[2]) const
{
    int n = 0;
    for (EventAddition* a : _additions)
        if (n < 2 && a->GetAdditionType() == kChordAddition)
            out[n++] = static_cast<EventChord*>(a);
    return n;
}

int Event::GetGrids(EventGrid* out[2]) const
{
    int n = 0;
    for (EventAddition* a : _additions)
        if (n < 2 && a->GetAdditionType() == kGridAddition)
            out[n++] = static_cast<EventGrid*>(a);
    return n;
}

bool Event::HasChordOrGrid() const
{
    return std::any_of(_additions.begin(), _additions.end(), [](const EventAddition* a) {
        return a->GetAdditionType() == kChordAddition || a->GetAdditionType() == kGridAddition;
    });
}

bool Event::HasSymbolAddition() const
{
    return std::any_of(_additions.begin(), _additions.end(),
                       [](const EventAddition* a) { return HeldMusicSymbol(*a) != nullptr; });
}

bool Event::HasSameMusicSymbol(const EventAddition& symbol) const
{
    const MusicSymbol* wanted = HeldMusicSymbol(symbol);
    if (!wanted)
        return false;
    return std::any_of(_additions.begin(), _additions.end(), [wanted](const EventAddition* a) {
        const MusicSymbol* m = HeldMusicSymbol(*a);
        return m && m->GetId() == wanted->GetId();
    });
}

EventText* Event::FindTextByGenerator(int id) const
{
    for (EventAddition* a : _additions)
        if (a->GetAdditionType() == kTextAddition && a->generatorid == id)
            return dynamic_cast<EventText*>(a);
    return nullptr;
}

EventAddition* Event::FindShapeByGenerator(int id) const
{
    for (EventAddition* a : _additions)
        if (a->GetAdditionType() == kShapeAddition && a->generatorid == id)
            return a;
    return nullptr;
}

bool Event::HasAdditionWithGenerator(int id) const
{
    return std::any_of(_additions.begin(), _additions.end(),
                       [id](const EventAddition* a) { return a->generatorid == id; });
}

bool Event::FindNextPlaybackEffect(int& position, PlaybackEffect& out) const
{
    for (int i = std::max(position, 0); i < static_cast<int>(_additions.size()); ++i) {
        const PlaybackEffect effect = _additions[static_cast<size_t>(i)]->GetPlacement();
        if (effect.kind != 0) {
            out = effect;
            position = i + 1;
            return true;
        }
    }
    return false;
}

// -- over all additions

void Event::CalcAdditionPositions()
{
    for (EventAddition* a : _additions)
        a->CalcPosition();
}

void Event::MeasureAdditions()
{
    for (EventAddition* a : _additions)
        a->UpdateBounds();
}

void Event::ResetAdditionPositions()
{
    for (EventAddition* a : _additions)
        a->ResetPosition();
}

void Event::ReassignAdditionOwners()
{
    for (EventAddition* a : _additions)
        a->SetOwner(this);
}

void Event::DrawAdditions(XDC& dc, int x) const
{
    // Additions draw from a device point: the event's x at the device's scale and the y of
    // the staff where the system being drawn stands, so they follow the note into every
    // system of a page and at every zoom.
    // An attachment the automatic placement moved is drawn where it was moved to.
    const CPoint ref(dc.Scale(x), StaffDrawY(GetMasterStaff()));
    for (EventAddition* a : _additions) {
        const DrawingScope drawing(dc, DrawnKind::kAttachment, a);
        const CPoint s = TheAutoPlacement().AdditionShift(*a);
        a->Draw(dc, s == CPoint() ? ref : CPoint(ref.x + dc.Scale(s.x), ref.y + dc.Scale(s.y)));
    }
}

void Event::ResetChordSymbolX()
{
    for (EventAddition* a : _additions)
        if (a->GetAdditionType() == kChordAddition) {
            SymbolBase* s = a->GetSymbol();
            s->SetPosition(CPoint(s->GetPos1().x, s->GetPos().y));
        }
}

void Event::ResetChordSymbolsY()
{
    for (EventAddition* a : _additions)
        if (a->GetAdditionType() == kChordAddition)
            static_cast<EventChord*>(a)->ResetY();
}

void Event::ResetGridsY()
{
    for (EventAddition* a : _additions)
        if (a->GetAdditionType() == kGridAddition)
            SetGridY(*static_cast<EventGrid*>(a), *this);
}

void Event::SetChordSymbolsY(int y)
{
    for (EventAddition* a : _additions)
        if (a->GetAdditionType() == kChordAddition)
            a->GetSymbol()->SetY(y);
}

void Event::SetGridsY(int y)
{
    for (EventAddition* a : _additions)
        if (a->GetAdditionType() == kGridAddition)
            a->GetSymbol()->SetY(y);
}

void Event::MoveChordSymbolsY(int dy)
{
    for (EventAddition* a : _additions)
        if (a->GetAdditionType() == kChordAddition) {
            SymbolBase* s = a->GetSymbol();
            s->SetPosition(CPoint(s->GetPos().x, s->GetPos().y + dy));
            s->SetAnchor(CPoint(s->GetPos1().x, s->GetPos1().y + dy));
        }
}

void Event::RefreshTextStyles()
{
    for (EventAddition* a : _additions)
        if (a->GetAdditionType() == kTextAddition)
            if (auto* t = dynamic_cast<EventText*>(a); t && t->GetManager())
                t->RefreshStyle();
}

void Event::CollectChords(std::vector<ChordBase>& collector) const
{
    for (const EventAddition* a : _additions)
        if (a->GetAdditionType() == kChordAddition)
            collector.push_back(static_cast<const EventChord*>(a)->Symbol()._chord);
}

void Event::CollectGrids(std::vector<ChordBase>& collector) const
{
    for (const EventAddition* a : _additions)
        if (a->GetAdditionType() == kGridAddition)
            collector.push_back(static_cast<const EventGrid*>(a)->Symbol().GetChord());
}

int BarIndexCounter::IndexOf(const Event& e)
{
    const Voice* voice = e._pVoice;
    if (!voice || e._ibar < 0 || e._ibar >= voice->GetBarCount()) {
        _last = nullptr;
        return 0;
    }
    const Event* first = voice->GetBarRecord(e._ibar)._first;
    if (&e != first && _last && _last->_next == &e && _last->_ibar == e._ibar && _last->_pVoice == voice) {
        _last = &e;
        return ++_index;
    }
    int n = 0;
    const Event* p = first;
    for (; p && p != &e; p = p->_next)
        ++n;
    _last = p ? &e : nullptr;
    _index = n;
    return n;
}

void Event::VisitTexts(TextVisitor& visitor)
{
    BarIndexCounter counter;
    VisitTexts(visitor, counter.IndexOf(*this));
}

void Event::VisitTexts(TextVisitor& visitor, int indexInBar)
{
    visitor._iBar = _ibar;
    visitor._reserved1 = indexInBar;
    visitor._type = 2;
    for (size_t i = 0; i < _additions.size(); ++i)
        if (_additions[i]->GetAdditionType() == kTextAddition)
            if (auto* t = dynamic_cast<EventText*>(_additions[i])) {
                visitor._reserved2 = static_cast<int32_t>(i);
                visitor.VisitText(*t);
            }
    if (_pLyrics) {
        visitor._reserved2 = -1;
        for (int line = 0; line < _pLyrics->GetCount(); ++line)
            if (Syllable* s = _pLyrics->GetSyllable(line))
                visitor.VisitSyllable(*s);
    }
}

std::string Event::DumpAdditions() const
{
    if (_additions.empty())
        return "";
    for (const EventAddition* a : _additions)
        a->Dump();
    return "\n *** Additions ***\n";
}

// -- placement

CPoint Event::GetAdditionAnchor() const
{
    return CPoint(0, Scale(-600));
}

int Event::GetAdditionBaseY() const
{
    return Scale(-600);
}

int Event::CalcAdditionPos(AdditionPlacement& context)
{
    return CalcAdditionPosDefault(context);
}

int Event::CalcAdditionPosDefault(AdditionPlacement& context)
{
    const int gap = Scale(40);
    // Without a side of its own (mode 0) the context's chosen side decides.
    const bool above = context.mode == 1 || (context.mode == 0 && context.side == 1);
    int y;
    if (above) {
        if (context.first) {
            const MasterStaff* staff = GetMasterStaff();
            const int t = ToStaffUnits(staff ? staff->_topStep : 8);
            y = std::max(t, -static_cast<int>(_yTop)) + gap;
        } else {
            y = Scale(gap) + context.stack;
        }
    } else {
        if (context.first) {
            const int b = ToStaffUnits(0);
            y = std::min(b, -static_cast<int>(_yBot)) - gap;
        } else {
            y = Scale(-gap) + context.stack;
        }
    }
    context.first = 0;
    context.result = y;
    return y;
}

void Event::ChooseAdditionSide(int kind, AdditionPlacement& context) const
{
    int setting = 2;
    if (_pVoice && _ibar >= 0 && _ibar < _pVoice->GetBarCount())
        setting = _pVoice->GetBarRecord(_ibar)._stemDirection;
    auto set = [&context](int mode, int side) {
        context.mode = static_cast<uint8_t>(mode);
        context.side = static_cast<uint8_t>(side);
    };
    if (setting == 0) {
        set(1, 1);
    } else if (setting != 2) {
        set(2, 255);
    } else if (kind == 2) {
        set(0, _stemUp ? 255 : 1);
    } else if (kind == 1) {
        if (_stemUp)
            set(2, 255);
        else
            set(1, 1);
    } else {
        set(1, 1);
    }
}

void Event::PlaceSymbol(EventAddition& symbol, AdditionPlacement& context)
{
    const MusicSymbol* music = PlacedMusicSymbol(symbol);
    if (!music)
        return;
    const MusicSymbolInfo& row = GetMusicSymbolInfo(music->GetId());
    CRect box = symbol.GetBounds();
    if (symbol.GetAdditionType() == 2) {
        // A wave's box stands where the wave is; its sign is placed as measured from its place.
        const CPoint at = symbol.GetPos();
        box = CRect(box.left - at.x, box.top - at.y, box.right - at.x, box.bottom - at.y);
    }
    int x = 0;
    if (row.xMode == 1) {
        x = GetCenterX() - (box.left + box.right + 1) / 2;
    } else if (row.xMode == 3) {
        symbol.x = row.xValue;
        symbol.CalcPosition();
        x = symbol.GetPos1().x;
    }

    auto setFlip = [&](bool flipped) {
        if (row.flip)
            if (auto* m = dynamic_cast<MusicSymbol*>(symbol.GetSymbol()))
                m->SetCode(flipped ? 1 : 0);
    };
    int y = 0;
    const int yMode = row.yMode;
    if (yMode == 1 || (yMode & 0x80)) {
        const int o = row.yOffset;
        y = o < 0 ? Scale(o - 400) : Scale(o);
        context.side = y < 0 ? 1 : 255;
    } else if (yMode == 2) {
        const int o = row.yOffset;
        const int m = Scale(row.minDistance);
        if (o < 0) {
            y = std::min(_yTop - m, Scale(o - 400));
            context.side = 1;
        } else {
            y = std::max(_yBot + m, Scale(o));
            context.side = 255;
        }
    } else if (yMode == 3 || yMode == 6) {
        CalcAdditionPosDefault(context);
        y = -context.result;
        setFlip(context.mode != 1);
    } else if (yMode == 4 || yMode == 5) {
        if (yMode == 4)
            context.allowInside = 0;
        context.small = box.Height() < ToStaffUnits(2) ? 1 : 0;
        CalcAdditionPos(context);
        y = -context.result;
        setFlip(context.side != 1);
    }

    const bool up = context.side == 1;
    switch (row.align) {
    case 0: y -= box.top; break;
    case 1: y -= (box.top + box.bottom + 1) >> 1; break;
    case 2: y -= box.bottom; break;
    case 4:
        if (context.centred)
            y -= (box.top + box.bottom + 1) >> 1;
        else
            y -= up ? box.bottom : box.top;
        context.stack = (up ? box.bottom : box.top) + context.result - (up ? box.top : box.bottom);
        break;
    default: break;
    }
    symbol.PlaceAnchor(CPoint(x, y));
}

void Event::PlaceBesideNote(EventAddition& symbol)
{
    const MusicSymbol* music = HeldMusicSymbol(symbol);
    if (!music)
        return;
    const MusicSymbolInfo& row = GetMusicSymbolInfo(music->GetId());
    const CRect box = symbol.GetBounds();
    const int d = Scale(30);
    int x;
    if (row.xMode == 4) {
        x = box.left - d - GetLeftWidth() - box.right;
        _xLeft = static_cast<int16_t>(x);
    } else {
        x = d + GetRightWidth();
        _xRight = static_cast<int16_t>(box.right + d + GetRightWidth() - box.left);
    }
    const int line = symbol._headIndex == EventAddition::kNoHead ? GetTopLine() : GetLine(symbol._headIndex);
    const int y = -ToStaffUnits(line);
    Trace("apos.x=%d\n", x);
    symbol.PlaceAnchor(CPoint(x, y));
}

uint32_t Event::AdditionPlaces() const
{
    // Each value mixed in as a word, multiplied through and folded.
    uint32_t h = static_cast<uint32_t>(_additions.size());
    const auto mix = [&h](int32_t v) {
        h = (h ^ static_cast<uint32_t>(v)) * 0x9E3779B1u;
        h ^= h >> 15;
    };
    for (const EventAddition* a : _additions) {
        const CPoint anchor = a->GetPos1(), at = a->GetPos();
        mix(anchor.x);
        mix(anchor.y);
        mix(at.x);
        mix(at.y);
        mix((static_cast<int32_t>(static_cast<uint16_t>(a->x)) << 16) | static_cast<uint16_t>(a->x2));
        mix(a->xmode | (a->_placeFlags << 8));
    }
    return h;
}

void Event::ArrangeAdditions(bool besideNotes)
{
    // Arranged here, the additions stand for whatever asked for it: only a beam's fit marks
    // them as arranged at its stem.
    _fmtflags &= static_cast<uint8_t>(~kFmtArranged);
    if (_additions.empty())
        return;
    MeasureAdditions();

    std::vector<EventAddition*> atNote, stacked;
    for (EventAddition* a : _additions) {
        const MusicSymbol* music = PlacedMusicSymbol(*a);
        if (!music) {
            const int info = a->GetSymbolInfo();
            if (info >= 0 && info < kMusicSymbolCount && GetMusicSymbolInfo(info).yMode != 0)
                a->AlignToEvent();
            continue;
        }
        const int yMode = GetMusicSymbolInfo(music->GetId()).yMode;
        if (yMode == 0)
            continue;
        if (yMode == 1 || (yMode & 0x80)) {
            AdditionPlacement fresh;
            PlaceSymbol(*a, fresh);
        } else if (yMode == 4 || yMode == 5) {
            atNote.push_back(a);
        } else if (yMode == 7) {
            if (besideNotes)
                PlaceBesideNote(*a);
        } else {
            stacked.push_back(a);
        }
    }

    AdditionPlacement a;
    if (!atNote.empty()) {
        ChooseAdditionSide(2, a);
        for (EventAddition* s : atNote)
            PlaceSymbol(*s, a);
    }
    if (!stacked.empty()) {
        AdditionPlacement b;
        const int firstMode = GetMusicSymbolInfo(PlacedMusicSymbol(*stacked.front())->GetId()).yMode;
        ChooseAdditionSide(!AppSettings::_wdxTopAkzent && firstMode == 6 ? 1 : 0, b);
        if (!atNote.empty() && a.side == b.side && !a.centred) {
            b.first = 0;
            b.stack = a.stack;
        }
        for (EventAddition* s : stacked)
            PlaceSymbol(*s, b);
    }
    if ((_slurStarts != 0 || _slurEnds != 0) && !atNote.empty()) {
        if (a.side == 1)
            _slurYAbove = static_cast<int16_t>(-Scale(50) - a.stack);
        else if (a.side == 255)
            _slurYBelow = static_cast<int16_t>(Scale(50) - a.stack);
    }
}

void Event::ArrangeAdditionsIfNeeded()
{
    if (_fmtflags & kFmtAdditions) {
        ArrangeAdditions(true);
        _fmtflags &= static_cast<uint8_t>(~kFmtAdditions);
    }
}

// -- conversions

void Event::ChordsToGrids()
{
    for (EventAddition*& a : _additions) {
        if (a->GetAdditionType() != kChordAddition)
            continue;
        auto grid = std::make_unique<EventGrid>(-1);
        if (grid->Symbol().SetFromChord(static_cast<EventChord*>(a)->Symbol()._chord) != 0)
            continue;   // no grip for this chord: the chord symbol stays
        delete a;
        grid->SetOwner(this);
        SetGridY(*grid, *this);
        a = grid.release();
    }
}

void Event::GridsToChords()
{
    for (EventAddition*& a : _additions) {
        if (a->GetAdditionType() != kGridAddition)
            continue;
        auto chord = std::make_unique<EventChord>(static_cast<EventGrid*>(a)->Symbol().GetChord());
        delete a;
        chord->SetOwner(this);
        chord->ResetY();
        a = chord.release();
    }
}

void Event::TextsToFingerings()
{
    for (EventAddition*& a : _additions) {
        if (a->GetAdditionType() != kTextAddition)
            continue;
        auto* text = dynamic_cast<EventText*>(a);
        if (!text || text->GetStyle().slot != 1)
            continue;
        const std::string plain = text->GetPlainText();
        if (plain.empty() || !std::isdigit(static_cast<unsigned char>(plain[0])))
            continue;
        auto symbol = std::make_unique<EventSymbol>(plain[0] + 42);
        const CPoint at = text->GetPos();
        symbol->GetSymbol()->SetAnchor(at);
        symbol->GetSymbol()->SetPosition(at);
        symbol->SetOwner(this);
        delete a;
        a = symbol.release();
    }
}

void Event::TextsToChordSymbols(bool withLyrics)
{
    struct Found
    {
        std::string text;
        size_t index;
        int x;
    };
    std::vector<Found> texts;
    for (size_t i = 0; i < _additions.size(); ++i)
        if (_additions[i]->GetAdditionType() == kTextAddition)
            if (auto* t = dynamic_cast<EventText*>(_additions[i]))
                texts.push_back({t->GetPlainText(), i, t->GetPos().x});
    std::stable_sort(texts.begin(), texts.end(), [](const Found& a, const Found& b) { return a.x < b.x; });

    auto place = [this](std::unique_ptr<EventChord> chord) {
        chord->SetOwner(this);
        chord->ResetY();
        MarkMidiOutdated(*this);
        return chord.release();
    };
    // The joined texts in x order as one chord, at the list place of the first of them.
    auto tryJoined = [&]() {
        std::string joined;
        for (const Found& f : texts)
            joined += f.text;
        std::unique_ptr<EventChord> chord = ChordFromText(joined);
        if (!chord)
            return false;
        std::vector<size_t> places;
        for (const Found& f : texts)
            places.push_back(f.index);
        std::sort(places.begin(), places.end());
        for (size_t p : places)
            delete _additions[p];
        _additions[places.front()] = place(std::move(chord));
        for (auto it = places.rbegin(); it + 1 != places.rend(); ++it)
            _additions.erase(_additions.begin() + static_cast<std::ptrdiff_t>(*it));
        return true;
    };

    bool done = false;
    if (texts.size() == 3 || texts.size() == 2)
        done = tryJoined();
    if (!done && !texts.empty()) {
        for (EventAddition*& a : _additions) {
            if (a->GetAdditionType() != kTextAddition)
                continue;
            auto* t = dynamic_cast<EventText*>(a);
            if (!t)
                continue;
            if (std::unique_ptr<EventChord> chord = ChordFromText(t->GetPlainText())) {
                delete a;
                a = place(std::move(chord));
            } else if (t->GetStyle().slot <= 5) {
                const TextStyleRef fallback(25, t->GetStyle().scale);
                if (t->GetManager() && t->GetManager()->IsValidSlot(fallback))
                    t->SetStyle(fallback, false);
                else
                    t->SetStyleRef(fallback);
            }
        }
        if (_pVoice)
            _pVoice->SetUpdateFlags(16);
    }

    if (withLyrics && _pLyrics) {
        for (int line = 0; line < _pLyrics->GetCount(); ++line) {
            Syllable* s = _pLyrics->GetSyllable(line);
            if (!s)
                continue;
            std::unique_ptr<EventChord> chord = ChordFromText(s->_syllableText);
            if (!chord)
                continue;
            _pLyrics->RemoveSyllable(line);
            if (_pLyrics->GetCount() == 0)
                SetLyrics(nullptr);
            AddAddition(chord.release());
            MarkMidiOutdated(*this);
            break;
        }
        if (_pVoice)
            _pVoice->SetUpdateFlags(16);
    }
}

void Event::TransposeChordSymbol(int semitones, ChordBase& chord) const
{
    static constexpr int kSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
    AlterationTable table;
    GetAlterationsAt(*this, table);
    auto respell = [&](Pitch& p) {
        const int s = p.Step();
        const int key = ((p.Alteration() + kSemitones[((s % 7) + 7) % 7] + 12 * (s / 7)) % 12 + 12) % 12
                        + semitones + 60;
        const SpelledKey spelled = FindNote(key, table);
        p.Set(spelled.step % 7, spelled.alteration);
    };
    respell(chord._root);
    if (chord.HasBass())
        respell(chord._bass);
}

void Event::Transpose(int semitones)
{
    if (!HasChordOrGrid())
        return;
    EventChord* chords[2] = {};
    const int n = GetChordSymbols(chords);
    for (int i = 0; i < n; ++i)
        TransposeChordSymbol(semitones, chords[i]->Symbol()._chord);
    // Grids move through their chords; only the chord symbols that were grids
    // become grids again, so a chord symbol beside a grid stays what it was.
    std::vector<size_t> wereGrids;
    for (size_t i = 0; i < _additions.size(); ++i)
        if (_additions[i]->GetAdditionType() == kGridAddition)
            wereGrids.push_back(i);
    if (!wereGrids.empty()) {
        GridsToChords();
        for (size_t i : wereGrids) {
            auto* chord = static_cast<EventChord*>(_additions[i]);
            TransposeChordSymbol(semitones, chord->Symbol()._chord);
            auto grid = std::make_unique<EventGrid>(-1);
            if (grid->Symbol().SetFromChord(chord->Symbol()._chord) != 0)
                continue;
            delete chord;
            grid->SetOwner(this);
            SetGridY(*grid, *this);
            _additions[i] = grid.release();
        }
    }
    MarkMidiOutdated(*this);
}
