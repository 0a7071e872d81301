// MasterBarAdditions.cpp: the objects attached to a whole bar (bar symbols and system texts), the bar's
// rehearsal mark, the bar dialog's record, and the additions as Oxel text and MusicXML.
#include "document/MasterBar.h"

#include "core/MusicTerms/NoteValue.h"
#include "document/BarSequence.h"
#include "document/Piece.h"
#include "interchange/XMLDocument.h"
#include "notation/MasterbarAddition.h"
#include "text/MBarText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The text style of rehearsal marks.
constexpr int kRehearsalStyleSlot = 27;

TextObject* AsText(MasterbarAddition* a)
{
    return dynamic_cast<TextObject*>(a);
}

int RoundHalfAway(double v)
{
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

} // namespace

BarProperties::~BarProperties()
{
    for (MasterbarAddition* a : additions)
        delete a;
}

// -- additions

void MasterBar::AddAddition(MasterbarAddition* addition)
{
    if (!addition)
        return;
    addition->SetOwner(this);
    _additions.push_back(addition);
    if (TextObject* text = AsText(addition)) {
        text->SetListener(this);
        OnTextNotify(2, *text);   // a tempo in the text takes effect at once
    }
}

bool MasterBar::RemoveAddition(MasterbarAddition* addition)
{
    const auto it = std::find(_additions.begin(), _additions.end(), addition);
    if (it == _additions.end())
        return false;
    _additions.erase(it);
    if (addition == _rehearsalText)
        _rehearsalText = nullptr;
    if (TextObject* text = AsText(addition)) {
        if (text->GetListener() == this)
            text->ClearListener();
        const int value = text->GetTempoFromText();
        if (value > 0 && _piece) {
            Tempo tempo;
            tempo.Set(value);
            _piece->RemoveTempoChange(tempo.microsPerQuarter, BarTime{GetIndex(), 0});
            _piece->_midiTracksValid = false;
        }
    }
    return true;
}

void MasterBar::OnTextNotify(int code, TextObject& text)
{
    if (code != 2 || !_piece)
        return;
    const int value = text.GetTempoFromText();
    if (value <= 0)
        return;
    Tempo tempo;
    tempo.Set(value);
    _piece->SetTempoChange(tempo.microsPerQuarter, BarTime{GetIndex(), 0});
    _piece->_midiTracksValid = false;
}

void MasterBar::DeleteTextAdditions()
{
    for (size_t i = _additions.size(); i-- > 0;) {
        MasterbarAddition* a = _additions[i];
        if (a != _rehearsalText && dynamic_cast<MBarText*>(a)) {
            RemoveAddition(a);
            delete a;
        }
    }
}

std::vector<std::unique_ptr<MasterbarAddition>> MasterBar::RemoveTempoTexts()
{
    std::vector<std::unique_ptr<MasterbarAddition>> removed;
    for (size_t i = 0; i < _additions.size();) {
        MasterbarAddition* a = _additions[i];
        const TextObject* text = AsText(a);
        if (text && text->GetTempoFromText() != -1) {
            RemoveAddition(a);
            removed.emplace_back(a);
            continue;
        }
        ++i;
    }
    return removed;
}

void MasterBar::DeleteAdditionsWithStyle(const std::string& styleName)
{
    const TextStyleManager* manager = _piece ? _piece->_pStyles : nullptr;
    const int slot = manager ? manager->FindSlotByName(styleName) : -1;
    if (slot < 0)
        return;
    for (size_t i = _additions.size(); i-- > 0;) {
        MasterbarAddition* a = _additions[i];
        const auto* text = dynamic_cast<const MBarText*>(a);
        if (text && text->GetStyle().slot == slot) {
            if (a == _rehearsalText)
                _rehearsalMark = 0;
            RemoveAddition(a);
            delete a;
        }
    }
}

void MasterBar::DeleteAdditionAt(int i)
{
    if (i < 0 || i >= NumAdditions())
        throw std::out_of_range("bar addition " + std::to_string(i) + " of " + std::to_string(NumAdditions()));
    MasterbarAddition* a = _additions[static_cast<size_t>(i)];
    if (a == _rehearsalText)
        _rehearsalMark = 0;
    RemoveAddition(a);
    delete a;
}

void MasterBar::CopyAdditionsFrom(const MasterBar& other)
{
    for (const MasterbarAddition* a : other._additions) {
        std::unique_ptr<MasterbarAddition> copy = a->Clone();
        AddAddition(copy.release());
    }
}

