// LayoutBuilder.cpp: the passes of the box layout.
#include "Lib/LayoutBuilder.h"

#include "core/diag/Trace.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace {

std::int8_t g_firstPage = 0;
std::int8_t g_lastPage = 100;

// A requested size r against the effective size e: 0 keeps e, a positive r
// replaces it, a negative r asks for (100 - r) percent of e.
int SizeRequest(int effective, int request)
{
    if (request == 0)
        return effective;
    if (request > 0)
        return request;
    return (100 - request) * effective / 100;
}

float StretchFactor(int available, int effective, int fillSum)
{
    if (available == 0 || fillSum == 0)
        return 0.0f;
    float f = static_cast<float>(available - effective) / static_cast<float>(fillSum);
    return f > 0.0f ? f : 0.0f;
}

int Rounded(float v)
{
    return static_cast<int>(v < 0 ? v - 0.5f : v + 0.5f);
}

int Scaled(int fill, float factor)
{
    return static_cast<int>(static_cast<float>(fill) * factor);
}

bool IsComboBox(HWND h)
{
    std::string name = GetClassName(h);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == "COMBOBOX";
}

constexpr int kComboBoxHeight = 24;

}  // namespace

void WindowPosBatch::End()
{
    for (const Move& m : _moves)
        MoveWindow(m.window, m.x, m.y, m.width, m.height, false);
}

// ---------------------------------------------------------------- BoxBase

void BoxBase::Place(int x, int y)
{
    _absX = x + _relX;
    _absY = y + _relY;
}

void BoxBase::SetPage(int page) { _active = InPage(page); }

void BoxBase::SetSize(int width, int height)
{
    FitX(width);
    FitY(height);
    Place(0, 0);
}

void BoxBase::DumpNode(int indent) const
{
    std::string pad(static_cast<size_t>(indent), ' ');
    Trace("%snat=(%d,%d), min=(%d,%d) fill=(%d,%d)\n", pad.c_str(), _natWidth, _natHeight, _minWidth,
          _minHeight, _fillX, _fillY);
    Trace("%slayer=(%d - %d) active = %d\n", pad.c_str(), _firstPage, _lastPage, _active ? 1 : 0);
    Trace("%sWxH=(%d,%d), rel=(%d,%d) abs=(%d,%d)\n", pad.c_str(), _width, _height, _relX, _relY, _absX,
          _absY);
}

void BoxBase::Dump(int indent) const { DumpNode(indent); }

// ---------------------------------------------------------------- LControl

LControl::LControl(ovSimpleControl* control, const SizeSpec& size)
    : _control(control), _specWidth(size.width), _specHeight(size.height)
{
    _fillX = size.fillX;
    _fillY = size.fillY;
    _minWidth = std::max(0, size.width);
    if (control && IsComboBox(control->Handle()))
        _listHeight = size.height;
    else
        _minHeight = std::max(0, size.height);
}

void LControl::OwnNaturalSize(int& width, int& height) const
{
    width = height = 0;
    if (_control)
        _control->GetNaturalSize(width, height);
    if (_listHeight > 0 || (_control && IsComboBox(_control->Handle())))
        height = kComboBoxHeight;
    if (_specWidth > 0)
        width = _specWidth;
    if (_specHeight > 0 && _listHeight == 0)
        height = _specHeight;
}

void LControl::CalcNaturalSize()
{
    if (!_active)
    {
        _natWidth = _natHeight = 0;
        return;
    }
    int w = 0, h = 0;
    if (_control)
        _control->GetNaturalSize(w, h);
    if (_control && IsComboBox(_control->Handle()))
        h = kComboBoxHeight;
    _natWidth = _minWidth > 0 ? _minWidth : w;
    _natHeight = _minHeight > 0 ? _minHeight : h;
}

void LControl::StretchX(float factor) { _width = EffWidth() + Scaled(EffFillX(), factor); }

void LControl::FitX(int width) { _width = EffFillX() > 0 ? std::max(EffWidth(), width) : EffWidth(); }

void LControl::StretchY(float factor) { _height = EffHeight() + Scaled(EffFillY(), factor); }

void LControl::FitY(int height)
{
    if (EffFillY() > 0)
    {
        _height = std::max(EffHeight(), height);
        _centreOffset = 0;
    }
    else
    {
        _height = EffHeight();
        _centreOffset = std::max(0, (height - EffHeight()) / 2);
    }
}

