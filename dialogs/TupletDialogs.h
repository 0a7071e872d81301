// TupletDialogs.h: a tuplet's ratio, unit, indication, bracket and digit
// position (applied as one undo step), and a note's tremolo stroke value
// (a working copy its caller applies).
#pragma once

#include "Lib/Dialog.h"
#include "core/MusicTerms/NoteValue.h"

#include <cstdint>
#include <memory>

class NoteEvent;
class PalettePopup;
class Tuplet;

// Whether two tuplet values (d, n, unit) are the same.
bool TupletValueEquals(const std::uint8_t a[3], const std::uint8_t b[3]);

// The controls both ratio dialogs share: the combo fields "n" and "d" and
// the picture button "beat" showing the unit note value, whose palette
// offers a row of note values.
class RatioControls
{
public:
    explicit RatioControls(ovDialog& dialog);
    ~RatioControls();

    // The group row "Notevalue:" with "n" above "d" and "beat" showing
    // `nominal`; the palette offers `count` values from `firstNominal`.
    void AddRow(int firstNominal, int count, int nominal);
    // The number lists of "n" and "d" ("2" to "11"); after EndLayout.
    void FillLists();
    // The number typed into a ratio field; `previous` for 0, a text that is
    // no number, or a number that does not fit the ratio byte.
    std::uint8_t Field(const char* name, std::uint8_t previous) const;
    void SetField(const char* name, int value) const;
    // A pick reported by the palette of "beat": the button shows it.
    bool OnUserMessage(UINT msg, WPARAM wParam);
    // What a pick in the palette does (tests stand in for the mouse).
    void PickCell(int cell);
    // The palette cell picked last; -1 while none was picked.
    int PickedCell() const { return _picked; }

private:
    ovDialog& _dialog;
    std::unique_ptr<PalettePopup> _palette;
    int _firstNominal = 3;
    int _picked = -1;
};

class DlgTuplet : public TDialog<DlgTuplet>
{
public:
    explicit DlgTuplet(Tuplet* tuplet);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    RatioControls _ratio{*this};

    // The tuplet the dialog edits (a changed ratio replaces it).
    Tuplet* GetTuplet() const { return _tuplet; }

private:
    Tuplet* _tuplet;
    std::int8_t _figure = 1;
    std::int8_t _bracket = 1;
    std::int8_t _digitBeside = 0;
    std::uint8_t _locSetting = 0;
    std::uint8_t _d = 2;
    std::uint8_t _n = 3;
    std::uint8_t _unit = 6;
};

class DlgTremolo : public TDialog<DlgTremolo>
{
public:
    explicit DlgTremolo(NoteEvent* event);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    RatioControls _ratio{*this};

    // The stroke value as the dialog left it; the caller compares and sets it.
    NoteValue _value{3, 0, 1, 1};

private:
    NoteEvent* _event;
};
