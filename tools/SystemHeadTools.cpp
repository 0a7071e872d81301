// SystemHeadTools.cpp: the staff-name and system-head popups, the
// rehearsal-mark tool, and the rehearsal mark's popup and mover.
#include "tools/SystemHeadTools.h"

#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/PopupMenus.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/PieceDataCommands.h"
#include "commands/undo/RehearsalPlacesCommand.h"
#include "commands/undo/WrapCommand.h"
#include "core/app/App.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "dialogs/BarlineDialog.h"
#include "dialogs/EngravingOptionsDialog.h"
#include "dialogs/RehearsalDialog.h"
#include "dialogs/StaffDialog.h"
#include "dialogs/TextStyleDialog.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/DocVisitors.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "document/SystemClick.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "notation/MasterbarAddition.h"
#include "platform/UiServices.h"
#include "text/MBarText.h"
#include "text/TextObject.h"
#include "text/TextStyleManager.h"
#include "tools/ClickSearch.h"
#include "tools/SpanTools.h"
#include "tools/ToolClock.h"
#include "tools/ToolFactory.h"
#include "tools/ToolHost.h"
#include "voices/StaffGrouping.h"

#include <memory>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A question with Yes and No through the program's message services; true for Yes.
bool RehearsalAskYes(const char* text)
{
    return TheUi().ShowMessage(text, "Tavrin", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No) ==
           MessageAnswer::Yes;
}

constexpr int kHeadMenuFlags = 0x142;
// The staff-name style's place in the document's style list.
constexpr int kStaffNameStylePosition = 12;
// The rehearsal marks' style slot.
constexpr int kRehearsalMarkStyleSlot = 27;

void RunRehearsalDialog(HWND window, Piece* piece)
{
    DlgRehearsalMark dialog(piece);
    dialog.DoModal(ovWindow(window));
}

RehearsalDialogRunner g_rehearsalDialog = &RunRehearsalDialog;

HWND HeadWindow(const Tool& tool)
{
    return tool._pHost ? tool._pHost->ToolWindow() : nullptr;
}

bool HeadExtendedFunctions()
{
    return ovGetApp() && ovGetApp()->_extendedFunctions;
}

void HeadChanged(ToolResult& result)
{
    result.updateLevel = 2;
    result.redraw = true;
    result.handled = true;
}

const char* EditRehearsalCaption()
{
    return _7_("Edit rehearsalmark", "Studierzeichen setzen", "", "", "", "", "");
}

} // namespace

void SetRehearsalDialogRunner(RehearsalDialogRunner runner)
{
    g_rehearsalDialog = runner ? runner : &RunRehearsalDialog;
}

// -- TSysNamePopup

TSysNamePopup::TSysNamePopup(Doc* doc, Piece* piece, int staff) : Tool(doc), _piece(piece), _staff(staff)
{
    _directHit = 1;
}

void TSysNamePopup::BuildMenu(PopupMenuBuilder& menu)
{
    _display = menu.Add(_7_("Setup staffname-display...", "Systemnamenanzeige einstellen...", "", "", "", "", ""));
    _style = menu.Add(_7_("Setup textstyle...", "Textstil einstellen...", "", "", "", "", ""));
    _properties = menu.Add(_7_("Setup staff-properties...", "Systemeigenschaften einstellen...", "", "", "", "", ""));
    menu.AddSeparator();
    const MasterStaff* staff = _piece->GetStaff(_staff);
    menu.SetChecked(staff && staff->_group == 1);
    menu.SetGrayed(_staff >= _piece->NumStaves() - 1);
    _centred = menu.Add(_7_("Vertically centered", "Zentriert zu Untersystem", "", "", "", "", ""));
}

