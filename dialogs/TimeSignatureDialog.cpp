// TimeSignatureDialog.cpp: the time-signature dialog.
#include "dialogs/TimeSignatureDialog.h"

#include "Lib/ODButton.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/PaletteWidgets.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"

namespace {

// Every byte a kind does not use is 4 in the presets.
Meter MeterOf(int kind, int numerator, int denominator)
{
    return Meter(kind, numerator, denominator, 4, 4, 4, 4);
}

const Meter kTimePresets[DlgTimeSignature::kPresetCount] = {
    MeterOf(1, 2, 2), MeterOf(1, 3, 2), MeterOf(2, 4, 4), MeterOf(3, 2, 2), MeterOf(1, 2, 4),  MeterOf(1, 3, 4),
    MeterOf(1, 4, 4), MeterOf(1, 6, 4), MeterOf(1, 3, 8), MeterOf(1, 4, 8), MeterOf(1, 6, 8), MeterOf(1, 12, 8),
};

// The kinds of the details pages 2 to 6 and how each is written.
const int kPageKinds[DlgTimeSignature::kKindCount] = {1, 5, 6, 7, 8};
const char* const kKindTexts[DlgTimeSignature::kKindCount] = {"n/d", "a+b/d", "a+b+c/d", "a/b+c/d", "a/b+c/d+e/f"};

const SizeSpec kNumberButton{30, 0, 20, 0};
const SizeSpec kPresetButton{40, 0, 40, 0};
const int kDenominatorChoices[] = {1, 2, 4, 8, 16, 32};

// The music font's common-time and cut-time signs.
const char* const kCommonTimeGlyph = "\xEE\x82\x8A";
const char* const kCutTimeGlyph = "\xEE\x82\x8B";

} // namespace

int& TimeSignatureDialogPage()
{
    static int page = 0;
    return page;
}

const Meter& DlgTimeSignature::Preset(int position)
{
    return kTimePresets[position];
}

int DlgTimeSignature::PageOfKind(int kind)
{
    for (int i = 0; i < kKindCount; ++i)
        if (kPageKinds[i] == kind)
            return 2 + i;
    return 0;
}

std::string DlgTimeSignature::PresetText(int position)
{
    const Meter& m = kTimePresets[position];
    return std::to_string(m._num[0]) + "/" + std::to_string(m._den[0]);
}

DlgTimeSignature::DlgTimeSignature(const Meter& meter, int display) : _meter(meter), _display(display), _given(meter)
{
    _buttonKind = 0;
    SetTitle(_7_("Time Signature", "Taktart", "", "", "", "", ""));
    BuildTemplate();
}

DlgTimeSignature::~DlgTimeSignature() = default;

void DlgTimeSignature::AddNumberButton(int page, bool denominator, int index)
{
    const std::string name = std::string(denominator ? "den" : "num") + std::to_string(page) + std::to_string(index);
    AddSpace(0, 1);
    ovODButton* button = AddODButton(name, "", kNumberButton);
    AddSpace(0, 1);
    auto popup = std::make_unique<PalettePopup>(_window.Handle());
    if (denominator) {
        popup->SetRows(1);
        for (int value : kDenominatorChoices)
            popup->AddText(std::to_string(value), value);
    } else {
        popup->SetRows(4);
        for (int value = 1; value <= 24; ++value)
            popup->AddText(std::to_string(value), value);
    }
    button->Controller()->SetArrowStyle(2);
    button->Controller()->SetPopup(popup->AsButtonPopup());
    _popups.push_back(std::move(popup));
    _bindings.push_back(Binding{name, page, denominator, index});
}

