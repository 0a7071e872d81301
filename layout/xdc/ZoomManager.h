// ZoomManager.h: the zoom steps of a score window: a geometric series between
// two limits, or the factors at which a reference system height comes out as
// a whole multiple of 4 pixels (so staves look alike from system to system).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ZoomStep
{
    double factor = 0;
    char label[8] = {};  // "%d%%" of the factor in per cent, rounded half up
    int32_t height = 0;  // system height in pixels at this factor; 0 for geometric steps
};

class ZoomManager
{
public:
    // Limits 0.1 and 20, geometric steps of ratio 1.3.
    ZoomManager();

    void BuildGeometricSteps(double ratio);
    // Steps at which `height` logical units make 4, 8, 12 ... pixels, given
    // `pixelsPerUnit` at factor 1, keeping only steps at least `minRatio`
    // apart. False (nothing rebuilt) when the height is the one already used.
    bool BuildStepsForSystemHeight(int height, double pixelsPerUnit, double minRatio);

    // Makes the step nearest to `factor` current and returns its factor; with
    // `notAbove` no step above the factor is chosen. Throws std::out_of_range
    // when there are no steps.
    double FindNearestStep(double factor, bool notAbove);
    double NextStep();
    double PreviousStep();
    void SelectDefaultStep() { _current = _default; }

    // Trace output of the steps.
    void Dump() const;

    const std::vector<ZoomStep>& Steps() const { return _steps; }
    int DefaultIndex() const { return _default; }
    int CurrentIndex() const { return _current; }
    double CurrentFactor() const { return _steps.at(static_cast<size_t>(_current)).factor; }
    int ReferenceHeight() const { return _referenceHeight; }

    double _minFactor = static_cast<double>(0.1f);
    double _maxFactor = 20;

private:
    void Append(double factor, int height);
    void SetDefaultStep();

    std::vector<ZoomStep> _steps;
    int _default = 0;
    int _current = 0;
    int _referenceHeight = 0;
};
