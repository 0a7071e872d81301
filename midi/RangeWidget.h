// RangeWidget.h: a value control of the mixer (a knob or a slider) and the
// connector that binds it to one value of the song being played.
//
// The control holds a clamped integer; when the user changes it, the control
// hands the value to its connector (Apply). When the value changed elsewhere,
// the connector puts it into the control (Refresh, through SetValue, which
// never calls the connector back, so a refresh cannot loop).
#pragma once

class Connector;

class RangeWidget
{
public:
    virtual ~RangeWidget() = default;
    // Stores the value clamped to the control's range; repaints when it changed.
    virtual void SetValue(int value) = 0;
    // The connector told of the user's changes (not owned; null: none).
    virtual void SetConnector(Connector* connector) = 0;
    // A second value shown instead of the own one; controls without one ignore it.
    virtual void SetMarker(int) {}
};

class Connector
{
public:
    Connector(const Connector&) = delete;
    Connector& operator=(const Connector&) = delete;
    // The mixer deletes its connectors through this base.
    virtual ~Connector() = default;
    // Reads the value and shows it in the control.
    virtual void Refresh() = 0;
    // A value the user set in the control.
    virtual void Apply(int value) = 0;

protected:
    Connector() = default;
};