bool DlgTimeSignature::OnInitDialog()
{
    _bindings.clear();
    _popups.clear();
    BeginLayout();
    {
        SetPagesFrom(0);
        MarginScope frame(*this, 17, 17);
        BeginVBox(10, 10);
        BoxScope all(*this);
        {
            BeginGroupVBox(_7_("Direct choice", "Direktwahl", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            for (int row = 0; row < 3; ++row) {
                if (row)
                    AddSpace(0, 3);
                BeginHBox(10, 10);
                BoxScope line(*this);
                for (int column = 0; column < 4; ++column) {
                    const int position = row * 4 + column;
                    const std::string name = "preset" + std::to_string(position);
                    const int kind = kTimePresets[position]._kind;
                    if (kind == 2 || kind == 3)
                        AddGroupBitmapButton(name,
                                             DrawLabelPicture(kind == 2 ? kCommonTimeGlyph : kCutTimeGlyph, 36, 36, true),
                                             kPresetButton, "meter");
                    else
                        AddGroupTextButton(name, PresetText(position), kPresetButton, "meter");
                    AddSpace(3, 0);
                }
            }
        }
        SetPageOnly(0);
        AddButton("lay1", "\xBB", {0, 1, 20, 0});
        SetPagesFrom(1);
        AddButton("lay0", "\xAB", {0, 1, 20, 0});
        AddSpace(0, 6);
        {
            BeginGroupVBox(_7_("Details", "Details", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            for (int page = 2; page <= 6; ++page) {
                SetPageOnly(page);
                const int kind = kPageKinds[page - 2];
                BeginHBox(10, 10);
                BoxScope row(*this);
                AddSpace(0, 1);
                if (kind == 1 || kind == 5 || kind == 6) {
                    // The numerators added in a row above the one denominator.
                    BeginVBox(10, 10);
                    BoxScope column(*this);
                    {
                        BeginHBox(10, 10);
                        BoxScope numerators(*this);
                        const int count = kind == 1 ? 1 : kind == 5 ? 2 : 3;
                        for (int i = 0; i < count; ++i) {
                            if (i)
                                AddStatic("", "+", {15, 0, 20, 0});
                            AddNumberButton(page, false, i);
                        }
                    }
                    AddSpace(0, 3);
                    BeginHBox(10, 10);
                    BoxScope denominator(*this);
                    AddNumberButton(page, true, 0);
                } else {
                    // Fractions side by side with "+" between them.
                    const int count = kind == 7 ? 2 : 3;
                    for (int i = 0; i < count; ++i) {
                        if (i)
                            AddStatic("", "+", {15, 0, 20, 0});
                        BeginVBox(10, 10);
                        BoxScope fraction(*this);
                        AddNumberButton(page, false, i);
                        AddSpace(0, 3);
                        AddNumberButton(page, true, i);
                    }
                }
                AddSpace(0, 1);
            }
        }
        SetPagesFrom(1);
        {
            BeginHBox(10, 10);
            BoxScope kinds(*this);
            for (int i = 0; i < kKindCount; ++i)
                AddToggleTextButton("kind" + std::to_string(i), kKindTexts[i], {0, 1, 20, 0});
        }
        AddSpace(0, 15);
        {
            BeginHBox(10, 10);
            BoxScope buttons(*this);
            AddSpace(0, 1);
            AddDefaultButton("IDOK", "OK", {70, 0, 25, 0});
            AddSpace(10, 0);
            AddButton("IDCANCEL", CancelText(), {70, 0, 25, 0});
        }
        SetPagesFrom(0);
    }
    EndLayout(0);
    const bool result = ovDialog::OnInitDialog();
    ShowPage(_page);
    return result;
}

std::uint8_t& DlgTimeSignature::BoundByte(const Binding& b)
{
    return b.denominator ? _meter._den[b.index] : _meter._num[b.index];
}

void DlgTimeSignature::ShowPage(int page)
{
    _page = page;
    for (const Binding& b : _bindings)
        if (b.page == page)
            SetWindowText(GetItem(b.button), std::to_string(BoundByte(b)));
    if (page >= 2)
        _meter._kind = static_cast<std::uint8_t>(kPageKinds[page - 2]);
    SwitchLayer(page);
    for (int i = 0; i < kKindCount; ++i)
        if (ovODButton* button = GetODButton("kind" + std::to_string(i)))
            button->Controller()->SetSelected(page - 2 == i);
}

void DlgTimeSignature::SyncPreset()
{
    int found = -1;
    for (int i = 0; i < kPresetCount && found < 0; ++i)
        if (kTimePresets[i] == _meter)
            found = i;
    if (found >= 0) {
        SetGroupSelection("meter", found);
        return;
    }
    const int shown = GetGroupSelection("meter");
    if (ovODButton* button = shown >= 0 ? GetODButton("preset" + std::to_string(shown)) : nullptr)
        button->Controller()->Deselect();
}

void DlgTimeSignature::DataExchange()
{
    if (_exchangeMode != 1)
        return;
    int found = -1;
    for (int i = 0; i < kPresetCount && found < 0; ++i)
        if (kTimePresets[i] == _meter)
            found = i;
    if (found >= 0)
        SetGroupSelection("meter", found);
    int page = 0;
    if (found < 0 || TimeSignatureDialogPage() >= 2) {
        page = PageOfKind(_meter._kind);
        TimeSignatureDialogPage() = page;
    }
    _page = page;
}

void DlgTimeSignature::PickNumber(const std::string& button, int value)
{
    for (const Binding& b : _bindings)
        if (b.button == button && b.page == _page) {
            SetWindowText(GetItem(b.button), std::to_string(value));
            BoundByte(b) = static_cast<std::uint8_t>(value);
            SyncPreset();
            return;
        }
}

bool DlgTimeSignature::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg != kButtonPopupClosed)
        return ovDialog::OnUserMessage(msg, wParam, lParam, result);
    for (size_t i = 0; i < _bindings.size(); ++i)
        if (GetId(_bindings[i].button) == static_cast<int>(wParam)) {
            const int value = _popups[i]->SelectedValue();
            if (value > 0)
                PickNumber(_bindings[i].button, value);
            return true;
        }
    return true;
}

bool DlgTimeSignature::OnCommand(int id, int notifyCode)
{
    if (notifyCode != BN_CLICKED)
        return ovDialog::OnCommand(id, notifyCode);
    if (id == GetId("IDOK") || id == IDOK) {
        _exchangeMode = 2;
        DataExchange();
        EndDialog(1);
        return true;
    }
    if (id == GetId("IDCANCEL") || id == IDCANCEL) {
        _meter = _given;
        EndDialog(0);
        return true;
    }
    if (id == GetId("lay1")) {
        TimeSignatureDialogPage() = 2;
        ShowPage(2);
        return true;
    }
    if (id == GetId("lay0")) {
        TimeSignatureDialogPage() = 0;
        ShowPage(0);
        return true;
    }
    for (int i = 0; i < kKindCount; ++i)
        if (id == GetId("kind" + std::to_string(i))) {
            TimeSignatureDialogPage() = 2 + i;
            ShowPage(2 + i);
            SyncPreset();
            return true;
        }
    for (int i = 0; i < kPresetCount; ++i)
        if (id == GetId("preset" + std::to_string(i))) {
            _meter = kTimePresets[i];
            if (TimeSignatureDialogPage() == 0) {
                SetGroupSelection("meter", i);
                _exchangeMode = 2;
                DataExchange();
                OnOK();
                return true;
            }
            TimeSignatureDialogPage() = 2;
            ShowPage(2);
            // Common and cut time stay signs while their numbers are shown.
            _meter._kind = kTimePresets[i]._kind;
            SetGroupSelection("meter", i);
            return true;
        }
    return ovDialog::OnCommand(id, notifyCode);
}
