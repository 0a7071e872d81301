// LinePopups.cpp: the menus of lines and of the dash and pedal lines.
#include "tools/LinePopups.h"

#include "tools/ColorShapePopup.h"

#include "Lib/widgets/MenuDefinition.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "dialogs/LineDialogs.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/FretLines.h"
#include "layout/shapes/GlissandoLine.h"
#include "layout/shapes/GuitarBend.h"
#include "layout/shapes/RectBase.h"
#include "layout/shapes/LineBase.h"
#include "document/VListElement.h"
#include "notation/DashLine.h"
#include "notation/PedalLine.h"
#include "notation/SymbolTools.h"
#include "tools/ShapePopups.h"
#include "tools/ShapeRemovers.h"
#include "tools/SpanTools.h"
#include "tools/Tool.h"
#include "tools/ToolHost.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace {

const char* LinePopupText(const char* english, const char* german)
{
    return _7_(english, german, "", "", "", "", "");
}

const char* LinePropertiesEntry()
{
    return LinePopupText("Properties...", "Eigenschaften...");
}

bool LineExtendedFunctions()
{
    return ovGetApp() && ovGetApp()->_extendedFunctions;
}

ovWindow LineDialogOwner(const Tool& tool)
{
    return ovWindow(tool._pHost ? tool._pHost->ToolWindow() : static_cast<HWND>(TheOutput._owner));
}

// A step of the voice that the popup's remover deletes the line from.
std::unique_ptr<CommandHolder> LinePopupVoiceStep(SpannedObject* span, const char* caption)
{
    auto step = std::make_unique<CommandHolder>();
    if (Voice* voice = span->GetVoice())
        step->BeginVoiceWrap(voice, caption);
    return step;
}

} // namespace

// -- TLinePopup

TLinePopup::TLinePopup(Doc* doc, LineBase* line, std::unique_ptr<IExecutor> deleteExecutor, VListElement* element)
    : TPopup(doc, std::move(deleteExecutor)), _line(line), _element(element)
{
}

void TLinePopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(LinePopupText("Delete line", "Linie l\xF6schen"));
    _pageSteps.Clear();
    if (_element && _element->IsFixed()) {
        menu.AddSeparator();
        _pageSteps.Add(menu);
    }
    menu.AddSeparator();
    _properties = menu.Add(LinePropertiesEntry());
    _dump = -1;
    if (LineExtendedFunctions()) {
        menu.AddSeparator();
        _dump = menu.Add("Dump");
    }
}

bool TLinePopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    if (choice == _delete) {
        RenameCommand(LinePopupText("Delete line", "Linie l\xF6schen"));
        RunDeleteExecutor();
    } else if (_pageSteps.Has(choice) && _element) {
        StepPage(_pageSteps, choice, *_element, result);
        return true;
    } else if (choice == _properties) {
        DlgLine dialog(_line);
        if (dialog.DoModal(LineDialogOwner(*this)) != 1) {
            DiscardCommand();
            return true;
        }
        // Only a plain line puts its points in order after the dialog; labelled lines keep theirs.
        if (typeid(*_line) == typeid(LineBase))
            _line->Normalize();
        RenameCommand(LinePopupText("Change line", "Linie \xE4ndern"));
    } else if (choice == _dump) {
        DiscardCommand();
        _line->Dump();
        return true;
    } else {
        return false;
    }
    result.updateLevel = 2;
    return true;
}

// -- TGlissandoPopup

TGlissandoPopup::TGlissandoPopup(Doc* doc, GlissandoLine* line, std::unique_ptr<IExecutor> deleteExecutor)
    : TPopup(doc, std::move(deleteExecutor)), _line(line)
{
}

void TGlissandoPopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(LinePopupText("Delete glissando", "Glissando l\xF6schen"));
    menu.AddSeparator();
    menu.SetChecked(_line->shape == LineBase::GLISSANDO);
    _wave = menu.Add(LinePopupText("Waveline", "Wellenlinie"));
    menu.SetChecked(_line->shape == LineBase::BEAMLINE);
    _straight = menu.Add(LinePopupText("Straight line", "Gerade Linie"));
    menu.AddSeparator();
    _properties = menu.Add(LinePropertiesEntry());
}

bool TGlissandoPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    const char* edit = LinePopupText("Edit glissando", "Glissando bearbeiten");
    if (choice == _delete) {
        RenameCommand(LinePopupText("Delete glissando", "Glissando l\xF6schen"));
        RunDeleteExecutor();
    } else if (choice == _wave || choice == _straight) {
        _line->SetType(choice == _wave ? LineBase::GLISSANDO : LineBase::BEAMLINE);
        RenameCommand(edit);
    } else if (choice == _properties) {
        DlgGlissandoLine dialog(_line);
        if (dialog.DoModal(LineDialogOwner(*this)) != 1) {
            DiscardCommand();
            return true;
        }
        RenameCommand(edit);
    } else {
        return false;
    }
    result.updateLevel = 2;
    return true;
}

