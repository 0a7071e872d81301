// PieceBarOperations.cpp: the piece's whole-content and rehearsal-mark operations, filling a block
// with rests, copying a block behind itself, and the bar list's walks over every bar for them.
#include "document/Piece.h"

#include "document/BlockCopy.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/DocCommandMethods.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "platform/UiServices.h"
#include "text/BarText.h"
#include "text/TextStyleManager.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <algorithm>

// -- the bar list's walks

void MasterBarList::UpdateAllRehearsalTexts()
{
    for (int i = 0; i < Count(); ++i)
        GetBar(static_cast<unsigned>(i))->UpdateRehearsalText();
}

void MasterBarList::DeleteAllRehearsalMarks()
{
    for (int i = 0; i < Count(); ++i) {
        MasterBar* bar = GetBar(static_cast<unsigned>(i));
        if (bar->_rehearsalMark != 0) {
            bar->_rehearsalMark = 0;
            bar->DeleteRehearsalText();
        }
    }
    RenumberRehearsalMarks(_piece ? _piece->_rehearsalStyle.start : 1);
}

void MasterBarList::MoveAllRehearsalTexts(CPoint position)
{
    for (int i = 0; i < Count(); ++i)
        GetBar(static_cast<unsigned>(i))->MoveRehearsalText(position);
}

void MasterBarList::DeleteAllAdditionsWithStyle(const std::string& styleName)
{
    for (int i = 0; i <= Count(); ++i)
        GetBar(static_cast<unsigned>(i))->DeleteAdditionsWithStyle(styleName);
}

// -- the piece

CommentedBool Piece::CheckStaffCountChangeable() const
{
    return CommentedBool(true);
}

void Piece::FillWithRestsInBlock()
{
    if (!_selectedBlocks.empty()) {
        const SelectedBlock& block = _selectedBlocks.front();
        FillRests(block.firstBar, block.lastBar, block.firstStaff, block.lastStaff);
        SetUpdateFlags(kAllFormatting);
        RequestReformat();
        return;
    }
    const std::string question = _7_("Fill empty bars with bar-rests?", "Alle leeren Takte mit Pausen f\xfcllen?",
                                     nullptr, nullptr, nullptr, nullptr, nullptr);
    if (TheUi().ShowMessage(question, "", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No) !=
        MessageAnswer::Yes)
        return;
    if (TheUi().IsShiftDown() && _pDoc) {
        DocCommands::FillWithRestsAll(*_pDoc);
        return;
    }
    FillWithRests();
}

int Piece::HideSplitBarlines()
{
    for (int i = 1; i < NumBars(); ++i) {
        const MasterBar* before = _barList.GetBar(static_cast<unsigned>(i - 1));
        MasterBar* bar = _barList.GetBar(static_cast<unsigned>(i));
        const int lengthBefore = before->_meter.GetBarLength();
        const int length = bar->_meter.GetBarLength();
        if (before->_actualLength < lengthBefore && bar->_actualLength < length &&
            before->_actualLength + bar->_actualLength == lengthBefore && bar->_barlineType == 0) {
            bar->SetBarlineType(9);
            ++i;
        }
    }
    SyncStaffBarlines();
    return NumBars();
}

void Piece::ClearContent()
{
    Clear();
    _voltas.clear();
    _format.reset();
    _barList.DeleteAll();
    _barList.Init(this, &_staves, &_voices);
    _midiTracksValid = false;
    SetUpdateFlags(kAllFormatting);
}

bool Piece::AutoCopy()
{
    if (_selectedBlocks.empty())
        return false;
    const SelectedBlock block = _selectedBlocks.front();
    if (CopyBlock(*this, *this, block.firstStaff, block.lastBar + 1) != kBlockCopied)
        return false;
    // The block moves onto the copy, so that the next copy follows this one.
    SelectedBlock& moved = _selectedBlocks.front();
    moved = block;
    moved.firstBar = block.lastBar + 1;
    moved.lastBar = 2 * block.lastBar - block.firstBar + 1;
    return true;
}

void Piece::UpdateRehearsalTexts()
{
    _barList.UpdateAllRehearsalTexts();
}

void Piece::DeleteRehearsalMarks()
{
    _barList.DeleteAllRehearsalMarks();
    SetUpdateFlags(kAllFormatting);
}

void Piece::ResetRehearsalPositions()
{
    const int current = _refStaff >= 0 && _refStaff < NumStaves() ? _refStaff : 0;
    CPoint position(_rehearsalStyle.x, _rehearsalStyle.y);
    if (current < NumStaves())
        position = GetStaff(current)->ScalePoint(_rehearsalStyle.x, _rehearsalStyle.y);
    _barList.MoveAllRehearsalTexts(position);
    SetUpdateFlags(kAllFormatting);
}

void Piece::DeleteAdditionsWithStyle(const std::string& styleName)
{
    // The texts attached to the staves' bars first, the end bars' too; then the bar list's.
    const int slot = _pStyles ? _pStyles->FindSlotByName(styleName) : -1;
    if (slot >= 0)
        for (MasterStaff* staff : _staves)
            for (int b = 0; b <= staff->NumBars(); ++b) {
                StaffBar* bar = staff->GetStaffBar(b);
                for (int i = static_cast<int>(bar->_additions.size()) - 1; i >= 0; --i) {
                    const auto* text = dynamic_cast<const BarText*>(bar->_additions[static_cast<size_t>(i)]);
                    if (text && text->GetStyle().slot == slot)
                        bar->RemoveAdditionAt(i);
                }
            }
    _barList.DeleteAllAdditionsWithStyle(styleName);
    SetUpdateFlags(kAllFormatting);
}

void Piece::SetLyricsStyle2()
{
    if (_selectedBlocks.empty())
        return;
    const int staff = _selectedBlocks.front().firstStaff;
    if (staff < 0 || staff >= NumStaves())
        return;
    MasterStaff* s = GetStaff(staff);
    s->SetLyricsStyle(1);
    s->SetUpdateFlags(16);
}

void Piece::InsertBarAtStart()
{
    _barList.InsertBarAtStart();
    AfterBarChange();
}

int Piece::ChangeKey(Key key, int mode, int bar)
{
    const bool validBar = bar >= 0 && bar < NumBars();
    if (mode == 0 && validBar && AnyVoiceHasEvents()) {
        const std::string question =
            _7_("Shall the accidentals be adapted to the new key?", "Sollen die Vorzeichen an die neue\nTonart angepa\xdft werden?",
                nullptr, nullptr, nullptr, nullptr, nullptr);
        mode = TheUi().ShowMessage(question, "", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::Yes) ==
                       MessageAnswer::Yes
                   ? 1
                   : 2;
    }
    const int n = ChangeKey(key, bar);
    if (n == 0)
        return 0;
    for (MasterStaff* staff : _staves) {
        for (int i = bar; i < bar + n && i <= staff->NumBars(); ++i)
            staff->GetStaffBar(i)->SetUpdateFlags(1);
        // Percussion and drum-map staves have no key.
        if (staff->_type == 1 || staff->_type == 2)
            continue;
        if (mode == 2) {
            for (int i = bar; i < bar + n && i < NumBars(); ++i)
                staff->SetAlterationsByContext(i);   // the written accidentals stay, the pitches follow
        } else {
            // The pitches stay, spelled for the new key.
            staff->SetAccidentalsByContext(bar, std::min(bar + n, NumBars()) - 1);
        }
        // The chords whose spelling the new key changed were marked for a new layout there;
        // the others keep theirs, as the key reaches nothing else of an event.
    }
    _midiTracksValid = false;
    return n;
}
