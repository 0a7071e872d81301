// EngravingOptionsDialog.h: the engraving settings of one piece as a book of
// pages (staff heights, clefs, keys and meters, the initial barline, staff
// names, empty staves, rests, chord symbols, note heads, stems, beams over
// rests, the comment and, with the 2.0 switch, the script and the
// table-of-contents entry). OK is one undo step "Change formatting options";
// Cancel leaves the piece as it was, also after "Delete all Tempochanges".
#pragma once

#include "Lib/Dialog.h"
#include "text/TextFont.h"

#include <string>

class Doc;
class Piece;

class DlgEngravingOptions : public TDialog<DlgEngravingOptions>
{
public:
    // The pages in list order.
    enum Page
    {
        kPageStaves = 0,
        kPageClefMeterKey = 1,
        kPageBarline = 2,
        kPagePartNames = 3,
        kPageEmptyStaves = 4,
        kPageRests = 5,
        kPageChordSymbols = 6,
        kPageNoteHeads = 7,
        kPageStems = 8,
        kPageBeams = 9,
        kPageComment = 10,
        kPageTempo = 11,
        kPageScript = 12,
        kPageToc = 13,
    };

    // `page` 0 or more becomes the remembered page; -1 shows the page shown
    // last in this run.
    DlgEngravingOptions(Piece& piece, int page);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The page shown now (its list index).
    int ShownPage() const { return _shownPage; }
    void ShowPage(int page);
    int PageCount() const { return _withScriptPages ? 14 : 12; }
    // The page shown last in this run (0 at the start).
    static int RememberedPage();
    static void ForgetRememberedPage();

    // The chord form that the major (`major` true) or diminished button offers
    // as its entry `index` (0 to 7), as the button shows it.
    static std::string ChordFormText(bool major, int index);
    // Asks for one of the eight forms of a chord button; -1 for none. The
    // program asks with a popup menu at the button.
    virtual int ChooseChordForm(const std::string& button, bool major, int current);

    // The staff height in the field after one step of the "+" or "-" button;
    // -1 when the step is refused (a problem is reported). With `fine` the
    // step is 0.1 mm without a limit.
    static int StepStaffHeight(int hundredths, bool up, bool fine);

private:
    void BuildPages();
    void Apply();
    void Step(const std::string& field, bool up);
    void ChooseChordFont();

    Piece& _piece;
    bool _withScriptPages = false;
    int _shownPage = 0;
    int _majorForm = 0;
    int _dimForm = 0;
    bool _deleteTempoChanges = false;
    TextFont _chordFont;
    TextFont _loadedChordFont;
};

// Runs the dialog on `piece` of `doc` showing `page`; after OK the piece is
// rebuilt and the document formatted again. Returns DoModal's result.
int RunEngravingOptions(Doc& doc, Piece& piece, int page);