void LControl::Apply(WindowPosBatch* batch)
{
    if (!_control)
        return;
    int height = _listHeight > 0 ? _listHeight : _height;
    if (batch)
        batch->Add(_control->Handle(), _absX, _absY, _width, height);
    else
        MoveWindow(_control->Handle(), _absX, _absY, _width, height, true);
}

void LControl::Show()
{
    if (!_control)
        return;
    ShowWindow(_control->Handle(), true);
    EnableWindow(_control->Handle(), true);
}

void LControl::Hide()
{
    if (!_control)
        return;
    ShowWindow(_control->Handle(), false);
    // OK and Cancel stay enabled, so Enter and Esc still work while a page
    // hides them.
    int id = _control->GetId();
    if (id != IDOK && id != IDCANCEL)
        EnableWindow(_control->Handle(), false);
}

void LControl::SetPage(int page)
{
    _active = InPage(page);
    if (_active)
        Show();
    else
        Hide();
}

void LControl::Dump(int indent) const
{
    std::string pad(static_cast<size_t>(indent), ' ');
    Trace("%sCONTROL: \n", pad.c_str());
    DumpNode(indent);
    Trace("%s [%s]\n", pad.c_str(), _control ? _control->GetText().c_str() : "");
}

// ---------------------------------------------------------------- spaces

HSpace::HSpace(int width, int fill)
{
    _natWidth = width;
    _fillX = fill;
}

void HSpace::StretchX(float factor)
{
    _width = _active ? _natWidth + Rounded(static_cast<float>(_fillX) * factor) : 0;
}

void HSpace::Dump(int indent) const
{
    Trace("%sHSpace\n", std::string(static_cast<size_t>(indent), ' ').c_str());
    DumpNode(indent);
}

VSpace::VSpace(int height, int fill)
{
    _natHeight = height;
    _fillY = fill;
}

void VSpace::StretchY(float factor)
{
    _height = _active ? _natHeight + Rounded(static_cast<float>(_fillY) * factor) : 0;
}

void VSpace::Dump(int indent) const
{
    Trace("%sVSpace\n", std::string(static_cast<size_t>(indent), ' ').c_str());
    DumpNode(indent);
}

// ---------------------------------------------------------------- containers

void ContainerBox::Add(std::unique_ptr<BoxBase> box)
{
    box->SetPageRange(LayoutBuilder::CurrentFirstPage(), LayoutBuilder::CurrentLastPage());
    _children.push_back(std::move(box));
}

void ContainerBox::Place(int x, int y)
{
    BoxBase::Place(x, y);
    for (auto& c : _children)
        c->Place(_absX, _absY);
}

void ContainerBox::Apply(WindowPosBatch* batch)
{
    for (auto& c : _children)
        c->Apply(batch);
}

void ContainerBox::Show()
{
    for (auto& c : _children)
        c->Show();
}

void ContainerBox::Hide()
{
    for (auto& c : _children)
        c->Hide();
}

void ContainerBox::SetPage(int page)
{
    for (auto& c : _children)
        c->SetPage(page);
}

size_t ContainerBox::ControlCount() const
{
    size_t n = 0;
    for (auto& c : _children)
    {
        if (auto* container = dynamic_cast<ContainerBox*>(c.get()))
            n += container->ControlCount();
        else if (dynamic_cast<LControl*>(c.get()))
            ++n;
    }
    return n;
}

void ContainerBox::Dump(int indent) const
{
    Trace("%sContainer:\n", std::string(static_cast<size_t>(indent), ' ').c_str());
    DumpNode(indent);
    for (auto& c : _children)
        c->Dump(indent + 2);
}

// HBox

void HBox::CalcNaturalSize()
{
    int width = 0, height = 0, fill = 0;
    for (auto& c : _children)
    {
        c->CalcNaturalSize();
        width += c->EffWidth();
        fill += c->EffFillX();
        height = std::max(height, c->EffHeight());
    }
    _natWidth = width;
    _sumFillX = fill;
    _natHeight = std::max(height, _minHeight);
}

void HBox::FitX(int width)
{
    float factor = StretchFactor(width, EffWidth(), _sumFillX);
    for (auto& c : _children)
        c->StretchX(factor);
    int x = 0;
    for (auto& c : _children)
    {
        c->SetX(x);
        x += c->GetWidth();
    }
    _width = width != 0 ? width : x;
}

void HBox::StretchX(float factor) { FitX(EffWidth() + Scaled(EffFillX(), factor)); }

