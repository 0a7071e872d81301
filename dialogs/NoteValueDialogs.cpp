// NoteValueDialogs.cpp: the note-value, note-symbol and note-head choosers.
#include "dialogs/NoteValueDialogs.h"

#include "Lib/BitmapRop.h"
#include "Lib/Controls.h"
#include "Lib/ODButton.h"
#include "Lib/WinMaker.h"
#include "Lib/widgets/PaletteWidgets.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "layout/xdc/XDC.h"

#include <cstdio>

namespace {

// The music font's single notes with the stem up and its rests, whole first.
constexpr int kNoteValueGlyphBase = 0xE1D2;
constexpr int kRestGlyphBase = 0xE4E3;
// The program's note-value pictures reach the 128th note.
constexpr int kLastPicturedNominal = 10;

std::string Utf8OfCodePoint(int code)
{
    std::string out;
    out += static_cast<char>(0xE0 | ((code >> 12) & 0x0F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
    return out;
}

int NoteGlyphOfNominal(int nominal)
{
    // Whole, then half, quarter ... each with the stem up (every other glyph).
    return nominal == 3 ? kNoteValueGlyphBase : kNoteValueGlyphBase + 1 + 2 * (nominal - 4);
}

const char* const kHeadNamesEnglish[DlgNotehead::kHeadKinds] = {"Normal", "Dash",   "Diamond", "Cross",
                                                                "Cross (thick)", "Triangle", "Square", "Gregorian"};
const char* const kHeadNamesGerman[DlgNotehead::kHeadKinds] = {"Normal",       "Strich",  "Raute",   "Kreuz",
                                                               "Kreuz (dick)", "Dreieck", "Quadrat", "Gregor"};

// System colour indexes of selected rows and of text.
constexpr int kNoteHeadHighlight = 13, kNoteHeadHighlightText = 14, kNoteHeadWindowText = 8;

const int kInsertNoteCodes[DlgInsertNote::kChoiceCount] = {2, 4, 8, 3, 5, 9};

} // namespace

ovBitmap NoteValueChooserPicture(int nominal, bool rest)
{
    constexpr int kWidth = 26, kHeight = 34;
    if (!rest && nominal >= DlgNoteValue::kFirstNominal && nominal <= kLastPicturedNominal) {
        ovBitmap picture;
        if (picture.LoadFormat("notenwert%d.bmp", nominal - DlgNoteValue::kFirstNominal) && !picture.IsNull())
            return picture;
    }
    const int glyph = rest ? kRestGlyphBase + (nominal - DlgNoteValue::kFirstNominal) : NoteGlyphOfNominal(nominal);
    return DrawLabelPicture(Utf8OfCodePoint(glyph), kWidth, kHeight, true);
}

// -- DlgNoteValue

DlgNoteValue::DlgNoteValue(NoteValue* value) : _value(value)
{
    _resizable = true;
    Init(_7_("Select notevalue", "Notenwert w\xE4hlen", "", "", "", "", ""));
}

bool DlgNoteValue::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        for (int i = 0; i < kValueCount; ++i)
            AddGroupBitmapButton("nw" + std::to_string(i), NoteValueChooserPicture(kFirstNominal + i, false),
                                 {28, 0, 44, 0}, "nwgrp");
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgNoteValue::DataExchange()
{
    if (_exchangeMode == 1) {
        // A longa or breve has no button: none is selected then.
        const int position = _value->_nominalValue - kFirstNominal;
        SetGroupSelection("nwgrp", position >= 0 && position < kValueCount ? position : -1);
    } else if (_exchangeMode == 2) {
        const int position = GetGroupSelection("nwgrp");
        if (position >= 0 && position < kValueCount)
            *_value = NoteValue(kFirstNominal + position, 0, 1, 1);
    }
}

// -- DlgInsertNote

int& InsertNoteCode()
{
    static int code = 4;
    return code;
}

DlgInsertNote::DlgInsertNote()
{
    _resizable = true;
    Init(_7_("Select note", "Note w\xE4hlen", "", "", "", "", ""));
}

int DlgInsertNote::PositionOfCode(int code)
{
    for (int i = 0; i < kChoiceCount; ++i)
        if (kInsertNoteCodes[i] == code)
            return i;
    return -1;
}

int DlgInsertNote::CodeOfPosition(int position)
{
    return position >= 0 && position < kChoiceCount ? kInsertNoteCodes[position] : 4;
}

bool DlgInsertNote::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        for (int i = 0; i < kChoiceCount; ++i) {
            const int nominal = 4 + i % 3;   // half, quarter, eighth
            AddGroupBitmapButton(i == 0 ? "type" : "note" + std::to_string(i), NoteValueChooserPicture(nominal, i >= 3),
                                 {30, 0, 50, 0}, "notegrp");
        }
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgInsertNote::DataExchange()
{
    if (_exchangeMode == 1)
        SetGroupSelection("notegrp", PositionOfCode(InsertNoteCode()));
    else if (_exchangeMode == 2) {
        const int position = GetGroupSelection("notegrp");
        if (position >= 0 && position < kChoiceCount)
            InsertNoteCode() = CodeOfPosition(position);
    }
}

// -- DlgNotehead

NoteHeadListBoxController::NoteHeadListBoxController()
{
    for (int kind = 0; kind < kRows; ++kind)
        _pictures.push_back(DrawHeadPairPicture(kind));
}

bool NoteHeadListBoxController::OnReflectMeasureItem(MEASUREITEMSTRUCT* item, int* status)
{
    item->itemHeight += 2;
    *status = 0;
    return true;
}

bool NoteHeadListBoxController::OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status)
{
    XDC* dc = item->dc;
    *status = 0;
    if (!dc || item->itemID >= static_cast<UINT>(kRows))
        return true;
    if (item->itemAction != ODA_DRAWENTIRE && item->itemAction != ODA_SELECT && item->itemAction != ODA_FOCUS)
        return true;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const CRect area(item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
    const COLORREF background = GetSysColor(selected ? kNoteHeadHighlight : COLOR_WINDOW);
    dc->FillSolidRect(area, background);
    dc->SetTextColor(GetSysColor(selected ? kNoteHeadHighlightText : kNoteHeadWindowText));
    dc->SetBkColor(background);
    DrawBitmapRop(*dc, _pictures[item->itemID], area.left + 4, area.top + 3, selected ? kMergePaint : SRCAND);
    CRect name(area.left + 50, area.top + 1, area.right, area.bottom);
    dc->DrawTextInRect(DlgNotehead::HeadName(static_cast<int>(item->itemID)), name,
                       DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    return true;
}

DlgNotehead::DlgNotehead(std::uint8_t* kind) : _kind(kind)
{
    _resizable = true;
    Init(_7_("Setup notehead", "Notenkopf einstellen", "", "", "", "", ""));
}

DlgNotehead::~DlgNotehead()
{
    // The list goes with the dialog's window; it must not reach the rows after them.
    if (_rows)
        if (auto* list = dynamic_cast<ovSimpleControl*>(GetControl("list")))
            list->Unsubclass();
}

std::string DlgNotehead::HeadName(int kind)
{
    if (kind < 0 || kind >= kHeadKinds)
        return std::string();
    return GetLanguage() == 1 ? kHeadNamesGerman[kind] : kHeadNamesEnglish[kind];
}

bool DlgNotehead::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        // The row height is asked of the rows, and the list is as high as
        // its eight rows of 18.
        auto* list = AddListBox("list", "", {140, 1, kHeadKinds * 18 + 8, 1},
                                LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
        _rows = std::make_unique<NoteHeadListBoxController>();
        list->Subclass(_rows.get());
        for (int kind = 0; kind < kHeadKinds; ++kind)
            list->AddString("");
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgNotehead::DataExchange()
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("list"));
    if (!list)
        return;
    if (_exchangeMode == 1)
        list->SetCurSel(*_kind < kHeadKinds ? *_kind : -1);
    else if (_exchangeMode == 2) {
        // The list may hold a current row that the user never chose.
        const int row = list->GetCurSel();
        if (row >= 0 && row < kHeadKinds && list->IsSelected(row))
            *_kind = static_cast<std::uint8_t>(row);
    }
}
