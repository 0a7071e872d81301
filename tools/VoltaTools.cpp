// VoltaTools.cpp: the volta palette tool, the extender, the removers, the
// popup and the search of the volta under a click.
#include "tools/VoltaTools.h"

#include "Lib/widgets/MenuDefinition.h"
#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "dialogs/Prompts.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/FrameClickAnswers.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "notation/MoverSettings.h"
#include "notation/SymbolTools.h"
#include "text/QuickDelete.h"
#include "tools/ClickSearch.h"
#include "tools/SpanTools.h"
#include "tools/ToolFactory.h"
#include "tools/ToolHost.h"
#include "voices/StaffBar.h"
#include "voices/Volta.h"
#include "voices/VoltaShape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The system's west-east sizing cursor.
constexpr int kVoltaSizeCursor = 32644;

const char* AddVoltaCaption()
{
    return _7_("Add voltabracket", "Setze Taktklammer", "", "", "", "", "");
}

const char* ChangeVoltaCaption()
{
    return _7_("Change volta", "Voltaklammer \xE4ndern", "", "", "", "", "");
}

bool AskVoltaTextWithDialog(HWND window, const char* title, std::string& text)
{
    return PromptString(ovWindow(window), title, "", text);
}

TVoltaPopup::TextPrompt g_voltaTextPrompt = &AskVoltaTextWithDialog;

// The piece's volta at a bar, or null.
Volta* VoltaAtBar(Piece* piece, int bar)
{
    if (!piece)
        return nullptr;
    const int index = piece->FindVoltaAtBar(bar);
    return index < 0 ? nullptr : piece->_voltas[static_cast<size_t>(index)].get();
}

int BarIndexOf(const Piece& piece, const MasterBar* bar)
{
    for (int i = 0; i < piece.NumBars(); ++i)
        if (piece.GetBarList().GetBar(static_cast<unsigned>(i)) == bar)
            return i;
    return -1;
}

// The bar and staff under the click, `dx` page units right of it.
SystemHit VoltaBarHit(Doc& doc, const ClickInfo& click, unsigned keys, int dx = 0, int dy = 0)
{
    ClickInfo probe = click;
    probe._docPoint.x += dx;
    probe._deskPoint.x += dx;
    probe._docPoint.y += dy;
    probe._deskPoint.y += dy;
    const SystemSpot spot = LocateSystem(doc, probe, keys);
    if (!spot)
        return SystemHit();
    SystemClick asked = spot.click;
    asked.hitMode = 1;
    return spot.system->HitTest(asked);
}

// One staff space at the click's staff (the staff's height is four spaces).
int VoltaStaffSpace(Doc& doc, const ClickInfo& click)
{
    ClickInfo probe = click;
    const SystemSpot spot = LocateSystem(doc, probe, 0);
    if (FillStaffHit(probe, spot) && probe._staffHeight > 0)
        return static_cast<int>(std::lround(probe._staffHeight / 4.0));
    return 175;
}

// A volta changes the room above its staff: where the bars it reaches are not
// told, the pages are laid out again whole.
void VoltaChanged(ToolResult& result)
{
    result.updateLevel = 3;
    result.redraw = true;
    result.handled = true;
}

// The same for a volta of the active piece over bars first .. last (as it stood before the edit
// and after it): its bracket and the room it takes above the staff belong to the systems of
// those bars alone, so only they are laid out again, the lines free to move, and the systems
// placed on the pages again where one changed its height. A volta of another piece lays the
// pages out whole.
void VoltaChanged(ToolResult& result, const Doc* doc, const Piece* piece, int first, int last)
{
    VoltaChanged(result);
    if (!doc || !piece || doc->GetActivePieceIndex() == -1 || doc->GetActivePiece() != piece || first > last)
        return;
    result.updateLevel = 2;
    result.TellEditedBars(std::max(first, 0), std::min(last, piece->NumBars() - 1));
}

// The bars of the volta, or an empty range without one.
void BarsOfVolta(const Volta* volta, int& first, int& last)
{
    first = volta ? volta->_fromBar : 0;
    last = volta ? volta->_toBar : -1;
}

