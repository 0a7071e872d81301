// XMLParserPositions.cpp: MusicXML position attributes, text formats, the
// symbols of directions (dynamics, pedal, segno, coda) and rehearsal marks.
//
// Offsets are in the model's offset unit, ten per MusicXML tenth; `default-y`
// counts from the top staff line, the model from the middle (+400). MusicXML's
// y grows upward: the callers negate it where they place an object.
#include "interchange/musicxml/XMLParser.h"

#include "core/app/ProcessServices.h"
#include "core/stream/CPoint.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "text/MBarText.h"
#include "text/MarkupReader.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"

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

} // namespace

int XMLParser::ReadPositionAt(uint32_t pos, int* x, int* y)
{
    int mask = 0;
    int v = 0;
    if (x && PositionValue(_xml.GetAttributeAt(pos, "default-x"), v)) {
        *x = v * 10;
        mask |= 1;
    }
    if (y && PositionValue(_xml.GetAttributeAt(pos, "default-y"), v)) {
        *y = v * 10 + 400;
        mask |= 1;
    }
    if (x && PositionValue(_xml.GetAttributeAt(pos, "relative-x"), v)) {
        *x += v * 10;
        mask |= 2;
    }
    if (y && PositionValue(_xml.GetAttributeAt(pos, "relative-y"), v)) {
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

void XMLParser::ReadTextFormat(TextFormat& format)
{
    const uint32_t pos = _xml.GetCurrentPos();
    ReadTextAttributes(format, [&](std::string_view name) { return _xml.GetAttributeAt(pos, name); });
}

void XMLParser::ReadChildTextFormat(TextFormat& format)
{
    const uint32_t pos = _xml.GetChildPos();
    ReadTextAttributes(format, [&](std::string_view name) { return _xml.GetAttributeAt(pos, name); });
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
    // The first child of `dynamics` names the mark ("p", "mf", "sfz").
    const uint32_t dynamics = _xml.GetChildPos();
    const uint32_t first = _xml.GetElementPos(dynamics).firstChild;
    const std::string name = first ? _xml.GetTagNameAt(first) : std::string();
    if (name.empty())
        return;
    const int symbol = MusicSymbol::FindByName(name);
    if (symbol < 0) {
        AddWarning("Unknown symbol '%s'", name.c_str());
        return;
    }
    QueueDirectionSymbol(symbol, placement, 600, -280);
    _queuedDynamic = dynamic_cast<EventSymbol*>(_noteStatus.additions.back());
}

void XMLParser::ReadPedalDirection(int placement)
{
    const int symbol = _xml.GetChildAttribute("type") == "start" ? 59 : 61;
    QueueDirectionSymbol(symbol, placement, 500, -300);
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
    ReadMarkup(MarkupFromFileText(_xml.GetChildData()), params);
    auto text = std::make_unique<MBarText>(bar, manager, params);
    text->SetPosition(_piece->_rehearsalStyle.x, _piece->_rehearsalStyle.y);
    const int last = _piece->GetBarList().LastRehearsalNumber();
    bar->_rehearsalMark = static_cast<int16_t>(last > 0 ? last + 1 : 1);
    bar->_rehearsalText = text.get();
    bar->_additions.push_back(text.release());
}
