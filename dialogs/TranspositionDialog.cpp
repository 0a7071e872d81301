// TranspositionDialog.cpp: the transposition dialogs and their words.
#include "dialogs/TranspositionDialog.h"

#include "Lib/Controls.h"
#include "Lib/ODButton.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/PaletteWidgets.h"
#include "Lib/widgets/PopupChoice.h"
#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/KeyIntervalTable.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "dialogs/KeySignatureDialog.h"
#include "dialogs/StaffEditRecords.h"
#include "document/Doc.h"
#include "document/InstrumentTable.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The drawn key pictures fill most of the 100 x 65 target button.
constexpr int kBigKeyWidth = 90, kBigKeyHeight = 56, kBigKeyEm = 28;
// 13 points at 96 dots per inch.
constexpr int kStepFontPixels = 17;
// The interval list's narrowest width, and what its frame, the margins of a
// row and its vertical scroll bar take beside the text.
constexpr int kIntervalListWidth = 140, kIntervalListChrome = 32;

const char* TranspositionCountWord(int k, bool capital)
{
    switch (k) {
    case 1: return capital ? _7_("One ", "Eine ", "", "", "", "", "") : _7_("one ", "eine ", "", "", "", "", "");
    case 2: return capital ? _7_("Two ", "Zwei ", "", "", "", "", "") : _7_("two ", "zwei ", "", "", "", "", "");
    case 3: return capital ? _7_("Three ", "Drei ", "", "", "", "", "") : _7_("three ", "drei ", "", "", "", "", "");
    default: return nullptr;
    }
}

// Past three octaves the count is written as a number.
std::string OctaveCount(int k, bool capital)
{
    const char* word = TranspositionCountWord(k, capital);
    const std::string count = word ? std::string(word) : std::to_string(k) + " ";
    return count + (k == 1 ? _7_("octave ", "Oktave ", "", "", "", "", "") : _7_("octaves ", "Oktaven ", "", "", "", "", ""));
}

const KeyIntervalTable& TranspositionKeyTable()
{
    static const KeyIntervalTable table;
    return table;
}

// The key reached from `first` by `interval`, wrapped into -6 .. 6.
int KeyAfterInterval(int first, const Interval& interval)
{
    const int distance = TranspositionKeyTable().GetKeyDistance(interval);
    if (distance == 12 || interval.GetChromaticStep() == 0)
        return first;
    Key key(first);
    int rest = 0;
    key.Transpose(distance, rest);
    return key.Value();
}

} // namespace

bool DlgTranspose::_keepExistingNotes = false;
Interval DlgTranspose1::_lastInterval;

std::string FormatSemitones(int semitones)
{
    if (semitones > 0)
        return "+" + std::to_string(semitones);
    if (semitones < 0)
        return std::to_string(semitones);
    return " 0";
}

void DescribeTransposition(const Interval& interval, std::string lines[3], bool instrument)
{
    lines[0].clear();
    lines[1].clear();
    lines[2].clear();
    if (instrument) {
        const Interval r = interval.Reversed();
        const int s = r.GetChromaticStep();
        const int k = r.Steps() / 7;
        if (s == 0)
            return;
        lines[0] = _7_("The concert pitch is", "Der Klang ist", "", "", "", "", "");
        lines[2] = _7_(" than notated.", " als notiert.", "", "", "", "", "");
        const char* side = s > 0 ? _7_("higher", "h\xF6her", "", "", "", "", "") : _7_("lower", "tiefer", "", "", "", "", "");
        if (r.Steps() == 0) {
            lines[1] = std::string(_7_("one chromatic step ", "einen chromatischen Schritt ", "", "", "", "", "")) + side;
            return;
        }
        if (k == 0)
            lines[1] = TranspositionCountWord(1, false) + r.GetQualityAndNumber(false);
        else if (r.Steps() % 7 != 0) {
            lines[0] += _7_(" one", " eine", "", "", "", "", "");
            lines[1] = r.GetQualityAndNumber(false) + _7_(" plus ", " plus ", "", "", "", "", "") + OctaveCount(k, false);
        } else
            lines[1] = OctaveCount(k, false);
        lines[2] = side + lines[2];
        return;
    }
    const int s = interval.GetChromaticStep();
    const int k = interval.Steps() / 7;
    if (s == 0) {
        lines[1] = _7_("(no transposition)", "(keine Transposition)", "", "", "", "", "");
        return;
    }
    const char* way = interval.Direction() >= 0 ? _7_("up", "nach oben", "", "", "", "", "")
                                                : _7_("down", "nach unten", "", "", "", "", "");
    if (interval.Steps() == 0) {
        lines[1] = std::string(_7_("One chromatic step ", "Ein chromatischer Schritt ", "", "", "", "", "")) +
                   (s > 0 ? _7_("up", "nach oben", "", "", "", "", "") : _7_("down", "nach unten", "", "", "", "", ""));
        return;
    }
    if (k == 0) {
        lines[1] = interval.GetName(true);
    } else if (interval.Steps() % 7 != 0) {
        lines[0] = OctaveCount(k, true) + _7_("plus ", "plus ", "", "", "", "", "");
        lines[1] = interval.GetName(true);
    } else {
        lines[1] = OctaveCount(k, true) + way;
    }
}