// A volta's text set by a key or a menu entry: the piece plays it anew.
void SetVoltaText(Piece& piece, Volta& volta, const std::string& text)
{
    volta._text = text;
    piece._midiTracksValid = false;
}

// Drags a volta's line up or down. The drop makes the volta's pieces anew,
// this one included: nothing of it is touched after that.
class TVoltaLineMover : public Tool
{
public:
    TVoltaLineMover(Doc* doc, Piece* piece, int bar, VoltaShape* shape, CPoint press, CPoint grabbed)
        : Tool(doc), _piece(piece), _bar(bar), _shape(shape), _press(press),
          _offset(grabbed.x - press.x, grabbed.y - press.y)
    {
        _directHit = 1;
    }
    ~TVoltaLineMover() override
    {
        // Found again by its bar: a reformat may have made its pieces anew.
        if (Volta* volta = VoltaAtBar(_piece, _bar))
            volta->_editing = false;
    }

    void OnLButtonDown(ToolResult& result, ClickInfo&, unsigned) override
    {
        result = ToolResult::MakePush(this);
        result.redraw = true;
    }
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned) override
    {
        result.handled = true;
        if (!_shape)
            return;
        const CPoint p = click._docPoint;
        _moved += std::abs(p.x - _press.x) + std::abs(p.y - _press.y);
        MoverSettings settings;
        _shape->MoveTo(_offset.x + p.x, _offset.y + p.y, settings);
        result.redraw = true;
    }
    void OnLButtonUp(ToolResult& result, ClickInfo&, unsigned) override
    {
        result.SetPop();
        result.redraw = true;
        if (!_shape)
            return;
        VoltaShape* shape = _shape;
        _shape = nullptr;
        if (_moved == 0)
            DiscardCommand();
        MoverSettings settings;
        shape->OnDrop(settings);
        result.updateLevel = 2;
        // The bracket's height belongs to the systems of its volta's bars alone.
        if (const Volta* volta = VoltaAtBar(_piece, _bar))
            VoltaChanged(result, _pDoc, _piece, volta->_fromBar, volta->_toBar);
    }

private:
    Piece* _piece;
    int _bar;
    VoltaShape* _shape;   // not owned
    CPoint _press, _offset;
    long _moved = 0;
};

// The tool of a volta piece under the click: `shape` in the staff bar
// `bar` of row `row`'s staff.
Tool* MakeVoltaShapeTool(ToolContext& c, Piece& piece, const SystemLine& system, int row, VoltaShape& shape,
                         const SymbolToolRequest& answer, bool shift)
{
    Volta* volta = shape._segment ? shape._segment->volta : nullptr;
    MasterStaff* staff = shape._staff;
    if (!volta || !staff)
        return nullptr;
    ClickInfo& click = *c.click;
    MasterBar* first = piece.GetBarList().GetBar(static_cast<unsigned>(volta->_fromBar));
    if (click._rightButton) {
        // A right press edits the volta itself, whatever part of it was hit.
        volta->_editing = false;
        if (!QuickDeleteClick(shift))
            return new TVoltaPopup(c.doc, staff, first);
        if (system.GetRow(row).staff == 0)
            return new TVoltaRemover(c.doc, &piece, first);
        return new TStaffVoltaRemover(c.doc, staff);
    }
    if (answer.kind == SymbolToolRequest::kVoltaExtender) {
        // The dragged hook moves its end; the other end is the start bar.
        const int start = answer.handle == 1 ? volta->_toBar : volta->_fromBar;
        return new TVoltaExtender(c.doc, &piece, start);
    }
    if (answer.kind == SymbolToolRequest::kMover) {
        // The bracket's height lives in the staff bars: the step keeps their heights with the voltas.
        auto* mover = new TVoltaLineMover(c.doc, &piece, volta->_fromBar, &shape, click._docPoint, answer.position);
        auto step = std::make_unique<CommandHolder>();
        step->BeginVoltaHeightsChange(&piece, answer.undoCaption ? answer.undoCaption : ChangeVoltaCaption());
        mover->TakeCommand(step);
        return mover;
    }
    // The text of the volta: its own menu edits it.
    volta->_editing = false;
    return nullptr;
}

} // namespace

