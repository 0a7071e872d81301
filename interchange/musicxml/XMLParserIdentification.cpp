// XMLParserIdentification.cpp: what a MusicXML score holds besides its parts:
// titles and creators, rights and the encoding record (which names the program
// that wrote the file), scaling, the page, system and staff layout of
// `defaults`, the credits, and the import text styles made from text formats.
#include "interchange/musicxml/XMLParser.h"

#include "core/app/ProcessServices.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "interchange/musicxml/ImportUi.h"
#include "text/MBarText.h"
#include "text/MarkupReader.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/VText.h"
#include "text/TextStyleSlot.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The programs whose habits the readers work around, in the order they are looked for.
struct ProducerName
{
    const char* name;
    bool XMLParser::ProducerFlags::*flag;
};

constexpr ProducerName kProducers[] = {
    {"SharpEye", &XMLParser::ProducerFlags::sharpEye},
    {"CapToMusic", &XMLParser::ProducerFlags::capToMusic},
    {"Finale", &XMLParser::ProducerFlags::finale},
    {"MuseScore", &XMLParser::ProducerFlags::museScore},
    {"Score Perfect", &XMLParser::ProducerFlags::scorePerfect},
    {"TuxGuitar", &XMLParser::ProducerFlags::tuxGuitar},
    {"Cubase", &XMLParser::ProducerFlags::cubase},
    {"Neuratron", &XMLParser::ProducerFlags::neuratron},
    {"Myriad", &XMLParser::ProducerFlags::myriad},
};

// Beyond this a layout length is damaged data (a kilometre of paper).
constexpr double kLengthLimit = 1.0e8;

// The scale that stands while a file gives none or a broken one: 7 mm per 40 tenths.
constexpr float kDefaultScale = 17.5f;

// The lines of a text, split at the Oxel line breaks and at line ends, each trimmed.
std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    auto close = [&] {
        const size_t a = line.find_first_not_of(' ');
        const size_t b = line.find_last_not_of(' ');
        if (a != std::string::npos)
            lines.push_back(line.substr(a, b - a + 1));
        line.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' || text[i] == '\n' || text[i] == '\r') {
            close();
            if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\')
                ++i;
        } else {
            line += text[i];
        }
    }
    close();
    return lines;
}

// A credit of the first page that only repeats what the header texts already show
// (the title, the composer with the importer's "Music by", the rights in the copyright):
// every line of it ends a line of the header.
bool RepeatsHeader(const Piece& piece, const std::string& credit)
{
    std::vector<std::string> header;
    for (int slot = 0; slot < PieceHeader::kCount; ++slot)
        if (const TextObject* text = piece.GetPieceText(slot))
            for (std::string& line : TextLines(text->GetPlainText()))
                header.push_back(std::move(line));
    const std::vector<std::string> lines = TextLines(credit);
    if (lines.empty())
        return false;
    for (const std::string& line : lines) {
        bool found = false;
        for (const std::string& h : header)
            found = found || (h.size() >= line.size() && h.compare(h.size() - line.size(), line.size(), line) == 0 &&
                              (h.size() == line.size() || h[h.size() - line.size() - 1] == ' '));
        if (!found)
            return false;
    }
    return true;
}

} // namespace

std::string XMLParser::MarkupFromFileText(std::string_view text, bool convertNewlines)
{
    // Characters that the text markup reads as commands keep their meaning as
    // characters; only line ends become the markup's line break.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\': out += "\\backslash "; break;
        case '%': out += "\\%"; break;
        case '{': out += "\\{"; break;
        case '}': out += "\\}"; break;
        case '~': out += "\\~"; break;
        case '\r':
            if (convertNewlines) {
                if (i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
                out += "\\\\";
            } else {
                out += c;
            }
            break;
        case '\n':
            out += convertNewlines ? "\\\\" : "\n";
            break;
        default: out += c; break;
        }
    }
    return out;
}

int XMLParser::ScaledTenths(double tenths) const
{
    double v = tenths * _scale;
    if (!std::isfinite(v))
        v = 0;
    if (v > kLengthLimit)
        v = kLengthLimit;
    if (v < -kLengthLimit)
        v = -kLengthLimit;
    return Round(v);
}

