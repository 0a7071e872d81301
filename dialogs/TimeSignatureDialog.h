// TimeSignatureDialog.h: the chooser of a meter: twelve presets in the
// compact layout (one click chooses and closes), and in the extended layout
// the kinds (simple, added numerators, added fractions) with every number
// picked from a palette. It edits a working copy; the caller applies it.
#pragma once

#include "Lib/Dialog.h"
#include "core/MusicTerms/Meter.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class PalettePopup;

// The page the time-signature dialog showed last in the run: 0 compact,
// 2 to 6 the details of a kind.
int& TimeSignatureDialogPage();

class DlgTimeSignature : public TDialog<DlgTimeSignature>
{
public:
    static constexpr int kPresetCount = 12;
    static constexpr int kKindCount = 5;

    DlgTimeSignature(const Meter& meter, int display);
    ~DlgTimeSignature() override;
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;
    bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    static const Meter& Preset(int position);
    // The details page of a meter kind (0 for the kinds without one).
    static int PageOfKind(int kind);
    // The caption a preset's button shows.
    static std::string PresetText(int position);

    // What a pick of `value` in a number button's palette does (tests stand
    // in for the mouse).
    void PickNumber(const std::string& button, int value);
    int ShownPage() const { return _page; }

    Meter _meter;     // the working meter: the result
    int _display;

private:
    struct Binding
    {
        std::string button;
        int page = 0;
        bool denominator = false;
        int index = 0;
    };
    void ShowPage(int page);
    void SyncPreset();
    void AddNumberButton(int page, bool denominator, int index);
    std::uint8_t& BoundByte(const Binding& b);

    Meter _given;
    int _page = 0;
    std::vector<Binding> _bindings;
    std::vector<std::unique_ptr<PalettePopup>> _popups;
};
