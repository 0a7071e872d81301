// LayoutBuilder.h: box layout. Controls are placed by nesting boxes instead
// of coordinates: natural sizes are computed bottom-up, the available space is
// shared out top-down by fill weights, and the control windows are moved at
// the end. Pages let one tree hold alternative sets of controls.
#pragma once

#include "Lib/ovWindow.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// The size request of a control: a width or height of 0 means the natural
// size, a positive value replaces it; the fills are its weights.
struct SizeSpec
{
    int width = 0;
    int fillX = 0;
    int height = 0;
    int fillY = 0;
};

// The moves of one layout pass, applied together.
class WindowPosBatch
{
public:
    struct Move
    {
        HWND window;
        int x, y, width, height;
    };
    void Add(HWND window, int x, int y, int width, int height)
    {
        _moves.push_back(Move{window, x, y, width, height});
    }
    // Moves every window (no repaint of each; the parent repaints once).
    void End();
    const std::vector<Move>& Moves() const { return _moves; }

private:
    std::vector<Move> _moves;
};

class BoxBase
{
public:
    BoxBase() = default;
    BoxBase(const BoxBase&) = delete;
    BoxBase& operator=(const BoxBase&) = delete;
    virtual ~BoxBase() = default;

    virtual int GetWidth() const { return _width; }
    virtual int GetHeight() const { return _height; }
    virtual void StretchX(float factor) = 0;
    virtual void FitX(int width) = 0;
    virtual void StretchY(float factor) = 0;
    virtual void FitY(int height) = 0;
    virtual void SetX(int x) { _relX = x; }
    virtual void SetY(int y) { _relY = y; }
    virtual int GetX() const { return _relX; }
    virtual int GetY() const { return _relY; }
    virtual void GetPos(int& x, int& y) const { x = _relX; y = _relY; }
    virtual void SetPos(int x, int y) { _relX = x; _relY = y; }
    virtual void Place(int x, int y);
    virtual void GetAbsPos(int& x, int& y) const { x = _absX; y = _absY; }
    virtual void Apply(WindowPosBatch* batch) = 0;
    virtual void CalcNaturalSize() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetPage(int page);
    virtual void Dump(int indent) const;

    // FitX, FitY and Place(0, 0): the tree laid out in this size.
    void SetSize(int width, int height);

    int EffWidth() const { return _active ? std::max(_natWidth, _minWidth) : 0; }
    int EffHeight() const { return _active ? std::max(_natHeight, _minHeight) : 0; }
    int EffFillX() const { return _active ? _fillX : 0; }
    int EffFillY() const { return _active ? _fillY : 0; }
    bool IsActive() const { return _active; }
    int NaturalWidth() const { return _natWidth; }
    int NaturalHeight() const { return _natHeight; }
    int AbsX() const { return _absX; }
    int AbsY() const { return _absY; }
    void SetPageRange(int first, int last) { _firstPage = static_cast<std::int8_t>(first); _lastPage = static_cast<std::int8_t>(last); }
    int FirstPage() const { return _firstPage; }
    int LastPage() const { return _lastPage; }
    void SetMinSize(int width, int height) { _minWidth = width; _minHeight = height; }
    void SetFills(int fillX, int fillY) { _fillX = fillX; _fillY = fillY; }

protected:
    void DumpNode(int indent) const;
    bool InPage(int page) const { return _firstPage <= page && page <= _lastPage; }

    int _natWidth = 0;
    int _natHeight = 0;
    int _minWidth = 0;
    int _minHeight = 0;
    int _fillX = 0;
    int _fillY = 0;
    std::int8_t _firstPage = 0;
    std::int8_t _lastPage = 100;
    bool _active = true;
    int _width = 0;
    int _height = 0;
    int _relX = 0;
    int _relY = 0;
    int _absX = 0;
    int _absY = 0;
};

// A control in the layout; the window manager owns the control.
class LControl : public BoxBase
{
public:
    LControl(ovSimpleControl* control, const SizeSpec& size);

    void StretchX(float factor) override;
    void FitX(int width) override;
    void StretchY(float factor) override;
    void FitY(int height) override;
    void SetY(int y) override { _relY = y + _centreOffset; }
    void Apply(WindowPosBatch* batch) override;
    void CalcNaturalSize() override;
    void Show() override;
    void Hide() override;
    void SetPage(int page) override;
    void Dump(int indent) const override;

    ovSimpleControl* Control() const { return _control; }
    // The size the control asks for by itself and its size request.
    void OwnNaturalSize(int& width, int& height) const;

private:
    ovSimpleControl* _control;
    int _specWidth;
    int _specHeight;
    int _centreOffset = 0;
    int _listHeight = 0;   // combo boxes: the height of the dropped list
};

class HSpace : public BoxBase
{
public:
    HSpace(int width, int fill);
    void StretchX(float factor) override;
    void FitX(int) override {}
    void StretchY(float) override {}
    void FitY(int) override {}
    void Apply(WindowPosBatch*) override {}
    void CalcNaturalSize() override {}
    void Show() override {}
    void Hide() override {}
    void Dump(int indent) const override;
};

class VSpace : public BoxBase
{
public:
    VSpace(int height, int fill);
    void StretchX(float) override {}
    void FitX(int) override {}
    void StretchY(float factor) override;
    void FitY(int) override {}
    void Apply(WindowPosBatch*) override {}
    void CalcNaturalSize() override {}
    void Show() override {}
    void Hide() override {}
    void Dump(int indent) const override;
};

