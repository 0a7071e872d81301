// ShapeDialogs.h: the property dialogs of graphic shapes: a rectangle's
// frame, fill, colours, thickness, outline and corner radius; a square
// button's size; a picture's file and scale. They change the shape in
// place; the caller that opens them owns the undo step.
#pragma once

#include "Lib/Dialog.h"

#include <string>

class BitmapShape;
class ButtonRect;
class MetafileShape;
class RectBase;

class DlgRect : public TDialog<DlgRect>
{
public:
    explicit DlgRect(RectBase* shape);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

private:
    void UpdateRadiusFields();

    RectBase* _shape;
};

class DlgButtonRect : public TDialog<DlgButtonRect>
{
public:
    explicit DlgButtonRect(ButtonRect* shape);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

private:
    ButtonRect* _shape;
};

// A picture's scale in per cent after a click on "t+" (up) or "t-".
double StepPictureScale(double percent, bool up);

// The file and scale of a pixel picture (`bitmap`) or of a metafile.
class DlgImage : public TDialog<DlgImage>
{
public:
    explicit DlgImage(BitmapShape* shape);
    explicit DlgImage(MetafileShape* shape);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

private:
    BitmapShape* _bitmap = nullptr;
    MetafileShape* _metafile = nullptr;
};
