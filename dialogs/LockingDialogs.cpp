// LockingDialogs.cpp: the locking dialogs.
#include "dialogs/LockingDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "dialogs/LineFormattingDialog.h"
#include "document/Doc.h"
#include "document/DocOptionsText.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"

#include <cstdlib>
#include <sstream>

namespace {

const char* FixingCaption()
{
    return _7_("Change piece-fixing", "St\xFC" "ckfixierung \xE4ndern", "", "", "", "", "");
}

bool FixingExtendedFunctions()
{
    return ovGetApp() && ovGetApp()->_extendedFunctions;
}

bool FixingTextEmpty(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

DlgFixing::DlgFixing(Piece& piece) : _piece(piece), _flags(piece._locks), _caption(FixingCaption())
{
    Init(_7_("Locking", "Sperren", "", "", "", "", ""));
}

bool DlgFixing::OnInitDialog()
{
    BeginLayout();
    AddStatic("", _7_("Here you can protect the piece\nagainst certain changes.",
                      "Hier k\xF6nnen Sie das St\xFC" "ck\ngegen bestimmte \xC4nderungen sch\xFCtzen.", "", "", "", "", ""),
              {});
    AddSpace(10, 0);
    {
        BeginGroupVBox(_7_("Elements to lock", "Zu sperrende Elemente", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        AddCheckbox("not", _7_("Notes/Rests", "Noten/Pausen", "", "", "", "", ""), {});
    }
    AddSpace(10, 0);
    if (FixingExtendedFunctions()) {
        {
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddSpace(0, 1);
            AddCheckbox("all", "auf alle St\xFC" "cke anwenden", {});
            AddSpace(0, 1);
        }
        AddSpace(10, 0);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgFixing::DataExchange()
{
    if (FixingExtendedFunctions())
        ExchangeCheck("all", _allPieces);
    int notes = _flags & 1;
    ExchangeCheck("not", notes);
    if (_exchangeMode == 2)
        _flags = notes ? (_flags | 1) : (_flags & ~1);
}

int RunLocking(Piece& piece)
{
    DlgFixing dialog(piece);
    const int result = dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    if (result != 1 || (dialog.Flags() == piece._locks && !dialog.AllPieces()))
        return result;
    Doc* doc = piece._pDoc;
    if (!doc)
        return result;
    // The whole piece (or document) is recorded, so that undo gives back
    // every setting exactly as it was.
    if (dialog.AllPieces()) {
        DocUndoStep(*doc, dialog.Caption(), [&] {
            for (int i = 0; i < doc->NumPieces(); ++i) {
                doc->GetPiece(i)->_locks = dialog.Flags();
                doc->GetPiece(i)->SetUpdateFlags(Piece::kAllFormatting);
            }
            doc->Reformat();
        });
    } else {
        PieceUndoStep(piece, dialog.Caption(), [&] {
            piece._locks = dialog.Flags();
            piece.SetUpdateFlags(Piece::kAllFormatting);
            doc->Reformat();
        });
    }
    return result;
}

std::string DlgFixing1::MarkIndexText(const Piece& piece)
{
    std::string text;
    for (int i = 0; i < piece.NumBars(); ++i) {
        const int wish = piece.GetBarList().GetBar(static_cast<unsigned>(i))->_lineBreakWish;
        if (wish != 0)
            text += (text.empty() ? "" : ",") + std::to_string(wish > 0 ? i : -i);
    }
    return text;
}

void DlgFixing1::SetMarksFromIndexText(Piece& piece, const std::string& text)
{
    for (int i = 0; i < piece.NumBars(); ++i)
        piece.GetBarList().GetBar(static_cast<unsigned>(i))->_lineBreakWish = 0;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) {
        const int value = Val(part);
        const int bar = std::abs(value);
        if (bar > 0 && bar < piece.NumBars())
            piece.GetBarList().GetBar(static_cast<unsigned>(bar))->_lineBreakWish = value > 0 ? 1 : -1;
    }
}

DlgFixing1::DlgFixing1(Piece& piece) : _piece(piece)
{
    _resizable = true;
    Init(_7_("Fixing linebreaks", "Zeilenumbr\xFC" "che fixieren", "", "", "", "", ""));
}

bool DlgFixing1::OnInitDialog()
{
    BeginLayout();
    AddSpace(10, 0);
    {
        BeginGroupVBox(_7_("Linebreaks", "Zeilenumbr\xFC" "che", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        {
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddLabeledEdit("linebars", _7_("Fixed lines", "Fixierte Zeilen", "", "", "", "", ""), 180, 1,
                           ES_AUTOHSCROLL);
        }
        {
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddButton("fixlin", _7_("Set all fixed", "Alle fixieren", "", "", "", "", ""), {});
            AddButton("unfix", _7_("Discard all", "Alle verwerfen", "", "", "", "", ""), {});
            AddSpace(0, 1);
        }
        AddSpace(10, 0);
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddLabeledEdit("breaks",
                       _7_("Forced and suppressed linebreaks", "Erzwungene und unterdr\xFC" "ckte Umbr\xFC" "che", "", "",
                           "", "", ""),
                       120, 1, ES_AUTOHSCROLL);
        AddButton("delbrk", _7_("Clear all", "Alle l\xF6schen", "", "", "", "", ""), {});
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgFixing1::DataExchange()
{
    Piece& p = _piece;
    if (_exchangeMode == 1) {
        if (p.HasFixedLines()) {
            std::vector<int> fixed(p._savedSystems.begin(), p._savedSystems.end());
            SetWindowText(GetItem("linebars"), Join(fixed, ','));
        }
        SetWindowText(GetItem("breaks"), MarkIndexText(p));
        return;
    }
    if (_exchangeMode != 2)
        return;
    PieceUndoStep(p, FixingCaption(), [this, &p] {
        const std::string lineBars = GetWindowText(GetItem("linebars"));
        if (!FixingTextEmpty(lineBars)) {
            const std::vector<int> lines =
                DlgLinebreaks::CutLineBars(DlgLinebreaks::ParseLineBars(lineBars), p.NumBars());
            p._savedSystems.assign(lines.begin(), lines.end());
        } else if (p.HasFixedLines()) {
            p.SetUserLinesToSystemCount();
            p.ClearFixedLines();
        }
        const std::string breaks = GetWindowText(GetItem("breaks"));
        if (FixingTextEmpty(breaks))
            p.SetUserLinesToSystemCount();
        SetMarksFromIndexText(p, breaks);
        p.SetUpdateFlags(Piece::kAllFormatting);
        if (p._pDoc)
            p._pDoc->Reformat();
    });
}

bool DlgFixing1::OnCommand(int id, int notifyCode)
{
    // A system of no bars or fewer would leave the line breaking without end.
    if (id == IDOK && !DlgLinebreaks::LineBarsTextValid(GetWindowText(GetItem("linebars")))) {
        ShowMessage(DlgLinebreaks::InvalidLineBarsMessage());
        SetFocus(GetItem("linebars"));
        return true;
    }
    if (notifyCode == BN_CLICKED) {
        if (id == GetId("fixlin")) {
            SetWindowText(GetItem("linebars"), Join(_piece.GetAllLineBarCounts(), ','));
            return true;
        }
        if (id == GetId("unfix")) {
            SetWindowText(GetItem("linebars"), "");
            return true;
        }
        if (id == GetId("delbrk")) {
            SetWindowText(GetItem("breaks"), "");
            return true;
        }
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// ---------------------------------------------------------------- DlgDocFixing

namespace {

const char* const kSnapScreenModeWord = "snapScreenMode";

} // namespace

DlgDocFixing::DlgDocFixing(Doc& doc) : _doc(doc), _lockPages(doc._fixedPages ? 1 : 0)
{
    _resizable = true;
    SetHelpTopic("Dialog Dokumentenfixierung");
    SetDefaultSize(300, 130);
    Init(_7_("Document locking", "Dokument fixieren", "", "", "", "", ""));
}

const char* DlgDocFixing::Caption()
{
    return _7_("Lock document pagebreaks", "Seitenumbr\xFC" "che des Dokuments fixieren", "", "", "", "", "");
}

bool DlgDocFixing::OnInitDialog()
{
    BeginLayout();
    AddCheckbox("fix", _7_("Lock pagebreaks", "Seitenumbr\xFC" "che fixieren", "", "", "", "", ""), {});
    AddCheckbox("keep", "markierte Bereiche beim Speichern behalten", {});
    AddCheckbox("scrn", "snapScreenMode (eintragen in Doc)", {});
    AddSpace(0, 1);
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgDocFixing::DataExchange()
{
    ExchangeCheck("fix", _lockPages);
    int keep = _doc._keepSelections ? 1 : 0;
    int screen = DocOptionIsSet(_doc, kSnapScreenModeWord) ? 1 : 0;
    ExchangeCheck("keep", keep);
    ExchangeCheck("scrn", screen);
    if (_exchangeMode != 2)
        return;
    // The two switches are settings of the document's saving and snapshots,
    // not of its content: they change without an undo step.
    _doc._keepSelections = keep != 0;
    SetDocOption(_doc, kSnapScreenModeWord, screen != 0);
}

int RunDocFixing(Doc& doc)
{
    DlgDocFixing dialog(doc);
    const int result = dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    if (result != 1 || dialog.LockPages() == doc._fixedPages)
        return result;
    DocUndoStep(doc, DlgDocFixing::Caption(), [&] {
        if (dialog.LockPages())
            doc.FixPages();
        else
            doc.UnfixPages();
    });
    return result;
}
