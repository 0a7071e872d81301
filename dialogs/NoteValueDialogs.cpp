// NoteValueDialogs.cpp: the note-value, note-symbol and note-head choosers.
#include "dialogs/NoteValueDialogs.h"

#include "Lib/ODButton.h"
#include "Lib/widgets/PaletteWidgets.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"

#include <cstdio>

namespace {

// The music font's single notes with the stem up and its rests, whole first.
constexpr int kNoteValueGlyphBase = 0xE1D2;
constexpr int kRestGlyphBase = 0xE4E3;
// The program's note-value pictures reach the 64th note.
constexpr int kLastPicturedNominal = 9;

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

DlgNotehead::DlgNotehead(std::uint8_t* kind) : _kind(kind)
{
    _resizable = true;
    Init(_7_("Setup notehead", "Notenkopf einstellen", "", "", "", "", ""));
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
        BoxScope frame(*this);
        BeginVBox(10, 10);
        BoxScope rows(*this);
        // One row per kind: the heads' picture as a button of the group
        // "list" and the kind's name beside it.
        for (int kind = 0; kind < kHeadKinds; ++kind) {
            if (kind)
                AddSpace(0, 2);
            BeginHBox(10, 0);
            BoxScope row(*this);
            AddGroupBitmapButton("head" + std::to_string(kind), DrawHeadPairPicture(kind), {40, 0, 18, 0}, "list");
            AddSpace(10, 0);
            AddStatic("", HeadName(kind), {100, 1, 0, 0});
        }
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgNotehead::DataExchange()
{
    if (_exchangeMode == 1)
        SetGroupSelection("list", *_kind < kHeadKinds ? *_kind : -1);
    else if (_exchangeMode == 2) {
        const int row = GetGroupSelection("list");
        if (row >= 0 && row < kHeadKinds)
            *_kind = static_cast<std::uint8_t>(row);
    }
}
