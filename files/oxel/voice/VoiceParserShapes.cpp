// VoiceParserShapes.cpp: graphic shapes read by the voice reader: at the staff bar, at the next event, glissandos, and lines and rectangles between events.
#include "files/oxel/voice/VoiceParser.h"

#include "core/lua/ParTab.h"
#include "core/text/StringUtils.h"
#include "document/MasterStaff.h"
#include "files/oxel/ParserParamReader.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/FretLines.h"
#include "layout/shapes/GlissandoLine.h"
#include "layout/shapes/LineBase.h"
#include "layout/shapes/TextLine.h"
#include "text/MarkupReader.h"
#include "text/TextParams.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>

namespace {

// The shape kind of a bar or event shape command (without its "Add").
int ShapeKindOf(const std::string& word)
{
    static const std::pair<const char*, int> kinds[] = {
        {"Rect", kShapeRect},          {"Line", kShapeLine},       {"Curve", kShapeBezierCurve},
        {"Image", kShapeBitmap},       {"Metafile", kShapeMetafile}, {"Snap", kShapeSnap},
        {"ButtonRect", kShapeButtonRect}, {"SpecialRect", kShapeSpecialRect}, {"Cursor", kShapeSpecialRect},
        {"Bend", kShapeGuitarBend},    {"Glissando", kShapeGlissando},
    };
    for (const auto& [name, kind] : kinds)
        if (word == name)
            return kind;
    return -1;
}

bool IsPictureKind(int kind)
{
    return kind == kShapeBitmap || kind == kShapeMetafile;
}

// The span-shape commands: slot, shape kind, and the warnings of a repeated start and of a stop without start.
struct SpanKind
{
    const char* start;
    const char* stop;
    int slot;
    int kind;
    const char* twice;
    const char* notStarted;
};

const SpanKind kSpanKinds[] = {
    {"StartLine", "StopLine", 1, kShapeLine, "Longline doppelt begonnen: ignoriere zweiten Befehl",
     "Longline nicht begonnen: ignoriere Befehl"},
    {"StartRect", "StopRect", 4, kShapeRect, "LongRect doppelt begonnen: ignoriere zweiten Befehl",
     "Longobject nicht begonnen: ignoriere Befehl"},
    {"StartSpecialRect", "StopSpecialRect", 4, kShapeSpecialRect,
     "LongRect doppelt begonnen: ignoriere zweiten Befehl", "Longobject nicht begonnen: ignoriere Befehl"},
    {"StartSnap", "StopSnap", 5, kShapeSnap, "Longsnap doppelt begonnen: ignoriere zweiten Befehl",
     "LongSnapobject nicht begonnen: ignoriere Befehl"},
    {"StartFretLine", "StopFretLine", 2, kShapeBarreeLine, "Barreeline doppelt begonnen: ignoriere zweiten Befehl",
     nullptr},
    {"StartTextLine", "StopTextLine", 3, kShapeTextLine, "TextLine doppelt begonnen: ignoriere zweiten Befehl",
     nullptr},
};

const SpanKind* FindSpanKind(const std::string& word)
{
    for (const SpanKind& k : kSpanKinds)
        if (word == k.start || word == k.stop)
            return &k;
    return nullptr;
}

}  // namespace

void VoiceParser::RegisterShapeCommands()
{
    for (const char* word : {"Rect", "Line", "Curve", "Image", "Metafile", "Snap", "ButtonRect", "SpecialRect", "Cursor"})
        commands[word] = &VoiceParser::CmdBarShape;
    for (const char* word : {"AddRect", "AddLine", "AddCurve", "AddBend", "AddGlissando", "AddImage", "AddMetafile",
                             "AddSnap", "AddButtonRect", "AddSpecialRect", "AddCursor"})
        commands[word] = &VoiceParser::CmdEventShape;
    commands["Glissando"] = &VoiceParser::CmdGlissando;
    for (const SpanKind& k : kSpanKinds) {
        commands[k.start] = &VoiceParser::CmdStartSpanShape;
        commands[k.stop] = &VoiceParser::CmdStopSpanShape;
    }
}

// ---------------------------------------------------------------- shapes at the staff bar and at events