bool TSysNamePopup::Act(int choice, ToolResult& result)
{
    if (choice < 1)
        return false;
    if (choice == _display) {
        if (_pDoc && RunEngravingOptions(*_pDoc, *_piece, DlgEngravingOptions::kPagePartNames) == 1)
            HeadChanged(result);
        return true;
    }
    if (choice == _style) {
        if (!_pDoc)
            return false;
        DlgTextStyles dialog(*_pDoc);
        if (_pDoc->_pTextStyles && _pDoc->_pTextStyles->SlotCount() > kStaffNameStylePosition)
            dialog.SetStyleRef(_pDoc->_pTextStyles->GetStyleRefAt(kStaffNameStylePosition));
        if (dialog.DoModal(ovWindow(HeadWindow(*this))) == 1) {
            DocWalks::RefreshAll(*_pDoc);
            HeadChanged(result);
        }
        return true;
    }
    if (choice == _properties) {
        if (_pDoc && RunStaffDialog(*_pDoc, *_piece, _staff) == 1)
            HeadChanged(result);
        return true;
    }
    if (choice == _centred) {
        MasterStaff* staff = _piece->GetStaff(_staff);
        if (!staff || _staff >= _piece->NumStaves() - 1)
            return false;
        CommandHolder step;
        step.BeginMasterStaffCommand(staff, _7_("Change staffname-centering", "Systemnamenzentrierung umschalten", "",
                                                "", "", "", ""));
        if (staff->SetGroupMode(staff->_group != 1))
            staff->CreateNameTexts();
        else
            step.Discard();
        return true;
    }
    return false;
}

void TSysNamePopup::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    PopupMenuBuilder menu;
    BuildMenu(menu);
    Act(ShowPopupMenu(HeadWindow(*this), menu, kHeadMenuFlags), result);
    result.redraw = true;
    result.SetPop();
}

// -- TSysHeadPopup

TSysHeadPopup::TSysHeadPopup(Doc* doc, Piece* piece, int staff, int bar, int part)
    : Tool(doc), _piece(piece), _staff(staff), _bar(bar), _part(part)
{
    _directHit = 1;
    Trace("System %d bei Takt %d getroffen, type %d\n", staff, bar, part);
}

void TSysHeadPopup::BuildMenu(PopupMenuBuilder& menu)
{
    _bracket = menu.Add(_piece->IsStaffInGroup(_staff, 0) ? _7_("Delete bracket [", "Klammer l\xF6schen [", "", "", "", "", "")
                                                          : _7_("Add bracket [", "Klammer zuf\xFCgen [", "", "", "", "", ""));
    _brace = menu.Add(_piece->IsStaffInGroup(_staff, 1) ? _7_("Delete brace {", "Klammer l\xF6schen {", "", "", "", "", "")
                                                        : _7_("Add brace {", "Klammer zuf\xFCgen {", "", "", "", "", ""));
    menu.AddSeparator();
    _names = menu.Add(_7_("Setup staffname-display...", "Systemnamenanzeige einstellen...", "", "", "", "", ""));
    _heads = menu.Add(_7_("Setup clef/key/meter-display...", "Stehsatzanzeige einstellen...", "", "", "", "", ""));
    _properties = menu.Add(_7_("Setup staff-properties...", "Systemeigenschaften einstellen...", "", "", "", "", ""));
    menu.AddSeparator();
    _rehearsal = menu.Add(_7_("Add rehearsalmark", "Studierzeichen zuf\xFCgen", "", "", "", "", ""));
    _barline = menu.Add(_7_("Set barline...", "Taktstrich einstellen...", "", "", "", "", ""));
}

bool TSysHeadPopup::AddGroup(int kind)
{
    const int n = _piece->NumStaves();
    const int i = _staff;
    auto grouped = [&](int j) { return _piece->IsStaffInGroup(j, kind); };
    auto group = [&](int a, int b) { return _piece->AddStaffGroupRange(a, b, kind); };
    if (n <= 1)
        return group(i, i);
    if (i == 0)
        return grouped(1) ? group(0, 0) : group(0, 1);
    if (i == n - 1)
        return grouped(i - 1) ? group(i, i) : group(i - 1, i);
    if (_part == 0 || _part == 2) {
        if (!grouped(i - 1))
            return group(i - 1, i);
        if (_part == 2)
            return group(i, i);
        return grouped(i + 1) ? group(i, i) : group(i, i + 1);
    }
    if (!grouped(i + 1))
        return group(i, i + 1);
    if (_part == 3)
        return group(i, i);
    return grouped(i - 1) ? group(i, i) : group(i - 1, i);
}

