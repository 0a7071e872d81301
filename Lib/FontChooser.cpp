// FontChooser.cpp: the font chooser over Qt's font dialog.
#include "Lib/FontChooser.h"

#include "Lib/Dialog.h"
#include "Lib/MessageLoop.h"
#include "Lib/QtValues.h"

#include <QFontDialog>
#include <QPointer>

#include <cmath>
#include <cstdlib>

namespace {

// Qt's chooser speaks points; the enlarged record height is in pixels at 96
// dots per inch, four thirds of a point.
constexpr double kPointsPerPixel = 0.75;

} // namespace

bool ChooseFontDialog(HWND owner, LogFont& font)
{
    font.height = FontDialogHeightIn(font.height);
    const int sign = font.height > 0 ? 1 : -1;
    QFont initial(ToQ(font.faceName));
    if (font.height != 0)
        initial.setPointSizeF(std::abs(font.height) * kPointsPerPixel);
    initial.setBold(font.weight >= 600);
    initial.setItalic(font.italic != 0);
    initial.setUnderline(font.underline != 0);
    QFont chosen;
    bool confirmed = false;
    {
        QPointer<QFontDialog> chooser = new QFontDialog(initial, WidgetOf(owner));
        chooser->setOption(QFontDialog::ScalableFonts, true);
        NestedLoopScope scope([chooser] {
            if (chooser)
                chooser->reject();
        });
        if (chooser->exec() == QDialog::Accepted) {
            chosen = chooser->selectedFont();
            confirmed = true;
        }
        delete chooser.data();
    }
    if (!confirmed)
        return false;
    font.faceName = FromQ(chosen.family());
    font.weight = chosen.bold() ? 700 : 400;
    font.italic = chosen.italic() ? 1 : 0;
    font.underline = chosen.underline() ? 1 : 0;
    const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : chosen.pixelSize() * kPointsPerPixel;
    font.height = FontDialogHeightOut(sign * static_cast<int>(std::lround(points / kPointsPerPixel)));
    return true;
}
