// XMLParserPositions.cpp: MusicXML position attributes, text formats, the
// symbols of directions (dynamics, pedal, segno, coda) and rehearsal marks.
//
// Offsets are in the model's offset unit, ten per MusicXML tenth; `default-y`
// counts from the top staff line, the model from the middle (+400). MusicXML's
// y grows upward: the callers negate it where they place an object.
#include "interchange/musicxml/XMLParser.h"

#include "interchange/musicxml/FileCharacters.h"
#include "interchange/musicxml/TextFormat.h"

#include "core/app/ProcessServices.h"
#include "core/stream/CPoint.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "text/EventText.h"
#include "voices/StaffObject.h"
#include "text/MBarText.h"
#include "text/MarkupReader.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kPositionLimit = 4000;

// A position attribute as an integer; false when it is absent or empty.
bool PositionValue(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    // Tenths far beyond any page would overflow the offset; they are damaged data.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    value = static_cast<int>(v < -100000 ? -100000 : v > 100000 ? 100000 : v);
    return true;
}

// The text without the blanks around it.
std::string TrimmedText(std::string text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\xA0'; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && blank(text[start]))
        ++start;
    return text.substr(start);
}

} // namespace

int XMLParser::ReadPositionAt(uint32_t pos, int* x, int* y)
{
    int mask = 0;
    int v = 0;
    // The four are asked of one tag at once: most position tags carry several of them.
    const std::string_view names[] = {x ? "default-x" : "", y ? "default-y" : "", x ? "relative-x" : "",
                                      y ? "relative-y" : ""};
    std::string values[4];
    _xml.GetAttributesAt(pos, names, 4, values);
    if (x && PositionValue(values[0], v)) {
        *x = v * 10;
        mask |= 1;
    }
    if (y && PositionValue(values[1], v)) {
        *y = v * 10 + 400;
        mask |= 1;
    }
    if (x && PositionValue(values[2], v)) {
        *x += v * 10;
        mask |= 2;
    }
    if (y && PositionValue(values[3], v)) {
        *y += v * 10;
        mask |= 2;
    }
    return mask;
}

int XMLParser::ReadChildX(int& x)
{
    const int mask = ReadPositionAt(_xml.GetChildPos(), &x, nullptr);
    if (x < -kPositionLimit || x > kPositionLimit) {
        AddWarning("%s", "Defekte Positionsdaten.");
        x = 0;
    }
    return mask;
}

int XMLParser::ReadChildY(int& y)
{
    const int mask = ReadPositionAt(_xml.GetChildPos(), nullptr, &y);
    if (y < -kPositionLimit || y > kPositionLimit) {
        AddWarning("%s", "Defekte Positionsdaten.");
        y = 0;
    }
    return mask;
}

void XMLParser::ReadChildPosition(int& x, int& y)
{
    ReadPositionAt(_xml.GetChildPos(), &x, &y);
    if (y < -kPositionLimit || y > kPositionLimit) {
        AddWarning("%s", "Defekte Positionsdaten.");
        y = 0;
    }
    if (x < -kPositionLimit || x > kPositionLimit) {
        AddWarning("%s", "Defekte Positionsdaten.");
        x = 0;
    }
}

void XMLParser::ReadPosition(int& x, int& y)
{
    ReadPositionAt(_xml.GetCurrentPos(), &x, &y);
}

void XMLParser::ReadTextFormatAt(uint32_t pos, TextFormat& format)
{
    // The names ReadTextAttributes asks for are read from the tag in one go; a name
    // not among them is asked of the tag on its own.
    static constexpr std::string_view kNames[] = {"font-family", "font-size", "font-weight", "font-style",
                                                  "enclosure",   "halign",    "valign",      "justify"};
    std::string values[std::size(kNames)];
    _xml.GetAttributesAt(pos, kNames, std::size(kNames), values);
    ReadTextAttributes(format, [&](std::string_view name) {
        for (size_t i = 0; i < std::size(kNames); ++i)
            if (kNames[i] == name)
                return values[i];
        return _xml.GetAttributeAt(pos, name);
    });
}

void XMLParser::ReadTextFormat(TextFormat& format)
{
    ReadTextFormatAt(_xml.GetCurrentPos(), format);
}

