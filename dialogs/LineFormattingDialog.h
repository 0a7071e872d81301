// LineFormattingDialog.h: how the active piece is broken into systems and
// how its systems are indented: the line-break mode, the bar stretch, the
// fixed bars per system, the forced and suppressed line breaks and the left
// and right indentations. OK is one undo step "Change piece-fixing" (also
// without a change); Cancel leaves the piece as it was. DlgLinebreaks shows
// the two halves on two tab pages, DlgLinebreaks_ side by side.
#pragma once

#include "Lib/Dialog.h"

#include <string>
#include <vector>

class Piece;

class DlgLinebreaks : public TDialog<DlgLinebreaks>
{
public:
    // `page` 0 line breaks, 1 indentation, -1 the page shown last in this run.
    DlgLinebreaks(Piece& piece, int page);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;
    bool OnTabChanging(int tabControlId) override;
    void OnPageShown(int tabControlId) override;

    // Offers an indentation list as text ("20,10,5", millimetres) for
    // editing; false when the user cancels. The program asks with a prompt.
    virtual bool EditIndentationText(std::string& text);

    // The tab page shown when the dialog was last closed in this run.
    static int RememberedPage();

    // "4,6,3" as typed into the list of fixed lines: the numbers, a part
    // that is no number giving 0.
    static std::vector<int> ParseLineBars(const std::string& text);
    // The fixed lines cut to a piece of `bars` bars.
    static std::vector<int> CutLineBars(std::vector<int> lines, int bars);
    // True for an empty list or one whose every entry is 1 or more; the
    // message for any other.
    static bool LineBarsTextValid(const std::string& text);
    static const char* InvalidLineBarsMessage();
    // An indentation list as the prompt shows it (millimetres joined by ",")
    // and read back from it (an empty or unreadable part giving 0).
    static std::string IndentationText(const std::vector<int>& hundredths);
    static std::vector<int> ParseIndentationText(const std::string& text);
    // The displayed numbers of the bars marked `mark` (1 forced, -1
    // suppressed), joined by a blank.
    static std::string BreakMarkText(const Piece& piece, int mark);
    // Clears every mark, then marks the bars listed in `breaks` (forced) and
    // `noBreaks` (suppressed); numbers that name no bar after the first and
    // before the end are left out.
    static void SetLineBreakMarks(Piece& piece, const std::string& breaks, const std::string& noBreaks);

protected:
    DlgLinebreaks(Piece& piece, int page, bool sideBySide);

private:
    void BuildBreaksHalf();
    void BuildIndentationHalf();
    void UpdateEnabled();
    void LoadIndentFields();
    void Apply();

    Piece& _piece;
    int _page;
    bool _sideBySide;
    std::vector<int> _leftIndent;
    std::vector<int> _rightIndent;
};

class DlgLinebreaks_ : public DlgLinebreaks
{
public:
    DlgLinebreaks_(Piece& piece, int page) : DlgLinebreaks(piece, page, true) {}
    std::string GetClassName() const override { return RunTimeClassName(typeid(DlgLinebreaks_)); }
    void SaveScreenshot() override { SaveDialogPicture(*this); }
};

// The line formatting command: with Ctrl held (or once Ctrl was held in
// this run) the side-by-side variant. Returns DoModal's result.
int RunLineFormatting(Piece& piece, bool ctrlHeld);
