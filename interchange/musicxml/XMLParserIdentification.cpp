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
#include "interchange/musicxml/FileCharacters.h"
#include "interchange/musicxml/ImportUi.h"
#include "text/MBarText.h"
#include "text/MarkupReader.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/VText.h"
#include "text/TextStyleSlot.h"

#include <algorithm>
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

// Whether a credit names what a header text shows: every line of the credit ends a
// line of the header (the composer "Anon" of "Music by Anon") or begins one (the title
// "Sonata" of "Sonata, Op. 2"), at a word's edge.
bool RepeatsHeaderText(const std::string& header, const std::string& credit)
{
    const std::vector<std::string> headerLines = TextLines(header);
    const std::vector<std::string> lines = TextLines(credit);
    if (lines.empty())
        return false;
    auto endsWith = [](const std::string& h, const std::string& line) {
        return h.size() >= line.size() && h.compare(h.size() - line.size(), line.size(), line) == 0 &&
               (h.size() == line.size() || h[h.size() - line.size() - 1] == ' ');
    };
    auto beginsWith = [](const std::string& h, const std::string& line) {
        return h.size() > line.size() && h.compare(0, line.size(), line) == 0 &&
               (h[line.size()] == ' ' || h[line.size()] == ',');
    };
    for (const std::string& line : lines) {
        bool found = false;
        for (const std::string& h : headerLines)
            found = found || endsWith(h, line) || beginsWith(line, h);
        if (!found)
            return false;
    }
    return true;
}

// The side of the page a credit stands at: its justification, else its anchor.
int CreditSide(const TextFormat& format)
{
    switch (format.paragraph.align) {
    case kAlignCenter: return kHRefCenter;
    case kAlignRight: return kHRefRight;
    default: return format.refPos.hrefpos;
    }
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
        case kMusicSignMark:
            // A music sign of the file: the text's own symbol.
            if (i + 1 < text.size() && !MusicSignMarkup(text[i + 1]).empty()) {
                out += MusicSignMarkup(text[++i]);
                break;
            }
            out += c;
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
        std::string number;
        if (_xml.FindChildElement("work-number"))
            number = _xml.GetChildData();
        if (_xml.FindChildElement("work-title"))
            title = _xml.GetChildData();
        // A work title that already names the number ("Winterreise, D.911" with the
        // number "D.911") would print it twice: the number line is left out then.
        std::string bare = number;
        Trim(bare);
        if (bare.empty() || title.find(bare) == std::string::npos)
            subtitleParts.push_back(number);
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
            else if (type == "poet" || type == "lyricist")   // the format's own word is "lyricist"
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
        if (_xml.FindChildElement("credit-type")) {
            credit.type = _xml.GetChildData();
            Trim(credit.type);
        }
        // Kept as markup: the file's characters escaped, the texts joined by line breaks. A
        // music symbol, and the text after it, go on the line before ("Practice with", the F
        // clef, "and") unless placed on their own.
        bool lastWasSign = false;
        const uint32_t creditPos = _xml.GetCurrentPos();
        for (uint32_t c = _xml.GetElementPos(creditPos).firstChild; c; c = _xml.GetElementPos(c).next) {
            const std::string name = _xml.GetTagNameAt(c);
            const bool words = name == "credit-words";
            if (!words && name != "credit-symbol")
                continue;
            const std::string text = words ? MarkupFromFileText(_xml.GetDataAt(c)) : SymbolMarkup(_xml.GetDataAt(c));
            if (text.empty()) {
                if (!words)
                    AddToDoOnce(_reportedOnce.symbol, "credit-symbol");
                continue;
            }
            const std::string x = _xml.GetAttributeAt(c, "default-x");
            const std::string y = _xml.GetAttributeAt(c, "default-y");
            if (credit.text.empty())
                credit.text = text;
            else if (!x.empty() || !y.empty() || (words && !lastWasSign))
                credit.text += "\\\\" + text;
            else
                credit.text = JoinRun(credit.text, text, true);
            lastWasSign = !words;
            if (words) {
                _xml.SetPosition(_xml.GetParentPos(), creditPos, c);
                ReadChildTextFormat(credit.format);
            }
            if (!x.empty())
                credit.x = Val(x);
            if (!y.empty())
                credit.y = Val(y);
            if (_xml.GetElementPos(c).next == c)
                break;
        }
        _xml.SetPosition(_xml.GetParentPos(), creditPos, 0);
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
    // The credits of the first page are the file's own title block: near the top they
    // become the piece's header texts (which the pages make room for, above the first
    // system), at the foot they stand in the page's bottom margin. A header text that the
    // identification gave is replaced by the credits of its slot, so nothing is printed twice.
    std::vector<const CreditInfo*> top;
    for (const CreditInfo& credit : _credits) {
        if (credit.page >= 2) {
            // Page numbers are made by the page layout, not imported.
            if (BeginsWithDigit(credit.text) && Val(credit.text) == credit.page)
                continue;
            AddPageCredit(credit, *manager);
            continue;
        }
        if (credit.text.empty() || credit.type == "page number")
            continue;
        if (IsFooterCredit(credit))
            AddPageCredit(credit, *manager);
        else
            top.push_back(&credit);
    }
    // From the top of the page down, so that a slot's lines keep the file's order.
    std::stable_sort(top.begin(), top.end(), [](const CreditInfo* a, const CreditInfo* b) { return a->y > b->y; });
    std::vector<std::string> lines[PieceHeader::kCount];
    bool taken[PieceHeader::kCount] = {};
    // A slot whose credit names its role (by type, by repeating its text, or the centred
    // title lines) replaces the identification's text; a credit only at the side of the
    // page (a dedication at the right) joins it.
    bool replaces[PieceHeader::kCount] = {};
    bool leftLyricist = false;
    // Typed credits first: an untyped one takes the title only where no credit names it.
    for (int pass = 0; pass < 2; ++pass)
        for (const CreditInfo* credit : top) {
            if (credit->type.empty() != (pass == 1))
                continue;
            bool named = false;
            const int slot = CreditPlace(*credit, taken, named);
            if (slot == kCreditFooter) {
                AddPageCredit(*credit, *manager);
                continue;
            }
            if (slot < 0 || slot >= PieceHeader::kCount)
                continue;
            bool repeated = false;
            for (const std::string& line : lines[slot])
                repeated = repeated || line == credit->text;
            if (!repeated)
                lines[slot].push_back(credit->text);
            taken[slot] = true;
            replaces[slot] = replaces[slot] || named;
            leftLyricist = leftLyricist || (slot == PieceHeader::kLyricist && CreditSide(credit->format) == kHRefLeft);
        }
    for (int slot = 0; slot < PieceHeader::kCount; ++slot) {
        if (lines[slot].empty())
            continue;
        std::string markup;
        if (!replaces[slot])
            if (const TextObject* given = _piece->GetPieceText(slot))
                markup = given->GetMarkupText();
        for (const std::string& line : lines[slot])
            markup += (markup.empty() ? "" : "\\\\") + line;
        _piece->SetHeaderText(slot, markup);
    }
    // A lyricist at the left margin opposite the composer: the title layout with a left row.
    if (leftLyricist && !_intoTemplatePiece && !_piece->_titleLayout.Contains(TitleLayout::kLeft, TitleLayout::kTexter))
        _piece->_titleLayout.SetDefault(1);
}

