// PieceText.h: a heading text of a piece (title, subtitle, composer, lyricist,
// copyright) held in one of the piece's five heading slots.
#pragma once

#include "text/TextObject.h"

#include <cstdint>

class BinaryStream;
class Piece;

// The anchor of a heading text: the piece, the heading slot and one stored flag.
class PieceAddition
{
public:
    virtual ~PieceAddition() = default;
    // The stored flag as a bool.
    virtual void Serialize(BinaryStream& s);

    Piece* _pPiece = nullptr;
    bool _locked = false;
    int32_t _slotIndex = 0;
};

class PieceText : public TextObject, public PieceAddition
{
public:
    static constexpr int32_t kKind = 3;   // kind number of a piece text in the piece's record

    // The document's style manager through the piece; then the container width.
    PieceText(Piece* piece, int slotIndex, const TextParams& params);
    // With an explicit style manager (a piece without one, tests).
    PieceText(Piece* piece, TextStyleManager* manager, int slotIndex, const TextParams& params);

    // With width mode -1 the text takes the piece's line width (and formats).
    void FitContainerWidth() override;

    // The kind (when writing; a reader has consumed it), then SerializeBody.
    void SerializeShape(BinaryStream& s) override;
    // What follows the kind: slot index, the text-object part, the stored flag.
    void SerializeBody(BinaryStream& s);

    // IShapeBase: no anchor line.
    void Draw(XDC& dc, CPoint anchor) override;
    using TextBase::Draw;
    // A dropped heading text reports a change.
    void OnDrop(MoverSettings& settings) override;
    // The tool a click asks for (ScoreTextTools.cpp); p in the frame of the text's position.
    TextToolRequest CreateTool(CPoint p, bool contextClick, bool shift) const;
};
