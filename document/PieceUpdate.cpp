// PieceUpdate.cpp: a piece's formatting entry, its full refresh after loading, and its consistency check.
//
// Edits only mark what became invalid (the update flags); the formatting entry
// later runs just the passes the flags ask for, and each pass clears what it did.
#include "document/Piece.h"
#include "document/PieceRepair.h"
#include "document/PieceFormatter.h"

#include "core/diag/Trace.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/PieceLayoutRecord.h"
#include "notation/MasterbarAddition.h"
#include "text/TextObject.h"
#include "text/TextStyleManager.h"
#include "text/TextVisitor.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

PieceFormatter* g_formatter = nullptr;

void ReformatText(TextObject* text)
{
    if (text)
        text->Format();
}

class UpdateTextReformatter : public TextVisitor
{
public:
    void VisitText(TextObject& text) override { text.Format(); }
};

} // namespace

// -- the headless passes: the flags as a formatting run leaves them

void PieceFormatter::PrepareFormatting(Piece& /*piece*/)
{
}

void PieceFormatter::FormatSingleSystem(Piece& piece)
{
    piece.ClearUpdateFlags(Piece::kLineBreaks | Piece::kPrepareBars);
}

void PieceFormatter::FormatToLines(Piece& piece)
{
    if (piece.TestUpdateFlags(Piece::kLineBreaks) && !piece._keepLineBreaks) {
        piece.ClearUpdateFlags(Piece::kIndent | Piece::kBarWidths);
        piece.SetUpdateFlags(Piece::kPages);
    }
    piece.ClearUpdateFlags(Piece::kLineBreaks | Piece::kJustify | Piece::kPrepareBars);
}

void PieceFormatter::BreakIntoPages(Piece& piece)
{
    piece.ClearUpdateFlags(Piece::kPages);
}

PieceFormatter& ThePieceFormatter()
{
    static PieceFormatter headless;
    return g_formatter ? *g_formatter : headless;
}

void SetPieceFormatter(PieceFormatter* formatter)
{
    g_formatter = formatter;
}

// -- the formatting entry

void Piece::Format()
{
    PieceFormatter& formatter = ThePieceFormatter();
    if (TestUpdateFlags(kPrepareBars)) {
        formatter.PrepareFormatting(*this);
        ClearUpdateFlags(kPrepareBars);
    }
    if (_rollView) {
        formatter.FormatSingleSystem(*this);
    } else if (InSingleSystemView() || TestUpdateFlags(kLineBreaks)) {
        // Back from the roll view, too, the page systems place the bars again.
        formatter.FormatToLines(*this);
        ClearUpdateFlags(kLineBreaks | kJustify);
    } else if (TestUpdateFlags(kJustify)) {
        formatter.FormatToLines(*this);
    }
    _location = IndexRange();
    _editedBarsKnown = false;
    _editedSpellingsOnly = false;
    _barsMoved.clear();
    _editedClefsOnlyStaff = -1;
    _clefsOnlyTold = false;
    _clefsOnlyFirst = 0;
    _clefsOnlyLast = -1;
}

void Piece::NoteClefsOnlyEdited(int staff, int first, int last)
{
    _editedClefsOnlyStaff = !_clefsOnlyTold || _editedClefsOnlyStaff == staff ? staff : -1;
    _clefsOnlyFirst = _clefsOnlyTold ? std::min(_clefsOnlyFirst, first) : first;
    _clefsOnlyLast = _clefsOnlyTold ? std::max(_clefsOnlyLast, last) : last;
    _clefsOnlyTold = true;
}

int Piece::ClefsOnlyStaff() const
{
    // Another edit told with bars of its own, before any layout, changed more than clefs.
    if (_editedClefsOnlyStaff < 0 || !_editedBarsKnown || _editedFirst > _editedLast
        || _editedFirst < _clefsOnlyFirst || _editedLast > _clefsOnlyLast)
        return -1;
    return _editedClefsOnlyStaff;
}

void Piece::NoteEditedBars(int first, int last, bool spellingsOnly)
{
    // Only when every edit told since the last Format kept its events and syllables.
    _editedSpellingsOnly = spellingsOnly && (!_editedBarsKnown || _editedSpellingsOnly);
    if (last < first) {
        // Nothing edited adds nothing to a range already told.
        if (!_editedBarsKnown) {
            _editedBarsKnown = true;
            _editedFirst = 0;
            _editedLast = -1;
        }
        return;
    }
    if (_editedBarsKnown && _editedFirst <= _editedLast) {
        _editedFirst = std::min(_editedFirst, first);
        _editedLast = std::max(_editedLast, last);
    } else {
        _editedFirst = first;
        _editedLast = last;
    }
    _editedBarsKnown = true;
}

void Piece::NoteBarsMoved(int at, int count)
{
    if (count != 0)
        _barsMoved.emplace_back(at, count);
}

void Piece::Reformat()
{
    SetUpdateFlags(kJustify | kLineBreaks);
    ThePieceFormatter().FormatToLines(*this);
}

void Piece::OnPageFormatChanged()
{
    SetUpdateFlags(kAllFormatting);
    _fixedPageFrames.Clear();   // the pages the user fixed no longer fit the new page
    SetHeaderTextWidth();
    SetUpdateFlags(kPages);
}

void Piece::OnPageFormatChanged(int /*printableWidth*/, int /*printableHeight*/)
{
    OnPageFormatChanged();
}

// -- the full refresh

