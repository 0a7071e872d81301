// PieceBars.cpp: the piece's tempo list, line-break wishes as text, and the play order as text.
#include "document/Piece.h"

#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/MasterBar.h"

#include <algorithm>

// -- tempo list

void Piece::SetTempoChange(int tempo, const BarTime& at)
{
    auto it = std::lower_bound(_tempoChanges.begin(), _tempoChanges.end(), at,
                               [](const TempoChange& c, const BarTime& p) { return c.position < p; });
    if (it != _tempoChanges.end() && it->position == at)
        it->tempo = tempo;
    else
        _tempoChanges.insert(it, TempoChange{at, tempo});
    if (at == BarTime{0, 0})
        _playSettings.tempo = tempo;
}

void Piece::RemoveTempoChange(int tempo, const BarTime& at)
{
    for (auto it = _tempoChanges.begin(); it != _tempoChanges.end(); ++it) {
        if (it->position == at) {
            if (it->tempo == tempo)
                _tempoChanges.erase(it);
            return;
        }
    }
}

void Piece::DeleteTempoChanges()
{
    _tempoChanges.clear();
    _midiTracksValid = false;
}

// -- line-break wishes

void Piece::CollectBreakWishes(std::vector<int>& list) const
{
    for (int i = 0; i < NumBars(); ++i) {
        const int wish = _barList.GetBar(static_cast<unsigned>(i))->_lineBreakWish;
        if (wish != 0)
            list.push_back(i * wish);
    }
}

void Piece::ParseBarList(const std::string& text, std::vector<int>& list) const
{
    list.clear();
    size_t pos = text.find_first_not_of("\t ,;");
    while (pos != std::string::npos) {
        const size_t end = text.find_first_of("\t ,;", pos);
        const std::string token = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        const char last = token.back();
        const int letter = (last >= 'a' && last <= 'z') ? last - 'a' : (last >= 'A' && last <= 'Z') ? last - 'A' : 0;
        list.push_back(_barList.FindBarByNumber(Val(token), letter));
        pos = end == std::string::npos ? end : text.find_first_not_of("\t ,;", end);
    }
}

void Piece::SetBreakWishes(const std::string& wanted, const std::string& forbidden)
{
    for (int i = 0; i < NumBars(); ++i)
        _barList.GetBar(static_cast<unsigned>(i))->_lineBreakWish = 0;
    std::vector<int> bars;
    for (auto [text, wish] : {std::pair{&wanted, 1}, {&forbidden, -1}}) {
        ParseBarList(*text, bars);
        for (int bar : bars)
            if (bar > 0 && bar < NumBars())
                _barList.GetBar(static_cast<unsigned>(bar))->_lineBreakWish = static_cast<signed char>(wish);
    }
}

// -- play order as text

std::string Piece::PlayOrderText()
{
    std::string text = _7_("Order of played bars:\n\n", "Reihenfolge der abgespielten Takte:\n\n",
                           "Volgorde van de afgespeelde maten: \n\n", "Afspillede takters r\xe6kkef\xf8lge:\n\n", "", "",
                           "Po\xf8" "ad\xed p\xf8" "ehr\xe1van\xfd" "ch Takt\xf9:\n\n");
    struct Run { int first, last, pass; };
    std::vector<Run> runs;
    int pass = 0;
    for (const PlayOrderEntry& e : BuildPlayOrder()) {
        if (!runs.empty() && e.bar == runs.back().last + 1) {
            runs.back().last = e.bar;
            continue;
        }
        if (!runs.empty() && e.bar <= runs.back().last)
            ++pass;
        runs.push_back({e.bar, e.bar, pass});
    }
    int written = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& r = runs[i];
        if (r.pass > written) {
            text += "\n";
            written = r.pass;
        } else if (i > 0) {
            text += " => ";
        }
        text += _barList.GetBar(static_cast<unsigned>(r.first))->GetNumberText();
        if (r.last != r.first)
            text += (r.last - r.first > 1 ? " - " : " ") + _barList.GetBar(static_cast<unsigned>(r.last))->GetNumberText();
        text += " ";
    }
    return text;
}

bool Piece::PlayOrderEquals(const std::vector<int>& bars)
{
    const std::vector<PlayOrderEntry> order = BuildPlayOrder();
    if (order.size() != bars.size())
        return false;
    for (size_t i = 0; i < order.size(); ++i)
        if (bars[i] != order[i].bar + 1)
            return false;
    return true;
}
