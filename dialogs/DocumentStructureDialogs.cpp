// DocumentStructureDialogs.cpp: the table-of-contents, join and split dialogs.
#include "dialogs/DocumentStructureDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "document/Doc.h"
#include "document/DocCommandMethods.h"
#include "document/Piece.h"
#include "document/VerticalJoin.h"
#include "platform/UiServices.h"
#include "text/VText.h"

#include <sstream>
#include <vector>

namespace {

int g_tocSortOrder = 1;   // 0 alphabetic, 1 page order
int g_tocNumbered = 0;
int g_joinKind = 0;
bool g_joinCountShown = false;
int g_joinCount = 2;
int g_splitPosition = -1;
DlgSplitPiece::BarShower g_splitBarShower = nullptr;

bool StructureExtendedFunctions()
{
    return ovGetApp() && ovGetApp()->_extendedFunctions;
}

std::vector<int> SplitBarNumbers(const std::string& text)
{
    std::vector<int> numbers;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ','))
        if (part.find_first_not_of(" \t") != std::string::npos)
            numbers.push_back(Val(part));
    return numbers;
}

} // namespace

// -- table of contents

bool DlgCreateTableOfContents::Alphabetic()
{
    return g_tocSortOrder != 1;
}

bool DlgCreateTableOfContents::Numbered()
{
    return g_tocNumbered != 0;
}

void DlgCreateTableOfContents::ForgetChoices()
{
    g_tocSortOrder = 1;
    g_tocNumbered = 0;
}

DlgCreateTableOfContents::DlgCreateTableOfContents(Doc& doc) : _doc(doc)
{
    if (const VText* table = doc.FindContentsText()) {
        _hasTable = true;
        _replace = 1;
        g_tocSortOrder = (table->_flags & 0x02) ? 0 : 1;
    }
    Init(_7_("Create Table of Contents", "Inhaltsverzeichnis erzeugen", "", "", "", "", ""));
}

bool DlgCreateTableOfContents::OnInitDialog()
{
    BeginLayout();
    for (const char* line :
         {_7_("A list of all piece-titles and their pagenumbers is generated.",
              "Es wird eine Liste aller St\xFC" "cktitel mit ihren Seitenzahlen erzeugt.", "", "", "", "", ""),
          _7_("The table of content will be created as a text-paragraph and appended ",
              "Das Inhaltsverzeichnis wird als Textabsatz erzeugt und an das Ende ", "", "", "", "", ""),
          _7_("to the end of the document. It can be moved to an arbitrary position ",
              "des Dokuments angeh\xE4ngt. Es kann an eine beliebige Stelle verschoben werden ", "", "", "", "", ""),
          _7_("(see dialog Document -> Edit contents...)", "(siehe Dialog Dokument -> Inhalt bearbeiten...)", "", "",
              "", "", ""),
          _7_("If the pagenumbers are changed, the TOC has to be created again.",
              "\xC4ndern sich die Seitenzahlen, muss das Verzeichnis neu erzeugt werden.", "", "", "", "", "")})
        AddStatic("", line, {});
    AddSpace(10, 0);
    AddStatic("", _7_("Which order shall be applied to the entries?", "In welcher Reihenfolge sollen die Eintr\xE4ge stehen?",
                      "", "", "", "", ""),
              {});
    AddSpace(6, 0);
    AddGroupRadio("a", _7_("alpha&betic order", "alpha&betisch", "", "", "", "", ""), {});
    AddSpace(3, 0);
    AddGroupRadio("a", _7_("&page order", "nach &Seiten", "", "", "", "", ""), {});
    AddSpace(10, 0);
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(10, 0);
        AddCheckbox("rep", _7_("Replace existing table of content", "Vorhandenes Inhaltsverzeichnis ersetzen", "", "",
                               "", "", ""),
                    {});
    }
    if (StructureExtendedFunctions()) {
        AddSpace(10, 0);
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(10, 0);
        AddCheckbox("num", _7_("Number the entries", "Eintr\xE4ge nummerieren", "", "", "", "", ""), {});
    }
    EndLayout();
    const bool ok = ovDialog::OnInitDialog();
    EnableWindow(GetItem("rep"), _hasTable);
    return ok;
}