std::vector<TranspositionMenuEntry> TranspositionMenuEntries(bool offerOther)
{
    InstrumentTable table;
    table.Load();
    if (table.NumInstruments() == 0)
        table = TheInstrumentTable();
    std::vector<TranspositionMenuEntry> entries;
    entries.push_back({_7_("no transposition", "keine Transposition", "", "", "", "", ""), Interval(), 1});
    // Each preset by its identifier, or by the one the program's own table
    // uses for the same instrument; a preset the table lacks is left out.
    const std::vector<std::vector<std::vector<const char*>>> groups = {
        {{"Tr", "Trp"}, {"TrD"}},
        {{"Cr", "Hn"}},
        {{"Cl"}, {"ClA"}, {"ClEb"}, {"ClF"}},
        {{"SxS", "SSax"}, {"SxA", "ASax"}, {"SxT", "TSax"}, {"SxBr", "BSax"}}};
    for (const auto& group : groups) {
        entries.push_back({"", Interval(), 0});
        for (const auto& ids : group) {
            const InstrumentDef* def = nullptr;
            for (const char* id : ids)
                for (const InstrumentDef& candidate : table._instruments)
                    if (!def && candidate.key == id)
                        def = &candidate;
            if (def)
                entries.push_back({InstrumentName(*def), def->transposition.Reversed(), 1});
        }
    }
    if (offerOther) {
        entries.push_back({"", Interval(), 0});
        entries.push_back({_7_("other transposition...", "andere Transposition...", "", "", "", "", ""), Interval(), 2});
    }
    return entries;
}

int ShowTranspositionMenu(HWND owner, Interval& out, bool offerOther)
{
    const std::vector<TranspositionMenuEntry> entries = TranspositionMenuEntries(offerOther);
    PopupMenuBuilder menu;
    std::vector<const TranspositionMenuEntry*> items;
    for (const TranspositionMenuEntry& e : entries) {
        if (e.result == 0) {
            menu.AddSeparator();
            continue;
        }
        menu.AddItem(e.text);
        items.push_back(&e);
    }
    const int chosen = ShowPopupMenuBelow(owner, menu);
    if (chosen < 1 || chosen > static_cast<int>(items.size()))
        return 0;
    const TranspositionMenuEntry& e = *items[static_cast<size_t>(chosen - 1)];
    if (e.result == 1)
        out = e.interval;
    return e.result;
}

// -- DlgTranspose

std::string DlgTranspose::KeyBitmapName(int picture)
{
    const int number = picture < 8 ? picture : picture + 3;
    const bool english = GetLanguage() != 1 && (number == 2 || number == 5 || number == 12 || number == 15);
    char name[32];
    std::snprintf(name, sizeof name, english ? "bigkeynr%den.bmp" : "bigkeynr%d.bmp", number);
    return name;
}

