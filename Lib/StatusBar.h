// StatusBar.h: the status bar control: parts of fixed widths or shares of
// the free space, with a text in each.
#pragma once

#include "Lib/ovWindow.h"

#include <string>
#include <vector>

class QWidget;

enum : UINT { SB_SETTEXT = 0x0401, SB_SETPARTS = 0x0404, SB_GETTEXT = 0x0402 };

class ovStatusBar : public ovSimpleControl
{
public:
    ovStatusBar() = default;
    explicit ovStatusBar(HWND h) : ovSimpleControl(h) {}

    // Each width: > 0 pixels, <= 0 minus a share of the free space in percent.
    void SetPartWidths(std::vector<int> widths) { _widths = std::move(widths); }
    // Moves the bar and computes the parts' right edges.
    void Resize(int x, int y, int width, int height);
    // The part under x: the first whose right edge lies beyond it; the last
    // beyond every edge; -1 without parts.
    int PartFromX(int x) const;
    void SetPartText(int part, const std::string& text) const;
    const std::vector<int>& Edges() const { return _edges; }

    // The right edges of parts `widths` in a bar of that size.
    static std::vector<int> PartEdges(const std::vector<int>& widths, int width, int height);

private:
    std::vector<int> _widths;
    std::vector<int> _edges;
};

// The widget of the "msctls_statusbar32" class.
QWidget* MakeStatusBarWidget(QWidget* parent);
// The status bar's own messages (SB_SETPARTS, SB_SETTEXT, SB_GETTEXT).
bool StatusBarMessage(QWidget* widget, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