TextStyleManager* XMLParser::StyleManager() const
{
    if (_piece && _piece->_pStyles)
        return _piece->_pStyles;
    return _doc ? _doc->_pTextStyles.get() : nullptr;
}

void XMLParser::ReadIdentification()
{
    _xml.SetPosition(_xml.GetParentPos(), 0, 0);
    std::string title, composer, lyricist;
    std::vector<std::string> subtitleParts;   // joined by the markup's line break

    if (_xml.FindElement("work")) {
        if (_xml.FindChildElement("work-number"))
            subtitleParts.push_back(_xml.GetChildData());
        if (_xml.FindChildElement("work-title"))
            title = _xml.GetChildData();
    }
    for (const char* name : {"movement-number", "movement-title"})
        if (_xml.FindElement(name))
            subtitleParts.push_back(_xml.GetData());

    if (_xml.FindElement("identification")) {
        _xml.EnterElement();
        while (_xml.FindElement("creator")) {
            const std::string type = _xml.GetAttribute("type");
            if (type == "composer")
                composer = "Music by " + _xml.GetData();
            else if (type == "poet")
                lyricist = "Words by " + _xml.GetData();
        }
        while (_xml.FindElement("rights"))
            _infoText += "Rights: " + _xml.GetData() + "\\\\";

        _xml.SetPosition(_xml.GetParentPos(), 0, 0);
        if (_xml.FindElement("encoding")) {
            std::string encoding;
            if (_xml.EnterElement()) {
                if (_xml.GetCurrentPos() != 0 || _xml.FindElement()) {
                    do {
                        encoding += _xml.GetData() + "\\\\";
                    } while (_xml.FindElement());
                }
                _xml.LeaveElement();
            }
            _infoText += encoding;
            for (const ProducerName& p : kProducers)
                if (encoding.find(p.name) != std::string::npos) {
                    _producer.*p.flag = true;
                    break;
                }
            if (_xml.FindElement("source") && _xml.GetData().find("wikifonia") != std::string::npos)
                _producer.wikifonia = true;
        }
        _hasIdentification = true;
        _xml.LeaveElement();
    }

    // File text keeps its characters in the markup; only line ends become line breaks.
    std::string subtitle;
    for (const std::string& part : subtitleParts) {
        if (part.empty())
            continue;
        if (!subtitle.empty())
            subtitle += "\\\\";
        subtitle += MarkupFromFileText(part);
    }
    title = MarkupFromFileText(title);
    composer = MarkupFromFileText(composer);
    lyricist = MarkupFromFileText(lyricist, false);
    if (title.empty() && !subtitle.empty()) {
        title = subtitle;
        subtitle.clear();
    }
    _title = title;
    _subtitle = subtitle;
    _composer = composer;
    _lyricist = lyricist;
    if (_progress)
        for (const std::string* text : {&_title, &_subtitle, &_composer, &_lyricist})
            if (!text->empty())
                _progress->AddMessage(*text);
}

void XMLParser::ReadScaling()
{
    _scale = kDefaultScale;
    _xml.SetPosition(_xml.GetParentPos(), 0, 0);
    if (!_xml.FindElement("defaults"))
        return;
    _xml.EnterElement();
    if (_xml.FindElement("scaling")) {
        _xml.EnterElement();
        const double mm = GetRequiredFloat("millimeters");
        const double tenths = GetRequiredFloat("tenths");
        const double scale = tenths > 0 ? mm / tenths * 100 : 0;
        // Zero or negative tenths give no scale; the default stands then.
        if (!(scale > 0) || !std::isfinite(scale) || scale > 10000)
            AddError("wrong scaling-element");
        else
            _scale = static_cast<float>(scale);
        _xml.LeaveElement();
    }
    _xml.LeaveElement();
}

void XMLParser::ReadPageMargins()
{
    _xml.EnterElement();
    PageLayout& page = _doc->_pageLayout;
    page.leftMargin = ScaledTenths(GetRequiredFloat("left-margin"));
    page.rightMargin = ScaledTenths(GetRequiredFloat("right-margin"));
    page.topMargin = ScaledTenths(GetRequiredFloat("top-margin"));
    page.bottomMargin = ScaledTenths(GetRequiredFloat("bottom-margin"));
    _xml.LeaveElement();
}