ovBitmap DlgTranspose::KeyBitmap(int picture)
{
    ovBitmap bitmap;
    if (bitmap.Load(KeyBitmapName(picture)) && !bitmap.IsNull())
        return bitmap;
    return DrawKeySignaturePicture(DlgKeySignature::KeyOfPosition(picture), kBigKeyWidth, kBigKeyHeight, kBigKeyEm);
}

DlgTranspose::DlgTranspose(Piece* piece, int staff) : _pPiece(piece), _staff(staff)
{
    _instrumentMode = staff >= 0;
    _showKeep = _instrumentMode;
    Init(_instrumentMode ? _7_("Setup transposed instrument", "Transponierendes Instrument einstellen", "", "", "", "", "")
                         : _7_("Transpose piece", "St\xFC" "ck transponieren", "", "", "", "", ""));
    LoadPictures();
}

DlgTranspose::DlgTranspose(Piece* piece, const Interval& interval)
    : _pPiece(piece), _interval(interval), _instrumentMode(true), _intervalGiven(true)
{
    Init(_7_("Setup transposed instrument", "Transponierendes Instrument einstellen", "", "", "", "", ""));
    LoadPictures();
}

DlgTranspose::~DlgTranspose() = default;

void DlgTranspose::LoadPictures()
{
    _keyPictures.clear();
    for (int i = 0; i < DlgKeySignature::kKeyPositions; ++i)
        _keyPictures.push_back(KeyBitmap(i));
}

const ovBitmap& DlgTranspose::ShownTargetPicture() const
{
    return _keyPictures.at(static_cast<size_t>(DlgKeySignature::PositionOfKey(_targetKey)));
}

int DlgTranspose::FirstKey() const
{
    return _pPiece && _pPiece->NumBars() > 0 ? _pPiece->GetKey(0).Value() : 0;
}