bool TSysHeadPopup::Act(int choice, ToolResult& result)
{
    if (choice < 1)
        return false;
    if (choice == _bracket || choice == _brace) {
        const int kind = choice == _bracket ? 0 : 1;
        const bool remove = _piece->IsStaffInGroup(_staff, kind);
        const char* caption = remove ? (kind == 0 ? _7_("Delete bracket", "Klammern l\xF6schen", "", "", "", "", "")
                                                  : _7_("Delete brace", "Klammern l\xF6schen", "", "", "", "", ""))
                                     : (kind == 0 ? _7_("Set bracket", "Systemklammer zuf\xFCgen", "", "", "", "", "")
                                                  : _7_("Set brace", "Systemklammer zuf\xFCgen", "", "", "", "", ""));
        CommandHolder step;
        step.BeginBracketGroupsChange(_piece, caption);
        if (remove) {
            (kind == 0 ? *_piece->_bracketGroup : *_piece->_braceGroup).RemoveGroupOf(_staff);
            _piece->UpdateStaffGroupings();
        } else if (!AddGroup(kind)) {
            step.Discard();
            return false;
        }
        // The signs take room only before the systems: nothing is laid out while it stays, and
        // the window lays the piece out only where it did not stand laid out.
        HeadChanged(result);
        if (!_pDoc)
            _piece->SetUpdateFlags(Piece::kAllFormatting);
        else if (!LayOutChangedBrackets(*_pDoc, *_piece))
            result.updateLevel = 0;
        return true;
    }
    if (choice == _names || choice == _heads) {
        const int page = choice == _names ? DlgEngravingOptions::kPagePartNames : DlgEngravingOptions::kPageClefMeterKey;
        if (_pDoc && RunEngravingOptions(*_pDoc, *_piece, page) == 1)
            HeadChanged(result);
        return true;
    }
    if (choice == _properties) {
        if (_pDoc && RunStaffDialog(*_pDoc, *_piece, _staff) == 1)
            HeadChanged(result);
        return true;
    }
    if (choice == _rehearsal) {
        MasterBar* bar = _bar >= 0 && _bar < _piece->NumBars() ? _piece->GetBarList().GetBar(static_cast<unsigned>(_bar))
                                                               : nullptr;
        if (!bar)
            return false;
        CommandHolder step;
        step.BeginMasterBarCommand(bar, EditRehearsalCaption());
        if (!bar->AddRehearsalMark()) {
            step.Discard();
            return false;
        }
        if (_pDoc)
            _pDoc->SetActivePiece(_piece);
        HeadChanged(result);
        return true;
    }
    if (choice == _barline) {
        // The barline that opens the system; a key or meter change there may
        // move every later bar, so the document is laid out again.
        if (_bar >= 0 && _bar <= _piece->NumBars()) {
            DlgBarline dialog(*_piece, _bar);
            if (dialog.DoModal(ovWindow(HeadWindow(*this))) == 1) {
                HeadChanged(result);
                result.updateLevel = 3;
            }
        }
        return true;
    }
    return false;
}

void TSysHeadPopup::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    PopupMenuBuilder menu;
    BuildMenu(menu);
    Act(ShowPopupMenu(HeadWindow(*this), menu, kHeadMenuFlags), result);
    result.redraw = true;
    result.SetPop();
}

// -- TRehearsalMarkTool

void TRehearsalMarkTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    // Objects on the page answer first; the staves' own note tools do not.
    ToolContext context{_pDoc, &click, keys, _pHost};
    Tool* tool = CreateRehearsalMarkToolForClick(context);
    if (!tool)
        tool = CreateObjectToolForClick(context);
    if (tool) {
        tool->OnLButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    result.updateLevel = 3;
    result.redraw = true;
    result.handled = true;
    if (!_pDoc)
        return;
    const SystemSpot spot = LocateSystem(*_pDoc, click, keys);
    if (!spot || !spot.piece || spot.request.row < 0 || spot.request.bar < 0 || spot.request.bar >= spot.piece->NumBars())
        return;
    MasterBar* bar = spot.piece->GetBarList().GetBar(static_cast<unsigned>(spot.request.bar));
    CommandHolder step;
    step.BeginMasterBarCommand(bar, EditRehearsalCaption());
    // A bar that has a mark keeps it.
    if (!bar->AddRehearsalMark())
        step.Discard();
    _pDoc->SetActivePiece(spot.piece);
}

// -- TRehearsalMarkPopup

TRehearsalMarkPopup::TRehearsalMarkPopup(Doc* doc, Piece* piece, MasterBar* bar) : Tool(doc), _piece(piece), _bar(bar)
{
    _directHit = 1;
}

void TRehearsalMarkPopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(_7_("Delete rehearsalmark", "Studierzeichen l\xF6schen", "", "", "", "", ""));
    _properties = menu.Add(_7_("Properties", "Eigenschaften", "", "", "", "", ""));
    _dump = -1;
    if (HeadExtendedFunctions()) {
        menu.AddSeparator();
        _dump = menu.Add("Dump");
    }
}

bool TRehearsalMarkPopup::Act(int choice, ToolResult& result)
{
    if (choice < 1)
        return false;
    if (choice == _delete) {
        {
            CommandHolder step;
            step.BeginMasterBarCommand(_bar, _7_("Delete rehearsalmarks", "Studierzeichen l\xF6schen", "", "", "", "",
                                                 ""));
            _bar->RemoveRehearsalMark();
        }
        _piece->RenumberRehearsalMarks();
        HeadChanged(result);
        return true;
    }
    if (choice == _properties) {
        g_rehearsalDialog(HeadWindow(*this), _piece);
        HeadChanged(result);
        return true;
    }
    if (choice == _dump) {
        Trace("Slot = (%d,%d)\n", kRehearsalMarkStyleSlot, 0);
        return true;
    }
    return false;
}

void TRehearsalMarkPopup::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    PopupMenuBuilder menu;
    BuildMenu(menu);
    Act(ShowPopupMenu(HeadWindow(*this), menu, kHeadMenuFlags), result);
    result.redraw = true;
    result.SetPop();
}

// -- TRehearsalMarkMover

TRehearsalMarkMover::TRehearsalMarkMover(Doc* doc, Piece* piece, MasterBar* bar, CPoint press)
    : Tool(doc), _piece(piece), _bar(bar), _press(press), _start(MarkPosition())
{
    _directHit = 1;
}

CPoint TRehearsalMarkMover::MarkPosition() const
{
    return _bar->_rehearsalText ? _bar->_rehearsalText->GetPos() : CPoint(0, 0);
}

void TRehearsalMarkMover::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = ToolResult::MakePush(this);
}

void TRehearsalMarkMover::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    result.handled = true;
    const CPoint d(click._docPoint.x - _press.x, click._docPoint.y - _press.y);
    if (!_moved && std::abs(d.x) + std::abs(d.y) < 4)
        return;
    _moved = true;
    _bar->MoveRehearsalText(CPoint(_start.x + d.x, _start.y + d.y));
    result.redraw = true;
}

void TRehearsalMarkMover::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPop();
    result.redraw = true;
    if (!_moved) {
        g_rehearsalDialog(HeadWindow(*this), _piece);
        HeadChanged(result);
        return;
    }
    const CPoint to = MarkPosition();
    // The drag only showed the place: the step below makes the change.
    _bar->MoveRehearsalText(_start);
    if (RehearsalAskYes(_7_("Transfer offset to ALL rehearsalmarks?", "Versatz auf ALLE Studierzeichen \xFC"
                     "bertragen?", "", "", "", "", ""))) {
        const bool settled = _pDoc && StandsLaidOutAndSettled(*_pDoc, *_piece);
        {
            CommandHolder step;
            // The step holds the marks' places alone.
            step.Begin(std::make_unique<RehearsalPlacesCommand>(
                _piece, _7_("Move Rehearsalmarks", "Studierzeichen verschieben", "", "", "", "", "")));
            const int ref = _piece->_refStaff >= 0 && _piece->_refStaff < _piece->NumStaves() ? _piece->_refStaff : 0;
            const MasterStaff* staff = _piece->NumStaves() > 0 ? _piece->GetStaff(ref) : nullptr;
            // The piece keeps the place in the reference staff's units.
            const CPoint place = staff ? staff->UnscalePoint(to.x, to.y) : to;
            _piece->_rehearsalStyle.x = place.x;
            _piece->_rehearsalStyle.y = place.y;
            _piece->ResetRehearsalPositions();
        }
        // Every mark moved in its bar: the systems from the first marked bar's to the last's, the
        // bars beside them taken in as for one mark, and none outside them.
        int first = _piece->NumBars(), last = -1;
        for (int b = 0; b < _piece->NumBars(); ++b)
            if (_piece->GetBarList().GetBar(static_cast<unsigned>(b))->_rehearsalText) {
                first = std::min(first, b);
                last = b;
            }
        if (settled && first <= last)
            result.TellEditedBars(std::max(0, first - 1), std::min(_piece->NumBars() - 1, last + 1));
    } else {
        {
            CommandHolder step;
            step.BeginRehearsalMarkMove(_bar, _7_("Move Rehearsalmark", "Studierzeichen verschieben", "", "", "", "", ""));
            _bar->MoveRehearsalText(to);
        }
        // One mark moved in its bar: only the systems of its bar and its neighbours are laid out.
        int first = 0, last = -1;
        if (_pDoc && BarsOfTheStepSince(*_pDoc, result.steps, first, last))
            result.TellEditedBars(first, last);
    }
    result.updateLevel = 2;
}

