// FrameClickAnswers.h: what the click routines of the document, its page frames and their
// pieces share: a page click handed on to a system, and a search of several askers in turn
// in which the first answer that counts wins.
#pragma once

#include "document/DocPage.h"
#include "document/PieceFrame.h"
#include "document/SystemClick.h"

#include <algorithm>
#include <utility>

namespace frame_clicks {

// A tool request counts as an answer when it asks for a tool.
struct ToolAnswer
{
    SystemToolRequest request;
    explicit operator bool() const { return request.kind != SystemToolRequest::kNone; }
};

// Asks each item in turn; the first answer that converts to true wins, else an empty one.
template <class Answer, class Items, class Ask>
Answer FirstAnswer(const Items& items, Ask ask)
{
    for (auto&& item : items) {
        Answer answer = ask(item);
        if (static_cast<bool>(answer))
            return answer;
    }
    return Answer{};
}

// Asks the page's piece frames in page order; the first answer that converts to true wins.
template <class Ask>
auto AskPageFrames(const DocPage& page, Ask ask) -> decltype(ask(std::declval<PieceFrame&>()))
{
    using Answer = decltype(ask(std::declval<PieceFrame&>()));
    return FirstAnswer<Answer>(page.GetEntries(), [&](const DocPage::Entry& entry) {
        auto* frame = dynamic_cast<PieceFrame*>(entry.frame);
        return frame ? ask(*frame) : Answer{};
    });
}

// The system indices first..last, none when last is before first. A range of our own:
// the clang and standard library pair of the fuzz build cannot compile std::views::iota.
struct SystemIndexRange
{
    struct Iterator
    {
        int i;
        int operator*() const { return i; }
        Iterator& operator++()
        {
            ++i;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return i != other.i; }
    };
    int from;
    int to;
    Iterator begin() const { return {from}; }
    Iterator end() const { return {to}; }
};

inline SystemIndexRange SystemRange(int first, int last)
{
    return {first, std::max(first, last + 1)};
}

// The click as a system sees it, at point (the system's own coordinates): the button, the
// keys, the tolerance, and what the calling tool wants of a hit and the clef tool's clef.
inline SystemClick ToSystemClick(const PageClick& click, CPoint point)
{
    SystemClick s;
    s.point = point;
    s.tolerance = click.tolerance;
    s.rightButton = click.rightButton;
    s.shift = click.shift;
    s.alt = click.alt;
    s.hitMode = click.hitMode;
    s.clef = click.clef;
    return s;
}

} // namespace frame_clicks