void DlgCreateTableOfContents::DataExchange()
{
    if (_exchangeMode == 1)
        SetGroupSelection("a", g_tocSortOrder);
    else if (_exchangeMode == 2 && GetGroupSelection("a") >= 0)
        g_tocSortOrder = GetGroupSelection("a");
    ExchangeCheck("rep", _replace);
    if (!_hasTable)
        _replace = 0;
    if (StructureExtendedFunctions())
        ExchangeCheck("num", g_tocNumbered);
}

// -- joining pieces

int DlgJoinPieces::Kind()
{
    return g_joinKind;
}

int DlgJoinPieces::Count()
{
    return g_joinCount;
}

bool DlgJoinPieces::CountShown()
{
    return g_joinCountShown;
}

void DlgJoinPieces::ForgetChoices()
{
    g_joinKind = 0;
    g_joinCountShown = false;
    g_joinCount = 2;
}

DlgJoinPieces::DlgJoinPieces(Doc& doc) : _doc(doc)
{
    if (TheUi().IsShiftDown())
        g_joinCountShown = true;
    Init(_7_("Join pieces", "St\xFC" "cke verbinden", "", "", "", "", ""));
}

bool DlgJoinPieces::OnInitDialog()
{
    BeginLayout();
    AddStatic("", _7_("In which way shall the pieces be joined?", "Wie sollen die St\xFC" "cke verbunden werden?", "", "",
                      "", "", ""),
              {});
    AddSpace(10, 0);
    AddGroupRadio("a", _7_("Concat pieces ('medley-function')", "St\xFC" "cke aneinanderh\xE4ngen ('Medley-Funktion')", "",
                           "", "", "", ""),
                  {});
    AddSpace(10, 0);
    AddGroupRadio("a", _7_("Merge staves", "Systeme zusammenf\xFChren", "", "", "", "", ""), {});
    if (g_joinCountShown) {
        AddSpace(20, 0);
        AddStatic("", _7_("How many pieces shall be joined?", "Wie viele St\xFC" "cke sollen verbunden werden?", "", "",
                          "", "", ""),
                  {});
        AddSpace(3, 0);
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddLabeledEdit("num", _7_("Number: ", "Anzahl: ", "", "", "", "", ""), 50, 0);
        AddSpace(0, 1);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgJoinPieces::DataExchange()
{
    if (g_joinCountShown)
        ExchangeInt("num", g_joinCount);
    if (_exchangeMode == 1)
        SetGroupSelection("a", g_joinKind);
    else if (_exchangeMode == 2 && GetGroupSelection("a") >= 0)
        g_joinKind = GetGroupSelection("a");
}

namespace {

// After OK in the join dialog: the count made valid (and kept), and whether
// the join would change the document: for stacking, whether the staves fit;
// for appending, whether a next piece follows and fits. A refusal is said
// here, so that a refused join makes no undo step.
bool JoinCanGoOn(Doc& doc)
{
    if (g_joinCount <= 0 || g_joinCount > doc.NumPieces())
        g_joinCount = doc.NumPieces();
    if (g_joinKind == 1) {
        const CommentedBool stack = CheckJoinVertically(doc, g_joinCount);
        if (!stack.ok && !stack.comment.empty())
            ShowMessageF("%s", stack.comment.c_str());
        return stack.ok;
    }
    const char* refused = _7_("Pieces cannot be linked! Reason:\n",
                              "St\xFC" "cke k\xF6nnen nicht verbunden werden! Grund:\n", "", "", "", "", "");
    const int active = doc.GetActivePieceIndex();
    const int next = doc.NextPieceOnPages();
    if (active < 0 || next < 0) {
        ShowMessageF("%s%s", refused,
                     _7_("There is no piece following the active piece.",
                         "Hinter dem aktuellen St\xFC" "ck folgt keins mehr.", "", "", "", "", ""));
        return false;
    }
    const CommentedInt fits = doc.GetPiece(active)->CheckCompatible(*doc.GetPiece(next));
    if (fits.code != 0) {
        ShowMessageF("%s%s", refused, fits.comment.c_str());
        return false;
    }
    return true;
}

} // namespace

bool AskJoinPieces(Doc& doc)
{
    if (doc.NumPieces() < 2)
        return false;
    DlgJoinPieces dialog(doc);
    if (dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner))) != 1)
        return false;
    return JoinCanGoOn(doc);
}