void HBox::FitY(int height)
{
    _height = SizeRequest(EffHeight(), height);
    for (auto& c : _children)
    {
        c->FitY(_height);
        c->SetY(0);
    }
}

void HBox::StretchY(float factor)
{
    _height = EffHeight() + Scaled(EffFillY(), factor);
    for (auto& c : _children)
    {
        c->FitY(_height);
        c->SetY(0);
    }
}

void HBox::AddSpace(int size, int fill) { Add(std::make_unique<HSpace>(size, fill)); }

// VBox

void VBox::CalcNaturalSize()
{
    int width = 0, height = 0, fill = 0;
    for (auto& c : _children)
    {
        c->CalcNaturalSize();
        height += c->EffHeight();
        fill += c->EffFillY();
        width = std::max(width, c->EffWidth());
    }
    _natHeight = height;
    _sumFillY = fill;
    _natWidth = std::max(width, _minWidth);
}

void VBox::FitY(int height)
{
    float factor = StretchFactor(height, EffHeight(), _sumFillY);
    for (auto& c : _children)
        c->StretchY(factor);
    int y = 0;
    for (auto& c : _children)
    {
        c->SetY(y);
        y += c->GetHeight();
    }
    _height = height != 0 ? height : y;
}

void VBox::StretchY(float factor) { FitY(EffHeight() + Scaled(EffFillY(), factor)); }

void VBox::FitX(int width)
{
    _width = SizeRequest(EffWidth(), width);
    for (auto& c : _children)
        c->FitX(_width);
}

void VBox::StretchX(float factor)
{
    _width = EffWidth() + Scaled(EffFillX(), factor);
    for (auto& c : _children)
        c->FitX(_width);
}

void VBox::AddSpace(int size, int fill) { Add(std::make_unique<VSpace>(size, fill)); }

// ZBox

void ZBox::CalcNaturalSize()
{
    int width = 0, height = 0;
    for (auto& c : _children)
    {
        c->CalcNaturalSize();
        width = std::max(width, c->EffWidth());
        height = std::max(height, c->EffHeight());
    }
    _natWidth = width;
    _natHeight = height;
}

void ZBox::FitX(int width)
{
    _width = SizeRequest(EffWidth(), width);
    for (auto& c : _children)
        c->FitX(_width);
}

void ZBox::StretchX(float factor)
{
    _width = EffWidth() + Scaled(EffFillX(), factor);
    for (auto& c : _children)
        c->FitX(_width);
}

void ZBox::FitY(int height)
{
    _height = SizeRequest(EffHeight(), height);
    for (auto& c : _children)
    {
        c->FitY(_height);
        c->SetY(0);
    }
}

void ZBox::StretchY(float factor)
{
    _height = EffHeight() + Scaled(EffFillY(), factor);
    for (auto& c : _children)
    {
        c->FitY(_height);
        c->SetY(0);
    }
}

void ZBox::ShowPage(int page)
{
    for (size_t i = 0; i < _children.size(); ++i)
    {
        if (static_cast<int>(i) == page)
            _children[i]->Show();
        else
            _children[i]->Hide();
    }
}

// GridBox

void GridBox::CalcNaturalSize()
{
    if (_children.empty())
        throw std::runtime_error("GridBox without children");
    _columnWidths.assign(static_cast<size_t>(_columns), 0);
    int widest = 0, tallest = 0;
    for (size_t i = 0; i < _children.size(); ++i)
    {
        auto& c = _children[i];
        c->CalcNaturalSize();
        auto& col = _columnWidths[i % static_cast<size_t>(_columns)];
        col = std::max(col, c->EffWidth());
        widest = std::max(widest, c->EffWidth());
        tallest = std::max(tallest, c->EffHeight());
    }
    int gaps = (_columns - 1) * _columnGap;
    if (_mode == 0)
        _natWidth = _columns * widest + gaps;
    else
    {
        int sum = 0;
        for (int w : _columnWidths)
            sum += w;
        _natWidth = sum + gaps;
    }
    _columnX.assign(static_cast<size_t>(_columns), 0);
    for (int k = 1; k < _columns; ++k)
        _columnX[static_cast<size_t>(k)] = _columnX[static_cast<size_t>(k - 1)] + _columnWidths[static_cast<size_t>(k - 1)] + _columnGap;
    int rows = Rows();
    _natHeight = rows * tallest + (rows - 1) * _rowGap;
}