void Piece::Rebuild()
{
    RepairBarCounts(*this);
    CheckActiveVoice();
    if (!_voices.empty())
        _voices.front()->SetUpdateFlags(1);
    RebuildShownVoices();
    _barList.RenumberRehearsalMarks(_rehearsalStyle.start);
    SetUpdateFlags(kAllFormatting);
    UpdateStaffGroupings();
    UpdateStaffHeights();
    _midiTracksValid = false;
    for (MasterStaff* staff : _staves) {
        staff->SetUpdateFlags(16 | 0x44);
        staff->InvalidateBars(1);
    }
    for (Voice* voice : _voices)
        voice->RecalcAll();

    // The texts: header, voices, staff names, bars.
    UpdateTextReformatter reformat;
    for (TextObject* text : _header.text)
        ReformatText(text);
    ArrangeHeaderTexts();
    SetHeaderTextWidth();
    SetUpdateFlags(kPages);
    for (Voice* voice : _voices) {
        BarIndexCounter counter;
        for (Event* e = voice->GetFirstEvent(); e; e = e->_next) {
            e->SetStateBits(kFmtLayoutMask);
            // Only an event with additions or lyrics has texts to format again.
            if (!e->_additions.empty() || e->_pLyrics)
                e->VisitTexts(reformat, counter.IndexOf(*e));
        }
    }
    for (MasterStaff* staff : _staves) {
        ReformatText(staff->GetNameText());
        ReformatText(staff->GetAbbrevText());
        ReformatText(staff->GetNameGroupText());
        ReformatText(staff->GetAbbrevGroupText());
        SetUpdateFlags(kLineBreaks);
    }
    for (int b = 0; b < NumBars(); ++b) {
        MasterBar* bar = _barList.GetBar(static_cast<unsigned>(b));
        for (MasterbarAddition* a : bar->_additions)
            ReformatText(dynamic_cast<TextObject*>(a));
    }
}

bool Piece::RebuildShownVoices()
{
    bool needed = false;
    for (const Voice* v : _voices)
        needed = needed || v->TestUpdateFlags(1);
    if (!needed)
        return false;
    for (MasterStaff* staff : _staves)
        staff->_shownVoices.clear();
    const int last = NumStaves() - 1;
    for (Voice* v : _voices) {
        if (v->_lowestStaff < 0)
            v->_lowestStaff = 0;
        if (v->_highestStaff > last)
            v->_highestStaff = last;
        for (int s = v->_lowestStaff; s <= v->_highestStaff; ++s)
            GetStaff(s)->AddShownVoice(v);
        v->ClearUpdateFlags(1);
    }
    bool external = false;
    for (const MasterStaff* staff : _staves)
        external = external || staff->_shownVoices.size() > staff->_voices.size();
    return external;
}

void Piece::CheckActiveVoice()
{
    if (_staves.empty()) {
        _activeStaff = -1;
        return;
    }
    if (_activeStaff < 0 || _activeStaff >= NumStaves())
        _activeStaff = 0;
    GetStaff(_activeStaff)->GetActiveVoice();   // keeps the staff's active voice in range
}

// -- the consistency check: findings go to the trace, nothing changes

void Piece::CheckConsistency() const
{
    const int bars = NumBars();
    for (int i = 0; i < NumVoices(); ++i) {
        const Voice* v = _voices[static_cast<size_t>(i)];
        const int s = v->GetStaffIndex();
        if (s < 0 || s >= NumStaves()) {
            Trace("Voice %d: staff index %d outside the %d staves\n", i, s, NumStaves());
            continue;
        }
        const auto& listed = GetStaff(s)->_voices;
        if (std::find(listed.begin(), listed.end(), v) == listed.end())
            Trace("Voice %d: not listed by its staff %d\n", i, s);
        if (v->GetBarCount() != bars)
            Trace("Voice %d: %d bar records for %d bars\n", i, v->GetBarCount(), bars);
    }
    for (int s = 0; s < NumStaves(); ++s) {
        const MasterStaff* staff = GetStaff(s);
        if (staff->NumBars() != bars)
            Trace("Staff %d: %d staff bars for %d bars\n", s, staff->NumBars(), bars);
        for (const Voice* v : staff->_voices)
            if (std::find(_voices.begin(), _voices.end(), v) == _voices.end())
                Trace("Staff %d: a voice that the piece does not list\n", s);
    }
    for (int b = 0; b < bars; ++b) {
        const MasterBar* bar = _barList.GetBar(static_cast<unsigned>(b));
        if (bar->_barlineGroup < 0 || bar->_barlineGroup >= static_cast<int>(_vBarlineGroups.size()))
            Trace("Bar %d: barline grouping %d of %d\n", b, bar->_barlineGroup,
                  static_cast<int>(_vBarlineGroups.size()));
    }
    if (_pStyles)
        _pStyles->CheckConsistency();
    const PieceFormatter& formatter = ThePieceFormatter();
    if (!TestUpdateFlags(kPrepareBars))
        formatter.CheckSystems(*this);
    if (!TestUpdateFlags(kPages)) {
        // Every page frame must end inside the systems the layout holds.
        const PieceLayoutRecord* layout = FindLayoutRecord();
        const int systems = layout ? layout->NumSystems() : 0;
        for (const PageRecord& page : layout ? layout->_pages : std::vector<PageRecord>())
            if (!(page.lastSystem < systems))
                Trace("(_toSys < p->NumSystems()) : %d < %d \n", page.lastSystem, systems);
        formatter.CheckPageFrames(*this);
    }
}