void VoiceParser::CmdBarShape()
{
    const int kind = ShapeKindOf(currentCommand);
    BeginMusic(0);
    MasterStaff* staff = GetVoiceStaff();
    StaffBar* staffBar = voice->GetStaffBar(bar);
    auto holder = std::make_unique<BarShape>(staffBar);
    std::unique_ptr<ShapeBase> shape;
    try {
        shape = ShapeFactory::Create(kind, staff);
    } catch (const ShapeFactory::BadShapeCreation& e) {
        Error("%s", e.what());
        return;
    }
    holder->SetShape(std::move(shape));
    Expect('{');
    if (finished != 0)
        return;
    SkipWhitespace();
    CPoint position, size;
    ReadPointUp(position);
    if (!IsPictureKind(kind)) {
        SkipWhitespace();
        ReadPointUp(size);
    }
    SkipWhitespace();
    ParTab table;
    holder->GetShape()->AddParameters(table);
    table.AddNamedUChar("xmode", &holder->xmode, &SpannedPosition::XModeNames());
    table.AddNamedUChar("xorig", &holder->xorig, &SpannedPosition::XOriginNames());
    int32_t w = 0, h = 0;
    table.AddInt("w", &w);
    table.AddInt("h", &h);
    std::string action;
    ReadParametersWithAction(table, action);
    if (finished != 0)
        return;
    if (w != 0 && h != 0)
        size = CPoint(w, h);
    holder->SetFromText(staff, position, size);
    holder->GetShape()->Refresh();
    holder->GetShape()->Normalize();
    if (!action.empty())
        holder->GetShape()->CreateAction(action);
    if (staffBar)
        staffBar->AddAddition(holder.release());
}

void VoiceParser::CmdEventShape()
{
    const std::string word = currentCommand.substr(3);   // without "Add"
    const int kind = ShapeKindOf(word);
    MasterStaff* staff = GetVoiceStaff();
    auto holder = std::make_unique<EventShape>();
    try {
        holder->SetShape(ShapeFactory::Create(kind, staff));
    } catch (const ShapeFactory::BadShapeCreation& e) {
        Error("%s", e.what());
        return;
    }
    Expect('{');
    if (finished != 0)
        return;
    SkipWhitespace();
    CPoint position, size;
    ReadPointUp(position);
    if (!IsPictureKind(kind)) {
        SkipWhitespace();
        ReadPointUp(size);
    }
    SkipWhitespace();
    ParTab table;
    holder->GetShape()->AddParameters(table);
    EventAddition::AddParams(table, *holder);
    int32_t w = 0, h = 0;
    table.AddInt("w", &w);
    table.AddInt("h", &h);
    std::string action;
    ReadParametersWithAction(table, action);
    if (finished != 0)
        return;
    if (IsPictureKind(kind) &&
        (holder->xmode == SpannedPosition::LINKED || holder->xmode == SpannedPosition::SCALED)) {
        Warning("Ungültiger Positionierungsmodus");
        holder->xmode = SpannedPosition::FIXED;
    }
    if (word == "Cursor" || word == "SpecialRect" || word == "ButtonRect")
        holder->xmode = SpannedPosition::FIXED;
    if (w != 0 && h != 0)
        size = CPoint(w, h);
    holder->SetFromText(staff, position, size);
    holder->GetShape()->Refresh();
    holder->GetShape()->Normalize();
    if (!action.empty())
        holder->GetShape()->CreateAction(action);
    status.additions.push_back(holder.release());
}

void VoiceParser::CmdGlissando()
{
    Event* last = state->lastEvent;
    if (!last) {
        // Its default height comes from the note before it: without one there is nothing to start from.
        Warning("Glissando ohne vorangehende Note: ignoriert");
        if (TryChar('{'))
            while (finished == 0 && !AtEndOfInput() && !TryChar('}'))
                ReadParameterValue();
        return;
    }
    MasterStaff* staff = GetVoiceStaff();
    // Lengths are given for a staff 400 high.
    const double f = OxelFactor();
    auto holder = std::make_unique<EventShape>();
    auto line = std::make_unique<GlissandoLine>(staff);
    GlissandoLine& gliss = *line;
    holder->SetShape(std::move(line));
    int x1 = 180, x2 = -50;
    int y1 = 0;
    bool hasY1 = false;
    int y2 = 0;
    bool hasY2 = false;
    if (TryChar('{')) {
        SkipWhitespace();
        while (finished == 0 && !AtEndOfInput() && !TryChar('}')) {
            const std::string name = Upper(ReadIdentifier());
            ExpectEquals();
            if (finished != 0)
                return;
            if (name == "X1") {
                x1 = ReadLength();
            } else if (name == "X2") {
                x2 = ReadLength();
            } else if (name == "Y1") {
                y1 = ReadLength();
                hasY1 = true;
            } else if (name == "Y2") {
                y2 = ReadLength();
                hasY2 = true;
            } else if (name == "TEXT") {
                std::string value;
                ReadString(value);
                const int text = GlissandoLine::TextNames().Find(value);
                if (text < 0)
                    Warning("Unbekannter Wert %s in Glissando-Parameterliste", value.c_str());
                else
                    gliss._glissText = static_cast<uint8_t>(text);
            } else if (name == "STYLE") {
                std::string word;
                ReadString(word);
                const std::string value = Upper(word);
                if (value == "WAVE")
                    gliss.SetWave();
                else if (value == "LINE")
                    gliss.SetStraight();
            } else {
                UnknownParameter(name);
            }
            SkipWhitespace();
        }
    }
    // Without a start height the line starts at the last event's top line, one staff step a line.
    const int y = hasY1 ? ShapeRound(-y1 * f) : -last->ToStaffUnits(last->GetTopLine());
    ShapeBase& s = *holder->GetShape();
    s._a = CPoint(0, y);
    s._e = CPoint(0, y);
    holder->xmode = SpannedPosition::LINKED;
    holder->x = static_cast<int16_t>(ShapeRound(x1 * f));
    holder->x2 = static_cast<int16_t>(ShapeRound(x2 * f));
    if (hasY2)
        s._e.y = s._a.y + ShapeRound(-y2 * f) - y;
    s.Normalize();
    EventShape* placed = holder.get();
    last->AddAddition(holder.release());
    placed->CalcPosition();
    if (!hasY2)
        status.pendingPositioned = placed;
}