// -- the makers

Tool* CreateRehearsalMarkTool(Doc* doc, TextObject* text, ClickInfo& click)
{
    auto* addition = dynamic_cast<MasterbarAddition*>(text);
    MasterBar* bar = addition ? addition->GetOwner() : nullptr;
    if (!bar || bar->_rehearsalText != addition || bar->_rehearsalMark == 0)
        return nullptr;
    Piece* piece = bar->_piece;
    if (!piece)
        return nullptr;
    if (click._rightButton)
        return new TRehearsalMarkPopup(doc, piece, bar);
    return new TRehearsalMarkMover(doc, piece, bar, click._docPoint);
}

Tool* CreateRehearsalMarkToolForClick(ToolContext& c)
{
    Doc* doc = c.doc;
    ClickInfo* click = c.click;
    if (!doc || !click || click->_moveMode || doc->IsPieceView() || doc->_currentPage < 0 ||
        doc->_currentPage >= doc->NumPages())
        return nullptr;
    const PageClick page = ToPageClick(*click, c.keys);
    for (const DocPage::Entry& entry : doc->GetPage(doc->_currentPage)->GetEntries()) {
        auto* frame = dynamic_cast<PieceFrame*>(entry.frame);
        Piece* piece = frame ? frame->GetPiece() : nullptr;
        PageFrameRect record;
        const PieceLayout* layout = piece ? piece->FindLayout() : nullptr;
        if (!layout || !piece->GetFrameRecord(frame->GetFrameIndex(), record))
            continue;
        const int last = std::min(record.lastSystem, layout->NumSystems() - 1);
        for (int s = std::max(record.firstSystem, 0); s <= last; ++s) {
            const SystemLine& system = *layout->GetSystem(s);
            if (system.NumRows() == 0)
                continue;
            // The bar's objects stand from the bar's start over the first row's line.
            const int y0 = record.y + system._y + system.GetRow(0).offset;
            for (int b = system.GetFirstBar(); b <= system.GetLastBar(); ++b) {
                MasterBar* bar = piece->GetBarList().GetBar(static_cast<unsigned>(b));
                auto* text = bar && bar->_rehearsalMark != 0 ? dynamic_cast<MBarText*>(bar->_rehearsalText) : nullptr;
                if (!text)
                    continue;
                const CPoint p(page.point.x - (record.x + system._x + bar->_xPos), page.point.y - y0);
                if (text->CreateTool(p, click->_rightButton, page.shift).kind == TextToolRequest::kNone)
                    continue;
                if (Tool* tool = CreateRehearsalMarkTool(doc, text, *click)) {
                    tool->_pHost = c.host;
                    return tool;
                }
            }
        }
    }
    return nullptr;
}

void RegisterSystemHeadTools(ToolFactory& factory)
{
    factory.Register(SystemToolRequest::kSysHeadPopup, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        if (!c.doc || !c.click)
            return nullptr;
        const SystemSpot spot = LocateSystem(*c.doc, *c.click, c.keys);
        if (!spot || !spot.piece || r.staff < 0)
            return nullptr;
        const auto location = spot.system->LocateY(spot.click.relative.y);
        const int part = location ? location->region : 0;
        return new TSysHeadPopup(c.doc, spot.piece, r.staff, spot.system->GetFirstBar(), part);
    });
    factory.Register(SystemToolRequest::kSysNamePopup, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        if (!c.doc || !c.click)
            return nullptr;
        const SystemSpot spot = LocateSystem(*c.doc, *c.click, c.keys);
        if (!spot || !spot.piece || r.staff < 0)
            return nullptr;
        return new TSysNamePopup(c.doc, spot.piece, r.staff);
    });
    factory.RegisterNamed("RehearsalMarkTool", [](ToolContext& c) -> Tool* { return new TRehearsalMarkTool(c.doc); });
}
