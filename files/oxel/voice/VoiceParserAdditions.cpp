// VoiceParserAdditions.cpp: symbols, fingerings, texts, arpeggios, chord symbols and grids attached to events by the voice reader.
#include "files/oxel/voice/VoiceParser.h"

#include "core/app/ProcessServices.h"
#include "core/stream/CPoint.h"
#include "core/text/Language.h"
#include "core/lua/ParTab.h"
#include "core/text/StringUtils.h"
#include "document/Piece.h"
#include "files/oxel/markup/TextParameterReader.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "notation/EventSymbol.h"
#include "notation/GridTable.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/SymbolBase.h"
#include "notation/TrillWave.h"
#include "core/diag/Trace.h"
#include "document/MasterBar.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "voices/StaffBar.h"
#include "text/MarkupReader.h"
#include "text/MusicSymbolTable.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Symbols that belong to the event before them (breath marks and caesuras).
bool AttachesToLastEvent(int id)
{
    const std::string& name = GetMusicSymbolInfo(id).name;
    return name == "," || name == "|" || name == "/" || name == "//";
}

}  // namespace

// The number of a music-font symbol by its name; -1 for none.
int VoiceParser::FindGlyphCode(const std::string& name)
{
    const auto& names = SymbolNames();
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

// Where a symbol's parameters put it.
struct VoiceParser::Placement
{
    int x = 0;
    int y = 0;
    int x2 = 0;
    int size = SymbolSize::kNotChosen;   // not set: the size follows the event
    bool absolute = false;
    int head = -1;
};

// A point in the language's units (a staff 400 high) in the units of the voice's staff.
CPoint VoiceParser::ScalePoint(int x, int y) const
{
    const double scale = OxelFactor();
    return CPoint(Round(x * scale), Round(y * scale));
}

void VoiceParser::ReadPlacement(Placement& p, bool identifiers)
{
    SkipWhitespace();
    while (finished == 0 && !AtEndOfInput() && !TryChar('}')) {
        const std::string name = Upper(identifiers ? ReadIdentifier() : ReadWord());
        ExpectEquals();
        if (finished != 0)
            return;
        if (name == "DX" || name == "X") {
            p.x = ReadInt();
        } else if (name == "DY") {
            p.y = ReadInt();
        } else if (name == "Y") {
            p.y = ReadInt();
            p.absolute = true;
        } else if (name == "X2" && identifiers) {
            p.x2 = ReadInt();
        } else if (name == "SIZE") {
            std::string text;
            ReadString(text);
            p.size = SymbolSize::SizeNames().Find(text);
        } else if (name == "HEAD" && identifiers) {
            p.head = ReadInt();
        } else {
            UnknownParameter(name);
        }
        SkipWhitespace();
    }
}

// Position, size and flags of a new symbol; it then waits for the next event,
// or joins the last one for the kinds that belong to the event before them.
void VoiceParser::PlaceSymbol(std::unique_ptr<EventSymbol> symbol, const Placement& p, bool toLastEvent)
{
    symbol->_placeFlags |= EventAddition::kAnchorPending;
    if (p.absolute)
        symbol->_placeFlags |= EventAddition::kAbsoluteY;
    if (p.x != 0 || p.y != 0)
        symbol->SetPos(ScalePoint(p.x, -p.y));
    if (p.size >= 0 && p.size != SymbolSize::kNotChosen && symbol->GetSymbol())
        symbol->GetSymbol()->SetSize(p.size);
    if (toLastEvent && state->lastEvent) {
        state->lastEvent->AddAddition(symbol.release());
        return;
    }
    status.additions.push_back(symbol.release());
}

// 'i': a symbol of the table by name.
void VoiceParser::OnEventSymbol()
{
    Placement p;
    std::string name;
    if (TryChar('{')) {
        name = ReadParameterValue();
        ReadPlacement(p, true);
    } else {
        name = ReadParameterValue();
    }
    if (finished != 0)
        return;
    const int trill = name == "tr~" ? 44 : name == "t&~" ? 43 : name == "~~" ? 45 : 0;
    if (trill != 0) {
        auto wave = std::make_unique<TrillWave>(trill);
        const CPoint at = ScalePoint(p.x, -p.y);
        wave->SetPos(at);
        wave->x = static_cast<int16_t>(std::clamp(at.x, -32768, 32767));
        wave->SetX2(std::clamp(ScalePoint(p.x2, 0).x, -32768, 32767));
        wave->_placeFlags |= EventAddition::kAnchorPending;
        if (p.absolute)
            wave->_placeFlags |= EventAddition::kAbsoluteY;
        if (p.size >= 0 && p.size != SymbolSize::kNotChosen && wave->GetSymbol())
            wave->GetSymbol()->SetSize(p.size);
        status.additions.push_back(wave.release());
        return;
    }
    if (name == ".^")
        name = "^.";
    else if (name == ".v")
        name = "v.";
    int id = MusicSymbol::FindByName(name);
    if (id < 0 || id >= kMusicSymbolCount) {
        Warning("wrong musicsymbol %s", name.c_str());
        id = 63;
    }
    auto symbol = std::make_unique<EventSymbol>(id);
    symbol->_headIndex = static_cast<uint8_t>(p.head > 0 ? p.head - 1 : p.head);
    PlaceSymbol(std::move(symbol), p, AttachesToLastEvent(id));
}

void VoiceParser::CmdSymbol()
{
    SkipWhitespace();
    Placement p;
    std::string value;
    const bool brace = TryChar('{');
    ReadString(value);
    if (brace)
        ReadPlacement(p, false);
    if (finished != 0)
        return;
    int code;
    if (BeginsWithDigit(value)) {
        code = Val(value);
        if (code < 1 || code > 310) {
            Warning("wrong musicsymbolno %d", code);
            return;
        }
    } else {
        code = FindGlyphCode(value);
        if (code < 1) {
            Warning("wrong musicsymbol %s", value.c_str());
            return;
        }
    }
    PlaceSymbol(std::make_unique<EventSymbol>(kFreeGlyphSymbol, code), p, false);
}

void VoiceParser::CmdS()
{
    SkipWhitespace();
    Placement p;
    std::string name;
    if (TryChar('{')) {
        ReadString(name);
        ReadPlacement(p, false);
    } else {
        name = ReadFileName();
    }
    if (finished != 0)
        return;
    const int id = MusicSymbol::FindByName(name);
    if (id < 0 || id >= kMusicSymbolCount)
        throw std::runtime_error("unbekanntes Musiksymbol");
    PlaceSymbol(std::make_unique<EventSymbol>(id), p, AttachesToLastEvent(id));
}

void VoiceParser::ReadDigitSymbol(int base)
{
    Expect('{');
    if (finished != 0)
        return;
    const int n = ReadInt();
    SkipWhitespace();
    // The digits of each kind are ten rows of the table; other numbers have no symbol.
    if (n < 0 || n > 9) {
        Warning("wrong musicsymbolno %d", n);
        Placement ignored;
        ReadPlacement(ignored, false);
        return;
    }
    auto symbol = std::make_unique<EventSymbol>(base + n);
    Placement p;
    while (finished == 0 && !AtEndOfInput() && !TryChar('}')) {
        const std::string name = Upper(ReadWord());
        ExpectEquals();
        if (finished != 0)
            return;
        if (name == "DX" || name == "X") {
            p.x = ReadInt();
        } else if (name == "DY" || name == "Y") {
            p.y = ReadInt();
        } else if (name == "SIZE") {
            const std::string size = Upper(ReadParameterValue());
            if (SymbolBase* s = symbol->GetSymbol()) {
                if (size == "SMALL")
                    s->SetSize(1);
                else if (size == "NORMAL")
                    s->SetSize(0);
            }
        } else {
            UnknownParameter(name);
        }
        SkipWhitespace();
    }
    if (finished != 0)
        return;
    symbol->_placeFlags |= EventAddition::kAnchorPending;
    if (p.x != 0 || p.y != 0)
        symbol->SetPos(ScalePoint(p.x, -p.y));
    status.additions.push_back(symbol.release());
}

void VoiceParser::CmdDigit() { ReadDigitSymbol(80); }
void VoiceParser::CmdBarDigit() { ReadDigitSymbol(70); }
void VoiceParser::CmdFinger() { ReadDigitSymbol(90); }
void VoiceParser::CmdStringNo() { ReadDigitSymbol(100); }

void VoiceParser::ReadNamedSymbol(int id, bool toLastEvent)
{
    SkipWhitespace();
    Placement p;
    if (TryChar('{'))
        ReadPlacement(p, false);
    if (finished == 0)
        PlaceSymbol(std::make_unique<EventSymbol>(id), p, toLastEvent);
}

void VoiceParser::CmdFermata()
{
    ReadNamedSymbol(53, false);
}

void VoiceParser::CmdBreathmark()
{
    const int id = MusicSymbol::FindByName(",");
    ReadNamedSymbol(id >= 0 ? id : 132, true);
}

void VoiceParser::CmdCaesura()
{
    const int id = MusicSymbol::FindByName("//");
    ReadNamedSymbol(id >= 0 ? id : 135, true);
}

TextStyleManager* VoiceParser::StyleManager() const
{
    return piece ? piece->_pStyles : nullptr;
}

// The style at a place of the piece's list; a list that is shorter gives the first style.
TextParams VoiceParser::ParamsForStyleAt(int position) const
{
    TextStyleManager* manager = StyleManager();
    if (!manager || manager->SlotCount() == 0)
        return TextParams{};
    const int count = manager->SlotCount();
    return TextParams::TextParamsForStyle(manager, manager->GetStyleRefAt(position < count ? position : 0));
}

void VoiceParser::CmdText()
{
    TextParams params = ParamsForStyleAt(14);
    // The place is read in the language's units, as the rest of the voice's lengths, and
    // scaled to the staff when the text is made.
    params._x = 0;
    params._y = 600;
    ReadTextParameters(*this, StyleManager(), params);
    SkipWhitespace();
    if (finished != 0)
        return;
    ReadTextMarkup(*this, params);
    if (finished != 0)
        return;
    auto text = std::make_unique<EventText>(StyleManager(), params);
    // The x mode and origin the writer gives (" xmode=", " xorig=") come back as for bar texts.
    if (params._xmode >= 0)
        text->xmode = static_cast<uint8_t>(params._xmode);
    text->xorig = params._origin;
    text->SetPosition(params._x, params._y, OxelFactor());
    if (!params._action.empty())
        text->CreateAction(params._action);
    status.additions.push_back(text.release());
}

void VoiceParser::CmdArpeggio()
{
    status.arpeggio.arpflag |= 1;
    if (!TryChar('{'))
        return;
    ReadNamedValues([&](const std::string& name) {
        if (name == "DX") {
            status.arpeggio.arpPos = static_cast<int16_t>(ReadDistance());
        } else if (name == "ARROW") {
            status.arpeggio.arrow = static_cast<int8_t>(ReadInt());
        } else if (name == "YTOP") {
            status.arpeggio.arpYTop = static_cast<int16_t>(ReadDistanceUp());
            status.arpeggio.arpUserY = 1;
        } else if (name == "YBOTTOM") {
            status.arpeggio.arpYBot = static_cast<int16_t>(ReadDistanceUp());
            status.arpeggio.arpUserY = 1;
        } else {
            return false;
        }
        return true;
    });
}

// ---------------------------------------------------------------- chord symbols and grids

void VoiceParser::ReadChordParameters(int& dx, int& dy, bool& absolute, int& hideRoot, bool grid, int* time)
{
    ReadNamedValues([&](const std::string& name) {
        if (name == "DX") {
            dx = ReadDistance();
        } else if (name == "DY") {
            dy = ReadDistanceUp();
        } else if (name == "Y") {
            dy = ReadDistanceUp();
            absolute = true;
        } else if (name == "HIDEROOT" && !grid) {
            hideRoot = ReadInt() != 0 ? 1 : 0;
        } else if (name == "DT" && time) {
            *time = ReadInt();
        } else if (name == "SIZE" && grid) {
            ReadInt();
        } else {
            return false;
        }
        return true;
    });
}

void VoiceParser::CmdChordSymbol()
{
    SkipWhitespace();
    std::string text;
    int dx = 0, dy = 0, hideRoot = -1, time = 0;
    bool absolute = false;
    if (TryChar('{')) {
        SkipWhitespace();
        ReadString(text);
        Trim(text);
        ReadChordParameters(dx, dy, absolute, hideRoot, false, &time);
    } else {
        ReadString(text);
    }
    if (finished != 0)
        return;
    if (text.empty()) {
        Warning("%s", _7_("Empty chord", "Leere Akkordangabe", "", "", "", "", ""));
        return;
    }
    auto chord = std::make_unique<EventChord>(text);
    ChordBase& base = chord->Symbol()._chord;
    if (base._chordFlags & (ChordBase::kUnknown | ChordBase::kEmpty)) {
        WarningText(std::string(_7_("Wrong chord: ", "Falsche Akkordangabe: ", "", "", "", "", "")) + text);
        TextParams params = ParamsForStyleAt(25);
        params._text = text + " ?";
        auto shown = std::make_unique<EventText>(StyleManager(), params);
        shown->SetPosition(0, -600);
        status.additions.push_back(shown.release());
        return;
    }
    if (hideRoot == 1)
        base._chordFlags |= ChordBase::kHideRoot;
    else if (hideRoot == 0)
        base._chordFlags = static_cast<uint8_t>(base._chordFlags & ~ChordBase::kHideRoot);
    ++status.chordSymbolCount;
    chord->_placeFlags |= EventAddition::kAnchorPending;
    if (absolute)
        chord->_placeFlags |= EventAddition::kAbsoluteY;
    chord->SetPos(CPoint(dx, dy));
    chord->SetTimeOffset(time);
    status.additions.push_back(chord.release());
}

void VoiceParser::CmdGridFromChord()
{
    std::string text;
    int dx = 0, dy = 0, hideRoot = -1;
    bool absolute = false;
    if (TryChar('{')) {
        SkipWhitespace();
        ReadString(text);
        ReadChordParameters(dx, dy, absolute, hideRoot, true);
    } else {
        ReadString(text);
        SkipWhitespace();
    }
    if (finished != 0)
        return;
    const GridLookup found = GridFromChordText(text);
    if (found.error != 0 || found.index < 0) {
        WarningText(std::string(_7_("Wrong chord: ", "Falsche Akkordangabe: ", "", "", "", "", "")) + text);
        return;
    }
    auto grid = std::make_unique<EventGrid>(found.index);
    grid->_placeFlags |= EventAddition::kAnchorPending;
    if (absolute)
        grid->_placeFlags |= EventAddition::kAbsoluteY;
    grid->SetPos(CPoint(dx, dy));
    status.additions.push_back(grid.release());
}

void VoiceParser::CmdGrid()
{
    Expect('{');
    if (finished != 0)
        return;
    SkipWhitespace();
    const std::string chord = ReadParameterValue();
    SkipWhitespace();
    const std::string frets = ReadParameterValue();
    int dx = 0, dy = 0, hideRoot = -1;
    bool absolute = false;
    ReadChordParameters(dx, dy, absolute, hideRoot, true);
    if (finished != 0)
        return;
    GridChord entry;
    if (GridChord::FromTexts(frets, chord, entry) != 0) {
        Warning("Falsche Griffbild-Angabe %s %s", chord.c_str(), frets.c_str());
        return;
    }
    // The table keeps one entry per grid; an equal one already there is taken.
    const int id = TheGridTable().Insert(entry);
    auto grid = std::make_unique<EventGrid>(id);
    grid->_placeFlags |= EventAddition::kAnchorPending;
    if (absolute)
        grid->_placeFlags |= EventAddition::kAbsoluteY;
    grid->SetPos(CPoint(dx, dy));
    status.additions.push_back(grid.release());
}

// ---------------------------------------------------------------- texts at bars

void VoiceParser::ReadBarText(bool system)
{
    BeginMusic(0);
    TextStyleManager* manager = StyleManager();
    TextParams params;
    if (manager && manager->SlotCount() > 16)
        params = TextParams::TextParamsForStyle(manager, TextStyleRef(16, 0));
    params._x = 0;
    params._y = 600;
    params._origin = 0;
    params._xmode = 2;
    ReadTextParameters(*this, manager, params);
    SkipWhitespace();
    if (finished != 0)
        return;
    ReadTextMarkup(*this, params);
    if (finished != 0)
        return;
    if (system) {
        MasterBar* mb = voice->GetMasterBar(bar);
        if (!mb)
            return;
        auto text = std::make_unique<MBarText>(mb, manager, params);
        if (voice->GetStaffIndex() != 0)
            for (const MasterbarAddition* a : mb->_additions)
                if (const auto* other = dynamic_cast<const MBarText*>(a);
                    other && other->GetMarkupText() == text->GetMarkupText()) {
                    Trace("Systemtext '%s' omitted.\n", text->GetMarkupText().c_str());
                    return;
                }
        text->xmode = static_cast<uint8_t>(params._xmode);
        text->xorig = params._origin;
        text->SetPosition(params._x, params._y);
        if (!params._action.empty())
            text->CreateAction(params._action);
        mb->AddAddition(text.release());   // a text naming a tempo sets the bar's tempo change
        return;
    }
    StaffBar* sb = voice->GetStaffBar(bar);
    if (!sb)
        return;
    auto text = std::make_unique<BarText>(sb, manager, params);
    text->xmode = static_cast<uint8_t>(params._xmode);
    text->xorig = params._origin;
    text->SetPosition(params._x, params._y);
    if (!params._action.empty())
        text->CreateAction(params._action);
    sb->AddAddition(text.release());
}

void VoiceParser::CmdSystemtext()
{
    ReadBarText(true);
}

void VoiceParser::CmdStafftext()
{
    ReadBarText(false);
}

// RehearsalMark [{x=.. y=..}]: a numbered mark at the piece's default place unless moved.
void VoiceParser::CmdRehearsalMark()
{
    BeginMusic(0);
    const RehearsalMarkStyle style = piece ? piece->_rehearsalStyle : RehearsalMarkStyle();
    CPoint position(style.x, style.y);
    SkipWhitespace();
    if (TryChar('{')) {
        if (!ReadNamedValues([&](const std::string& name) {
            if (name == "X")
                position.x = ReadInt();
            else if (name == "Y")
                position.y = -ReadInt();
            else
                return false;
            return true;
        }))
            return;
    }
    if (MasterBar* mb = voice->GetMasterBar(bar))
        mb->CreateRehearsalMark(position);
}
