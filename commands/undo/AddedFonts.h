// AddedFonts.h: the entries an undo step's edit adds to the process-wide font list.
#pragma once

#include "text/TextFontManager.h"

// A style given a font the list did not hold adds an entry to the process-wide list. The step's
// Undo names the style's old font again, which the list held before the edit, so the entries the
// edit added go again, as the document's own record would put the list back, unless something
// added since lies after them.
class AddedFonts
{
public:
    // Before the edit.
    void MarkBefore() { _before = _after = TheTextFontManager().Count(); }
    // After the edit (the step's after snapshot).
    void MarkAfter() { _after = TheTextFontManager().Count(); }
    // At the Undo, once the styles name their old fonts again.
    void TakeOut() const
    {
        TextFontManager& fonts = TheTextFontManager();
        if (_after > _before && fonts.Count() == _after)
            fonts.TakeOutFrom(_before);
    }

private:
    int _before = 0, _after = 0;   // entries of the font list
};
