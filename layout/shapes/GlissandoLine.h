// GlissandoLine.h: the line between two notes of a glissando, wavy or straight,
// with an optional "gliss." text along it.
#pragma once

#include "layout/shapes/LineBase.h"

class GlissandoLine : public LineBase
{
public:
    enum Text : uint8_t { NOTEXT = 0, AUTOTEXT = 1, GL = 2, GLISS = 3, GLISSANDO = 4 };
    static constexpr uint8_t kTextBelow = 1;   // bit of _glissFlags: the text goes under the line

    explicit GlissandoLine(MasterStaff* staff = nullptr);
    GlissandoLine(const GlissandoLine&) = default;

    static const NameList& TextNames();   // NOTEXT, AUTOTEXT, GL, GLISS, GLISSANDO

    int GetType() const override { return kShapeGlissando; }
    std::string GetTypeName() const override { return "Glissando"; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<GlissandoLine>(*this); }
    void Draw(XDC& dc, CPoint origin) override;
    void Serialize(BinaryStream& s) override;
    void AddParameters(ParTab& table) override;

    // The wavy kind, or a straight bar of one beam.
    void SetWave() { shape = LineBase::GLISSANDO; }
    void SetStraight();
    // The text drawn on a line of `length` device pixels with the text height h:
    // the automatic text shortens with the line and disappears on a short one.
    const char* ChooseText(int length, int h) const;

    uint8_t _glissText = AUTOTEXT;
    uint8_t _glissFlags = 0;
};
