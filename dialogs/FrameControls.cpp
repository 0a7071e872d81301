// FrameControls.cpp: the shape buttons and box fields of a text frame.
#include "dialogs/FrameControls.h"

#include "Lib/Bitmap.h"
#include "Lib/WindowManager.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "text/TextFrame.h"

#include <algorithm>
#include <string>

const FrameKindButtons kStyleFrameButtons = {0, 7, 6, 5, 4, 3, 1, 2};
const FrameKindButtons kSlotFrameButtons = {0, 4, 5, 6, 7, 3, 1, 2};

namespace {

constexpr int kFrameButtonWidth = 45;
constexpr int kFrameButtonHeight = 38;

std::string FrameButtonName(int button)
{
    return button == 0 ? std::string("type") : "type" + std::to_string(button);
}

// The words on a shape button where the program has no picture of the shape.
const char* FrameKindText(int kind)
{
    switch (kind) {
    case kFrameCircle: return _7_("circle", "Kreis", "", "", "", "", "");
    case kFrameOval: return _7_("oval", "Oval", "", "", "", "", "");
    case kFrameRBox: return _7_("round", "rund", "", "", "", "", "");
    case kFrameBox: return _7_("box", "Kasten", "", "", "", "", "");
    case kFrameHLines: return _7_("lines", "Linien", "", "", "", "", "");
    case kFrameTopLine: return _7_("top", "oben", "", "", "", "", "");
    case kFrameBotLine: return _7_("bottom", "unten", "", "", "", "", "");
    default: return _7_("none", "kein", "", "", "", "", "");
    }
}

void AddShapeButton(WindowManager& manager, const FrameKindButtons& kinds, int button)
{
    ovBitmap picture;
    const SizeSpec size{kFrameButtonWidth, 0, kFrameButtonHeight, 0};
    if (button > 0 && picture.LoadFormat("xframe%d.bmp", kinds[static_cast<size_t>(button)]) && !picture.IsNull())
        manager.AddGroupBitmapButton(FrameButtonName(button), picture, size, "typegroup");
    else
        manager.AddGroupTextButton(FrameButtonName(button), FrameKindText(kinds[static_cast<size_t>(button)]), size,
                                   "typegroup");
}

// A length field's value in 1/100 mm, kept where a frame can hold it.
void ExchangeFrameLength(WindowManager& manager, const char* name, std::int16_t& value, int mode)
{
    int v = value;
    manager.ExchangeHundredths(name, v, mode);
    if (mode == 2)
        value = static_cast<std::int16_t>(std::clamp(v, 0, 32767));
}

} // namespace

void AddFrameShapeButtons(WindowManager& manager, const FrameKindButtons& kinds)
{
    manager.BeginVBox(0, 0);
    BoxScope column(manager);
    {
        manager.BeginHBox(0, 0);
        BoxScope row(manager);
        for (int button = 0; button <= 3; ++button)
            AddShapeButton(manager, kinds, button);
        manager.AddSpace(0, 1);
    }
    manager.BeginHBox(0, 0);
    BoxScope row(manager);
    manager.AddSpace(kFrameButtonWidth, 0);
    for (int button = 4; button <= 7; ++button)
        AddShapeButton(manager, kinds, button);
    manager.AddSpace(0, 1);
}

void AddFrameDetails(WindowManager& manager, bool spins)
{
    manager.BeginVBox(0, 0);
    BoxScope column(manager);
    {
        manager.BeginGridBox(spins ? 6 : 5, 0, 0);
        BoxScope grid(manager);
        manager.AddCheckbox("fil", _7_("Filled", "Gef\xFCllt", "", "", "", "", ""), {});
        manager.AddColorButton("colbk", "", {20, 0, 20, 0});
        manager.AddStatic("", "", {});
        manager.AddStatic("", "", {});
        manager.AddStatic("", "", {});
        if (spins)
            manager.AddStatic("", "", {});
        manager.AddCheckbox("lin", _7_("Framed", "Umrahmt", "", "", "", "", ""), {});
        manager.AddColorButton("colln", "", {20, 0, 20, 0});
        manager.AddStatic("", _7_("   Thickness: ", "   Dicke: ", "", "", "", "", ""), {});
        manager.AddEdit("thk", "", {40, 0, 0, 0}, ES_AUTOHSCROLL);
        manager.AddStatic("", "mm", {});
        if (spins)
            manager.AddSpinButtons("t+", "t-", {15, 0, 11, 0});
    }
    manager.AddSpace(10, 0);
    manager.AddStatic("", _7_("Padding between text and border:", "Abstand zwischen Text und Rahmen:", "", "", "", "",
                              ""),
                      {});
    manager.AddSpace(7, 0);
    manager.BeginHBox(0, 0);
    BoxScope indent(manager);
    manager.AddSpace(10, 0);
    manager.BeginGridBox(spins ? 4 : 3, 0, 0);
    BoxScope grid(manager);
    manager.AddStatic("", _7_("left /right", "links/rechts", "", "", "", "", ""), {});
    manager.AddEdit("hpad", "", {40, 0, 0, 0}, ES_AUTOHSCROLL);
    manager.AddStatic("", "mm", {});
    if (spins)
        manager.AddSpinButtons("hp+", "hp-", {15, 0, 11, 0});
    manager.AddStatic("", _7_("top/bottom", "oben/unten", "", "", "", "", ""), {});
    manager.AddEdit("vpad", "", {40, 0, 0, 0}, ES_AUTOHSCROLL);
    manager.AddStatic("", "mm", {});
    if (spins)
        manager.AddSpinButtons("vp+", "vp-", {15, 0, 11, 0});
}

int SelectedFrameKind(const WindowManager& manager, const FrameKindButtons& kinds)
{
    const int button = manager.GetGroupSelection("typegroup");
    if (button < 0 || button >= static_cast<int>(kinds.size()))
        return -1;
    return kinds[static_cast<size_t>(button)];
}

bool IsFrameShapeButton(const WindowManager& manager, int id)
{
    for (int button = 0; button < 8; ++button)
        if (id == manager.GetId(FrameButtonName(button)))
            return true;
    return false;
}

void ExchangeFrame(WindowManager& manager, TextFrame& frame, const FrameKindButtons& kinds, int mode)
{
    std::uint8_t filled = frame.filled ? 1 : 0;
    std::uint8_t framed = frame.framed ? 1 : 0;
    manager.ExchangeCheckByte("fil", filled, false, mode);
    manager.ExchangeCheckByte("lin", framed, false, mode);
    COLORREF fill = frame.fillcolor;
    COLORREF line = frame.framecolor;
    const int saved = manager._exchangeMode;
    manager._exchangeMode = mode;
    manager.ExchangeColor("colbk", fill);
    manager.ExchangeColor("colln", line);
    manager._exchangeMode = saved;
    ExchangeFrameLength(manager, "hpad", frame.hmargin, mode);
    ExchangeFrameLength(manager, "vpad", frame.vmargin, mode);
    ExchangeFrameLength(manager, "thk", frame.frameline, mode);
    if (mode == 1) {
        const auto at = std::find(kinds.begin(), kinds.end(), frame.frame);
        manager.SetGroupSelection("typegroup", at == kinds.end() ? -1 : static_cast<int>(at - kinds.begin()));
        return;
    }
    frame.filled = filled != 0;
    frame.framed = framed != 0;
    frame.fillcolor = fill;
    frame.framecolor = line;
    const int kind = SelectedFrameKind(manager, kinds);
    if (kind >= 0)
        frame.frame = static_cast<std::uint8_t>(kind);
}
