// MBarText.h: a system text: a text attached to a bar of all staves.
#pragma once

#include "notation/MasterbarAddition.h"
#include "text/TextObject.h"

#include <memory>
#include <string>

class MasterBar;
class MasterStaff;

class MBarText : public TextObject, public MasterbarAddition
{
public:
    // The style manager of the bar's piece; x mode SCALED.
    MBarText(MasterBar* bar, const TextParams& params);
    MBarText(MasterBar* bar, TextStyleManager* manager, const TextParams& params);

    // MasterbarAddition
    void WriteText(std::string& out) const override;
    int GetAdditionType() const override { return 3; }
    std::unique_ptr<MasterbarAddition> Clone() const override;
    void Serialize(BinaryStream& s) override;
    void Dump() const override;
    void ScaleOffsetY(double factor) override;

    // TextObject
    void SerializeShape(BinaryStream& s) override { Serialize(s); }

    // The final overriders of the placed-object interfaces.
    // Ctrl+D puts a copy on the same owner; other keys go to the text (ScoreTextTools.cpp).
    void OnKey(int key, MoverSettings& settings) override;
    // The tool a click asks for (ScoreTextTools.cpp); p in the frame of the text's position.
    TextToolRequest CreateTool(CPoint p, bool contextClick, bool shift) const;
    void MoveTo(int x, int y, MoverSettings& settings) override { TextObject::MoveTo(x, y, settings); }
    void SetPos(CPoint p) override { TextObject::SetPos(p); }
    CPoint GetPos() const override { return TextObject::GetPos(); }
    void SetX(int v) override { TextObject::SetX(v); }
    void SetY(int v) override { TextObject::SetY(v); }
    void UpdateBounds() override {}
    CRect GetBounds() const override { return GetBox(); }
    CRect GetHitBounds() const override { return GetBox(); }
    void Draw(XDC& dc, CPoint anchor) override { TextObject::Draw(dc, anchor); }
    using TextBase::Draw;

    void SetPosition(int x, int y);
    void ChangeHRefPos(uint8_t hrefpos);
    // The size factor of the piece's reference staff.
    double StaffFactor() const;
    // The piece's reference staff; null without one.
    const MasterStaff* Staff() const;
    // Takes the reference staff's scale index when it differs.
    void UpdateScale();
    void SetStaffFactorForTest(double f) { _factorOverride = f; }

private:
    double _factorOverride = 0;
};
