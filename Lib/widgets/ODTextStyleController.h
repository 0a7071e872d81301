// ODTextStyleController.h: the style sample beside a style list: an
// owner-drawn static that shows the word "Text" in the chosen text style.
#pragma once

#include "Lib/WinController.h"
#include "text/TextStyleImport.h"

class TextStyleManager;

class ODTextStyleController : public WinSubController
{
public:
    // `styles` is the style list the dialog edits; not owned. No style is
    // shown until the dialog sets one.
    explicit ODTextStyleController(TextStyleManager* styles) : _sample(styles) {}

    // Shows `style` and repaints the control.
    void SetStyle(const TextStyleRef& style);
    const TextStyleRef& GetStyle() const { return _sample.GetStyle(); }

    bool OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status) override;
    bool OnLButtonDown(int x, int y, unsigned keys) override;

private:
    TextStyleSample _sample;
};
