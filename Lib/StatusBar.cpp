// StatusBar.cpp: the status bar's parts and its widget.
#include "Lib/StatusBar.h"

#include "core/text/CodePage.h"

#include <QPainter>
#include <QWidget>

#include <cstring>

namespace {

class StatusBarWidget : public QWidget
{
public:
    explicit StatusBarWidget(QWidget* parent) : QWidget(parent) {}

    std::vector<int> edges;
    std::vector<std::string> texts;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        int left = 0;
        for (size_t i = 0; i < edges.size(); ++i)
        {
            int right = edges[i] < 0 ? width() : edges[i];
            QRect cell(left, 0, right - left, height());
            p.setPen(palette().mid().color());
            p.drawRect(cell.adjusted(0, 1, -2, -1));
            p.setPen(palette().windowText().color());
            if (i < texts.size())
                p.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                           QString::fromStdString(ToUtf8(texts[i])));
            left = right;
        }
    }
};

}  // namespace

std::vector<int> ovStatusBar::PartEdges(const std::vector<int>& widths, int width, int height)
{
    int sum = 0;
    for (int w : widths)
        if (w > 0)
            sum += w;
    std::vector<int> edges;
    int right = 0;
    for (int w : widths)
    {
        right += w > 0 ? w : (width - height - sum) * (-w) / 100;
        edges.push_back(right);
    }
    return edges;
}

void ovStatusBar::Resize(int x, int y, int width, int height)
{
    MoveWindow(_h, x, y, width, height, true);
    _edges = PartEdges(_widths, width, height);
    SendMessage(_h, SB_SETPARTS, _edges.size(), reinterpret_cast<LPARAM>(_edges.data()));
}

int ovStatusBar::PartFromX(int x) const
{
    if (_edges.empty())
        return -1;
    for (size_t i = 0; i < _edges.size(); ++i)
        if (_edges[i] > x)
            return static_cast<int>(i);
    return static_cast<int>(_edges.size()) - 1;
}

void ovStatusBar::SetPartText(int part, const std::string& text) const
{
    SendMessage(_h, SB_SETTEXT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.c_str()));
}

QWidget* MakeStatusBarWidget(QWidget* parent) { return new StatusBarWidget(parent); }

bool StatusBarMessage(QWidget* widget, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    auto* bar = dynamic_cast<StatusBarWidget*>(widget);
    if (!bar)
        return false;
    result = 0;
    switch (msg)
    {
    case SB_SETPARTS:
    {
        auto* edges = reinterpret_cast<const int*>(lParam);
        bar->edges.assign(edges, edges + wParam);
        bar->texts.resize(bar->edges.size());
        bar->update();
        result = 1;
        return true;
    }
    case SB_SETTEXT:
    {
        size_t part = wParam & 0xFF;
        if (part >= bar->texts.size())
            bar->texts.resize(part + 1);
        bar->texts[part] = lParam ? reinterpret_cast<const char*>(lParam) : "";
        bar->update();
        result = 1;
        return true;
    }
    case SB_GETTEXT:
    {
        size_t part = wParam & 0xFF;
        std::string text = part < bar->texts.size() ? bar->texts[part] : std::string();
        if (lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
        result = static_cast<LRESULT>(text.size());
        return true;
    }
    default:
        return false;
    }
}