void StaffVoltasShownOrHidden(ToolResult& result, const Doc* doc, const Piece& piece)
{
    int first = piece.NumBars(), last = -1;
    for (const auto& volta : piece._voltas) {
        first = std::min<int>(first, volta->_fromBar);
        last = std::max<int>(last, volta->_toBar);
    }
    VoltaChanged(result, doc, &piece, first, last);
}

std::string NextVoltaText(const Piece& piece, int bar)
{
    if (bar <= 0)
        return "1.";
    const int index = piece.FindVoltaAtBar(bar - 1);
    if (index < 0)
        return "1.";
    const std::string& before = piece.GetVolta(index)._text;
    // The number at the start of the text (as a whole-number reading does); none gives "1.".
    const int number = std::atoi(before.c_str());
    return std::to_string(number + 1) + ".";
}

Tool* CreateVoltaToolForClick(ToolContext& c)
{
    Doc* doc = c.doc;
    ClickInfo* click = c.click;
    if (!doc || !click || click->_page < 0 || doc->IsPieceView() || doc->_currentPage < 0 ||
        doc->_currentPage >= doc->NumPages())
        return nullptr;
    const PageClick page = ToPageClick(*click, c.keys);
    for (const DocPage::Entry& entry : doc->GetPage(doc->_currentPage)->GetEntries()) {
        // A volta stands above its staff, over the top of the piece's frame:
        // each piece on the page is asked, the pieces test their own boxes.
        auto* frame = dynamic_cast<PieceFrame*>(entry.frame);
        if (!frame)
            continue;
        Piece* piece = frame->GetPiece();
        PageFrameRect record;
        const PieceLayout* layout = piece ? piece->FindLayout() : nullptr;
        if (!layout || !piece->GetFrameRecord(frame->GetFrameIndex(), record))
            continue;
        const CPoint inFrame(page.point.x - record.x, page.point.y - record.y);
        const int last = std::min(record.lastSystem, layout->NumSystems() - 1);
        for (int i = record.firstSystem; i <= last; ++i) {
            const SystemLine& system = *layout->GetSystem(i);
            for (int row = 0; row < system.NumRows(); ++row) {
                const SystemRow& r = system.GetRow(row);
                MasterStaff* staff = piece->GetStaff(r.staff);
                if (!staff)
                    continue;
                // The volta pieces lie in the system's x and the staff's y.
                const CPoint p(inFrame.x - system._x, inFrame.y - system._y - r.offset);
                for (int bar = system.GetFirstBar(); bar <= system.GetLastBar(); ++bar) {
                    StaffBar* sb = staff->GetStaffBar(bar);
                    VoltaShape* shape = sb ? sb->_pVoltaShape : nullptr;
                    if (!shape)
                        continue;
                    const SymbolToolRequest answer = shape->CreateTool(p, page.tolerance);
                    if (!answer)
                        continue;
                    if (Tool* tool = MakeVoltaShapeTool(c, *piece, system, row, *shape, answer, page.shift)) {
                        tool->_pHost = c.host;
                        return tool;
                    }
                    return nullptr;
                }
            }
        }
    }
    return nullptr;
}

// -- TVoltaTool

void TVoltaTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ToolContext context{_pDoc, &click, keys, _pHost};
    if (Tool* tool = CreateObjectToolForClick(context)) {
        tool->OnLButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    click._anchorKind = 1;
    const SystemHit hit = _pDoc ? VoltaBarHit(*_pDoc, click, keys) : SystemHit();
    if (!hit || !hit.staff || hit.bar < 0)
        return;
    MasterStaff* staff = hit.staff;
    Piece* piece = staff->_pPiece;
    if (!piece)
        return;
    const int bar = hit.bar;
    if (piece->FindVoltaAtBar(bar) < 0) {
        auto command = std::make_unique<CommandHolder>();
        command->BeginVoltaChange(piece, AddVoltaCaption());
        if (!piece->AddVolta(bar, bar, NextVoltaText(*piece, bar))) {
            command->Discard();
            VoltaChanged(result);
            return;
        }
        piece->SetUpdateFlags(8);
        auto* extender = new TVoltaExtender(_pDoc, piece, bar);
        extender->_pHost = _pHost;
        extender->TakeCommand(command);
        result.SetPush(extender);
        VoltaChanged(result, _pDoc, piece, bar, bar);
        return;
    } else if (!staff->_volta && piece->GetStaff(0) != staff) {
        // (The piece's first staff draws its voltas whatever its flag says.)
        // The step keeps which staves show the voltas: its Undo and Redo put that back.
        {
            CommandHolder holder;
            holder.BeginVoltaChange(piece, AddVoltaCaption());
            staff->_volta = true;
            piece->UpdateAfterLineBreak();
        }
        StaffVoltasShownOrHidden(result, _pDoc, *piece);
        return;
    }
    VoltaChanged(result);
}

void TVoltaTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ForwardRButtonDown(result, click, keys);
}

// -- TVoltaExtender

TVoltaExtender::TVoltaExtender(Doc* doc, Piece* piece, int startBar, int spare)
    : Tool(doc), _piece(piece), _startBar(startBar), _spare(spare)
{
    _directHit = 1;
    SetHighlight(true);
}

TVoltaExtender::~TVoltaExtender()
{
    // The highlight never outlives the tool, nor reaches the recorded step.
    SetHighlight(false);
}

Volta* TVoltaExtender::CurrentVolta() const
{
    return VoltaAtBar(_piece, _startBar);
}

void TVoltaExtender::SetHighlight(bool on) const
{
    if (Volta* volta = CurrentVolta())
        volta->_editing = on;
}

void TVoltaExtender::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (_pDoc && _piece)
        _pDoc->SetActivePiece(_piece);
    if (!HasPendingCommand() && _piece) {
        auto command = std::make_unique<CommandHolder>();
        command->BeginVoltaChange(_piece, ChangeVoltaCaption());
        TakeCommand(command);
        if (const Volta* volta = CurrentVolta()) {
            _ownStep = true;
            _fromBar = volta->_fromBar;
            _toBar = volta->_toBar;
            _text = volta->_text;
            _openEnd = volta->_openEnd;
        }
    }
    result.SetPush(this);
    result.cursorId = kVoltaSizeCursor;
    result.redraw = true;
}

void TVoltaExtender::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys)
{
    result.cursorId = kVoltaSizeCursor;
    result.handled = true;
    if (!_pDoc || !_piece)
        return;
    // The bar under the right half of the cursor counts. A volta set high over
    // tall notes lies above its system's frame: the bar is then looked for
    // straight below the cursor.
    const int space = VoltaStaffSpace(*_pDoc, click);
    SystemHit hit = VoltaBarHit(*_pDoc, click, keys, space);
    for (int down = 1; !hit && down <= 4; ++down)
        hit = VoltaBarHit(*_pDoc, click, keys, space, down * 4 * space);
    if (!hit || hit.bar < 0 || hit.bar == _lastBar || !hit.staff || hit.staff->_pPiece != _piece)
        return;
    const int target = hit.bar > _startBar ? hit.bar - 1 : hit.bar;
    int first = 0, last = -1;
    BarsOfVolta(CurrentVolta(), first, last);
    // A bar of another volta in between leaves the volta as it is.
    if (_piece->ExtendVolta(_startBar, target))
        SetHighlight(true);
    _lastBar = hit.bar;
    result.updateLevel = 2;
    result.redraw = true;
    // The bars the volta left and the bars it took.
    int nowFirst = 0, nowLast = -1;
    BarsOfVolta(CurrentVolta(), nowFirst, nowLast);
    if (first <= last && nowFirst <= nowLast && _pDoc->GetActivePieceIndex() != -1
        && _pDoc->GetActivePiece() == _piece)
        result.TellEditedBars(std::min(first, nowFirst), std::max(last, nowLast));
}

void TVoltaExtender::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    SetHighlight(false);
    const Volta* volta = CurrentVolta();
    if (_ownStep && volta && volta->_fromBar == _fromBar && volta->_toBar == _toBar && volta->_text == _text &&
        volta->_openEnd == _openEnd)
        DiscardCommand();
    // The drag laid out each bar it moved the end over; the volta loses its highlight.
    int first = 0, last = -1;
    BarsOfVolta(volta, first, last);
    if (volta)
        VoltaChanged(result, _pDoc, _piece, first, last);
    else
        VoltaChanged(result);
    result.SetPop();
}

