// TextLine.h: a line that carries a formatted text at its start (a dashed
// line after "rit." or "cresc.", say). The line is drawn, dragged and stored
// as any line; the text is the line's own text object, drawn at the start
// point and moved on its own.
#pragma once

#include "layout/shapes/LineBase.h"
#include "text/TextObject.h"

#include <memory>

class TextStyleManager;

class TextLine : public LineBase
{
public:
    // The handle that moves the text (its offset from the start point).
    static constexpr int kTextHandle = 5;

    // A level dashed line (dash style 1), 27 thick, placed below the events, with an empty text.
    explicit TextLine(MasterStaff* staff = nullptr);
    // The copy owns a copy of the text.
    TextLine(const TextLine& other);
    ~TextLine() override;

    int GetType() const override { return kShapeTextLine; }
    std::string GetTypeName() const override { return "TextLine"; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<TextLine>(*this); }
    void Draw(XDC& dc, CPoint origin) override;
    // A click on the text moves the text; elsewhere the line's own tool.
    ShapeTool CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p) override;
    void DragHandle(int x, int y, int handle) override;
    // Oxel: the text in markup between double quotes.
    void WriteExtra(std::ostream& out) const override;
    void Serialize(BinaryStream& s) override;

    // The text is replaced; the line owns it from now on.
    void SetText(std::unique_ptr<TextObject> text);
    TextObject* GetText() const { return _text.get(); }
    // The text's box at the start point, in the shape's units.
    CRect TextBox() const;

private:
    TextStyleManager* StaffStyles() const;

    std::unique_ptr<TextObject> _text;
};