void XMLParser::ReadChildTextFormat(TextFormat& format)
{
    ReadTextFormatAt(_xml.GetChildPos(), format);
}

int XMLParser::FindTextFormat(const TextFormat& format) const
{
    for (size_t i = 0; i < _textFormats.size(); ++i)
        if (_textFormats[i] == format)
            return static_cast<int>(i);
    return -1;
}

int XMLParser::GetDirectionStaff()
{
    if (!_xml.FindElement("staff"))
        return 0;
    // A staff number below 1 names no staff; the part's first takes the wedge.
    const int n = GetDataInt();
    return n < 1 ? 0 : n - 1;
}

MasterStaff* XMLParser::FirstPartStaff() const
{
    return _partStaves.empty() ? nullptr : _partStaves.front();
}

CPoint XMLParser::ScaleToFirstStaff(int x, int y) const
{
    // Offsets read from the file count a staff 400 units high; the staff's size
    // turns them into its own lengths, so a mark above or below a large staff
    // stays clear of it.
    const MasterStaff* staff = FirstPartStaff();
    return staff ? staff->ScalePoint(x, y) : CPoint(x, y);
}

void XMLParser::QueueDirectionSymbol(int symbol, int placement, int yAbove, int yOtherwise)
{
    auto s = std::make_unique<EventSymbol>(symbol);
    s->_placeFlags |= EventAddition::kAnchorPending;
    int x = 0;
    int y = placement == 1 ? yAbove : yOtherwise;
    ReadChildPosition(x, y);
    s->SetPos(ScaleToFirstStaff(x, -y));
    s->_placeFlags |= EventAddition::kAbsoluteY;
    _noteStatus.additions.push_back(s.release());
}

void XMLParser::ReadDynamicsDirection(int placement)
{
    // The children of `dynamics` in their order: marks ("p", "sf") and words of their own
    // (`other-dynamics`: "sempre", "più", a bracket). A mark of the symbol table alone is a
    // symbol; words before and after it are texts beside it, so "sempre pp" and "(f)" print
    // whole. A mark the table has no glyph for is written in letters.
    const uint32_t dynamics = _xml.GetChildPos();
    std::vector<DynamicsPart> parts;
    for (uint32_t c = _xml.GetElementPos(dynamics).firstChild; c != 0 && parts.size() < 64;
         c = _xml.GetElementPos(c).next) {
        const std::string name = _xml.GetTagNameAt(c);
        if (name.empty())
            continue;
        DynamicsPart part;
        if (name == "other-dynamics") {
            part.text = TrimmedText(_xml.GetDataAt(c));
            if (part.text.empty())
                continue;
        } else {
            part.symbol = DynamicSymbol(name);
            if (part.symbol < 0) {
                AddWarning("Unknown symbol '%s'", name.c_str());
                part.text = name;
                part.letters = true;
            }
        }
        parts.push_back(std::move(part));
        if (_xml.GetElementPos(c).next == c)
            break;
    }
    if (parts.empty())
        return;
    TextFormat format;
    ReadChildTextFormat(format);
    format.font.italic = true;
    QueueDynamicsParts(parts, placement, format);
}

bool XMLParser::ReadWordsWithDynamics(int placement)
{
    // Words of one direction type follow each other on a line: "sempre " and a mark in the
    // music font's signs are a dynamic with its words, as a `dynamics` element would have
    // them. The mark is the model's dynamic, measured and placed as one.
    std::vector<uint32_t> words;
    while (words.size() < 64 && _xml.FindChildElement("words"))
        words.push_back(_xml.GetChildPos());
    std::vector<DynamicsPart> parts;
    bool marked = false;
    uint32_t firstText = 0;
    for (const uint32_t w : words) {
        const std::string data = _xml.GetDataAt(w);
        DynamicsPart part;
        const std::string letters = MusicSignDynamic(data);
        part.symbol = letters.empty() ? -1 : DynamicSymbol(letters);
        if (part.symbol >= 0) {
            marked = true;
        } else {
            part.text = TrimmedText(data);
            if (part.text.empty())
                continue;
            if (firstText == 0)
                firstText = w;
        }
        parts.push_back(std::move(part));
    }
    if (!marked)
        return false;
    // The words keep their own face; the mark's music text face is no face of theirs.
    TextFormat format;
    if (firstText != 0)
        ReadTextAttributes(format, [&](std::string_view name) { return _xml.GetAttributeAt(firstText, name); });
    _xml.SetPosition(_xml.GetParentPos(), _xml.GetCurrentPos(), words.front());
    QueueDynamicsParts(parts, placement, format);
    return true;
}

