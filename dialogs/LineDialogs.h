// LineDialogs.h: the small dialogs of line objects: a free line's kind, end
// marks, dash style, colour and thickness; a glissando's text and look; a
// pedal line's start and end signs; and the dash line's (empty) dialog. None
// makes an undo step: OK writes into the object, and the popup that opened
// the dialog wraps it in its own step.
#pragma once

#include "Lib/Dialog.h"
#include "core/MusicTerms/DashStyleTable.h"

#include <memory>
#include <vector>

class DashLine;
class GlissandoLine;
class LineBase;
class PalettePopup;
class PedalLine;

class DlgLine : public TDialog<DlgLine>
{
public:
    // The style index stored for a pattern of the line's own.
    static constexpr int kOwnStyleIndex = 128;

    struct StyleEntry
    {
        DashStyle pattern;
        int index = 0;   // the row of the dash-style table, kOwnStyleIndex for the line's own
    };

    explicit DlgLine(LineBase* line);
    ~DlgLine() override;

    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;
    bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    const std::vector<StyleEntry>& Styles() const { return _styles; }
    int SelectedStyle() const { return _selectedStyle; }
    // Picks a style as the style button's palette does.
    void PickStyle(int entry);

private:
    void ApplyKindVisibility();
    ovBitmap StylePicture(int entry, int width) const;

    LineBase* _line;
    std::vector<StyleEntry> _styles;
    int _selectedStyle = 0;
    int _tipRange = -1;
    std::unique_ptr<PalettePopup> _stylePopup;
};

class DlgGlissandoLine : public TDialog<DlgGlissandoLine>
{
public:
    explicit DlgGlissandoLine(GlissandoLine* line);
    bool OnInitDialog() override;
    void DataExchange() override;

private:
    GlissandoLine* _line;
};

class DlgPedalLine : public TDialog<DlgPedalLine>
{
public:
    explicit DlgPedalLine(PedalLine* line);
    bool OnInitDialog() override;
    void DataExchange() override;

    // The radio index of a start or end sign and back.
    static int StartIndexOf(int sign);
    static int StartSignOf(int index);
    static int EndIndexOf(int sign);
    static int EndSignOf(int index);

private:
    PedalLine* _line;
};

class DlgDashLine : public TDialog<DlgDashLine>
{
public:
    explicit DlgDashLine(DashLine* line);
    bool OnInitDialog() override;

private:
    DashLine* _line;
};
