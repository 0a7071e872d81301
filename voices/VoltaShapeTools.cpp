// VoltaShapeTools.cpp: a volta piece's text object, what the mouse does with the piece
// (hooks, line, text), the move-tool slots, and the pieces leaving with their volta.
#include "voices/VoltaShape.h"

#include "core/text/Language.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/Geometry.h"
#include "notation/MoverSettings.h"
#include "notation/SymbolTools.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/StaffBar.h"
#include "voices/Volta.h"

#include <vector>

void Volta::DeleteShapes()
{
    // Each shape takes itself off the list when it goes: walk a copy.
    const std::vector<VoltaShape*> shapes = _shapes;
    for (VoltaShape* shape : shapes) {
        StaffBar* holder = shape->_staff && shape->_bar >= 0 && shape->_bar <= shape->_staff->NumBars()
                               ? shape->_staff->GetStaffBar(shape->_bar)
                               : nullptr;
        if (holder && holder->_pVoltaShape == shape) {
            holder->DeleteVoltaShape();
        } else {
            // Not where it was made: it stays with its holder, drawing nothing.
            shape->_segment = nullptr;
        }
    }
    _shapes.clear();
}

void VoltaShape::MakeText()
{
    const Volta* volta = _segment ? _segment->volta : nullptr;
    TextStyleManager* styles = _staff ? _staff->_pStyles : nullptr;
    // A staff that has not taken its volta style yet takes it now, from its size.
    if (styles && _staff->_voltaLayout._style.IsNone())
        _staff->_voltaLayout.UpdateStyle(*_staff);
    const TextStyleRef style = _staff ? _staff->_voltaLayout._style : TextStyleRef();
    const bool valid = styles && !style.IsNone() && styles->IsValidSlot(style);
    TextParams params;
    if (valid)
        params = TextParams::TextParamsForStyle(styles, style);
    else
        params._style = style;
    params._text = volta ? volta->_text : std::string();
    _text = std::make_unique<TextObject>(valid ? styles : nullptr, params);
    _text->Format();
    _text->SetListener(this);
}

void VoltaShape::PlaceText()
{
    if (!_text)
        return;
    // The box of the text where the bracket's text is drawn: inside the bracket, by its left
    // hook, from the line down (up to the line when the bracket opens upwards). The text
    // object's box hangs below its anchor.
    const int hook = _staff ? _staff->_voltaLayout._scaledHook : 150;
    const int height = _staff ? _staff->_voltaLayout._fontHeight : 0;
    _text->_x = (_segment ? _segment->x1 : 0) + hook / 4;
    _text->_y = _upwards ? _y - hook / 4 - height : _y;
}

SymbolToolRequest VoltaShape::CreateTool(CPoint p, int d)
{
    using Request = SymbolToolRequest;
    Volta* volta = _segment ? _segment->volta : nullptr;
    if (!volta)
        return Request();
    const CRect grown(_rect.left - d, _rect.top - d, _rect.right + d, _rect.bottom + d);
    if (p.x < grown.left || p.x > grown.right || p.y < grown.top || p.y > grown.bottom)
        return Request();
    const int x1 = _segment->x1;
    const int x2 = _segment->x2;
    const int h = _rect.bottom - _rect.top;
    const int end = _upwards ? _y - h : _y + h;
    Request request;
    request.holder = this;
    request.position = p;
    if (LineHit(x1, _y, x1, end, p.x, p.y, d) || LineHit(x2, _y, x2, end, p.x, p.y, d)) {
        // A hook drags its end of the volta; the other end stays.
        volta->_editing = true;
        request.kind = Request::kVoltaExtender;
        request.handle = LineHit(x1, _y, x1, end, p.x, p.y, d) ? 1 : 2;
        return request;
    }
    if (LineHit(x1, _y, x2, _y, p.x, p.y, d)) {
        volta->_editing = true;
        request.kind = Request::kMover;
        request.command = Request::kPieceDataCommand;
        request.undoCaption = _7_("Change Systembracket", "", "", "", "", "", "");
        return request;
    }
    if (_text && _text->HitTest(p)) {
        request.kind = Request::kTextMover;
        request.holder = _text.get();
        request.position = CPoint(_text->_x, _text->_y);
        request.command = Request::kPieceWrapCommand;
        request.undoCaption = _7_("Edit voltabracket", "", "", "", "", "", "");
        return request;
    }
    return Request();
}

void VoltaShape::OnKey(int key, MoverSettings& /*settings*/)
{
    OnKey(key);
}

void VoltaShape::MoveTo(int /*x*/, int y, MoverSettings& settings)
{
    MoveTo(y, settings.mode, _single);
}

void VoltaShape::OnDrop(MoverSettings& /*settings*/)
{
    OnDrop();
    // The segments and their shapes are made anew, this one included: nothing of it is
    // touched after the call.
    if (Piece* piece = _staff ? _staff->_pPiece : nullptr)
        piece->UpdateAfterLineBreak();
}

void VoltaShape::OnTextNotify(int code, TextObject& text)
{
    if (code != 0 || &text != _text.get())
        return;
    if (Volta* volta = _segment ? _segment->volta : nullptr)
        volta->_text = text.GetPlainText();
}
