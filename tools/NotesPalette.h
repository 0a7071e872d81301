// NotesPalette.h: the state of the notes page of the palette apart from its
// window: what note value, dots, tuplet, size, grace options and head shape
// the note template gets from clicks and keys, and which of the four modes
// (tie, slur, bar repeat, multibar rest) replaces the note tool. The page
// window shows this state and installs the base tool it names.
#pragma once

#include <cstdint>

class EventData;

// The ten tuplets of the tuplet buttons: {numerator, denominator}; the label
// of an entry is its denominator.
struct PaletteTuplet
{
    int numerator;
    int denominator;
    const char* label;
};
inline constexpr int kPaletteTupletCount = 10;
extern const PaletteTuplet kPaletteTuplets[kPaletteTupletCount];

class NotesPalette
{
public:
    enum Mode : int { kNoMode = 0, kTieMode, kSlurMode, kRepeatMode, kMultibarRestMode };
    // Note sizes of the template.
    enum Size : int { kNormalSize = 0, kGraceSize = 1, kCueSize = 2 };
    static constexpr int kValueButtons = 7;

    explicit NotesPalette(EventData& templ);

    // Reads "longestValue", "classicInput", "simpleVal" and "tripleDots"
    // (when the page window is made).
    void ReadSettings();

    // A note value chosen by button or key position k (0 to 6); `restRow`:
    // a key of the second row in classic mode; `shift`: Shift is held;
    // `now`: the tick count. Returns the mode that ended (kNoMode when none).
    Mode ChooseValue(int k, bool key, bool restRow, bool shift, uint32_t now);
    // Dot button or key n (1 to 3).
    void ChooseDots(int n);
    // Tuplet button of slot 0 ("tup") or 1 ("tup5").
    void PressTuplet(int slot);
    // An entry picked in the popup of "tup5".
    void PickTuplet(int entry);
    void SetHeadShape(int shape);
    void SetNormalSize();
    void SetCueSize();
    // Grace note: kind 1, grace size, the slashed and slur options from the boxes.
    void SetGrace(bool slashBox, bool slurBox);
    void SetSlashed(bool on);
    void SetGraceSlur(bool on) { _graceSlur = on; }
    // Turns a mode on (or off when it is on); the others go off. Returns
    // whether the mode is now on.
    bool ToggleMode(Mode mode);
    // All modes off, head shape 0, normal size, grace flags cleared.
    void Reset();

    // The sound of a mode turned on or off; null for none. "notiebeep"
    // silences the tie and slur sounds.
    static const char* ModeSound(Mode mode, bool on);

    // What a computer key does on the page, by its row and place on the
    // keyboard (the caller finds them in the current layout).
    enum KeyAction : int {
        kKeyNone = 0,     // not handled
        kKeyValue,        // a note value (position), rest in classic mode's second row
        kKeyDots,         // dots 1 to 3
        kKeyTie,
        kKeySlur,
        kKeyNormal,
        kKeyCue,
        kKeyGrace,
        kKeySlash,
        kKeyGraceSlur,
        kKeyRepeat,
        kKeyHandledOnly,  // used, nothing to do
        kKeyHead,         // a head shape (position)
    };
    KeyAction ActionOfKey(int row, int position) const;

    // -- state read by the page
    EventData& Template() const { return _template; }
    int FirstValueIndex() const { return _firstValueIndex; }
    bool ClassicInput() const { return _classic; }
    bool SimpleValues() const { return _simpleVal; }
    int MaxDots() const { return _maxDots; }
    Mode CurrentMode() const { return _mode; }
    int ActiveSlot() const { return _activeSlot; }
    int LastSlot() const { return _lastSlot; }
    int LastDots() const { return _lastDots; }
    bool GraceSlur() const { return _graceSlur; }
    int HeadShape() const;
    int Dots() const;
    int Nominal() const;
    bool IsRest() const;
    int NoteSize() const;
    bool IsGrace() const;
    bool IsSlashed() const;
    // The entry (in kPaletteTuplets) a slot holds; slot 0 never changes.
    static int SlotEntry(int slot) { return slot == 0 ? 1 : _slot1Entry; }
    static void SetSlotEntryForTests(int entry) { _slot1Entry = entry; }

    static constexpr uint32_t kQuickClickMs = 100;
    static constexpr uint32_t kRepeatChoiceMs = 500;

private:
    void ApplySlot(int slot);

    EventData& _template;
    int _firstValueIndex = 2;
    bool _classic = false;
    bool _simpleVal = false;
    int _maxDots = 2;
    Mode _mode = kNoMode;
    int _activeSlot = -1;
    int _lastSlot = 0;
    uint32_t _lastChoice = 0;
    bool _chosenOnce = false;
    int _lastDots = 1;
    bool _graceSlur = false;
    // The second tuplet slot is the program's, as the popup's pick.
    static inline int _slot1Entry = 3;
};