void XMLParser::QueueDynamicsParts(const std::vector<DynamicsPart>& parts, int placement, const TextFormat& format)
{
    size_t mark = 0;
    while (mark < parts.size() && parts[mark].symbol < 0)
        ++mark;
    if (mark == parts.size()) {
        int x = 0;
        int y = placement == 1 ? 600 : -280;
        ReadChildPosition(x, y);
        QueueDynamicsWords(DynamicsMarkup(parts, 0, parts.size()), format, x, y);
        return;
    }
    if (parts.size() == 1) {
        // The same mark given twice for one note of one staff (two directions, one after the
        // other) is one mark: printed twice it stands stacked, one "f" over another.
        const auto& queued = _noteStatus.additions;
        for (const QueuedMark& q : _queuedMarks)
            if (q.symbol == parts[mark].symbol && q.staff == _directionStaff
                && std::find(queued.begin(), queued.end(), q.mark) != queued.end())
                return;
    }
    QueueDirectionSymbol(parts[mark].symbol, placement, 600, -280);
    _queuedDynamic = dynamic_cast<EventSymbol*>(_noteStatus.additions.back());
    if (parts.size() == 1) {
        _queuedMarks.push_back({_queuedDynamic, parts[mark].symbol, _directionStaff});
        return;
    }
    EventSymbol* symbol = _queuedDynamic;
    const double factor = StaffObject::OxelFactorOf(FirstPartStaff());
    symbol->UpdateBounds();
    const CRect box = symbol->GetBounds();
    const CPoint at = symbol->GetSymbol() ? symbol->GetSymbol()->GetPos() : CPoint();
    const auto unscaled = [factor](int v) { return factor > 0 ? static_cast<int>(std::lround(v / factor)) : v; };
    const int left = unscaled(at.x + std::min(0, box.left));
    const int right = unscaled(at.x + std::max(0, box.right));
    const int y = -unscaled(at.y);
    // A blank's width between the mark and its words; a bracket closes up to it.
    constexpr int kBlank = 50;
    constexpr int kTight = 10;
    if (mark > 0) {
        const std::string before = DynamicsMarkup(parts, 0, mark);
        const char last = parts[mark - 1].text.empty() ? 'x' : parts[mark - 1].text.back();
        TextFormat ending = format;
        ending.refPos.hrefpos = kHRefRight;
        QueueDynamicsWords(before, ending, left - (last == '(' || last == '[' ? kTight : kBlank), y);
    }
    if (mark + 1 < parts.size()) {
        const std::string after = DynamicsMarkup(parts, mark + 1, parts.size());
        const char first = parts[mark + 1].text.empty() ? 'x' : parts[mark + 1].text.front();
        QueueDynamicsWords(after, format, right + (first == ')' || first == ']' ? kTight : kBlank), y);
    }
    // Later words for the same note keep clear of the dynamic's own words too.
    _queuedDynamic = symbol;
}

std::string XMLParser::DynamicsMarkup(const std::vector<DynamicsPart>& parts, size_t from, size_t to)
{
    std::string out;
    char last = 0;
    for (size_t i = from; i < to && i < parts.size(); ++i) {
        const DynamicsPart& p = parts[i];
        const char first = p.text.empty() ? 'x' : p.text.front();
        // Words and marks stand a blank apart; brackets close up to what they hold.
        if (last != 0 && last != '(' && last != '[' && first != ')' && first != ']' && first != ',' && first != '.')
            out += ' ';
        if (p.symbol >= 0)
            out += "\\symbol{" + std::to_string(GetMusicSymbolInfo(p.symbol).glyph) + "}";
        else if (p.letters)
            out += "\\b{}" + MarkupFromFileText(p.text) + "\\nb{}";
        else
            out += MarkupFromFileText(p.text);
        last = p.text.empty() ? 'x' : p.text.back();
    }
    return out;
}

