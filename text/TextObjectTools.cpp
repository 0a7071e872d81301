// TextObjectTools.cpp: what a click on a placed text asks the editing layer for.
#include "text/TextObject.h"

#include "notation/MoverSettings.h"

TextToolRequest TextObject::CreateMoveTool(CPoint p) const
{
    TextToolRequest request;
    if (!HitTestText(p))
        return request;
    request.kind = TextToolRequest::kMover;
    request.text = const_cast<TextObject*>(this);
    request.click = p;
    request.position = CPoint(_x, _y);
    request.offset = CPoint(p.x - _x, p.y - _y);
    // The first letter after a click applies the current quick text of that letter.
    TheLastQuickText().clear();
    return request;
}

TextToolRequest TextObject::CreateClickTool(CPoint p, bool contextClick, bool shift) const
{
    if (!HitTestText(p))
        return TextToolRequest();
    if (contextClick) {
        TextToolRequest request;
        request.kind = TextToolRequest::kRemover;
        request.text = const_cast<TextObject*>(this);
        request.remover = TextToolRequest::kShapeRemover;
        request.click = p;
        request.position = CPoint(_x, _y);
        request.offset = CPoint(p.x - _x, p.y - _y);
        return request;
    }
    if (HasAction() && !shift) {
        TextToolRequest request;
        request.kind = TextToolRequest::kAction;
        request.text = const_cast<TextObject*>(this);
        request.click = p;
        request.position = CPoint(_x, _y);
        request.action = GetAction();
        return request;
    }
    return CreateMoveTool(p);
}

MoverSettings& TextObject::OnRightButtonDrag(MoverSettings& settings) const
{
    settings.index = settings.index == 0 ? 1 : 0;
    return settings;
}