void TVoltaExtender::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    Volta* volta = CurrentVolta();
    if (volta && _piece) {
        if (key == ' ')
            volta->ToggleOpenEnd();
        else if (key >= '1' && key <= '9')
            SetVoltaText(*_piece, *volta, std::string(1, static_cast<char>(key)) + ".");
        else if (key == 'F')
            SetVoltaText(*_piece, *volta, volta->_text == "Folge" ? "Fine" : "Folge");
        else if (key == 'I')
            SetVoltaText(*_piece, *volta, "Fine");
        else if (key == 'O')
            SetVoltaText(*_piece, *volta, "Folge");
        VoltaChanged(result, _pDoc, _piece, volta->_fromBar, volta->_toBar);
        return;
    }
    VoltaChanged(result);
}

// -- removers

void TVoltaRemover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (!_piece || !_bar)
        return;
    if (_pDoc)
        _pDoc->SetActivePiece(_piece);
    int first = 0, last = -1;
    BarsOfVolta(VoltaAtBar(_piece, BarIndexOf(*_piece, _bar)), first, last);
    {
        CommandHolder holder;
        holder.BeginVoltaChange(_piece, _7_("Delete volta", "Entferne Volta", "", "", "", "", ""));
        if (!_piece->DeleteVoltaOfBar(_bar))
            holder.Discard();
    }
    result.SetPush(this);
    VoltaChanged(result, _pDoc, _piece, first, last);
}

void TStaffVoltaRemover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    Piece* piece = _staff ? _staff->_pPiece : nullptr;
    if (!piece)
        return;
    if (_pDoc)
        _pDoc->SetActivePiece(piece);
    {
        CommandHolder holder;
        holder.BeginVoltaChange(piece,
                                _7_("Delete Volta from staff", "Entferne Volta f\xFCr Systeme", "", "", "", "", ""));
        _staff->_volta = false;
        piece->UpdateAfterLineBreak();
        if (_pDoc)
            _pDoc->SetModified();
    }
    result.SetPush(this);
    StaffVoltasShownOrHidden(result, _pDoc, *piece);
}

// -- TVoltaPopup

TVoltaPopup::TVoltaPopup(Doc* doc, MasterStaff* staff, MasterBar* bar) : TPopup(doc, nullptr), _staff(staff), _bar(bar)
{
}

void TVoltaPopup::SetTextPrompt(TextPrompt prompt)
{
    g_voltaTextPrompt = prompt ? prompt : &AskVoltaTextWithDialog;
}

Volta* TVoltaPopup::CurrentVolta() const
{
    Piece* piece = _staff ? _staff->_pPiece : nullptr;
    return piece && _bar ? VoltaAtBar(piece, BarIndexOf(*piece, _bar)) : nullptr;
}

void TVoltaPopup::SetHighlight(bool on) const
{
    if (Volta* volta = CurrentVolta())
        volta->_editing = on;
}

bool TVoltaPopup::IsFirstStaff() const
{
    Piece* piece = _staff ? _staff->_pPiece : nullptr;
    return piece && piece->NumStaves() > 0 && piece->GetStaff(0) == _staff;
}

void TVoltaPopup::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (_pDoc && _staff && _staff->_pPiece)
        _pDoc->SetActivePiece(_staff->_pPiece);
    SetHighlight(true);
    result = ToolResult::MakePush(this);
    result.redraw = true;
}

void TVoltaPopup::OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys)
{
    TPopup::OnRButtonUp(result, click, keys);
    if (!_voltaGone)
        SetHighlight(false);
    result.handled = true;
}