void XMLParser::ReadDefaults()
{
    _xml.SetPosition(_xml.GetParentPos(), 0, 0);
    if (!_xml.FindElement("defaults"))
        return;
    _xml.EnterElement();

    if (_xml.FindElement("page-layout")) {
        if (!_keepPageLayout && _doc) {
            _xml.EnterElement();
            _doc->_pageLayout.height = ScaledTenths(GetRequiredFloat("page-height"));
            _doc->_pageLayout.width = ScaledTenths(GetRequiredFloat("page-width"));
            if (_xml.FindElement("page-margins"))
                ReadPageMargins();
            _doc->CalcPrintableArea();
            _xml.LeaveElement();
        }
        if (_producer.wikifonia && _doc) {
            PageLayout& page = _doc->_pageLayout;
            page.leftMargin = 1500;
            page.rightMargin = 1500;
            page.topMargin = 2000;
            page.bottomMargin = 2000;
            _doc->CalcPrintableArea();
        }
    }

    if (_xml.FindElement("system-layout")) {
        _xml.EnterElement();
        if (_xml.FindElement("system-margins")) {
            _xml.EnterElement();
            GetRequiredFloat("left-margin");
            GetRequiredFloat("right-margin");
            _xml.LeaveElement();
        }
        if (_xml.FindElement("system-distance") && _piece) {
            int distance = GetDataInt() * 10;
            if (_producer.capToMusic && distance == 0) {
                distance = 800;
                _piece->_detectSystemCollision = true;
            }
            _piece->_systemDist = distance;
        }
        _xml.FindElement("top-system-distance");
        _xml.LeaveElement();
    }

    if (_xml.FindElement("staff-layout")) {
        _xml.EnterElement();
        if (_xml.FindElement("staff-distance") && _piece) {
            _piece->_staffDist = GetDataInt() * 10;
            _piece->_detectStaffCollision = false;
        }
        _xml.LeaveElement();
    }

    if (_xml.FindElement("appearance")) {
        _xml.EnterElement();
        while (_xml.FindElement("line-width"))
            AddToDo(_xml.GetCurrentPath() + ":" + _xml.GetAttribute("type"));
        while (_xml.FindElement("note-size")) {
            const std::string type = _xml.GetAttribute("type");
            if (type == "grace" || type == "cue")
                AddToDo(_xml.GetCurrentPath());
        }
        _xml.LeaveElement();
    }
    _xml.LeaveElement();
}

void XMLParser::ReadCredits()
{
    while (_xml.FindElement("credit")) {
        CreditInfo credit;
        const std::string page = _xml.GetAttribute("page");
        if (!page.empty())
            credit.page = Val(page);
        while (_xml.FindChildElement("credit-words")) {
            // Kept as markup: the file's characters escaped, the texts joined by line breaks.
            const std::string text = MarkupFromFileText(_xml.GetChildData());
            credit.text = credit.text.empty() ? text : credit.text + "\\\\" + text;
            ReadChildTextFormat(credit.format);
            const std::string x = _xml.GetChildAttribute("default-x");
            const std::string y = _xml.GetChildAttribute("default-y");
            if (!x.empty())
                credit.x = Val(x);
            if (!y.empty())
                credit.y = Val(y);
        }
        _credits.push_back(std::move(credit));
    }
}

void XMLParser::ScanSystemBreaks(Piece* piece)
{
    static constexpr const char* kSaved = "system-breaks";
    _xml.SavePosition(kSaved);
    std::vector<int> counts{0};
    _xml.SetPosition(_xml.GetParentPos(), 0, 0);
    if (_xml.FindElement("part") && _xml.EnterElement()) {
        while (_xml.FindElement("measure")) {
            if (_xml.FindChildElement("print") && IsChildAttribYes("new-system"))
                counts.push_back(0);
            ++counts.back();
        }
    }
    _xml.RestorePosition(kSaved);
    if (counts.size() < 2 || !piece)
        return;
    for (int n : counts)
        if (n > 12) {
            piece->_lineBreakMode = 0;
            return;
        }
}