void JoinPiecesAsAsked(Doc& doc)
{
    int count = g_joinCount;
    (void)DocCommands::JoinWithNextPiece(doc, count, g_joinKind);
    g_joinCount = count;
}

int RunJoinPieces(Doc& doc)
{
    if (doc.NumPieces() < 2)
        return 0;
    DlgJoinPieces dialog(doc);
    const int result = dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    if (result == 1 && JoinCanGoOn(doc))
        JoinPiecesAsAsked(doc);
    return result;
}

// -- splitting a piece

void DlgSplitPiece::SetBarShower(BarShower shower)
{
    g_splitBarShower = shower;
}

int DlgSplitPiece::ListPosition()
{
    return g_splitPosition;
}

void DlgSplitPiece::ForgetListPosition()
{
    g_splitPosition = -1;
}

DlgSplitPiece::DlgSplitPiece(Piece& piece, std::string& bars, int& removeEmptyStaves)
    : _piece(piece), _bars(bars), _removeEmptyStaves(removeEmptyStaves)
{
    _resizable = true;
    Init(_7_("Liste ", "Liste ", "", "", "", "", ""));
}

bool DlgSplitPiece::OnInitDialog()
{
    BeginLayout();
    {
        BeginGridBox(2, 10, 0);
        BoxScope grid(*this);
        AddStatic("", _7_("Barnumbers", "Taktnummern", "", "", "", "", ""), {0, 0, 18, 0});
        AddEdit("num", "", {200, 100, 18, 0}, ES_AUTOHSCROLL);
    }
    AddSpace(10, 0);
    AddCheckbox("remove", _7_("Remove Empty Staves", "Leere Systeme entfernen", "", "", "", "", ""), {});
    AddSpace(20, 0);
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddStatic("", _7_("Show:", "Zeigen:", "", "", "", "", ""), {});
        AddSpace(0, 1);
        AddButton("prev", _7_("Prev", "Zur\xFC" "ck", "", "", "", "", ""), {});
        AddSpace(8, 0);
        AddStatic("ib", "00000", {});
        AddSpace(8, 0);
        AddButton("next", _7_("Next", "Weiter", "", "", "", "", ""), {});
        AddSpace(0, 1);
    }
    AddSpace(20, 0);
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgSplitPiece::DataExchange()
{
    ExchangeString("num", _bars);
    ExchangeCheck("remove", _removeEmptyStaves);
}

void DlgSplitPiece::Step(int direction)
{
    _bars = GetWindowText(GetItem("num"));
    const std::vector<int> numbers = SplitBarNumbers(_bars);
    if (numbers.empty())
        return;
    const int count = static_cast<int>(numbers.size());
    int position = g_splitPosition + direction;
    if (position >= count)
        position = 0;
    else if (position < 0)
        position = count - 1;
    g_splitPosition = position;
    const int number = numbers[static_cast<size_t>(position)];
    if (number >= 1 && number <= _piece.NumBars()) {
        _piece.SetBlockSelection(number - 1, 0, 2, 1);
        _piece.Rebuild();
    }
    if (g_splitBarShower)
        g_splitBarShower(_piece, number);
    SetWindowText(GetItem("ib"), std::to_string(number));
}

bool DlgSplitPiece::OnCommand(int id, int notifyCode)
{
    if (notifyCode == BN_CLICKED && (id == GetId("next") || id == GetId("prev"))) {
        Step(id == GetId("next") ? 1 : -1);
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

int RunSplitPiece(Doc& doc)
{
    Piece* piece = doc.GetActivePiece();
    if (!piece)
        return 0;
    std::string bars = DocCommands::ProposedSplitBarsText(*piece);
    int removeEmptyStaves = 1;
    DlgSplitPiece dialog(*piece, bars, removeEmptyStaves);
    const int result = dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    if (result == 1)
        DocCommands::SplitActivePieceAt(doc, bars, removeEmptyStaves != 0);
    return result;
}