void TVoltaPopup::BuildMenu(PopupMenuBuilder& menu)
{
    const Volta* volta = CurrentVolta();
    const bool below = _staff && _staff->_voltaLayout._below;
    const bool open = volta && volta->_openEnd;
    _delete = menu.Add(_7_("Delete volta", "Taktklammer l\xF6schen", "", "", "", "", ""));
    menu.AddSeparator();
    menu.SetChecked(!below);
    _above = menu.Add(_7_("above staff", "\xFC" "ber den Notenlinien", "", "", "", "", ""));
    menu.SetChecked(below);
    _below = menu.Add(_7_("below staff", "unter den Notenlinien", "", "", "", "", ""));
    menu.AddSeparator();
    menu.SetChecked(!open);
    _hook = menu.Add(_7_("draw hook", "geschlossenes Ende", "", "", "", "", ""));
    menu.SetChecked(open);
    _noHook = menu.Add(_7_("don't draw hook", "offenes Ende", "", "", "", "", ""));
    menu.AddSeparator();
    menu.BeginSubmenu(_7_("Text", "Text", "", "", "", "", ""));
    static const char* const kTexts[6] = {"1.", "2.", "3.", "4.", "Folge", "Fine"};
    for (int i = 0; i < 6; ++i)
        _texts[i] = menu.Add(kTexts[i]);
    menu.AddSeparator();
    _edit = menu.Add(_7_("Edit", "Editieren...", "", "", "", "", ""));
    menu.EndSubmenu();
}

bool TVoltaPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    Piece* piece = _staff ? _staff->_pPiece : nullptr;
    Volta* volta = CurrentVolta();
    if (!piece || !volta)
        return false;
    // The highlight is no part of any step.
    volta->_editing = false;
    if (choice == _delete) {
        DiscardCommand();
        CommandHolder holder;
        if (!IsFirstStaff()) {
            holder.BeginVoltaChange(piece, _7_("Remove voltabrackets for staff",
                                               "Taktklammern f\xFCr System entfernen", "", "", "", "", ""));
            _staff->_volta = false;
            piece->UpdateAfterLineBreak();
            holder.Finish();
            StaffVoltasShownOrHidden(result, _pDoc, *piece);
            return true;
        } else {
            holder.BeginVoltaChange(piece, _7_("Remove voltabracket", "Taktklammer entfernen", "", "", "", "", ""));
            const int first = volta->_fromBar, last = volta->_toBar;
            piece->DeleteVoltaOfBar(_bar);
            _voltaGone = true;
            VoltaChanged(result, _pDoc, piece, first, last);
            return true;
        }
        VoltaChanged(result);
        return true;
    }
    if (choice == _above || choice == _below) {
        CommandHolder holder;
        holder.BeginVoltaHeightsChange(piece,
                                       _7_("Change voltaposition", "Taktklammerposition wechseln", "", "", "", "", ""));
        _staff->_voltaLayout._below = choice == _below;
        // The bracket's own heights were measured on the other side.
        for (int bar = 0; bar <= _staff->NumBars(); ++bar)
            if (StaffBar* sb = _staff->GetStaffBar(bar))
                sb->_voltaY = 0;
        piece->UpdateAfterLineBreak();
        // The staff's brackets move to the other side: the systems of the voltas' bars alone.
        StaffVoltasShownOrHidden(result, _pDoc, *piece);
        return true;
    }
    std::string text;
    bool setText = false;
    for (int i = 0; i < 6; ++i)
        if (choice == _texts[i]) {
            static const char* const kTexts[6] = {"1.", "2.", "3.", "4.", "Folge", "Fine"};
            text = kTexts[i];
            setText = true;
        }
    if (choice == _edit) {
        text = volta->_text;
        if (!g_voltaTextPrompt(_pHost ? _pHost->ToolWindow() : nullptr,
                               _7_("Volta: edit text", "Taktklammer: Text eingeben", "", "", "", "", ""), text))
            return false;
        setText = true;
    }
    if (setText || choice == _hook || choice == _noHook) {
        CommandHolder holder;
        holder.BeginPieceDataCommand(piece, ChangeVoltaCaption(), true);
        if (setText)
            SetVoltaText(*piece, *volta, text);
        else
            volta->_openEnd = choice == _noHook;
        VoltaChanged(result, _pDoc, piece, volta->_fromBar, volta->_toBar);
        return true;
    }
    return false;
}

// -- registration

void RegisterVoltaTools(ToolFactory& factory)
{
    factory.RegisterNamed("VoltaTool", [](ToolContext& c) -> Tool* { return new TVoltaTool(c.doc); });
}
