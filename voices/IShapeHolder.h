// IShapeHolder.h: an owner of attached objects that can give one of them up by its shape part.
#pragma once

class IShapeBase;

class IShapeHolder
{
public:
    virtual ~IShapeHolder() = default;
    // Removes (does not delete) the attached object whose shape part is `shape`.
    virtual void RemoveShape(IShapeBase* shape) = 0;
};