void GridBox::FitX(int width)
{
    int total = SizeRequest(EffWidth(), width);
    _width = total;
    int gaps = (_columns - 1) * _columnGap;
    auto cols = static_cast<size_t>(_columns);
    if (_mode == 0)
    {
        int cell = Rounded(static_cast<float>(total - gaps) / static_cast<float>(_columns));
        for (size_t i = 0; i < _children.size(); ++i)
        {
            _children[i]->FitX(cell);
            _children[i]->SetX(static_cast<int>(i % cols) * (cell + _columnGap));
        }
        return;
    }
    std::vector<float> widths(cols);
    std::vector<int> positions(cols, 0);
    if (_mode == 1)
    {
        float q = static_cast<float>(total - gaps) / static_cast<float>(_natWidth - gaps);
        float p = 0;
        for (size_t k = 0; k < cols; ++k)
        {
            widths[k] = static_cast<float>(_columnWidths[k]) * q;
            positions[k] = Rounded(p);
            p += widths[k] + static_cast<float>(_columnGap);
        }
    }
    else
    {
        int first = _columnWidths[0];
        float q = static_cast<float>(total - first - gaps) / static_cast<float>(_natWidth - first - gaps);
        widths[0] = static_cast<float>(first);
        float p = 0;
        for (size_t k = 0; k < cols; ++k)
        {
            if (k > 0)
                widths[k] = static_cast<float>(_columnWidths[k]) * q;
            positions[k] = Rounded(p);
            p += widths[k] + static_cast<float>(_columnGap);
        }
    }
    for (size_t i = 0; i < _children.size(); ++i)
    {
        size_t k = i % cols;
        _children[i]->FitX(_mode == 2 && k == 0 ? _columnWidths[0] : Rounded(widths[k]));
        _children[i]->SetX(positions[k]);
    }
}

void GridBox::StretchX(float factor) { FitX(EffWidth() + Scaled(EffFillX(), factor)); }

void GridBox::FitY(int height)
{
    int total = SizeRequest(EffHeight(), height);
    _height = total;
    int rows = Rows();
    int rowHeight = Rounded(static_cast<float>(total - (rows - 1) * _rowGap) / static_cast<float>(rows));
    auto cols = static_cast<size_t>(_columns);
    for (size_t i = 0; i < _children.size(); ++i)
    {
        _children[i]->FitY(rowHeight);
        _children[i]->SetY(static_cast<int>(i / cols) * (rowHeight + _rowGap));
    }
}

void GridBox::StretchY(float factor)
{
    int total = EffHeight() + Scaled(EffFillY(), factor);
    int rows = Rows();
    _height = total;
    int rowHeight = Rounded(static_cast<float>(total - (rows - 1) * _rowGap) / static_cast<float>(rows));
    auto cols = static_cast<size_t>(_columns);
    for (size_t i = 0; i < _children.size(); ++i)
    {
        _children[i]->FitY(rowHeight);
        _children[i]->SetY(static_cast<int>(i / cols) * (rowHeight + _rowGap));
    }
}

// NestedBox

void NestedBox::Zero()
{
    _natWidth = _natHeight = 0;
    _width = _height = 0;
}

void NestedBox::CalcNaturalSize()
{
    if (!_active || _children.size() != 2)
    {
        Zero();
        return;
    }
    auto* frame = dynamic_cast<LControl*>(_children[0].get());
    BoxBase* inner = _children[1].get();
    inner->CalcNaturalSize();
    int frameWidth = 0, frameHeight = 0;
    if (frame)
        frame->OwnNaturalSize(frameWidth, frameHeight);
    _top = frameHeight + 6;
    _marginY = _top + 8;
    _natWidth = std::max(inner->EffWidth() + kMarginX, frameWidth);
    _natHeight = _top + inner->EffHeight() + 8;
    _fillX = inner->EffFillX();
    _fillY = inner->EffFillY();
    // The frame always encloses its content, also when the box is given more
    // room than it needs: the content then spreads and the frame with it.
    if (frame)
    {
        frame->SetMinSize(_natWidth, _natHeight);
        frame->SetFills(1, 1);
        frame->CalcNaturalSize();
    }
}

void NestedBox::FitX(int width)
{
    if (!_active || _children.size() != 2)
    {
        Zero();
        return;
    }
    _width = std::max(_natWidth, width);
    _children[0]->FitX(_width);
    _children[1]->FitX(_width - kMarginX);
    _children[0]->SetX(0);
    _children[1]->SetX(kLeft);
}

