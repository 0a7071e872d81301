// BarlineDialog.h: the settings of one bar's barline: its type, whether the
// meter, key, clefs and system brackets show there, and a key or meter change
// starting at the bar. A compact layout offers the six common barlines (one
// click applies and closes); the extended one all thirteen and the other
// settings. Everything is applied in one undo step, "Change barline-settings".
#pragma once

#include "Lib/Dialog.h"
#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/Meter.h"

#include <string>

class Piece;

class DlgBarline : public TDialog<DlgBarline>
{
public:
    static constexpr int kPositions = 13;
    static constexpr int kCompactPositions = 6;

    DlgBarline(Piece& piece, int bar);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The barline type code of a picture position; -1 outside the table.
    static int CodeOfPosition(int position);
    // The position that shows a code; -1 for a code no picture shows.
    static int PositionOfCode(int code);
    // The two lines a barline's button shows: its Oxel token and its name.
    static std::string ButtonText(int code);
    // The key and meter texts: the bar's value, for a later bar the previous
    // bar's value and " ==> " before a different new one.
    std::string KeyText() const;
    std::string MeterText() const;

    // The layout chosen last, for the run: 0 compact, 1 extended.
    static int _layout;

    // Chooser seams for the tests and for the time-signature dialog: the new
    // value after OK, false after Cancel.
    using KeyChooser = bool (*)(int current, int& chosen);
    using MeterChooser = bool (*)(const Meter& current, Meter& chosen);
    static void SetKeyChooser(KeyChooser chooser);
    static void SetMeterChooser(MeterChooser chooser);

    // Whether OK sets only the bar line's type and how its bar shows its meter, key, clef and
    // brace (no new key or meter): only the bars beside the line change.
    bool ChangesOnlyTheBarline() const;

    bool _keyChanged = false;
    Key _newKey;
    bool _meterChanged = false;
    Meter _newMeter;

private:
    void Apply();
    void ChooseKey();
    void ChooseMeter();
    void SelectPosition(int position);

    Piece& _piece;
    int _bar;
};
