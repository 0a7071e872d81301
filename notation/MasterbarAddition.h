// MasterbarAddition.h: the base of objects attached to a bar across all staves (bar symbols, bar texts).
#pragma once

#include "core/stream/CPoint.h"
#include "notation/IShapeBase.h"
#include "notation/SpannedPosition.h"
#include "notation/StaffbarAddition.h"

#include <cstdint>
#include <memory>
#include <string>

class BinaryStream;
class MasterBar;

class MasterbarAddition : public SpannedPosition, public virtual IShapeBase
{
public:
    MasterbarAddition() { xmode = SCALED; }
    MasterbarAddition(const MasterbarAddition& other);
    MasterbarAddition& operator=(const MasterbarAddition&) = delete;
    ~MasterbarAddition() override = default;

    // " xmode=" only when not SCALED (the default here), " xorig=" when OUTER.
    void WriteText(std::string& out) const override;
    virtual void SetX2(int /*width*/) {}
    virtual int GetX2() const { return 0; }
    virtual int GetAdditionType() const = 0;
    virtual std::unique_ptr<MasterbarAddition> Clone() const = 0;
    virtual void Serialize(BinaryStream& s) { SpannedPosition::Serialize(s); }
    virtual void Dump() const;
    virtual void ExtendYRange(int& top, int& bottom) const;
    virtual uint32_t GetPlacement() const { return 0; }
    virtual void ScaleOffsetY(double factor);

    void MoveTo(int x, int y, MoverSettings& settings) override;

    BarInterval GetBarInterval() const;
    void StoreXPos();
    void ApplyXPos();
    void SetOwner(MasterBar* bar) { _pOwner = bar; }
    MasterBar* GetOwner() const { return _pOwner; }

protected:
    MasterBar* _pOwner = nullptr;   // not owned
};
