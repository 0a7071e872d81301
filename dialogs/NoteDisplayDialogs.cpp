// NoteDisplayDialogs.cpp: the note-name and colour-mark settings dialogs.
#include "dialogs/NoteDisplayDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/MusicTerms/Pitch.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/StaffColorShapes.h"
#include "document/StaffDisplayOptions.h"

#include <cmath>

namespace {

double NoteDisplayUnit(const MasterStaff* staff)
{
    return staff && staff->_unit > 0 ? staff->_unit : 1.75;
}

int RoundAway(double value)
{
    return static_cast<int>(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

const char* UpdatingItems()
{
    return _7_("manual|half automatic|full automatic", "manuell|halbautomatisch|vollautomatisch", "", "", "", "", "");
}

// The update mode as the radio group shows it (0 counts as manual) and back.
int UpdatingIndex(int mode)
{
    return mode >= 1 && mode <= 3 ? mode - 1 : 0;
}

void UpdatingGroup(WindowManager& dialog)
{
    dialog.BeginGroupVBox(_7_("Updating", "Aktualisierung", "", "", "", "", ""), {0, 1, 0, 0});
    DoubleBoxScope group(dialog);
    dialog.AddRadioGroup("act", UpdatingItems(), {});
}

void PositionField(WindowManager& dialog)
{
    dialog.AddLabeledEdit("y", _7_("Position (vertical)", "Position (vertikal)", "", "", "", "", ""), 50, 1);
    dialog.AddStatic("", "mm", {});
}

// The offset (staff units, positive downwards) shown as millimetres above.
void ExchangeOffset(WindowManager& dialog, int& offset, double unit, int mode)
{
    int shown = RoundAway(-offset * unit);
    dialog.ExchangeHundredths("y", shown, mode);
    if (mode == 2)
        offset = RoundAway(-shown / unit);
}

} // namespace

std::string DlgNoteNameProvider::VariantCaption(int variant)
{
    struct Sample
    {
        int step;
        int alteration;
    };
    static const Sample kLetters[] = {{21, 0}, {21, 1}, {36, -1}, {36, 0}, {44, 0}, {44, 1}};
    static const Sample kLettersEnd[] = {{48, -1}, {48, 0}};
    static const Sample kSolfege[] = {{28, 0}, {29, 0}, {30, 0}};
    std::string caption;
    const auto add = [&caption, variant](const Sample& s) {
        caption += (caption.empty() || caption.back() == ' ' ? "" : "  ") + Pitch(s.step, s.alteration).GetNameByMode(variant);
    };
    if (variant >= 9) {
        for (const Sample& s : kSolfege)
            add(s);
        caption += "  . . . ";
        add({34, 0});
        return caption;
    }
    for (const Sample& s : kLetters)
        add(s);
    caption += "  . . .  ";
    for (const Sample& s : kLettersEnd)
        add(s);
    return caption;
}

DlgNoteNameProvider::DlgNoteNameProvider(NoteNamesOption& names) : _names(names)
{
    Init(_7_("Notenames", "Notennamen", "", "", "", "", ""));
}

bool DlgNoteNameProvider::OnInitDialog()
{
    const char* german = _7_("german", "deutsch", "", "", "", "", "");
    const char* english = _7_("english", "englisch", "", "", "", "", "");
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        {
            BeginGroupVBox(_7_("Variant", "Variante", "", "", "", "", ""), {0, 1, 0, 0});
            DoubleBoxScope group(*this);
            const auto block = [this](const char* heading, int indent, std::initializer_list<int> variants) {
                if (heading) {
                    BeginHBox(10, 10);
                    BoxScope line(*this);
                    AddSpace(20, 0);
                    AddStatic("", heading, {});
                }
                for (int v : variants) {
                    BeginHBox(10, 10);
                    BoxScope line(*this);
                    AddSpace(indent, 0);
                    AddGroupRadio("mod", VariantCaption(v), {});
                }
            };
            AddStatic("", _7_("Only pitch class", "Nur Tonklasse", "", "", "", "", ""), {});
            block(german, 40, {0, 1, 2, 3});
            block(english, 40, {4, 5});
            AddStatic("", _7_("Include octave", "Mit Oktave", "", "", "", "", ""), {});
            block(german, 40, {6, 7});
            block(english, 40, {8});
            AddStatic("", _7_("Solmisation", "Solmisation", "", "", "", "", ""), {});
            block(nullptr, 40, {9, 10});
        }
        AddSpace(10, 0);
        BeginVBox(10, 10);
        BoxScope column(*this);
        UpdatingGroup(*this);
        AddSpace(10, 0);
        BeginGroupHBox(_7_("Position", "Position", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        PositionField(*this);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgNoteNameProvider::DataExchange()
{
    const double unit = NoteDisplayUnit(_names.owner);
    int update = UpdatingIndex(_names.actionMode);
    int offset = _names.pos;
    if (_exchangeMode == 1)
        SetGroupSelection("mod", _names.mode >= 0 && _names.mode <= 10 ? _names.mode : 0);
    ExchangeRadio("act", update, 3);
    ExchangeOffset(*this, offset, unit, _exchangeMode);
    if (_exchangeMode != 2)
        return;
    if (GetGroupSelection("mod") >= 0)
        _names.mode = static_cast<signed char>(GetGroupSelection("mod"));
    _names.actionMode = static_cast<signed char>(update + 1);
    _names.pos = offset;
}

DlgColorShapeProvider::DlgColorShapeProvider(ColorShapesOption& shapes) : _shapes(shapes)
{
    Init(_7_("Boomwhacker symbols", "Boomwhacker-Symbole", "", "", "", "", ""));
}

bool DlgColorShapeProvider::OnInitDialog()
{
    static const char* const kPitchClasses[12] = {" C",  " C#", " D",  " D#", " E",  " F",
                                                  " F#", " G",  " G#", " A",  " B",  " H"};
    BeginLayout();
    {
        BeginGroupVBox(_7_("Colors", "Farben", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        BeginGridBox(12, 10, 0);
        BoxScope grid(*this);
        for (int i = 0; i < 12; ++i) {
            ovColorButton* button = AddColorButton("", "", {20, 0, 20, 0});
            if (i == 0)
                _firstColorId = button->GetId();
        }
        for (const char* name : kPitchClasses)
            AddStatic("", name, {});
    }
    AddSpace(10, 0);
    {
        BeginGroupHBox(_7_("Shape", "Form", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        {
            BeginVBox(10, 10);
            BoxScope column(*this);
            AddRadioGroup("sha", _7_("Square|Round rect|circle", "Quadrat|Abgerundetes Rechteck|Kreis", "", "", "", "", ""),
                          {});
        }
        AddSpace(20, 0);
        BeginGridBox(3, 10, 0);
        BoxScope grid(*this);
        PositionField(*this);
        AddLabeledEdit("w", _7_("Size", "Gr\xF6\xDF" "e", "", "", "", "", ""), 50, 1);
        AddStatic("", "mm", {});
    }
    AddSpace(10, 0);
    UpdatingGroup(*this);
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgColorShapeProvider::DataExchange()
{
    const double unit = NoteDisplayUnit(_shapes.owner);
    int update = UpdatingIndex(_shapes.actionMode);
    int shape = _shapes.shape >= 0 && _shapes.shape <= 2 ? _shapes.shape : 0;
    int offset = _shapes.pos.y;
    int width = RoundAway(_shapes.size.x * unit);
    ExchangeRadio("act", update, 3);
    ExchangeRadio("sha", shape, 3);
    ExchangeOffset(*this, offset, unit, _exchangeMode);
    ExchangeHundredths("w", width);
    for (int i = 0; i < 12; ++i) {
        auto* button = dynamic_cast<ovColorButton*>(FindControl(_firstColorId + i));
        if (!button)
            continue;
        if (_exchangeMode == 1)
            button->SetColor(_shapes.colors[i]);
        else if (_exchangeMode == 2)
            _shapes.colors[i] = button->GetColor();
    }
    if (_exchangeMode != 2)
        return;
    _positionChanged = _sizeChanged = false;
    _shapes.actionMode = static_cast<signed char>(update + 1);
    const int size = RoundAway(width / unit);
    if (size != _shapes.size.x) {
        _sizeChanged = true;
        _shapes.size = {size, size};
    }
    if (offset != _shapes.pos.y) {
        _positionChanged = true;
        _shapes.pos.y = offset;
    }
    _shapes.shape = shape;
}

int RunNoteNameSettings(Piece& piece, int staffIndex)
{
    MasterStaff* staff = piece.GetStaff(staffIndex);
    NoteNamesOption names = staff->_noteNames;
    names.owner = staff;
    DlgNoteNameProvider dialog(names);
    const int result = dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    if (result != 1)
        return result;
    PieceUndoStep(piece, _7_("Change Settings", "Einstellungen \xE4ndern", "", "", "", "", ""), [&] {
        staff->_noteNames = names;
        staff->RefreshNoteNames();
        piece.SetUpdateFlags(Piece::kAllFormatting);
        if (piece._pDoc)
            piece._pDoc->Reformat();
    });
    return result;
}

int RunColorShapeSettings(Piece& piece, int staffIndex)
{
    MasterStaff* staff = piece.GetStaff(staffIndex);
    ColorShapesOption shapes = staff->_colorShapes;
    shapes.owner = staff;
    DlgColorShapeProvider dialog(shapes);
    const int result = dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    if (result != 1)
        return result;
    PieceUndoStep(piece, _7_("Change Shape-Settings", "Form-Einstellungen \xE4ndern", "", "", "", "", ""), [&] {
        staff->_colorShapes = shapes;
        RefreshColorShapes(*staff);
        piece.SetUpdateFlags(Piece::kAllFormatting);
        if (piece._pDoc)
            piece._pDoc->Reformat();
    });
    return result;
}
