// PiecePlacementDialog.cpp: the piece placement dialog.
#include "dialogs/PiecePlacementDialog.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"

#include <algorithm>

namespace {

const char* const kPlacementModeGroup = "mode";
const SizeSpec kPlacementSpin{16, 0, 10, 0};

} // namespace

int DlgPiecePosition::FrameTopBelowMargin(const Piece& piece)
{
    if (piece.NumPieceFrames() == 0)
        return piece._pos.y;
    const int margin = piece._pDoc ? piece._pDoc->_pageLayout.topMargin : 0;
    return piece.GetPieceFrame(0)->GetBounds().top - margin;
}

DlgPiecePosition::DlgPiecePosition(Piece& piece) : _piece(piece), _oneFrame(piece.HasOnePieceFrame())
{
    LoadSpinBitmaps();
    Init(_7_("Piece placement", "St\xFC" "ckplatzierung", "", "", "", "", ""));
}

bool DlgPiecePosition::OnInitDialog()
{
    const char* position = _7_("Position", "Position", "", "", "", "", "");
    BeginLayout();
    AddGroupRadio(kPlacementModeGroup, _7_("embedded in document-chain", "in die Dokumentkette eingebettet", "", "", "",
                                          "", ""),
                  {});
    AddSpace(5, 0);
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(15, 0);
        BeginGroupVBox(position, {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        {
            BeginGridBox(3, 10, 0);
            BoxScope grid(*this);
            AddLabeledEditWithUnit("xl", _7_("Left margin ", "Linker Rand ", "", "", "", "", ""), "mm", 50, 0);
            AddLabeledEditWithUnit("xr", _7_("Right margin ", "Rechter Rand ", "", "", "", "", ""), "mm", 50, 0);
            AddLabeledEditWithUnit("dy", _7_("Top distance ", "Abstand oben ", "", "", "", "", ""), "mm", 50, 1);
        }
        AddSpace(5, 0);
        AddCheckbox("noff", _7_("no formfeed", "kein Seitenvorschub", "", "", "", "", ""), {});
    }
    AddSpace(15, 0);
    AddGroupRadio(kPlacementModeGroup, _7_("&free placed on page", "&frei auf der Seite platziert", "", "", "", "", ""),
                  {});
    AddSpace(5, 0);
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(15, 0);
        if (_oneFrame) {
            BeginGroupVBox(position, {0, 1, 0, 0});
            DoubleBoxScope group(*this);
            BeginGridBox(3, 10, 0);
            BoxScope grid(*this);
            AddLabeledEditWithUnit("x1", "x ", "mm", 50, 0);
            AddLabeledEditWithUnit("y1", "y ", "mm", 50, 0);
            AddLabeledEditWithUnit("w", _7_("Width ", "Breite ", "", "", "", "", ""), "mm", 50, 0);
            AddStatic("", _7_("On page ", "Auf Seite ", "", "", "", "", ""), {});
            AddEdit("page", "", {40, 0, 21, 0});
            AddSpinButtons("pg+", "pg-", kPlacementSpin);
        } else {
            BeginVBox(10, 10);
            BoxScope column(*this);
            AddStatic("", _7_("Remark:", "Hinweis:", "", "", "", "", ""), {});
            AddStatic("", _7_("Free positioning on the page is", "Freie Platzierung auf der Seite ist", "", "", "", "",
                              ""),
                      {});
            AddStatic("", _7_("only possible for pieces, which", "nur m\xF6glich f\xFCr St\xFC" "cke, die", "", "", "",
                              "", ""),
                      {});
            AddStatic("", _7_("consist of one single frame.", "aus einem einzigen Rahmen bestehen.", "", "", "", "", ""),
                      {});
        }
    }
    EndLayout();
    const bool ok = ovDialog::OnInitDialog();
    UpdateEnabled();
    return ok;
}

void DlgPiecePosition::UpdateEnabled()
{
    if (RadioGroup* group = RadioGroups().Find(kPlacementModeGroup))
        group->EnableAt(_oneFrame, 1);
    const bool embedded = GetGroupSelection(kPlacementModeGroup) == 0;
    for (const char* name : {"xl", "xr", "dy"})
        EnableWindow(GetItem(name), embedded);
    if (_oneFrame)
        for (const char* name : {"x1", "y1", "page", "w", "pg+", "pg-"})
            EnableWindow(GetItem(name), !embedded);
}

