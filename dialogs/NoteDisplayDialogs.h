// NoteDisplayDialogs.h: the settings of a staff's note names (the naming
// variant, how the names follow changes, their height) and of its colour
// marks (twelve colours, shape, place, size, how the marks follow).
#pragma once

#include "Lib/Dialog.h"

struct ColorShapesOption;
struct NoteNamesOption;
class Piece;

class DlgNoteNameProvider : public TDialog<DlgNoteNameProvider>
{
public:
    // Edits `names` on OK only.
    explicit DlgNoteNameProvider(NoteNamesOption& names);
    bool OnInitDialog() override;
    void DataExchange() override;

    // The caption of variant `variant` (0 to 10): sample notes as it names them.
    static std::string VariantCaption(int variant);

private:
    NoteNamesOption& _names;
};

class DlgColorShapeProvider : public TDialog<DlgColorShapeProvider>
{
public:
    // Edits `shapes` on OK only.
    explicit DlgColorShapeProvider(ColorShapesOption& shapes);
    bool OnInitDialog() override;
    void DataExchange() override;

    // After OK: whether the marks must move or change their size.
    bool PositionChanged() const { return _positionChanged; }
    bool SizeChanged() const { return _sizeChanged; }

private:
    ColorShapesOption& _shapes;
    int _firstColorId = -1;
    bool _positionChanged = false;
    bool _sizeChanged = false;
};

// The dialogs on staff `staff` of `piece`, each OK one undo step ("Change
// Settings", "Change Shape-Settings") after which the staff brings its names
// or marks up to date. Return DoModal's result.
int RunNoteNameSettings(Piece& piece, int staff);
int RunColorShapeSettings(Piece& piece, int staff);