bool DlgTranspose::OnInitDialog()
{
    EnableTooltips(_window);
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope groups(*this);
        {
            BeginGroupVBox(_instrumentMode ? _7_("Concert key", "Klingende Tonart", "", "", "", "", "")
                                           : _7_("Old key", "Alte Tonart", "", "", "", "", ""),
                           {});
            DoubleBoxScope group(*this);
            AddSpace(0, 1);
            {
                BeginHBox(10, 10);
                BoxScope centred(*this);
                AddSpace(0, 1);
                AddBitmapStatic("oldkey", _keyPictures[static_cast<size_t>(DlgKeySignature::PositionOfKey(FirstKey()))]);
                AddSpace(0, 1);
            }
            AddSpace(0, 1);
        }
        AddSpace(10, 0);
        {
            BeginGroupHBox(_7_("Interval", "Intervall", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            {
                BeginVBox(10, 10);
                BoxScope lines(*this);
                AddStatic("t1", "", {220, 10, 18, 0});
                AddStatic("t2", "", {220, 10, 18, 0});
                AddStatic("t3", "", {220, 10, 18, 0});
            }
            AddStatic("step", "", {40, 0, 0, 0});
            // The semitone count in the fixed-pitch face at 13 points, so that
            // the sign and the digits keep their places while the count steps.
            SetFixedPitchFont(GetItem("step"), kStepFontPixels);
            {
                BeginVBox(10, 10);
                BoxScope arrows(*this);
                AddButton("up", "+1", {28, 0, 20, 0});
                SetLastTooltip(_7_("chromatic step up", "chromatischer Schritt nach oben", "", "", "", "", ""));
                AddButton("down", "-1", {28, 0, 20, 0});
                SetLastTooltip(_7_("chromatic step down", "chromatischer Schritt nach unten", "", "", "", "", ""));
            }
            {
                BeginVBox(10, 10);
                BoxScope octaves(*this);
                AddButton("8up", "+8va", {36, 0, 20, 0});
                SetLastTooltip(_7_("octave up", "Oktave nach oben", "", "", "", "", ""));
                AddButton("8down", "-8va", {36, 0, 20, 0});
                SetLastTooltip(_7_("octave down", "Oktave nach unten", "", "", "", "", ""));
            }
        }
        AddSpace(10, 0);
        {
            BeginGroupVBox(_instrumentMode ? _7_("Transposed key", "Transponierte Tonart", "", "", "", "", "")
                                           : _7_("New key", "Neue Tonart", "", "", "", "", ""),
                           {});
            DoubleBoxScope group(*this);
            AddGroupBitmapButton("destkey", ShownTargetPicture(), {100, 0, 65, 0}, "xyzabc");
        }
    }
    if (_showKeep) {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(0, 1);
        AddCheckbox("keep", _7_("Keep existing notes", "Vorhandene Noten beibehalten", "", "", "", "", ""), {});
        AddSpace(0, 1);
    }
    if (_instrumentMode) {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(0, 1);
        AddButton("instr", _7_("Select instrument...", "Instrument w\xE4hlen...", "", "", "", "", ""), {});
        AddSpace(0, 1);
    }
    EndLayout();
    // The target button opens the fifteen keys in two rows.
    _keyPopup = std::make_unique<PalettePopup>(_window.Handle());
    _keyPopup->SetRows(2);
    for (int i = 0; i < DlgKeySignature::kKeyPositions; ++i)
        _keyPopup->AddPicture(_keyPictures[static_cast<size_t>(i)], i);
    if (auto* button = dynamic_cast<ovODButton*>(GetControl("destkey"))) {
        button->Controller()->SetPopup(_keyPopup->AsButtonPopup());
        button->Controller()->SetArrowStyle(2);
    }
    return ovDialog::OnInitDialog();
}

void DlgTranspose::ShowKeys()
{
    SetButtonImage(GetItem("destkey"), ShownTargetPicture());
    if (_keyPopup)
        _keyPopup->SetMarked(DlgKeySignature::PositionOfKey(_targetKey));
}

void DlgTranspose::DataExchange()
{
    if (_showKeep) {
        int keep = _keepExistingNotes ? 1 : 0;
        ExchangeCheck("keep", keep);
        _keepExistingNotes = keep != 0;
    }
    if (_exchangeMode != 1)
        return;
    if (!_intervalGiven) {
        _interval = Interval();
        if (_instrumentMode && _staff >= 0 && _staff < _pPiece->NumStaves())
            _interval = _pPiece->GetStaff(_staff)->_transposition.Reversed();
    }
    _targetKey = KeyAfterInterval(FirstKey(), _interval);
    ShowKeys();
    UpdateStepDisplay();
    UpdateTexts();
}

void DlgTranspose::OnTargetKeyChanged()
{
    const int d = (_targetKey - FirstKey()) % 12;
    _interval = TranspositionKeyTable().Nearest(d);
    UpdateTexts();
    UpdateStepDisplay();
}

void DlgTranspose::OnIntervalChanged()
{
    _targetKey = KeyAfterInterval(FirstKey(), _interval);
    ShowKeys();
    UpdateStepDisplay();
    UpdateTexts();
}

void DlgTranspose::UpdateStepDisplay()
{
    const int s = _interval.GetChromaticStep();
    SetWindowText(GetItem("step"), FormatSemitones(_instrumentMode ? -s : s));
}

void DlgTranspose::UpdateTexts()
{
    std::string lines[3];
    DescribeTransposition(_interval, lines, _instrumentMode);
    SetWindowText(GetItem("t1"), lines[0]);
    SetWindowText(GetItem("t2"), lines[1]);
    SetWindowText(GetItem("t3"), lines[2]);
}

void DlgTranspose::Step(int n)
{
    const int d = _instrumentMode ? -n : n;
    const int s = _interval.GetChromaticStep();
    if (s + d < -36 || s + d > 36)
        return;
    if (d == 1 || d == -1)
        _interval = Interval::GetNaturalFromChromaticStep(s + d);
    else if (d == 12) {
        if (s > 0 || s < -12)
            _interval += Interval(7, 0, 1);
        else
            _interval = Interval::GetNaturalFromChromaticStep(s + 12);
    } else if (d == -12) {
        if (s < 0 || s > 12)
            _interval -= Interval(7, 0, 1);
        else
            _interval = Interval::GetNaturalFromChromaticStep(s - 12);
    }
    OnIntervalChanged();
}

void DlgTranspose::PickKey(int picture)
{
    if (picture < 0 || picture >= DlgKeySignature::kKeyPositions)
        return;
    _targetKey = DlgKeySignature::KeyOfPosition(picture);
    ShowKeys();
    OnTargetKeyChanged();
}

bool DlgTranspose::OnCommand(int id, int notifyCode)
{
    if (notifyCode == BN_CLICKED) {
        if (id == GetId("up"))
            Step(1);
        else if (id == GetId("down"))
            Step(-1);
        else if (id == GetId("8up"))
            Step(12);
        else if (id == GetId("8down"))
            Step(-12);
        else if (_instrumentMode && id == GetId("instr")) {
            if (ShowTranspositionMenu(GetItem("instr"), _interval, false) != 0)
                OnIntervalChanged();
        }
    }
    return ovDialog::OnCommand(id, notifyCode);
}

bool DlgTranspose::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == kButtonPopupClosed && static_cast<int>(wParam) == GetId("destkey")) {
        const int picked = _keyPopup ? _keyPopup->SelectedValue() : -1;
        if (picked >= 0)
            PickKey(picked);
        return true;
    }
    return ovDialog::OnUserMessage(msg, wParam, lParam, result);
}

