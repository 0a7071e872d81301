// DocVisitors.cpp: the document's and the pieces' walks over texts and staves, and the jobs that use them.
#include "document/DocVisitors.h"

#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/VListElement.h"
#include "notation/LyricsLineSettings.h"
#include "notation/StaffbarAddition.h"
#include "text/MBarText.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"
#include "text/TextVisitor.h"
#include "text/VText.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/StaffGeometry.h"
#include "voices/Voice.h"

#include <set>

namespace {

void Offer(TextVisitor& visitor, TextObject* text)
{
    if (text)
        visitor.VisitText(*text);
}

} // namespace

void VisitPieceTexts(Piece& piece, TextVisitor& visitor)
{
    visitor._type = DocumentLocation::kPieceHeading;
    for (TextObject* text : piece._header.text)
        Offer(visitor, text);
    visitor._type = DocumentLocation::kOther;

    for (int s = 0; s < piece.NumStaves(); ++s) {
        MasterStaff* staff = piece.GetStaff(s);
        for (int v = 0; v < staff->NumVoices(); ++v) {
            Voice* voice = staff->_voices[static_cast<size_t>(v)];
            visitor._iStaff = s;
            visitor._iVoice = v;
            visitor.VisitVoice(*voice);
            // Most events carry no text: only those with additions or lyrics are visited, and
            // one met after an event passed over is counted from its bar's first event.
            BarIndexCounter counter;
            for (Event* e = voice->GetFirstEvent(); e; e = e->_next)
                if (!e->_additions.empty() || e->_pLyrics)
                    e->VisitTexts(visitor, counter.IndexOf(*e));
        }
    }
    visitor._iVoice = -1;
    visitor._reserved1 = visitor._reserved2 = -1;

    for (int s = 0; s < piece.NumStaves(); ++s) {
        MasterStaff* staff = piece.GetStaff(s);
        visitor._iStaff = s;
        visitor._iBar = -1;
        visitor.VisitStaff(*staff);
        staff->VisitTextObjects(visitor);
    }
    visitor._iStaff = -1;

    visitor._type = 5;
    for (int b = 0; b < piece.NumBars(); ++b) {
        visitor._iBar = b;
        for (MasterbarAddition* a : piece.GetBarList().GetBar(static_cast<unsigned>(b))->_additions)
            if (auto* text = dynamic_cast<MBarText*>(a))
                visitor.VisitText(*text);
    }
    visitor._iBar = -1;
    visitor._reserved2 = -1;
    visitor._type = DocumentLocation::kOther;
}

void VisitPieceStaves(Piece& piece, StaffVisitor& visitor)
{
    for (MasterStaff* staff : piece._staves)
        visitor.Visit(*staff);
}

namespace DocWalks {

void VisitTextObjects(Doc& doc, TextVisitor& visitor)
{
    for (int p = 0; p < doc.NumPieces(); ++p) {
        visitor._iPiece = p;
        VisitPieceTexts(*doc.GetPiece(p), visitor);
    }
    visitor._iPiece = -1;
    for (int i = 0; i < doc.NumVListElements(); ++i) {
        auto* text = dynamic_cast<VText*>(doc.GetVListElement(i));
        if (!text)
            continue;
        visitor._iVbox = i;
        visitor._iPage = text->_pageFrom;
        visitor._type = DocumentLocation::kPageText;
        visitor.VisitText(*text);
    }
    visitor._type = DocumentLocation::kOther;
    visitor._iVbox = -1;
}

void VisitStaves(Doc& doc, StaffVisitor& visitor)
{
    for (int p = 0; p < doc.NumPieces(); ++p)
        VisitPieceStaves(*doc.GetPiece(p), visitor);
}

void FindText(Doc& doc, const std::string& text)
{
    TextFinder finder(text);
    VisitTextObjects(doc, finder);
}

int FindZombies(Doc& doc)
{
    ZombieHunter hunter;
    VisitTextObjects(doc, hunter);
    ShowMessageF("%d Leere Texte gefunden!", hunter._zombies);
    return hunter._zombies;
}

std::map<std::string, std::string> ParseTranslationList(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    auto flush = [&]() {
        std::string trimmed = line;
        Trim(trimmed);
        if (!trimmed.empty())
            lines.push_back(trimmed);
        line.clear();
    };
    for (char c : text) {
        if (c == '\r' || c == '\n')
            flush();
        else
            line += c;
    }
    flush();
    std::map<std::string, std::string> map;
    for (size_t i = 0; i + 1 < lines.size(); i += 3)
        map.emplace(lines[i], lines[i + 1]);   // the first translation of a text stays
    return map;
}

void TranslateTexts(Doc& doc)
{
    TextTranslator translator(ParseTranslationList(doc._docScript));
    VisitTextObjects(doc, translator);
}

void PurgeScaledStyles(Doc& doc)
{
    TextStyleManager* manager = doc._pTextStyles.get();
    if (!manager)
        return;
    // With the start-up trace on, each step is written as the statement it runs.
    const bool trace = IsTraceLineOn();
    const auto step = [trace](const char* statement) {
        if (trace)
            TraceLine("<<%s", statement);
    };
    const auto done = [trace]() {
        if (trace)
            TraceLine(">>\n");
    };
    step("RefHeightCollector rhc;");
    RefHeightCollector collector;
    done();
    step("VisitStaves(rhc);");
    VisitStaves(doc, collector);
    done();
    step("rhc._heightMap[700 ]++;");
    collector._heightMap[700]++;
    done();
    std::set<int32_t> used;
    for (const auto& [height, count] : collector._heightMap)
        used.insert(height);
    ScalePurger purger;
    purger.RemapScales(*manager, used);
    step("VisitTextObjects(sm);");
    VisitTextObjects(doc, purger);
    done();
    RefHeightRemapper remapper(purger.GetTable());
    step("VisitStaves(rhr);");
    VisitStaves(doc, remapper);
    done();
    TheTextFontManager().Clear();
    manager->UpdateSlotFonts();
    SlotUpdater updater;
    step("VisitTextObjects(su);");
    VisitTextObjects(doc, updater);
    done();
}

} // namespace DocWalks