class ContainerBox : public BoxBase
{
public:
    // Appends `box` with the builder's current page range.
    void Add(std::unique_ptr<BoxBase> box);
    // Adds a spacer along the container's axis; boxes without one add nothing.
    virtual void AddSpace(int size, int fill) { (void)size; (void)fill; }

    void Place(int x, int y) override;
    void Apply(WindowPosBatch* batch) override;
    void Show() override;
    void Hide() override;
    void SetPage(int page) override;
    void Dump(int indent) const override;

    const std::vector<std::unique_ptr<BoxBase>>& Children() const { return _children; }
    size_t ControlCount() const;

protected:
    std::vector<std::unique_ptr<BoxBase>> _children;
    int _sumFillX = 0;
    int _sumFillY = 0;
};

class HBox : public ContainerBox
{
public:
    HBox(int fillY, int fillX) { _fillY = fillY; _fillX = fillX; }
    void StretchX(float factor) override;
    void FitX(int width) override;
    void StretchY(float factor) override;
    void FitY(int height) override;
    void CalcNaturalSize() override;
    void AddSpace(int size, int fill) override;
};

class VBox : public ContainerBox
{
public:
    VBox(int fillX, int fillY) { _fillX = fillX; _fillY = fillY; }
    void StretchX(float factor) override;
    void FitX(int width) override;
    void StretchY(float factor) override;
    void FitY(int height) override;
    void CalcNaturalSize() override;
    void AddSpace(int size, int fill) override;
};

// Pages on top of each other; one is shown at a time.
class ZBox : public ContainerBox
{
public:
    ZBox(int fillX, int fillY) { _fillX = fillX; _fillY = fillY; }
    void StretchX(float factor) override;
    void FitX(int width) override;
    void StretchY(float factor) override;
    void FitY(int height) override;
    void CalcNaturalSize() override;
    // Shows child `page` and hides every other one.
    void ShowPage(int page);
};

class GridBox : public ContainerBox
{
public:
    GridBox(int columns, int fillX, int fillY) : _columns(columns) { _fillX = fillX; _fillY = fillY; }
    void StretchX(float factor) override;
    void FitX(int width) override;
    void StretchY(float factor) override;
    void FitY(int height) override;
    void CalcNaturalSize() override;

    // 0 equal columns, 1 proportional, 2 first column natural and the rest
    // proportional.
    void SetColumnMode(int mode) { _mode = mode; }
    void SetColumnGap(int gap) { _columnGap = gap; }
    void SetRowGap(int gap) { _rowGap = gap; }

private:
    int Rows() const { return static_cast<int>((_children.size() - 1) / _columns + 1); }
    int _columns;
    int _columnGap = 3;
    int _rowGap = 3;
    int _mode = 1;
    std::vector<int> _columnWidths;
    std::vector<int> _columnX;
};

// A frame control (group box or tab control) around an inner box.
class NestedBox : public ContainerBox
{
public:
    void StretchX(float factor) override;
    void FitX(int width) override;
    void StretchY(float factor) override;
    void FitY(int height) override;
    void CalcNaturalSize() override;
    void SetPage(int page) override;

private:
    static constexpr int kLeft = 8;
    static constexpr int kMarginX = 16;
    int _top = 0;
    int _marginY = 0;
    void Zero();
};

class LayoutBuilder
{
public:
    LayoutBuilder() = default;
    LayoutBuilder(const LayoutBuilder&) = delete;
    LayoutBuilder& operator=(const LayoutBuilder&) = delete;
    virtual ~LayoutBuilder();

    virtual void BeginLayout();
    virtual void Layout() { DoLayout(0, 0); }

    void BeginVBox(int fillAcross, int fillAlong);
    void BeginHBox(int fillAcross, int fillAlong);
    void BeginZBox(int fillX, int fillY);
    void BeginNestedBox();
    void BeginGridBox(int columns, int fillX, int fillY);
    void PopBox();
    void EndBox() { PopBox(); }
    void EndTwoBoxes() { EndBox(); EndBox(); }
    void AddSpace(int size, int fill);
    void AddHSpace(int size, int fill) { AddSpace(size, fill); }
    void AddVSpace(int size, int fill) { AddSpace(size, fill); }
    void AddToContainer(ovSimpleControl* control, const SizeSpec& size);
    void DoLayout(int width, int height);
    static void SetPagesFrom(int first);
    static void SetPageOnly(int page);
    void DumpLayout() const;

    BoxBase* Root() const { return _root.get(); }
    ZBox* PageBox() const { return _pageBox; }
    // The innermost open container (null when none).
    ContainerBox* Innermost() const { return _stack.empty() ? nullptr : _stack.back(); }

    // The page range new boxes get (one pair for the whole program).
    static int CurrentFirstPage();
    static int CurrentLastPage();

private:
    void Push(std::unique_ptr<ContainerBox> box);

    std::vector<ContainerBox*> _stack;
    std::unique_ptr<BoxBase> _root;
    std::unique_ptr<ContainerBox> _openRoot;
    ZBox* _pageBox = nullptr;
};

// Margins around a content box: a VBox, a top space, an HBox, a left space
// and the content VBox; the destructor closes them with the matching spaces.
class FrameScope
{
public:
    FrameScope(LayoutBuilder& builder, int marginX, int marginY);
    ~FrameScope();
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    LayoutBuilder& _builder;
    int _marginX;
    int _marginY;
};