// -- TBarreeLinePopup

TBarreeLinePopup::TBarreeLinePopup(Doc* doc, BarreeLine* line, std::unique_ptr<IExecutor> deleteExecutor)
    : TPopup(doc, std::move(deleteExecutor)), _line(line)
{
}

void TBarreeLinePopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(LinePopupText("Delete barree-line", "Barr\xE9" "linie l\xF6schen"));
    menu.AddSeparator();
    menu.BeginSubmenu(LinePopupText("Number", "Ziffer"));
    for (int n = 1; n <= kHighestFret; ++n) {
        menu.SetChecked(_line->_fret == n);
        const int item = menu.Add(std::to_string(n).c_str());
        if (n == 1)
            _firstNumber = item;
    }
    menu.EndSubmenu();
    menu.SetChecked(_line->_capo);
    _capo = menu.Add("Capo");
    menu.AddSeparator();
    _properties = menu.Add(LinePropertiesEntry());
}

bool TBarreeLinePopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    const char* change = LinePopupText("Change barree-line", "Barr\xE9" "linie \xE4ndern");
    if (choice == _delete) {
        RenameCommand(LinePopupText("Delete barree-line", "Barr\xE9" "linie l\xF6schen"));
        RunDeleteExecutor();
    } else if (choice >= _firstNumber && choice < _firstNumber + kHighestFret) {
        _line->SetFret(choice - _firstNumber + 1);
        _line->Normalize();
        RenameCommand(change);
    } else if (choice == _capo) {
        // The entry shows the capo sign as its check mark, so it switches that sign.
        _line->ToggleCapo();
        RenameCommand(change);
    } else if (choice == _properties) {
        DlgLine dialog(_line);
        if (dialog.DoModal(LineDialogOwner(*this)) != 1) {
            DiscardCommand();
            return true;
        }
        RenameCommand(LinePopupText("Change line", "Linie \xE4ndern"));
    } else {
        return false;
    }
    result.updateLevel = 2;
    return true;
}

// -- TDashLinePopup

TDashLinePopup::TDashLinePopup(Doc* doc, DashLine* line, std::unique_ptr<IExecutor> deleteExecutor)
    : TPopup(doc, std::move(deleteExecutor)), _line(line)
{
}

void TDashLinePopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(LinePopupText("Delete line", "Linie l\xF6schen"));
    _properties = menu.Add(LinePopupText("Poperties", "Eigenschaften"));
    _dump = LineExtendedFunctions() ? menu.Add("Dump") : -1;
}

bool TDashLinePopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    if (choice == _delete) {
        RenameCommand(LinePopupText("Delete dashed line", "Strichlinie l\xF6schen"));
        RunDeleteExecutor();
        result.updateLevel = 2;
    } else if (choice == _properties) {
        DlgDashLine dialog(_line);
        if (dialog.DoModal(LineDialogOwner(*this)) != 1) {
            DiscardCommand();
            return true;
        }
        RenameCommand(LinePopupText("Edit dashline", "Strichlinie bearbeiten"));
    } else if (choice == _dump) {
        DiscardCommand();
        Trace("DashLine from bar %d to bar %d", _line->GetFromBar(), _line->GetToBar());
    } else {
        return false;
    }
    return true;
}

// -- TPedalLinePopup

TPedalLinePopup::TPedalLinePopup(Doc* doc, PedalLine* line, int x, std::unique_ptr<IExecutor> deleteExecutor)
    : TPopup(doc, std::move(deleteExecutor)), _line(line), _x(x)
{
}

void TPedalLinePopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(LinePopupText("Delete pedal-line", "Pedallinie l\xF6schen"));
    menu.BeginSubmenu("Startsymbol");
    _firstStart = menu.Add("P");
    menu.Add("Ped");
    menu.Add(LinePopupText("Hook", "Haken"));
    menu.Add(LinePopupText("Wedge", "Keil"));
    menu.Add(LinePopupText("nothing", "nichts"));
    menu.EndSubmenu();
    menu.BeginSubmenu("Endsymbol");
    _firstEnd = menu.Add(LinePopupText("Hook", "Haken"));
    menu.Add(LinePopupText("Wedge", "Keil"));
    menu.Add(LinePopupText("Star", "Stern"));
    menu.Add(LinePopupText("nothing", "nichts"));
    menu.EndSubmenu();
    menu.AddSeparator();
    _inner = menu.Add(LinePopupText("Add inner point", "Zwischenpunkt hinzuf\xFCgen"));
    menu.AddSeparator();
    _properties = menu.Add(LinePropertiesEntry());
}