void VoiceParser::ResolvePendingGlissando(Event* e)
{
    auto* holder = dynamic_cast<EventShape*>(status.pendingPositioned);
    status.pendingPositioned = nullptr;
    if (!holder || !holder->GetShape() || !e)
        return;
    // The line ends at the height of the next note's top line.
    ShapeBase& s = *holder->GetShape();
    s._e.y = -e->ToStaffUnits(e->GetTopLine());
    s.Normalize();
}

// ---------------------------------------------------------------- shapes between events

void VoiceParser::CmdStartSpanShape()
{
    const SpanKind* k = FindSpanKind(currentCommand);
    if (!k)
        return;
    LineSlot& slot = state->lines[k->slot];
    if (slot.startPending) {
        Warning("%s", k->twice);
        return;
    }
    std::unique_ptr<ShapeBase> shape;
    try {
        shape = ShapeFactory::Create(k->kind, GetVoiceStaff());
    } catch (const ShapeFactory::BadShapeCreation& e) {
        Error("%s", e.what());
        return;
    }
    // An earlier object of this kind that never met its end is dropped.
    delete slot.object;
    auto* span = new SpanShape(voice);
    span->SetShape(std::move(shape));
    slot.object = span;
    slot.startPending = true;
    slot.endPending = false;
    auto* fret = dynamic_cast<BarreeLine*>(span->GetShape());
    if (fret) {
        // The fret word: an optional C for the capo sign, then the number.
        const bool brace = TryChar('{');
        SkipWhitespace();
        const bool capo = TryChar('C') || TryChar('c');
        fret->SetCapo(capo);
        fret->SetFret(std::clamp(ReadInt(), 0, 255));
        if (!brace)
            return;
    } else if (auto* textLine = dynamic_cast<TextLine*>(span->GetShape())) {
        // The text in the piece's line-text style, in markup.
        const bool brace = TryChar('{');
        SkipWhitespace();
        std::string markup;
        ReadString(markup);
        if (finished != 0)
            return;
        TextParams params = ParamsForStyleAt(33);
        ReadMarkup(markup, params);
        textLine->SetText(std::make_unique<TextObject>(StyleManager(), params));
        if (!brace)
            return;
    } else if (!TryChar('{')) {
        return;
    }
    const bool level = fret || dynamic_cast<TextLine*>(span->GetShape());
    ShapeBase& s = *span->GetShape();
    ParTab table;
    s.AddParameters(table);
    ParserParamReader reader(*this);
    if (!ReadNamedValues([&](const std::string& name) {
        if (ParTabEntry* entry = table.Find(name))
            entry->ReadParser(reader);
        else if (name == "DXA")
            s._a.x = ReadDistance();
        else if (name == "DXE")
            s._e.x = ReadDistance();
        else if (level && (name == "DYA" || name == "DYE" || name == "DY" || (!fret && name == "Y")))
            s._a.y = s._e.y = ReadDistanceUp();   // fret and text lines stay level
        else if (name == "DYA")
            s._a.y = ReadDistanceUp();
        else if (name == "DYE")
            s._e.y = ReadDistanceUp();
        else if (name == "FROMBAR")
            span->SetFromBar(std::clamp(ReadInt(), -1, 32767));
        else if (name == "TOBAR")
            span->SetToBar(std::clamp(ReadInt(), -1, 32767));
        else
            return false;
        return true;
    }))
        return;
    s.Refresh();
    s.Normalize();
}

void VoiceParser::CmdStopSpanShape()
{
    const SpanKind* k = FindSpanKind(currentCommand);
    if (!k)
        return;
    LineSlot& slot = state->lines[k->slot];
    // Only an open object of this kind can end.
    if (!slot.object) {
        if (k->notStarted)
            Warning("%s", k->notStarted);
        return;
    }
    slot.endPending = true;
}