void MasterBar::UpdateAdditionPositions()
{
    for (MasterbarAddition* a : _additions)
        a->ApplyXPos();
}

void MasterBar::DrawObjects(XDC& dc, int x, int y) const
{
    for (MasterbarAddition* a : _additions)
        if (a)
            a->Draw(dc, CPoint(x, y));
}

void MasterBar::ScaleAdditions(double factor)
{
    for (MasterbarAddition* a : _additions)
        a->ScaleOffsetY(factor);
}

void MasterBar::CollectAdditionBounds()
{
    int top = 0;
    int bottom = 0;
    for (const MasterbarAddition* a : _additions)
        a->ExtendYRange(top, bottom);
    _additionsAbove = top;
    _additionsBelow = bottom;
}

void MasterBar::ReformatTexts()
{
    for (MasterbarAddition* a : _additions)
        if (auto* text = dynamic_cast<MBarText*>(a))
            text->Format();
}

// -- rehearsal mark

namespace {

// The piece's marks numbered again from the style's first number, every mark's text following.
void RenumberMarks(Piece* piece)
{
    if (!piece)
        return;
    MasterBarList& bars = piece->GetBarList();
    bars.RenumberRehearsalMarks(piece->_rehearsalStyle.start);
    for (int i = 0; i < bars.Count(); ++i) {
        MasterBar* bar = bars.GetBar(static_cast<unsigned>(i));
        if (bar->_rehearsalMark != 0)
            bar->UpdateRehearsalText();
    }
}

} // namespace

bool MasterBar::CreateRehearsalMark(CPoint position)
{
    if (_rehearsalMark != 0)
        return false;
    _rehearsalMark = -1;
    TextStyleManager* manager = _piece ? _piece->_pStyles : nullptr;
    TextParams params;
    if (manager && manager->SlotCount() > kRehearsalStyleSlot)
        params = TextParams::TextParamsForStyle(manager, TextStyleRef(kRehearsalStyleSlot, 0));
    auto text = std::make_unique<MBarText>(this, manager, params);
    text->SetPosition(position.x, position.y);
    _rehearsalText = text.get();
    AddAddition(text.release());
    RenumberMarks(_piece);
    if (!_piece)
        UpdateRehearsalText();
    return true;
}

bool MasterBar::AddRehearsalMark()
{
    const RehearsalMarkStyle style = _piece ? _piece->_rehearsalStyle : RehearsalMarkStyle();
    return CreateRehearsalMark(CPoint(style.x, style.y));
}

bool MasterBar::RemoveRehearsalMark()
{
    if (_rehearsalMark == 0)
        return false;
    _rehearsalMark = 0;
    DeleteRehearsalText();
    RenumberMarks(_piece);
    return true;
}

void MasterBar::DeleteRehearsalText()
{
    MasterbarAddition* text = _rehearsalText;
    if (!text)
        return;
    RemoveAddition(text);
    delete text;
    _rehearsalText = nullptr;
}

void MasterBar::UpdateRehearsalText()
{
    auto* text = dynamic_cast<MBarText*>(_rehearsalText);
    if (!text)
        return;
    const RehearsalMarkStyle style = _piece ? _piece->_rehearsalStyle : RehearsalMarkStyle();
    text->SetText(style.GetLabel(_rehearsalMark, _number));
}

void MasterBar::SetRehearsalNumber(int n)
{
    if (n == _rehearsalMark)
        return;
    _rehearsalMark = static_cast<int16_t>(n);
    UpdateRehearsalText();
}

void MasterBar::MoveRehearsalText(CPoint position)
{
    if (_rehearsalMark == 0 || !_rehearsalText)
        return;
    _rehearsalText->SetPos(position);
    _rehearsalText->StoreXPos();
    _rehearsalText->ApplyXPos();
}

// -- the bar dialog's record

void MasterBar::GetProperties(BarProperties& record) const
{
    for (MasterbarAddition* a : record.additions)
        delete a;
    record.additions.clear();
    record.rehearsalIndex = -1;
    for (size_t i = 0; i < _additions.size(); ++i) {
        record.additions.push_back(_additions[i]->Clone().release());
        if (_additions[i] == _rehearsalText)
            record.rehearsalIndex = static_cast<int32_t>(i);
    }
    record.stepGiven = _stepGiven;
    record.step = _step;
    record.numberOffset = _numberOffset;
    record.rehearsalMark = _rehearsalMark;
    record.lineBreakWish = _lineBreakWish;
    record.jumpText = HasJumps() ? GetJumpText(true) : std::string();
}