bool TPedalLinePopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    static const uint8_t kStarts[] = {PedalLine::SYMBOLP, PedalLine::SYMBOLPED, PedalLine::HOOK, PedalLine::WEDGE,
                                      PedalLine::OPEN};
    static const uint8_t kEnds[] = {PedalLine::HOOK, PedalLine::WEDGE, PedalLine::SYMBOLSTAR, PedalLine::OPEN};
    const char* change = LinePopupText("Change pedalline", "Pedallinie \xE4ndern");
    if (choice == _delete) {
        RenameCommand(LinePopupText("Delete pedalline", "Pedallinie l\xF6schen"));
        RunDeleteExecutor();
    } else if (choice >= _firstStart && choice < _firstStart + 5) {
        _line->_startSymbol = kStarts[choice - _firstStart];
        // New pedal lines start with the sign chosen last.
        PedalLine::s_defaultStart = _line->_startSymbol;
        RenameCommand(change);
    } else if (choice >= _firstEnd && choice < _firstEnd + 4) {
        _line->_endSymbol = kEnds[choice - _firstEnd];
        PedalLine::s_defaultEnd = _line->_endSymbol;
        RenameCommand(change);
    } else if (choice == _inner) {
        _line->AddChange(_x);
        RenameCommand(change);
    } else if (choice == _properties) {
        DlgPedalLine dialog(_line);
        if (dialog.DoModal(LineDialogOwner(*this)) != 1) {
            DiscardCommand();
            return true;
        }
        RenameCommand(change);
    } else {
        return false;
    }
    result.updateLevel = 2;
    return true;
}

// -- making the popups

Tool* CreateSpanPopup(const SymbolToolRequest& answer, Doc* doc, ClickInfo* click)
{
    auto* span = dynamic_cast<SpannedObject*>(answer.holder);
    if (!span || !answer.inPopup)
        return nullptr;
    TPopup* popup = nullptr;
    const char* caption = LinePopupText("Change lineobject", "Linienobjekt \xE4ndern");
    if (answer.popup == SymbolToolRequest::kDashLinePopup) {
        if (auto* dash = dynamic_cast<DashLine*>(span))
            popup = new TDashLinePopup(doc, dash, std::make_unique<TSpanRemover>(doc, span));
    } else if (answer.popup == SymbolToolRequest::kPedalLinePopup) {
        if (auto* pedal = dynamic_cast<PedalLine*>(span))
            popup = new TPedalLinePopup(doc, pedal, click ? click->_xInSystem : 0,
                                        std::make_unique<TSpanRemover>(doc, span));
    } else if (auto* shaped = dynamic_cast<SpanShape*>(span)) {
        // A shape drawn from note to note: the menu of its kind of shape.
        ShapeBase* shape = shaped->GetShape();
        auto remover = std::make_unique<TSpanRemover>(doc, span);
        if (auto* bend = dynamic_cast<GuitarBend*>(shape))
            popup = new TGuitarBendPopup(doc, bend, std::move(remover));
        else if (auto* rect = dynamic_cast<RectBase*>(shape))
            popup = new TRectPopup(doc, rect, nullptr, std::move(remover));
        else if (auto* gliss = dynamic_cast<GlissandoLine*>(shape))
            popup = new TGlissandoPopup(doc, gliss, std::move(remover));
        else if (auto* barree = dynamic_cast<BarreeLine*>(shape))
            popup = new TBarreeLinePopup(doc, barree, std::move(remover));
        else if (auto* line = dynamic_cast<LineBase*>(shape))
            popup = new TLinePopup(doc, line, std::move(remover));
    }
    if (!popup)
        return nullptr;
    auto step = LinePopupVoiceStep(span, caption);
    popup->TakeCommand(step);
    return popup;
}

Tool* CreateEventShapePopup(const ShapeTool& answer, Doc* doc, Event* event, EventShape* holder)
{
    if (answer.kind != ShapeTool::kPopup || !event || !holder)
        return nullptr;
    ShapeBase* shape = answer.shape ? answer.shape : holder->GetShape();
    auto remover = std::make_unique<TShapeRemover>(doc, holder, event);
    TPopup* popup = nullptr;
    if (TColorShapePopup::IsColorShape(*event, *holder))
        popup = new TColorShapePopup(doc, event, holder, std::move(remover));
    else if (auto* gliss = dynamic_cast<GlissandoLine*>(shape))
        popup = new TGlissandoPopup(doc, gliss, std::move(remover));
    else if (auto* barree = dynamic_cast<BarreeLine*>(shape))
        popup = new TBarreeLinePopup(doc, barree, std::move(remover));
    else if (auto* line = dynamic_cast<LineBase*>(shape))
        popup = new TLinePopup(doc, line, std::move(remover));
    if (!popup)
        return nullptr;
    auto step = std::make_unique<CommandHolder>();
    step->BeginEventCommand(event, answer.undoCaption ? answer.undoCaption
                                                      : LinePopupText("Setup object", "Objekt einstellen"));
    popup->TakeCommand(step);
    return popup;
}
