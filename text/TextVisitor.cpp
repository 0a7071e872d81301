// TextVisitor.cpp: the text visitors.
#include "text/TextVisitor.h"

#include "core/diag/Trace.h"
#include "core/files/SafeFileWriter.h"
#include "core/lua/CLua.h"
#include "core/text/CodePage.h"
#include "core/text/NativePath.h"
#include "core/text/StringUtils.h"
#include "notation/Syllable.h"
#include "text/TextAttributes.h"
#include "text/TextFontManager.h"
#include "text/TextObject.h"
#include "text/TextStyleManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

void DocumentLocation::Dump() const
{
    Trace("_iPage=%d\n", _iPage);
    Trace("_iVbox=%d\n", _iVbox);
    Trace("_iPiece=%d\n", _iPiece);
    Trace("_type=%d\n", _type);
}

SlotUseCounter::SlotUseCounter(TextStyleManager* manager) : _pManager(manager)
{
    _pManager->ResetUseCounts();
}

void SlotUseCounter::VisitText(TextObject& text)
{
    if (_pManager->IsValidSlot(text.GetStyle()))
        ++_pManager->GetSlot(text.GetStyle().slot)->_useCount;
}

void SlotUpdater::VisitText(TextObject& text)
{
    text.SetFontIDs();
}

SlotChangerEx::SlotChangerEx(TextStyleManager* manager, const TextStyleRef& source, const TextStyleRef& target)
    : _pManager(manager), _source(source), _target(target)
{
    const TextStyleSlot& from = *manager->GetSlot(source.slot);
    const TextStyleSlot& to = *manager->GetSlot(target.slot);
    const TextFontEntry& e = TheTextFontManager().GetEntry(manager->GetFontID(source));
    const int h = static_cast<int>(e._lineSpacing * from._paragraph.stretch / 100) + 2 * from._frame.vmargin;
    const auto offset = [&](const TextStyleSlot& slot) {
        switch (slot._refPos.vrefpos) {
        case kVRefBase: return -static_cast<int>(e._ascent + e._externalLeading);
        case kVRefCenter: return -(h / 2);
        case kVRefBottom: return -h;
        default: return 0;
        }
    };
    _dy = offset(to) - offset(from);
}

void SlotChangerEx::VisitText(TextObject& text)
{
    if (text.GetStyle().slot != _source.slot)
        return;
    text.SetStyle(_target, false);
    text._y -= _dy;
}

void AttributeUpdater::VisitText(TextObject& text)
{
    if (!_pManager->IsValidSlot(text.GetStyle()))
        return;
    const TextStyleSlot& slot = *_pManager->GetSlot(text.GetStyle().slot);
    if (slot._boldChange == 0 && slot._italicChange == 0)
        return;
    std::vector<uint16_t> attributes = text.GetAttributes();
    for (uint16_t& a : attributes) {
        if (slot._boldChange > 0)
            a |= kAttrBold;
        else if (slot._boldChange < 0)
            a &= static_cast<uint16_t>(~kAttrBold);
        if (slot._italicChange > 0)
            a |= kAttrItalic;
        else if (slot._italicChange < 0)
            a &= static_cast<uint16_t>(~kAttrItalic);
    }
    text.SetChars(text.GetChars(), attributes);
}

void AttributeUpdater::VisitSyllable(Syllable& syllable)
{
    const TextStyleSlot& slot = *_pManager->GetSlotAt(kStyleLyric);
    if (slot._boldChange == 0 && slot._italicChange == 0)
        return;
    for (LyricCharAttr& a : syllable._attrs) {
        if (slot._boldChange > 0)
            a.style |= 1;
        else if (slot._boldChange < 0)
            a.style &= static_cast<uint8_t>(~1);
        if (slot._italicChange > 0)
            a.style |= 2;
        else if (slot._italicChange < 0)
            a.style &= static_cast<uint8_t>(~2);
    }
}

void SlotRemapper::Init()
{
    _pManager->NumberSlots();
    _table.assign(_pManager->SlotCount(), -1);
}

void SlotRemapper::BuildTable()
{
    _pManager->BuildRemapTable(_table);
}