void DlgPiecePosition::DataExchange()
{
    if (_exchangeMode == 2) {
        Apply();
        return;
    }
    if (_exchangeMode != 1)
        return;
    Piece& p = _piece;
    SetGroupSelection(kPlacementModeGroup, p._placement == VListElement::kFlow ? 0 : 1);
    int left = 0, right = 0, x = 0, y = 0;
    if (p._placement != VListElement::kFlow) {
        left = p._pos.x;
        right = p.GetPrintableWidth() - p._w - p._pos.x;
        x = p._pos.x;
        y = p._pos.y;
    } else {
        left = p.lskip;
        right = p.rskip;
        x = p.lskip;
        y = FrameTopBelowMargin(p);
    }
    int distance = p.preSpace;
    ExchangeHundredths("xl", left);
    ExchangeHundredths("xr", right);
    ExchangeHundredths("dy", distance);
    if (_oneFrame) {
        int page = p._pageFrom + 1, width = p._w;
        ExchangeInt("page", page);
        ExchangeHundredths("x1", x);
        ExchangeHundredths("y1", y);
        ExchangeHundredths("w", width);
    }
    int noFormfeed = p.HasNoFormfeed() ? 1 : 0;
    ExchangeCheck("noff", noFormfeed);
}

void DlgPiecePosition::Apply()
{
    Piece& p = _piece;
    Doc* doc = p._pDoc;
    if (!doc)
        return;
    CommandHolder holder;
    holder.BeginDocWrap(doc, _7_("change piece-positioning", "St\xFC" "ckposition \xE4ndern", "", "", "", "", ""));
    bool changed = false;
    const auto hundredths = [this, &changed](const char* name, int32_t& value) {
        int typed = value;
        ExchangeHundredths(name, typed);
        if (typed == value)
            return false;
        value = typed;
        changed = true;
        return true;
    };
    const bool embed = GetGroupSelection(kPlacementModeGroup) == 0;
    const bool isEmbedded = p._placement == VListElement::kFlow;
    if (embed != isEmbedded && (embed || _oneFrame)) {
        const int top = FrameTopBelowMargin(p);
        if (embed) {
            p.SetPlacementMode(VListElement::kFlow);
            p._pos.y = top + (doc ? doc->_pageLayout.topMargin : 0);
        } else {
            p.SetPlacementMode(VListElement::kFixed);
            p._pos.y = top;
        }
        changed = true;
    }
    if (p._placement == VListElement::kFlow) {
        int noFormfeed = 0;
        ExchangeCheck("noff", noFormfeed);
        const unsigned char flags = noFormfeed ? (p._flags | VListElement::kNoFormfeed)
                                               : (p._flags & ~VListElement::kNoFormfeed);
        if (flags != p._flags) {
            p._flags = flags;
            changed = true;
        }
        hundredths("dy", p.preSpace);
        int32_t left = p.lskip;
        if (hundredths("xl", left)) {
            left = std::max(0, left);
            // A left margin that leaves no room for the piece is not taken.
            if (left + p.rskip < p.GetPrintableWidth())
                p.lskip = left;
        }
        hundredths("xr", p.rskip);
        p.SetUpdateFlags(12);
        p.SetHeaderTextWidth();
        doc->Reformat();
    } else if (_oneFrame && p._placement == VListElement::kFixed) {
        int page = p._pageFrom + 1;
        ExchangeInt("page", page);
        page = std::max(0, page - 1);
        if (page != p._pageFrom) {
            p._pageFrom = page;
            changed = true;
        }
        int32_t width = p._w;
        if (hundredths("w", width)) {
            p._w = std::max(0, width);
            p.SetUpdateFlags(4);
            p.UpdateBounds();
        }
        int32_t x = p._pos.x, y = p._pos.y;
        hundredths("x1", x);
        hundredths("y1", y);
        p.SetPosition({x, y});
    }
    if (!changed)
        holder.Discard();
}

bool DlgPiecePosition::OnCommand(int id, int notifyCode)
{
    if (notifyCode == BN_CLICKED && (id == GetId("pg+") || id == GetId("pg-"))) {
        int page = 0;
        ExchangeInt("page", page, 2);
        page = std::max(1, page + (id == GetId("pg+") ? 1 : -1));
        ExchangeInt("page", page, 1);
        return true;
    }
    const bool result = ovDialog::OnCommand(id, notifyCode);
    if (IsGroupRadio(id, kPlacementModeGroup))
        UpdateEnabled();
    return result;
}

int RunPiecePosition(Piece& piece)
{
    DlgPiecePosition dialog(piece);
    const int result = dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    if (result == 1 && piece._pDoc)
        piece._pDoc->Reformat();
    return result;
}