TextStyleRef XMLParser::GetImportTextStyle(const TextFormat& format, TextStyleManager& manager)
{
    const int i = FindTextFormat(format);
    if (i >= 0 && static_cast<size_t>(i) < _importStyles.size() && manager.IsValidSlot(_importStyles[static_cast<size_t>(i)]))
        return _importStyles[static_cast<size_t>(i)];
    if (i < 0) {
        _textFormats.push_back(format);
        _importStyles.emplace_back();
    }
    const size_t n = i < 0 ? _textFormats.size() : static_cast<size_t>(i) + 1;
    // The manager may rename the style ("xmlimportstyle-1-1") when an earlier
    // import left one of that name; the style made here is the one kept.
    std::string name = "xmlimportstyle-" + std::to_string(n);
    const TextStyleRef ref = manager.AddStyle(name, "", 3, true);
    if (TextStyleSlot* slot = manager.IsValidSlot(ref) ? manager.GetSlot(ref.slot) : nullptr)
        format.ApplyTo(*slot);
    _importStyles[n - 1] = ref;
    return ref;
}

void XMLParser::ApplyCredits()
{
    if (!_piece || !_doc)
        return;
    TextStyleManager* manager = StyleManager();
    if (!manager)
        return;
    for (const CreditInfo& credit : _credits) {
        if (credit.page >= 2) {
            // Page numbers are made by the page layout, not imported.
            if (BeginsWithDigit(credit.text) && Val(credit.text) == credit.page)
                continue;
            AddPageCredit(credit, *manager);
            continue;
        }
        if (_piece->NumBars() == 0)
            continue;
        // All such texts would stand at one place above the first staff: one that the
        // header already shows would only be drawn twice, over the music.
        if (RepeatsHeader(*_piece, credit.text))
            continue;
        const TextStyleRef style = GetImportTextStyle(credit.format, *manager);
        const MasterStaff* staff = _piece->NumStaves() > 0 ? _piece->GetStaff(0) : nullptr;
        if (_piece->_activeStaff >= 0 && _piece->_activeStaff < _piece->NumStaves())
            staff = _piece->GetStaff(_piece->_activeStaff);
        const double staffScale = staff && staff->_scale != 0.0 ? staff->_scale : 1.0;
        const int x = Round((static_cast<int>(std::trunc(ScaledTenthsRaw(credit.x))) - _doc->_pageLayout.leftMargin) /
                            staffScale);
        MasterBar* bar = _piece->GetBarList().GetBar(0);
        TextParams params = TextParams::TextParamsForStyle(manager, style);
        ReadMarkup(credit.text, params);
        credit.format.ApplyAlignmentTo(params);
        auto text = std::make_unique<MBarText>(bar, manager, params);
        // The credit's x is a distance from the bar's start, not a share of the bar's width.
        text->xmode = SpannedPosition::FIXED;
        text->SetPosition(x, -800);
        bar->_additions.push_back(text.release());
    }
}

// A credit of a later page becomes a text fixed on that page. MusicXML measures
// its y up from the bottom of the paper; a page text's y runs down from the top.
void XMLParser::AddPageCredit(const CreditInfo& credit, TextStyleManager& manager)
{
    TextParams params = TextParams::TextParamsForStyle(&manager, manager.GetStyleRefAt(14));
    params.ApplyStyleDefaults();
    params._text = credit.text;
    credit.format.ApplyAlignmentTo(params);
    const int height = _doc->_pageLayout.height;
    params._x = static_cast<int>(std::trunc(ScaledTenthsRaw(credit.x)));
    params._y = credit.y >= 0 ? height - static_cast<int>(std::trunc(ScaledTenthsRaw(credit.y)))
                              : _doc->_pageLayout.topMargin;
    params._origin = 1;
    params._page = credit.page - 1;
    _doc->InsertIntoVList(std::make_unique<VText>(_doc, params, VListElement::kFixed), credit.page - 1);
}

double XMLParser::ScaledTenthsRaw(double tenths) const
{
    const double v = tenths * _scale;
    return v > kLengthLimit ? kLengthLimit : v < -kLengthLimit ? -kLengthLimit : v;
}