// -- DlgTranspose1

DlgTranspose1::DlgTranspose1()
{
    Init(_7_("Transpose piece", "St\xFC" "ck transponieren", "", "", "", "", ""));
    for (int n = 11; n >= 1; --n) {
        const Interval i = Interval::GetNaturalFromChromaticStep(n);
        _rows.push_back({i, i.GetName(true)});
    }
    _rows.push_back({Interval(), "-------"});
    for (int n = 1; n <= 11; ++n) {
        const Interval i = Interval::GetNaturalFromChromaticStep(-n);
        _rows.push_back({i, i.GetName(true)});
    }
}

bool DlgTranspose1::OnInitDialog()
{
    // The list is as wide as its longest row in the program language, so that
    // no interval's name is cut off.
    int width = kIntervalListWidth;
    for (const Row& row : _rows) {
        int w = 0, h = 0;
        TextExtent(_window.Handle(), row.text, w, h);
        width = std::max(width, w + kIntervalListChrome);
    }
    BeginLayout();
    auto* list = AddListBox("ivl", "", {width, 1, 240, 1}, LBS_NOTIFY);
    for (const Row& row : _rows)
        list->AddString(row.text);
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgTranspose1::DataExchange()
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("ivl"));
    if (_exchangeMode == 1) {
        int row = 11;
        for (size_t i = 0; i < _rows.size(); ++i) {
            const Interval& a = _rows[i].interval;
            const Interval& b = _lastInterval;
            const bool same = a.Steps() == b.Steps() && a.Alteration() == b.Alteration() && a.Direction() == b.Direction();
            const bool mirrored = a.Steps() == 0 && b.Steps() == 0 && a.Alteration() == -b.Alteration() &&
                                  a.Direction() == -b.Direction();
            if (same || mirrored) {
                row = static_cast<int>(i);
                break;
            }
        }
        list->SetCurSel(row);
    } else if (_exchangeMode == 2) {
        const int row = list->GetCurSel();
        _lastInterval = row >= 0 && row < static_cast<int>(_rows.size()) ? _rows[static_cast<size_t>(row)].interval : Interval();
    }
}

void RunPieceTransposition(Doc& doc, Piece& piece)
{
    DlgTranspose dialog(&piece, -1);
    if (dialog.DoModal() != 1 || dialog.GetInterval().GetChromaticStep() == 0)
        return;
    const Interval interval = dialog.GetInterval();
    PieceUndoStep(piece, _7_("Transpose piece", "St\xFC" "ck transponieren", "", "", "", "", ""), [&] {
        piece.Transpose(interval);
        piece.SetUpdateFlags(Piece::kAllFormatting);
    });
    doc.Reformat();
}
