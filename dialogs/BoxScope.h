// BoxScope.h: layout boxes closed by scope. A dialog opens a box and keeps
// the scope object; leaving the block (also by an exception while controls
// are made) closes it, so the boxes stay nested.
#pragma once

#include "Lib/LayoutBuilder.h"

// Ends one box when it goes out of scope.
class BoxScope
{
public:
    explicit BoxScope(LayoutBuilder& builder) : _builder(builder) {}
    ~BoxScope() { _builder.EndBox(); }
    BoxScope(const BoxScope&) = delete;
    BoxScope& operator=(const BoxScope&) = delete;

private:
    LayoutBuilder& _builder;
};

// Ends two boxes when it goes out of scope.
class DoubleBoxScope
{
public:
    explicit DoubleBoxScope(LayoutBuilder& builder) : _builder(builder) {}
    ~DoubleBoxScope() { _builder.EndTwoBoxes(); }
    DoubleBoxScope(const DoubleBoxScope&) = delete;
    DoubleBoxScope& operator=(const DoubleBoxScope&) = delete;

private:
    LayoutBuilder& _builder;
};