void SlotRemapper::VisitText(TextObject& text)
{
    const int slot = text.GetStyle().slot;
    if (slot < 0 || slot >= static_cast<int>(_table.size()))
        return;
    const int to = _table[slot];
    if (to >= 0 && to != slot)
        text.SetStyleRef(TextStyleRef(to, text.GetStyle().scale));
}

MergedSlotsRemapper::MergedSlotsRemapper(const std::map<int, int>& slots)
{
    for (const auto& [from, to] : slots)
        if (from != to)
            _map[{from, kAnyScale}] = to;
}

void MergedSlotsRemapper::VisitText(TextObject& text)
{
    const TextStyleRef style = text.GetStyle();
    auto it = _map.find({style.slot, style.scale});
    if (it == _map.end())
        it = _map.find({style.slot, kAnyScale});
    if (it != _map.end())
        text.SetStyleRef(TextStyleRef(it->second, style.scale));
}

void ScalePurger::RemapScales(TextStyleManager& manager, const std::set<int32_t>& used)
{
    std::vector<int32_t> kept;
    _table.clear();
    for (int32_t h : manager.Scales()) {
        if (used.count(h)) {
            _table.push_back(static_cast<int>(kept.size()));
            kept.push_back(h);
        } else {
            _table.push_back(-1);
        }
    }
    manager.SetScales(kept);
    manager.UpdateSlotFonts();
}

void ScalePurger::VisitText(TextObject& text)
{
    const int scale = text.GetStyle().scale;
    if (scale == -1)
        return;
    const int to = (scale >= 0 && scale < static_cast<int>(_table.size())) ? _table[scale] : -1;
    text.SetStyleRef(TextStyleRef(text.GetStyle().slot, to == -1 ? 0 : to));
}

void ZombieHunter::VisitText(TextObject& text)
{
    if (text.GetFixedWidth() < -1 && text.GetWidth() > 0) {
        Trace("%d : %s\n", text.GetFixedWidth(), text.GetPlainText().c_str());
        Trace("  => setze auf 0 (auto-Breite)\n");
        text.SetFixedWidthValue(0);
        Dump();
    }
    const std::string& chars = text.GetChars();
    const char* mark = nullptr;
    if (chars.empty())
        mark = "<<<*** LEERTEXT ***>>>";
    else if (chars.find_first_not_of(' ') == std::string::npos)
        mark = "<<<*** BLANKTEXT ***>>>";
    if (!mark)
        return;
    text.SetText(mark);
    ++_zombies;
    Trace("Zombie found:\n");
    Dump();
}

void TextFinder::VisitText(TextObject& text)
{
    if (text.GetPlainText().find(_search) != std::string::npos)
        text.SetText("=> " + text.GetMarkupText());
}

void TextTranslator::VisitText(TextObject& text)
{
    std::string key = text.GetMarkupText();
    Trim(key);
    const auto it = _map.find(key);
    if (it != _map.end())
        text.SetText(it->second);
}

TextExporter::TextExporter(std::string path, Form form) : _path(std::move(path)), _form(form)
{
    if (!_path.empty()) {
        _content = _path + "\n\n";
        _failed = !Write();
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-texts-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd >= 0)
        ::close(fd);
    else
        _failed = true;
    _path = FromNativePath(pattern);
}

bool TextExporter::Write()
{
    SafeFileWriter writer(_path, 0);
    if (!writer.Prepare())
        return false;
    {
        std::ofstream out(ToNativePath(writer.GetTempPath()), std::ios::binary | std::ios::trunc);
        out << _content;
        if (!out.flush())
            return false;
    }
    return writer.Commit();
}

void TextExporter::VisitText(TextObject& text)
{
    const std::string plain = text.GetPlainTextRange(0, -1);
    if (_form == Form::kLuaTable) {
        const std::string quoted = CLua::LongString(plain);
        _content += "  [ " + quoted + " ] = " + quoted + ",\n";
    } else {
        _content += plain + "\n";
    }
    _failed = !Write() || _failed;
}

void TextCollector::VisitText(TextObject& text)
{
    ++_counts[text.GetPlainText()];
    _texts.emplace_back(&text, static_cast<const DocumentLocation&>(*this));
}
