// ShapeDialogs.cpp: the rectangle, button and picture dialogs.
#include "dialogs/ShapeDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/files/FileDialog.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "dialogs/ImageFileChoosers.h"
#include "layout/shapes/ExtraRects.h"
#include "layout/shapes/PictureShapes.h"
#include "layout/shapes/RectBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const SizeSpec kShapeSpin{16, 0, 10, 0};
// The smallest square button, 1/100 mm.
constexpr int kSmallestButton = 300;

// Adds `step` hundredths to the millimetres in the field, not below `minimum`.
void StepShapeField(ovDialog& d, const char* name, int step, int minimum)
{
    int value = 0;
    d._exchangeMode = 2;
    d.ExchangeHundredths(name, value);
    value = std::max(minimum, value + step);
    d._exchangeMode = 1;
    d.ExchangeHundredths(name, value);
}

std::string PercentText(double percent)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(percent * 1000.0) / 1000.0);
    return text;
}

} // namespace

// -- DlgRect

DlgRect::DlgRect(RectBase* shape) : _shape(shape)
{
    LoadSpinBitmaps();
    Init(_7_("Shape settings", "Form-Einstellungen", "", "", "", "", ""));
}

bool DlgRect::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 10);
        BoxScope all(*this);
        {
            BeginGroupHBox(_7_("Appearance", "Aussehen", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            {
                BeginGridBox(3, 10, 10);
                BoxScope grid(*this);
                AddCheckbox("lin", _7_("Framed", "Umrandet", "", "", "", "", ""), {});
                AddColorButton("colln", "", {20, 0, 20, 0});
                {
                    BeginHBox(10, 10);
                    BoxScope thickness(*this);
                    AddStatic("", _7_("  Thickness: ", "  St\xE4rke: ", "", "", "", "", ""), {});
                    AddEdit("thk", "", {30, 0, 0, 0});
                    AddSpinButtons("t+", "t-", kShapeSpin);
                    AddStatic("", "mm", {});
                }
                AddCheckbox("fil", _7_("Filled", "Gef\xFCllt", "", "", "", "", ""), {});
                AddColorButton("colbk", "", {20, 0, 20, 0});
                AddSpace(0, 0);
            }
            AddSpace(0, 1);
        }
        AddSpace(0, 10);
        {
            BeginGroupVBox(_7_("Shape", "Form", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            AddGroupRadio("shp", _7_("Rectangle", "Rechteck", "", "", "", "", ""), {});
            AddGroupRadio("shp", _7_("Rounded Rectangle", "Abgerundetes Rechteck", "", "", "", "", ""), {});
            {
                BeginHBox(10, 10);
                BoxScope radius(*this);
                AddSpace(26, 0);
                AddStatic("", _7_("  Radius: ", "  Radius: ", "", "", "", "", ""), {});
                AddEdit("rad", "", {30, 0, 0, 0});
                AddSpinButtons("r+", "r-", kShapeSpin);
                AddStatic("", "  mm", {});
                AddSpace(0, 1);
            }
            AddGroupRadio("shp", _7_("Circle/Ellipse", "Kreis/Ellipse", "", "", "", "", ""), {});
        }
    }
    EndLayout(0);
    const bool result = ovDialog::OnInitDialog();
    UpdateRadiusFields();
    return result;
}

void DlgRect::UpdateRadiusFields()
{
    const bool rounded = GetGroupSelection("shp") == RectBase::kRoundRect;
    for (const char* name : {"rad", "r+", "r-"})
        EnableWindow(GetItem(name), rounded);
}

void DlgRect::DataExchange()
{
    RectBase& r = *_shape;
    COLORREF fill = r.fillcolor, line = r.linecolor;
    ExchangeColor("colbk", fill);
    ExchangeColor("colln", line);
    int framed = r.framed, filled = r.filled;
    ExchangeCheck("lin", framed);
    ExchangeCheck("fil", filled);
    std::int16_t thickness = r.linethickness, radius = r.edgeradius;
    ExchangeHundredthsShort("thk", thickness);
    ExchangeHundredthsShort("rad", radius);
    if (_exchangeMode == 1) {
        SetGroupSelection("shp", r.shape);
        return;
    }
    if (_exchangeMode != 2)
        return;
    r.fillcolor = fill;
    r.linecolor = line;
    r.framed = framed != 0;
    r.filled = filled != 0;
    r.linethickness = thickness;
    r.edgeradius = radius;
    const int outline = GetGroupSelection("shp");
    if (outline >= 0 && outline <= RectBase::kOval)
        r.shape = static_cast<std::uint8_t>(outline);
}

bool DlgRect::OnCommand(int id, int notifyCode)
{
    if (notifyCode == BN_CLICKED) {
        if (id == GetId("t+") || id == GetId("t-"))
            StepShapeField(*this, "thk", id == GetId("t+") ? 10 : -10, 0);
        else if (id == GetId("r+") || id == GetId("r-"))
            StepShapeField(*this, "rad", id == GetId("r+") ? 50 : -50, 0);
        else if (id != IDOK && id != IDCANCEL)
            UpdateRadiusFields();
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// -- DlgButtonRect

DlgButtonRect::DlgButtonRect(ButtonRect* shape) : _shape(shape)
{
    LoadSpinBitmaps();
    Init("Button");
}

bool DlgButtonRect::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddStatic("", _7_("Size : ", "Gr\xF6\xDF" "e : ", "", "", "", "", ""), {});
        AddEdit("w", "", {40, 1, 0, 0});
        AddSpinButtons("w+", "w-", kShapeSpin);
        AddStatic("", "  mm", {});
        AddSpace(0, 1);
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgButtonRect::DataExchange()
{
    int size = _shape->_e.x - _shape->_a.x;
    ExchangeHundredths("w", size);
    if (_exchangeMode != 2)
        return;
    // The button stays square.
    _shape->_e.x = _shape->_a.x + size;
    _shape->_e.y = _shape->_a.y + size;
}

bool DlgButtonRect::OnCommand(int id, int notifyCode)
{
    if (notifyCode == BN_CLICKED && (id == GetId("w+") || id == GetId("w-")))
        StepShapeField(*this, "w", id == GetId("w+") ? 100 : -100, kSmallestButton);
    return ovDialog::OnCommand(id, notifyCode);
}

// -- DlgImage

double StepPictureScale(double s, bool up)
{
    if (up)
        return s > 10 ? s + 10 : s > 1 ? s + 1 : s + 0.2;
    const double down = s > 10 ? s - 10 : s > 1.5 ? s - 1 : s - 0.2;
    return down < 0.1 ? 0.1 : down;
}

DlgImage::DlgImage(BitmapShape* shape) : _bitmap(shape)
{
    _resizable = true;
    LoadSpinBitmaps();
    Init(_7_("Image", "Bild", "", "", "", "", ""));
}

DlgImage::DlgImage(MetafileShape* shape) : _metafile(shape)
{
    _resizable = true;
    LoadSpinBitmaps();
    Init(_7_("Image", "Bild", "", "", "", "", ""));
}

bool DlgImage::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 10);
        BoxScope all(*this);
        {
            BeginGroupVBox(_7_("Filename: ", "Dateiname: ", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            {
                BeginHBox(10, 10);
                BoxScope row(*this);
                AddEdit("file", "", {240, 1, 0, 0}, ES_AUTOHSCROLL);
                AddSpace(1, 0);
                AddButton("sel", "...", {20, 0, 16, 0});
            }
            AddSpace(0, 4);
            for (const char* line :
                 {_7_("Note:", "Hinweis:", "", "", "", "", ""),
                  _7_("The image is not embedded in the document,", "Das Bild wird nicht im Dokument gespeichert,", "",
                      "", "", "", ""),
                  _7_("only path and name of the image-file is saved.",
                      "nur Pfad und Name der Bilddatei werden gespeichert.", "", "", "", "", ""),
                  _7_("If you pass the Tavrin-file to another computer",
                      "Wenn Sie die Tavrin-Datei an einen anderen Computer weitergeben,", "", "", "", "", ""),
                  _7_("you have to add the image-files separatly.", "m\xFCssen Sie die Bilddateien mitgeben.", "", "",
                      "", "", "")})
                AddStatic("", line, {});
        }
        AddSpace(0, 10);
        AddSpace(0, 10);
        {
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddStatic("", _7_("Scale: ", "Skalierung: ", "", "", "", "", ""), {});
            AddEdit("scale", "", {60, 1, 0, 0}, ES_AUTOHSCROLL);
            AddStatic("", " %", {});
            AddSpace(3, 0);
            AddSpinButtons("t+", "t-", kShapeSpin);
            AddSpace(0, 1);
        }
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgImage::DataExchange()
{
    const std::string path = _bitmap ? _bitmap->file : _metafile->file;
    const float scale = _bitmap ? _bitmap->scale : _metafile->scale;
    if (_exchangeMode == 1) {
        SetWindowText(GetItem("file"), path);
        SetWindowText(GetItem("scale"), PercentText(scale * 100.0));
        return;
    }
    if (_exchangeMode != 2)
        return;
    std::string typed = GetWindowText(GetItem("file"));
    if (typed.size() > 512)
        typed.resize(512);
    // Only a new path loads the picture again.
    if (typed != path) {
        if (_bitmap)
            _bitmap->SetFileName(typed);
        else
            _metafile->SetFileName(typed);
    }
    std::string scaleText = GetWindowText(GetItem("scale"));
    std::replace(scaleText.begin(), scaleText.end(), ',', '.');
    const float percent = StringToFloat(scaleText);
    if (_bitmap)
        _bitmap->SetScale(percent / 100.0f);
    else
        _metafile->SetScale(percent / 100.0f);
}

bool DlgImage::OnCommand(int id, int notifyCode)
{
    if (notifyCode == BN_CLICKED) {
        if (id == GetId("t+") || id == GetId("t-")) {
            std::string text = GetWindowText(GetItem("scale"));
            std::replace(text.begin(), text.end(), ',', '.');
            SetWindowText(GetItem("scale"), PercentText(StepPictureScale(StringToFloat(text), id == GetId("t+"))));
        } else if (id == GetId("sel")) {
            FileDialog chooser;
            chooser._title = _7_("Select image-file", "Bilddatei w\xE4hlen", "", "", "", "", "");
            AddPictureShapeFilters(chooser, _bitmap == nullptr);
            ovWindow self = GetWindow();
            if (chooser.Run(&self))
                SetWindowText(GetItem("file"), chooser.GetPath());
        }
    }
    return ovDialog::OnCommand(id, notifyCode);
}