void NestedBox::StretchX(float factor) { FitX(EffWidth() + Scaled(EffFillX(), factor)); }

void NestedBox::FitY(int height)
{
    if (!_active || _children.size() != 2)
    {
        Zero();
        return;
    }
    _height = std::max(EffHeight(), height);
    _children[0]->FitY(_height);
    _children[1]->FitY(_height - _marginY);
    _children[0]->SetY(0);
    _children[1]->SetY(_top);
}

void NestedBox::StretchY(float factor) { FitY(EffHeight() + Scaled(EffFillY(), factor)); }

void NestedBox::SetPage(int page)
{
    _active = InPage(page);
    ContainerBox::SetPage(page);
}

// ---------------------------------------------------------------- builder

LayoutBuilder::~LayoutBuilder() = default;

int LayoutBuilder::CurrentFirstPage() { return g_firstPage; }
int LayoutBuilder::CurrentLastPage() { return g_lastPage; }

void LayoutBuilder::SetPagesFrom(int first)
{
    g_firstPage = static_cast<std::int8_t>(first);
    g_lastPage = 100;
}

void LayoutBuilder::SetPageOnly(int page)
{
    g_firstPage = static_cast<std::int8_t>(page);
    g_lastPage = static_cast<std::int8_t>(page);
}

void LayoutBuilder::BeginLayout()
{
    g_firstPage = 0;
    g_lastPage = 100;
    _stack.clear();
    _openRoot.reset();
    _root.reset();
    _pageBox = nullptr;
}

void LayoutBuilder::Push(std::unique_ptr<ContainerBox> box)
{
    ContainerBox* raw = box.get();
    if (_stack.empty())
    {
        // The outermost box becomes the root when it is closed.
        _root.reset();
        _openRoot = std::move(box);
    }
    else
        _stack.back()->Add(std::move(box));
    _stack.push_back(raw);
}

void LayoutBuilder::BeginVBox(int fillAcross, int fillAlong) { Push(std::make_unique<VBox>(fillAcross, fillAlong)); }

void LayoutBuilder::BeginHBox(int fillAcross, int fillAlong) { Push(std::make_unique<HBox>(fillAcross, fillAlong)); }

void LayoutBuilder::BeginZBox(int fillX, int fillY)
{
    if (_pageBox)
        throw std::runtime_error("Nur eine ZBox!");
    auto box = std::make_unique<ZBox>(fillX, fillY);
    _pageBox = box.get();
    Push(std::move(box));
}

void LayoutBuilder::BeginNestedBox() { Push(std::make_unique<NestedBox>()); }

void LayoutBuilder::BeginGridBox(int columns, int fillX, int fillY)
{
    Push(std::make_unique<GridBox>(std::max(1, columns), fillX, fillY));
}

void LayoutBuilder::PopBox()
{
    if (_stack.empty())
        throw std::runtime_error("stack underflow");
    _stack.pop_back();
    if (_stack.empty())
        _root = std::move(_openRoot);
}

void LayoutBuilder::AddSpace(int size, int fill)
{
    if (_stack.empty())
        throw std::runtime_error("Kein Container auf dem Stack");
    _stack.back()->AddSpace(size, fill);
}

void LayoutBuilder::AddToContainer(ovSimpleControl* control, const SizeSpec& size)
{
    if (_stack.empty())
        throw std::runtime_error("Kein Container auf dem Stack");
    _stack.back()->Add(std::make_unique<LControl>(control, size));
}

void LayoutBuilder::DoLayout(int width, int height)
{
    if (!_root)
        throw std::runtime_error("Wurzel-Container nicht abgeschlossen");
    _root->CalcNaturalSize();
    _root->FitX(width);
    _root->FitY(height);
    _root->Place(0, 0);
}

void LayoutBuilder::DumpLayout() const
{
    if (_root)
        _root->Dump(0);
}

FrameScope::FrameScope(LayoutBuilder& builder, int marginX, int marginY)
    : _builder(builder), _marginX(marginX), _marginY(marginY)
{
    _builder.BeginVBox(10, 10);
    _builder.AddSpace(_marginY, 0);
    _builder.BeginHBox(10, 10);
    _builder.AddSpace(_marginX, 0);
    _builder.BeginVBox(10, 10);
}

FrameScope::~FrameScope()
{
    _builder.EndBox();
    _builder.AddSpace(_marginX, 0);
    _builder.EndBox();
    _builder.AddSpace(_marginY, 0);
    _builder.EndBox();
}
