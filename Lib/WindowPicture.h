// WindowPicture.h: a window's picture kept from one paint to the next. A paint first goes
// through its marks without drawing pixels and compares them, part by part, with those the
// picture was made from; only the area of the parts that changed is drawn again, into a
// bitmap of the window's size (lines cut at another bitmap's edge would come out a pixel
// apart), and copied into the picture. A paint whose marks all moved (a scroll, a zoom) or
// that cannot be compared is drawn whole.
#pragma once

#include "Lib/QtDC.h"

#include <functional>
#include <memory>
#include <vector>

class MemoryDC;
class PaintDC;
class QImage;

class WindowPicture
{
public:
    // What a call of the drawing draws: the whole picture, the marks to compare (nothing
    // drawn; everything else the drawing does is done as in a whole paint), or the area of
    // the changes (the visible box; what lies outside it may be left out).
    enum class Pass { kWhole, kCompare, kChanges };
    using Drawing = std::function<void(MemoryDC&, Pass)>;

    WindowPicture();
    ~WindowPicture();

    // Paints the window (`width` x `height` pixels) through `draw`, which draws the whole
    // window every time. With `comparable` false the picture is drawn whole and not kept for
    // comparing. Returns the area drawn again: the window for a whole paint, empty when no
    // mark changed.
    CRect Paint(PaintDC& paint, int width, int height, bool comparable, const Drawing& draw);
    // The next paint draws whole.
    void Forget() { _comparable = false; }
    // The picture as the last paint left it; null before the first.
    const QImage* Image() const { return _kept.get(); }

private:
    CRect PaintWhole(PaintDC& paint, int width, int height, bool comparable, const Drawing& draw);
    void Show(PaintDC& paint) const;

    std::unique_ptr<QImage> _kept;      // the window as the last paint left it
    std::unique_ptr<QImage> _scratch;   // where the changes are drawn before they are copied
    QtDC::PartRecord _record;           // what the picture was drawn from
    bool _comparable = false;
};