void MasterBar::SetProperties(const BarProperties& record)
{
    // Each text goes as RemoveAddition takes it, with the tempo it set: a record without the
    // metronome mark (the undo of a mark put in) leaves the piece no tempo of a mark it lacks.
    while (!_additions.empty()) {
        MasterbarAddition* a = _additions.back();
        RemoveAddition(a);
        delete a;
    }
    for (size_t i = 0; i < record.additions.size(); ++i) {
        MasterbarAddition* copy = record.additions[i]->Clone().release();
        AddAddition(copy);
        if (static_cast<int32_t>(i) == record.rehearsalIndex)
            _rehearsalText = copy;
    }
    _stepGiven = record.stepGiven;
    _step = record.step;
    _numberOffset = record.numberOffset;
    _rehearsalMark = _rehearsalText ? record.rehearsalMark : 0;   // never a mark without its text
    _lineBreakWish = record.lineBreakWish;
    if (record.jumpText.empty()) {
        DeleteJumpListAlways();
    } else {
        std::vector<uint16_t> codes;
        ParseBarSequence(record.jumpText, codes, _piece, true);
        SetJumpListFixed(codes);
    }
    RenumberMarks(_piece);
}

// -- Oxel text and MusicXML

void MasterBar::WriteText(std::string& out) const
{
    for (const MasterbarAddition* a : _additions)
        if (a != _rehearsalText)
            a->WriteText(out);
    if (_rehearsalMark == 0 || !_rehearsalText)
        return;
    out += " RehearsalMark";
    const double scale = 1.0;   // the page frame's scale, 1 until frames are laid out
    const int xv = RoundHalfAway(_rehearsalText->GetPos().x / scale);
    const int yv = RoundHalfAway(_rehearsalText->GetPos().y / scale);
    const RehearsalMarkStyle style = _piece ? _piece->_rehearsalStyle : RehearsalMarkStyle();
    if (xv != style.x || yv != style.y) {
        out += "{";
        if (xv != style.x)
            out += "x=" + std::to_string(xv) + " ";
        if (yv != style.y)
            out += "y=" + std::to_string(-yv);
        out += "}";
    }
    out += " ";
}

void MasterBar::WriteMusicXML(XMLDocument& doc) const
{
    const double scale = 1.0;   // the page frame's scale, 1 until frames are laid out
    for (const MasterbarAddition* a : _additions) {
        const auto* text = dynamic_cast<const MBarText*>(a);
        if (!text)
            continue;
        TempoInText mark;
        const int tempo = text->GetTempoFromText(&mark);
        // Without the tempo mark (the note and its number) when the text gives a tempo.
        const std::string plain = tempo >= 1 && mark.noteIndex >= 0
                                      ? text->GetPlainTextRange(0, mark.noteIndex) +
                                            text->GetPlainTextRange(mark.afterDigits, -1)
                                      : text->GetPlainText();
        doc.AddElement("direction");
        const uint32_t direction = doc.GetCurrentPos();
        doc.EnterElement();
        doc.AddElement("direction-type");
        doc.EnterElement();
        doc.AddElement(a == _rehearsalText ? "rehearsal" : "words", plain);
        const uint32_t element = doc.GetCurrentPos();
        text->WriteMusicXmlAttributes(doc, element);
        doc.SetIntAttribute(element, "default-x", RoundHalfAway(text->GetPos().x / scale) / 10);
        doc.SetIntAttribute(element, "default-y", 40 - RoundHalfAway(text->GetPos().y / scale) / 10);
        doc.LeaveElement();
        if (tempo >= 1) {
            doc.AddElement("direction-type");
            doc.EnterElement();
            doc.AddElement("metronome");
            doc.EnterElement();
            const int nominal = mark.nominal >= 0 && mark.nominal < 13 ? mark.nominal : 5;
            doc.AddElement("beat-unit", kMusicXMLTypeNames[nominal]);
            if (mark.dotted)
                doc.AddElement("beat-unit-dot");
            doc.AddIntElement("per-minute", static_cast<int>(mark.number));
            doc.LeaveElement();
            doc.LeaveElement();
            doc.AddElement("sound");
            doc.SetIntAttribute(doc.GetCurrentPos(), "tempo", tempo);
        }
        doc.LeaveElement();
        if (text->GetPos().y > 0)
            doc.SetAttribute(direction, "placement", "below");
        else
            doc.SetAttribute(direction, "placement", "above");
    }
}
