// BarText.h: a staff text: a text attached to one staff's bar.
#pragma once

#include "notation/StaffbarAddition.h"
#include "text/TextObject.h"

#include <memory>
#include <string>

class MasterStaff;
class StaffBar;

class BarText : public TextObject, public StaffbarAddition
{
public:
    // The style manager of the bar's staff; x mode SCALED, x value 0.
    BarText(StaffBar* bar, const TextParams& params);
    // With an explicit style manager (a bar without staff, tests).
    BarText(StaffBar* bar, TextStyleManager* manager, const TextParams& params);

    // StaffbarAddition
    void WriteText(std::string& out) const override;
    int GetAdditionType() const override { return kBarText; }
    std::unique_ptr<StaffbarAddition> Clone() const override;
    void Serialize(BinaryStream& s) override;
    void Dump() const override;
    void ScaleOffsetY(double factor) override;
    void SetOwner(StaffBar* bar) override { _pOwner = bar; }
    bool IsDuplicateOf(const StaffbarAddition& other) const override { return IsSame(other); }

    // TextObject
    void SerializeShape(BinaryStream& s) override { Serialize(s); }

    // The final overriders of the placed-object interfaces.
    // Ctrl+D puts a copy on the same owner; other keys go to the text (ScoreTextTools.cpp).
    void OnKey(int key, MoverSettings& settings) override;
    // The tool a click asks for (ScoreTextTools.cpp); p in the frame of the text's position.
    TextToolRequest CreateTool(CPoint p, bool contextClick, bool shift) const;
    void OnDrop(MoverSettings& settings) override { StaffbarAddition::OnDrop(settings); }
    void MoveTo(int x, int y, MoverSettings& settings) override { TextObject::MoveTo(x, y, settings); }
    void SetPos(CPoint p) override { TextObject::SetPos(p); }
    CPoint GetPos() const override { return TextObject::GetPos(); }
    void SetX(int v) override { TextObject::SetX(v); }
    void SetY(int v) override { TextObject::SetY(v); }
    void UpdateBounds() override {}
    CRect GetBounds() const override { return GetBox(); }
    CRect GetHitBounds() const override { return GetBox(); }
    // The staff bar hands its device point; the text is placed in logical units from it.
    void Draw(XDC& dc, CPoint anchor) override;
    using TextBase::Draw;

    // Reference-size values from the Oxel reader.
    void SetPosition(int x, int y);
    // Same place (|dx| + |dy| below 50), style and characters.
    bool IsSame(const StaffbarAddition& other) const;
    // Changes the horizontal anchor without moving the text.
    void ChangeHRefPos(uint8_t hrefpos);

    // The staff's size factor (1.0 at the reference staff height).
    double StaffFactor() const;
    const MasterStaff* Staff() const;
    // Takes the staff's scale index when it differs (Font-IDs derived, formatted).
    void UpdateScale();

private:
    double _factorOverride = 0;   // tests and bars without staff
public:
    void SetStaffFactorForTest(double f) { _factorOverride = f; }
};
