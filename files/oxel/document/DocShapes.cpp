// DocShapes.cpp: the shape commands of the document reader: a word made of a
// placement prefix ("V" in the flow, "Add" attached, "Page" fixed on a page)
// and a shape kind, then a block with the place, the size and the shape's
// parameters. The kinds are made through the shape factory, so every kind
// with a registered factory reads the same way.
#include "files/oxel/document/DocParser.h"

#include "core/lua/ParTab.h"
#include "document/Doc.h"
#include "layout/shapes/PictureShapes.h"
#include "layout/shapes/VShape.h"
#include "document/VListElement.h"

#include <map>
#include <memory>

namespace {

struct ShapeCommand
{
    int type;
    unsigned char placement;
};

const std::map<std::string, ShapeCommand>& ShapeCommands()
{
    static const std::map<std::string, ShapeCommand> commands = {
        {"VRect", {kShapeRect, VListElement::kFlow}},
        {"VLine", {kShapeLine, VListElement::kFlow}},
        {"VImage", {kShapeBitmap, VListElement::kFlow}},
        {"VMetafile", {kShapeMetafile, VListElement::kFlow}},
        {"VPianoRollGraphic", {kShapePianoRoll, VListElement::kFlow}},
        {"AddRect", {kShapeRect, VListElement::kAttached}},
        {"AddLine", {kShapeLine, VListElement::kAttached}},
        {"AddImage", {kShapeBitmap, VListElement::kAttached}},
        {"AddMetafile", {kShapeMetafile, VListElement::kAttached}},
        {"PageRect", {kShapeRect, VListElement::kFixed}},
        {"PageLine", {kShapeLine, VListElement::kFixed}},
        {"PageImage", {kShapeBitmap, VListElement::kFixed}},
        {"PageMetafile", {kShapeMetafile, VListElement::kFixed}},
        {"PageSnap", {kShapeSnap, VListElement::kFixed}},
        {"CharacterTable", {kShapeCharTable, VListElement::kFixed}},
        // What the shape element writes for a character table.
        {"PageCharTable", {kShapeCharTable, VListElement::kFixed}},
        {"PageSpecialRect", {kShapeSpecialRect, VListElement::kFixed}},
        {"PageCurve", {kShapeBezierCurve, VListElement::kFixed}},
        {"PageButtonRect", {kShapeButtonRect, VListElement::kFixed}},
    };
    return commands;
}

bool IsPicture(int type)
{
    return type == kShapeBitmap || type == kShapeMetafile;
}

// A picture read without a size takes the size of its file (or the default size).
void SizeFromFile(ShapeBase& shape)
{
    if (auto* bitmap = dynamic_cast<BitmapShape*>(&shape)) {
        const std::string name = bitmap->file;
        bitmap->file.clear();
        bitmap->SetFileName(name);
    } else if (auto* meta = dynamic_cast<MetafileShape*>(&shape)) {
        const std::string name = meta->file;
        meta->file.clear();
        meta->SetFileName(name);
    }
}

}  // namespace

bool DocParser::ReadShapeCommand(const std::string& word)
{
    const auto it = ShapeCommands().find(word);
    if (it == ShapeCommands().end())
        return false;
    AddShapeElement(it->second.type, it->second.placement);
    return true;
}

void DocParser::AddShapeElement(int type, unsigned char placement)
{
    auto element = std::make_unique<VShape>(document);
    element->SetShape(ShapeFactory::Create(type, nullptr));
    ShapeBase& shape = *element->GetShape();
    ParTab table;
    shape.AddParameters(table);
    table.AddUChar("origin", &element->origin);
    int32_t page = -1;
    if (placement == VListElement::kFixed)
        table.AddInt("page", &page);
    Expect('{');
    if (finished != 0)
        return;
    SkipWhitespace();
    CPoint at, size;
    int32_t w = 0, h = 0;
    if (IsPicture(type)) {
        ReadPoint(at);
        table.AddInt("w", &w);
        table.AddInt("h", &h);
    } else {
        CRect r;
        ReadRect(r);
        at = CPoint(r.left, r.top);
        size = CPoint(r.right, r.bottom);   // written as width and height
    }
    std::string action;
    ReadParametersWithAction(table, action);
    if (finished != 0)
        return;
    if (!action.empty())
        shape.CreateAction(action);
    element->SetPlacementMode(placement);
    if (placement == VListElement::kFixed)
        element->_pageFrom = element->_pageTo = page;
    if (IsPicture(type)) {
        element->StartAt(at);
        if (w != 0 && h != 0)
            element->SetRect(at, CPoint(w, h));
        else
            SizeFromFile(shape);
    } else {
        element->SetRect(at, size);
    }
    shape.Normalize();
    VListElement* added = document->InsertVListElement(std::move(element));
    ApplyPendingSpacing(*added);
    ApplyPendingFlags(*added);
}