bool XMLParser::IsFooterCredit(const CreditInfo& credit) const
{
    if (credit.type == "rights")
        return true;
    if (credit.y < 0 || !_doc)
        return false;
    // Below the middle of the page: the page's foot.
    return ScaledTenthsRaw(credit.y) < _doc->_pageLayout.height / 2.0;
}

int XMLParser::CreditPlace(const CreditInfo& credit, const bool slotTaken[], bool& named) const
{
    named = true;
    const std::string& type = credit.type;
    if (type == "title")
        return PieceHeader::kTitle;
    if (type == "subtitle")
        return PieceHeader::kSubtitle;
    if (type == "composer" || type == "arranger")
        return PieceHeader::kComposer;
    if (type == "lyricist" || type == "poet")
        return PieceHeader::kLyricist;
    if (type == "rights")
        return kCreditFooter;
    if (type == "part name")
        return PieceHeader::kSubtitle;
    // Without a known type: the header text it repeats ("Franz Schubert" of "Music by
    // Franz Schubert"), else by its side of the page.
    for (int slot : {PieceHeader::kTitle, PieceHeader::kSubtitle, PieceHeader::kComposer, PieceHeader::kLyricist})
        if (const TextObject* text = _piece->GetPieceText(slot); text && !slotTaken[slot]) {
            if (RepeatsHeaderText(text->GetPlainText(), credit.text))
                return slot;
        }
    switch (CreditSide(credit.format)) {
    case kHRefRight: named = false; return PieceHeader::kComposer;
    case kHRefLeft: named = false; return PieceHeader::kLyricist;
    default: return slotTaken[PieceHeader::kTitle] ? PieceHeader::kSubtitle : PieceHeader::kTitle;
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
    auto text = std::make_unique<VText>(_doc, params, VListElement::kFixed);
    // A text at the page's foot stays in the bottom margin, below the music: it may not
    // reach up into the type area, nor off the paper.
    if (IsFooterCredit(credit)) {
        const CRect box = text->GetBox();
        const int limit = height - _doc->_pageLayout.bottomMargin;
        int y = params._y;
        if (y + box.top < limit)
            y = limit - box.top;
        if (y + box.bottom > height)
            y = height - box.bottom;   // a margin too narrow for it: on the paper all the same
        if (y != params._y)
            text->SetOrigin(CPoint(params._x, y));
    }
    _doc->InsertIntoVList(std::move(text), credit.page - 1);
}

double XMLParser::ScaledTenthsRaw(double tenths) const
{
    const double v = tenths * _scale;
    return v > kLengthLimit ? kLengthLimit : v < -kLengthLimit ? -kLengthLimit : v;
}
