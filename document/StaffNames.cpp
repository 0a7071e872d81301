// StaffNames.cpp: the staff's names and abbreviations, the text objects drawn from them, and the split and merge of several parts.
#include "document/MasterStaff.h"

#include "core/app/ProcessServices.h"
#include "document/Piece.h"
#include "notation/LyricsLineSettings.h"
#include "text/AttachedText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextVisitor.h"
#include "voices/Voice.h"
#include "voices/StaffBar.h"

#include <string>
#include <vector>

namespace {

// Several parts kept in one name are separated by two backslashes (a line break in texts).
constexpr const char* kPartSeparator = "\\\\";

// The style slot of staff names.
constexpr int kNameStyleSlot = 12;

std::vector<std::string> SplitParts(const std::string& text)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(kPartSeparator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 2;
    }
}

void KeepPart(std::string& text, int index)
{
    const std::vector<std::string> parts = SplitParts(text);
    const int n = static_cast<int>(parts.size());
    switch (index) {
    case 0:
        if (n >= 1)
            text = parts[0];
        break;
    case 1:
        if (n >= 2)
            text = parts[1];
        break;
    case 2:
        if (n >= 3)
            text = parts[2];
        else if (n >= 1)
            text = parts.back();
        break;
    case 3:
        if (n > 3)
            text = parts[3];
        else if (n >= 1)
            text = parts.back();
        break;
    default: break;
    }
}

int TextHeight(const TextObject* text)
{
    if (!text)
        return 0;
    const CRect& box = text->GetBox();
    return box.bottom - box.top;
}

} // namespace

void MasterStaff::SetName(const std::string& name)
{
    _name = name;
    CreateNameTexts();
}

void MasterStaff::SetAbbrev(const std::string& abbrev)
{
    _abbrev = abbrev;
    CreateNameTexts();
}

void MasterStaff::SetNames(const std::string& name, const std::string& abbrev)
{
    _name = name;
    _abbrev = abbrev;
    CreateNameTexts();
}

void MasterStaff::SetGroupNames(const std::string& name, const std::string& abbrev)
{
    _nameGroup = name;
    _abbrevGroup = abbrev;
    CreateNameTexts();
}

void MasterStaff::CreateNameTexts()
{
    _abbrevText.reset();
    _nameText.reset();
    _abbrevGroupText.reset();
    _nameGroupText.reset();

    const TextStyleRef style(kNameStyleSlot, 0);
    auto make = [&](const std::string& text, const CPoint& shift) -> std::unique_ptr<TextObject> {
        if (text.empty())
            return nullptr;
        TextParams params;
        if (_pStyles && _pStyles->IsValidSlot(style))
            params = TextParams::TextParamsForStyle(_pStyles, style);
        else
            params._style = style;
        params._text = text;
        const CPoint at = ScalePoint(shift.x, shift.y);
        params._x = at.x;
        params._y = at.y;
        auto object = std::make_unique<TextObject>(_pStyles && _pStyles->IsValidSlot(style) ? _pStyles : nullptr, params);
        // The names' style is a scaled one: a small staff has proportionally small names.
        AttachedText::FollowStaffScale(*object, this);
        object->SetListener(this);
        return object;
    };
    _nameText = make(_name, _nameShift);
    _abbrevText = make(_abbrev, _abbrevShift);
    _nameGroupText = make(_nameGroup, _nameGrpShift);
    _abbrevGroupText = make(_abbrevGroup, _abbrevGrpShift);
}

// The name texts report here: code 2 the contents changed, 1 the text was
// moved, 0 it was taken away.
void MasterStaff::OnTextNotify(int code, TextObject& text)
{
    const bool group = _group >= 1;
    TextObject* name = group ? _nameGroupText.get() : _nameText.get();
    TextObject* abbrev = group ? _abbrevGroupText.get() : _abbrevText.get();
    if (&text != name && &text != abbrev)
        return;
    switch (code) {
    case 0:
        return;
    case 2:
        if (name)
            (group ? _nameGroup : _name) = name->GetMarkupText();
        if (abbrev)
            (group ? _abbrevGroup : _abbrev) = abbrev->GetMarkupText();
        return;
    default:
        if (name)
            (group ? _nameGrpShift : _nameShift) = UnscalePoint(name->_x, name->_y);
        if (abbrev)
            (group ? _abbrevGrpShift : _abbrevShift) = UnscalePoint(abbrev->_x, abbrev->_y);
        return;
    }
}

bool MasterStaff::SetGroupMode(bool on)
{
    if (on == (_group == 1))
        return false;
    if (on) {
        _group = 1;
        if (_nameGroup.empty())
            _nameGroup = _name;
        if (_abbrevGroup.empty())
            _abbrevGroup = _abbrev;
        _name.clear();
        _abbrev.clear();
    } else {
        _group = 0;
        if (_name.empty())
            _name = _nameGroup;
        if (_abbrev.empty())
            _abbrev = _abbrevGroup;
    }
    return true;
}

