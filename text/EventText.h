// EventText.h: a text attached to an event (note or rest).
#pragma once

#include "notation/EventAddition.h"
#include "text/TextObject.h"

#include <memory>
#include <string>

class EventText : public TextObject, public EventAddition
{
public:
    // No owner yet; the generator id comes from the record.
    EventText(TextStyleManager* manager, const TextParams& params);

    // EventAddition
    void WriteText(std::string& out) const override;
    int GetAdditionType() const override { return 3; }
    std::unique_ptr<EventAddition> Clone() const override;
    int GetSymbolInfo() const override { return 0; }
    void Serialize(BinaryStream& s) override;
    bool IsMovable() const override { return true; }
    void SetOwner(Event* owner) override;
    CPoint GetPos1() const override { return CPoint(_x, _y); }
    void ScaleOffset(double factor) override;
    void Dump() const override;

    // TextObject
    void SerializeShape(BinaryStream& s) override { Serialize(s); }

    // The final overriders of the placed-object interfaces.
    // Ctrl+D puts a copy on the same owner; other keys go to the text (ScoreTextTools.cpp).
    void OnKey(int key, MoverSettings& settings) override;
    // The tool a click asks for (ScoreTextTools.cpp); p in the frame of the text's position.
    TextToolRequest CreateTool(CPoint p, bool contextClick, bool shift) const;
    using EventAddition::CreateTool;
    void OnDrop(MoverSettings& settings) override { EventAddition::OnDrop(settings); }
    void MoveTo(int x, int y, MoverSettings& settings) override;
    void SetPos(CPoint p) override { TextObject::SetPos(p); }
    CPoint GetPos() const override { return TextObject::GetPos(); }
    void SetX(int v) override { TextObject::SetX(v); }
    void SetY(int v) override { TextObject::SetY(v); }
    void UpdateBounds() override {}
    CRect GetBounds() const override { return GetBox(); }
    CRect GetHitBounds() const override { return GetBox(); }
    // The event hands its device point; the text is placed in logical units from it.
    void Draw(XDC& dc, CPoint anchor) override;
    using TextBase::Draw;

    // Oxel positions (given for a staff 400 high) times the staff's Oxel factor; the x value
    // is scaled only in the FIXED and LINKED modes, where it is a length.
    void SetPosition(int x, int y);
    void SetPosition(int x, int y, double factor);
    // The x value as SetPosition takes it, for a staff 400 high.
    int UnscaledX() const;
    // The Oxel factor of the owner's staff (its height / 400), 1 without an owner.
    double StaffFactor() const;
    void SetStaffFactorForTest(double f) { _factorOverride = f; }

private:
    double _factorOverride = 0;
};