void XMLParser::QueueDynamicsWords(const std::string& markup, const TextFormat& format, int x, int y)
{
    TextStyleManager* manager = FirstVoiceStyleManager();
    if (!manager || markup.empty())
        return;
    TextParams params = TextParams::TextParamsForStyle(manager, GetImportTextStyle(format, *manager));
    ReadMarkup(markup, params);
    auto text = std::make_unique<EventText>(manager, params);
    text->SetPosition(x, -y, StaffObject::OxelFactorOf(FirstPartStaff()));
    _noteStatus.additions.push_back(text.release());
}

void XMLParser::ReadPedalDirection(int placement)
{
    const std::string type = _xml.GetChildAttribute("type");
    // A pedal pressed again after its line was broken off presses like a start; a line broken
    // off or running on (discontinue, continue) keeps the pedal down and shows no sign, for a
    // release there would tell the player to lift it. The sostenuto pedal has no sign here.
    if (type == "start" || type == "resume") {
        QueueDirectionSymbol(59, placement, 500, -300);
        return;
    }
    if (type == "discontinue" || type == "continue")
        return;
    if (type == "sostenuto") {
        AddToDoOnce(_reportedOnce.sostenuto, "pedal sostenuto");
        return;
    }
    if (type != "change") {
        QueueDirectionSymbol(61, placement, 500, -300);
        return;
    }
    // A change lifts the pedal and presses it again at the note: the release sign ends just
    // before the sign that presses it, both on one line.
    QueueDirectionSymbol(61, placement, 500, -300);
    auto* release = dynamic_cast<EventSymbol*>(_noteStatus.additions.back());
    QueueDirectionSymbol(59, placement, 500, -300);
    auto* press = dynamic_cast<EventSymbol*>(_noteStatus.additions.back());
    if (!release || !press || !release->GetSymbol() || !press->GetSymbol())
        return;
    release->UpdateBounds();
    press->UpdateBounds();
    const CPoint at = press->GetSymbol()->GetPos();
    const int gap = ScaleToFirstStaff(25, 0).x;   // a quarter of a staff space
    release->SetPos(CPoint(at.x + press->GetBounds().left - gap - release->GetBounds().right, at.y));
}

void XMLParser::AddDirectionSymbol(int placement, int symbol)
{
    QueueDirectionSymbol(symbol, placement, 500, -300);
}

void XMLParser::ReadRehearsal()
{
    if (!_piece || iMeasure < 0 || iMeasure >= _piece->NumBars())
        return;
    MasterBar* bar = _piece->GetBarList().GetBar(static_cast<unsigned>(iMeasure));
    if (!bar || bar->_rehearsalMark != 0)
        return;
    TextStyleManager* manager = StyleManager();
    if (!manager)
        return;
    TextStyleRef style = manager->FindStyleRef("REHEARSALMARK");
    if (style.IsNone())
        style = manager->GetStyleRefAt(kStylePlainText);
    TextParams params = TextParams::TextParamsForStyle(manager, style);
    // The file's enclosure stands over the style's box: "none" prints the mark bare.
    const std::string enclosure = _xml.GetChildAttribute("enclosure");
    if (enclosure == "none") {
        params._frame.framed = false;
    } else if (enclosure == "rectangle" || enclosure == "square") {
        params._frame.SetFrameByName("BOX");
        params._frame.framed = true;
    } else if (enclosure == "oval" || enclosure == "circle") {
        params._frame.SetFrameByName(enclosure == "oval" ? "OVAL" : "CIRCLE");
        params._frame.framed = true;
    }
    ReadMarkup(MarkupFromFileText(_xml.GetChildData()), params);
    auto text = std::make_unique<MBarText>(bar, manager, params);
    text->SetPosition(_piece->_rehearsalStyle.x, _piece->_rehearsalStyle.y);
    const int last = _piece->GetBarList().LastRehearsalNumber();
    bar->_rehearsalMark = static_cast<int16_t>(last > 0 ? last + 1 : 1);
    bar->_rehearsalText = text.get();
    bar->_additions.push_back(text.release());
}