bool MasterStaff::HasName() const
{
    return _group < 1 ? !_name.empty() : !_nameGroup.empty();
}

std::string MasterStaff::GetShortName() const
{
    std::string text = _abbrevText ? _abbrevText->GetPlainText() : std::string();
    if (text.empty() && _nameText)
        text = _nameText->GetPlainText();
    if (text.empty())
        text = std::to_string(GetIndex() + 1);
    return text;
}

std::string MasterStaff::GetSystemName(int n) const
{
    const std::string& name = _group >= 1 ? _nameGroup : _name;
    if (!name.empty())
        return name;
    return "System " + std::to_string(n);
}

int MasterStaff::GetNameHeight() const
{
    return TextHeight(_group ? _nameGroupText.get() : _nameText.get());
}

int MasterStaff::GetAbbrevHeight() const
{
    return TextHeight(_group ? _abbrevGroupText.get() : _abbrevText.get());
}

CPoint MasterStaff::ScalePoint(int x, int y) const
{
    return CPoint(Round(x * _unit), Round(y * _unit));
}

CPoint MasterStaff::UnscalePoint(int x, int y) const
{
    if (_unit == 0.0)
        return CPoint(x, y);
    return CPoint(Round(x / _unit), Round(y / _unit));
}

void MasterStaff::GetNamesRecord(StaffNamesRecord& record) const
{
    record.volta = _volta;
    record.showBarNumbers = _showBarNumbers;
    record.name = _name;
    record.abbrev = _abbrev;
    record.nameGroup = _nameGroup;
    record.abbrevGroup = _abbrevGroup;
    record.nameShift = _nameShift;
    record.abbrevShift = _abbrevShift;
    record.nameGrpShift = _nameGrpShift;
    record.abbrevGrpShift = _abbrevGrpShift;
    record.group = _group;
    record.sizeKind = _sizeKind;
}

void MasterStaff::SetNamesRecord(const StaffNamesRecord& record)
{
    if (record.volta != _volta) {
        _volta = record.volta;
        if (_pPiece)
            _pPiece->SetUpdateFlags(Piece::kLineBreaks);
    }
    _showBarNumbers = record.showBarNumbers;
    _name = record.name;
    _abbrev = record.abbrev;
    _nameGroup = record.nameGroup;
    _abbrevGroup = record.abbrevGroup;
    _nameShift = record.nameShift;
    _abbrevShift = record.abbrevShift;
    _nameGrpShift = record.nameGrpShift;
    _abbrevGrpShift = record.abbrevGrpShift;
    _group = record.group;
    if (record.sizeKind != _sizeKind) {
        if (record.sizeKind == 0)
            ResizeToNormal();
        else if (record.sizeKind == 1)
            ResizeToSmall();
    }
    CreateNameTexts();
}

void MasterStaff::KeepNamePart(int index)
{
    KeepPart(_name, index);
    KeepPart(_abbrev, index);
    KeepPart(_nameGroup, index);
    KeepPart(_abbrevGroup, index);
}

void MasterStaff::AppendNamesOf(const MasterStaff& other)
{
    auto append = [](std::string& to, const std::string& from) {
        if (!from.empty())
            to += kPartSeparator + from;
    };
    append(_name, other._name);
    append(_abbrev, other._abbrev);
    append(_nameGroup, other._nameGroup);
    append(_abbrevGroup, other._abbrevGroup);
    CreateNameTexts();
}

void MasterStaff::RefreshNameStyles()
{
    for (TextObject* text : {_nameText.get(), _abbrevText.get(), _nameGroupText.get(), _abbrevGroupText.get()})
        if (text && text->GetManager())
            text->RefreshStyle();
    if (_pPiece)
        _pPiece->SetUpdateFlags(Piece::kLineBreaks);
    // The staff texts of the bars take their styles again too.
    for (auto& bar : _bars) {
        bar->RefreshTextStyles();
        bar->SetUpdateFlags(1);
    }
}

void MasterStaff::VisitTextObjects(TextVisitor& visitor)
{
    visitor._type = TextVisitor::kStaffName;
    for (TextObject* text : {_abbrevText.get(), _nameText.get(), _abbrevGroupText.get(), _nameGroupText.get()})
        if (text)
            visitor.VisitText(*text);
    visitor._type = TextVisitor::kOther;
    for (int b = 0; b < NumBars(); ++b) {
        visitor._iBar = b;
        _bars[static_cast<size_t>(b)]->VisitTexts(visitor);
    }
    visitor._iBar = -1;
    if (dynamic_cast<SlotUpdater*>(&visitor) && _pStyles) {
        for (Voice* voice : _voices)
            if (voice->_pLyricSettings)
                voice->_pLyricSettings->UpdateFromStyle(_lyricStyle, *_pStyles);
        _voltaLayout.UpdateStyle(*this);
    }
}
