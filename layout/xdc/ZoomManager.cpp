// ZoomManager.cpp: building, choosing and stepping through zoom steps.
#include "layout/xdc/ZoomManager.h"

#include "core/diag/Trace.h"

#include <cstdio>

ZoomManager::ZoomManager()
{
    BuildGeometricSteps(1.3);
}

void ZoomManager::Append(double factor, int height)
{
    ZoomStep step;
    step.factor = factor;
    std::snprintf(step.label, sizeof step.label, "%d%%", static_cast<int>(factor * 100 + 0.5));
    step.height = height;
    _steps.push_back(step);
}

// The first step above 0.97 (true size within rounding), else the first.
void ZoomManager::SetDefaultStep()
{
    _default = 0;
    for (size_t i = 0; i < _steps.size(); ++i) {
        if (_steps[i].factor > 0.97) {
            _default = static_cast<int>(i);
            break;
        }
    }
    _current = _default;
}

// Starts at 1.0 divided down to the first value at or below the minimum, so
// that 1.0 itself is always (within rounding) one of the steps.
void ZoomManager::BuildGeometricSteps(double ratio)
{
    _steps.clear();
    double c = 1.0;
    if (_minFactor < 1) {
        while (c > _minFactor)
            c /= ratio;
    }
    while (c <= _maxFactor) {
        Append(c, 0);
        c *= ratio;
    }
    SetDefaultStep();
}

bool ZoomManager::BuildStepsForSystemHeight(int height, double pixelsPerUnit, double minRatio)
{
    if (height == _referenceHeight)
        return false;
    _steps.clear();
    _referenceHeight = height;
    double last = 0.00001;
    for (int d = 4;; d += 4) {
        const double e = d / pixelsPerUnit / height;
        if (e > _maxFactor)
            break;
        if (e / last > minRatio) {
            Append(e, d);
            last = e;
        }
    }
    SetDefaultStep();
    return true;
}

double ZoomManager::FindNearestStep(double factor, bool notAbove)
{
    int best = -1;
    double bestRatio = 10000;
    for (size_t i = 0; i < _steps.size(); ++i) {
        const double s = _steps[i].factor;
        double ratio;
        if (factor < s) {
            if (notAbove)
                break;
            ratio = s / factor;
        } else {
            ratio = factor / s;
        }
        if (ratio < bestRatio) {
            best = static_cast<int>(i);
            bestRatio = ratio;
        }
    }
    _current = best < 0 ? 0 : best;
    return _steps.at(static_cast<size_t>(_current)).factor;
}

double ZoomManager::NextStep()
{
    if (static_cast<size_t>(_current) + 1 < _steps.size())
        ++_current;
    return _steps.at(static_cast<size_t>(_current)).factor;
}

double ZoomManager::PreviousStep()
{
    if (_current > 0 && !_steps.empty())
        --_current;
    return _steps.at(static_cast<size_t>(_current)).factor;
}

void ZoomManager::Dump() const
{
    Trace("Zoom-Manager:\n");
    Trace("Optimiert f\xFCr Systeme der H\xF6he %d (doc-units)\n", _referenceHeight);
    for (size_t i = 0; i < _steps.size(); ++i) {
        const ZoomStep& s = _steps[i];
        Trace("%2d: fac=%5.3f (%s) h=4*%d", static_cast<int>(i), s.factor, s.label, s.height / 4);
        if (static_cast<int>(i) == _current)
            Trace(" ***");
        Trace("\n");
    }
}
