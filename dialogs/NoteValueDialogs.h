// NoteValueDialogs.h: the small choosers of note values and note heads: a
// plain note value from the whole note to the 128th, a note or rest symbol
// to insert into a text, and one of eight note-head kinds. None of them
// changes the document: the caller applies the choice after a result of 1.
#pragma once

#include "Lib/Bitmap.h"
#include "Lib/Dialog.h"
#include "core/MusicTerms/NoteValue.h"

#include "Lib/WinController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The picture of a plain note value (nominal 3 whole to 10 128th) or of its
// rest, as the choosers show it.
ovBitmap NoteValueChooserPicture(int nominal, bool rest);

class DlgNoteValue : public TDialog<DlgNoteValue>
{
public:
    static constexpr int kFirstNominal = 3;
    static constexpr int kValueCount = 8;

    // `value` is the caller's: after OK a plain value (no dots, ratio 1:1).
    explicit DlgNoteValue(NoteValue* value);
    bool OnInitDialog() override;
    void DataExchange() override;

private:
    NoteValue* _value;
};

// The code of the note symbol chosen last in the run: 2 half, 4 quarter,
// 8 eighth note; 3, 5, 9 the rests of those values.
int& InsertNoteCode();

class DlgInsertNote : public TDialog<DlgInsertNote>
{
public:
    static constexpr int kChoiceCount = 6;

    DlgInsertNote();
    bool OnInitDialog() override;
    void DataExchange() override;

    // Button position 0..5 of a code and back; -1 / 4 for others.
    static int PositionOfCode(int code);
    static int CodeOfPosition(int position);
};

// Draws the rows of the note-head list: each kind's picture and its name,
// the ink white on the selection colour in the selected row.
class NoteHeadListBoxController : public WinSubController
{
public:
    static constexpr int kRows = 8;
    NoteHeadListBoxController();
    bool OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status) override;
    bool OnReflectMeasureItem(MEASUREITEMSTRUCT* item, int* status) override;

private:
    std::vector<ovBitmap> _pictures;   // one per row, the row index is the kind
};

class DlgNotehead : public TDialog<DlgNotehead>
{
public:
    static constexpr int kHeadKinds = NoteHeadListBoxController::kRows;

    // `kind` is the caller's note-head byte; after OK it holds the chosen kind.
    explicit DlgNotehead(std::uint8_t* kind);
    ~DlgNotehead() override;
    bool OnInitDialog() override;
    void DataExchange() override;

    // The row name of a kind in the program's language.
    static std::string HeadName(int kind);

private:
    std::uint8_t* _kind;
    std::unique_ptr<NoteHeadListBoxController> _rows;
};
