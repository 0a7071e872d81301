// DocWriter.cpp: the document, its settings and its pieces as Oxel text.
#include "files/oxel/document/DocWriter.h"

#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/lua/ParTab.h"
#include "core/stream/FileDamage.h"
#include "core/text/BoundedFormat.h"
#include "core/text/DateTexts.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "document/Doc.h"
#include "document/BarRangeList.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/SmallRecords.h"
#include "files/oxel/CreatorInfo.h"
#include "files/oxel/OxelWriting.h"
#include "document/PageGrid.h"
#include "platform/FileOps.h"
#include "text/TextObject.h"
#include "text/TextStyleManager.h"
#include "voices/OxelWriter.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "voices/Voice.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace {

const char* const kDocWriterHeaderNames[] = {"title", "subtitle", "composer", "texter", "copyright"};
// The style each header slot starts with (display-order numbers).
const int kHeaderStyles[] = {8, 9, 10, 10, 11};

std::string VersionText(const DocStamp& stamp)
{
    return std::to_string(stamp.major) + "." + std::to_string(stamp.minor) + "." + std::to_string(stamp.build);
}

std::string LongDateText(const DateTime& time)
{
    const std::tm t = time.ToTm();
    return FormatString("%d. %s %d", t.tm_mday, MonthName(t.tm_mon), t.tm_year + 1900) + " " +
           FormatString("%d:%02d", t.tm_hour, t.tm_min);
}

std::string ShortDateText(const DateTime& time)
{
    const std::tm t = time.ToTm();
    return FormatString("%4d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday) + " " +
           FormatString("%02d:%02d", t.tm_hour, t.tm_min);
}

void WriteStamp(std::ostream& out, const char* keyword, const DocStamp& stamp)
{
    out << keyword << "{date=\"" << ShortDateText(stamp.time) << "\" version=" << VersionText(stamp) << "}\n";
}

std::string LocaleFreeFloat(double value)
{
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << value;
    return s.str();
}

// The bars excluded from system optimisation by their displayed numbers; ranges
// past the piece's end (left by an edit) are not written.
std::string NoSystemOptimisationText(const Piece& piece)
{
    BarRangeList ranges = piece._noSystemOptimisation;
    ranges._ranges.erase(std::remove_if(ranges._ranges.begin(), ranges._ranges.end(),
                                        [&](const BarRange& r) {
                                            return r.first < 0 || r.last < r.first || r.last >= piece.NumBars();
                                        }),
                         ranges._ranges.end());
    return ranges.ToText(piece);
}

// The bars with a line-break wish: the index for a break, minus the index for none.
std::string BreakCommandText(const Piece& piece)
{
    std::string text;
    const MasterBarList& bars = piece._barList;
    for (int i = 0; i < bars.Count(); ++i) {
        const int wish = bars.GetBar(static_cast<unsigned>(i))->_lineBreakWish;
        if (wish == 0)
            continue;
        if (!text.empty())
            text += ',';
        text += std::to_string(wish > 0 ? i : -i);
    }
    return text;
}

// All staves, or those of the piece's first system for incipits.
std::pair<int, int> WrittenStaffRange(const Piece& piece, bool incipitsOnly)
{
    const int last = piece.NumStaves() - 1;
    if (!incipitsOnly)
        return {0, last};
    const PieceLayout* layout = piece.FindLayout();
    if (!layout || layout->_systems.empty())
        return {0, last};
    const SystemLine& system = *layout->_systems.front();
    int first = 0;
    while (first < last && system.IsStaffHidden(first))
        ++first;
    int end = last;
    while (end > first && system.IsStaffHidden(end))
        --end;
    return {first, end};
}

}  // namespace

const char* BoolName(bool flag)
{
    return flag ? "true" : "false";
}

std::string MinusLine(int n)
{
    return std::string(static_cast<size_t>(std::max(n, 0)), '-') + "\n";
}

void WriteDocOxelLayout(Doc& doc, std::ostream& out)
{
    if (doc._pTextStyles)
        doc._pTextStyles->WriteStyles(out);
    std::unique_ptr<ParTab> page = doc.MakePageParTab();
    page->SetStyle(kStyleOxelBlock);
    out << "Layout{";
    page->Write(out);
    out << "}\n";
    std::unique_ptr<ParTab> settings = doc.MakeDocParTab();
    settings->SetStyle(kStyleOxelSet);
    settings->Write(out);
    out << "\n";
}

void WriteDocOxel(Doc& doc, std::ostream& out, const std::string& title, const OxelExportOptions& options)
{
    out << "%" << MinusLine(50);
    out << "% " << title << "\n";
    out << "% created      : " << LongDateText(doc._created.time) << " with Tavrin " << VersionText(doc._created)
        << "\n";
    out << "% last modified: " << LongDateText(doc._changed.time) << " with Tavrin " << VersionText(doc._changed)
        << "\n";
    out << "%" << MinusLine(50);

    CreatorInfo creator("Tavrin", App::GetMajorVersion(), App::GetMinorVersion(), App::GetBuildNumber(), 4);
    {
        std::unique_ptr<ParTab> table = creator.MakeParTab();
        table->SetStyle(kStyleOxelBlock);
        out << "Creator{";
        table->Write(out);
        out << "}\n";
    }
    WriteStamp(out, "Created", doc._created);
    WriteStamp(out, "Modified", doc._changed);

    if (!options.stripDocumentSettings) {
        WriteOxelSetString(out, doc._docAuthor, "docauthor");
        WriteOxelSetString(out, doc._docTitle, "doctitle");
        WriteOxelSetLongString(out, doc._docComment, "doccomment");
        WriteOxelSetLongString(out, doc._docKeywords, "dockeywords");
        WriteOxelSetString(out, doc._docComposer, "doccomposer");
        WriteOxelSetLongString(out, doc._docHistory, "dochistory");
        WriteOxelSetLongString(out, doc._docScript, "script");
        if (doc._keepSelections)
            out << "Set keepselections 1\n";
        WriteDocOxelLayout(doc, out);
        doc._distances.WriteText(out);
        doc._htmlExport.WriteOxel(out);
        doc._pageGrid.WriteText(out);
        doc._staffGrid.WriteText(out);
    }

    const int count = doc.NumPieces();
    // The elements written: all of them, or the active piece and what follows it
    // up to the last text block before the next piece.
    int first = 0, last = doc.NumVListElements() - 1;
    if (options.activePieceOnly) {
        const Piece* active = doc.GetActivePiece();
        first = active ? doc.FindVListElement(active) : -1;
        last = first;
        for (int i = first + 1; first >= 0 && i < doc.NumVListElements(); ++i) {
            const int kind = doc.GetVListElement(i)->GetKind();
            if (kind == VListElement::kPiece)
                break;
            if (kind == VListElement::kText)
                last = i;
        }
        if (first < 0)
            last = -1;
    }
    for (int i = first; i <= last; ++i) {
        VListElement* element = doc.GetVListElement(i);
        const bool isPiece = element->GetKind() == VListElement::kPiece;
        if (!isPiece && options.piecesOnly)
            continue;
        try {
            if (isPiece)
                WritePieceOxel(static_cast<Piece&>(*element), out, options, count >= 2);
            else
                element->WriteText(out);
        } catch (const std::exception&) {
            PassOnOwnBug();
            ShowErrorF("Absturz beim Export des Dokumentteils i=%d", i);
        }
    }
    if (!options.stripDocumentSettings)
        doc._partExtraction.WriteOxel(out);
}

void WritePieceHeaderText(const Piece& piece, std::ostream& out, int slot, const std::string& name)
{
    const TextObject* text = piece._header.text[slot];
    if (!text)
        return;
    out << " Set " << name << " ";
    text->WriteMarkupBraced(out);
    out << "\n";
    if (text->GetStyle().slot != kHeaderStyles[slot])
        out << " Set styleof" << name << " " << text->GetStyle().slot << "\n";
}

void WritePieceLayoutSettings(Piece& piece, std::ostream& out)
{
    std::unique_ptr<ParTab> table = piece.MakeParTab();
    table->SetStyle(kStyleOxelSet);
    table->Write(out, true, 1);
    piece._titleLayout.WriteText(out);
    piece._rehearsalStyle.WriteText(out);
    if (!piece._pDoc || piece._distanceTable != piece._pDoc->_distances)
        piece._distanceTable.WriteText(out);
}

void WritePieceOxel(Piece& piece, std::ostream& out, const OxelExportOptions& options, bool several)
{
    if (several)
        out << "%" << std::string(10, '-') << " Page " << piece._pageFrom + 1 << " " << MinusLine(40);
    else
        out << "%" << MinusLine(50);
    // Only a piece in the flow takes the pending spacing when read back; the flags every piece.
    if (piece._placement == VListElement::kFlow) {
        piece.VListElement::WriteText(out);
    } else {
        if (piece._invisible)
            out << "Invisible\n";
        if (piece._unclickable)
            out << "Unclickable\n";
    }
    out << (piece._placement == 2 ? "FreePiece" : piece._placement == 1 ? "AddMusic" : "Music") << "\n";

    if (!options.stripPieceSettings) {
        {
            // The table points into the piece: shift the two values while writing only.
            const CPoint kept = piece._pos;
            std::unique_ptr<ParTab> table = piece.MakeParTab();
            if (piece._placement == 2 && options.shiftFreePieces)
                piece._pos = {kept.x + 300, kept.y + 300};
            table->SetStyle(kStyleOxelSet);
            table->Write(out, true, 1);
            piece._pos = kept;
        }
        const int32_t unit = piece._playSettings.swingUnit > 0 ? piece._playSettings.swingUnit : 480;
        WriteOxelSetInt(out, "swingunit", 3840 / unit);
        const int32_t tempo = piece._playSettings.tempo > 0 ? piece._playSettings.tempo : 500000;
        WriteOxelSetInt(out, "tempo", 60000000 / tempo);
        WriteOxelSetFloat(out, "tempofactor", piece._playSettings.tempoFactor);
        out << "Set soundinput 0\n";
        switch (piece._midiChannels) {
        case 1: out << "Set midichannels PER_PROGRAM\n"; break;
        case 2: out << "Set midichannels PER_STAFF\n"; break;
        case 3: out << "Set midichannels PER_VOICE\n"; break;
        default: break;
        }
        if (piece._recordSettings._tempoFactor != 1.0f)
            WriteOxelSetFloat(out, "recordfactor", piece._recordSettings._tempoFactor);
        if (!piece._tempoChanges.empty()) {
            out << "Set tempochanges ";
            for (size_t i = 0; i < piece._tempoChanges.size(); ++i) {
                const TempoChange& change = piece._tempoChanges[i];
                const float bpm = change.tempo > 0 ? 60000000.0f / static_cast<float>(change.tempo) : 0.0f;
                out << (i ? "," : "") << change.position.bar << "." << change.position.time << ":"
                    << LocaleFreeFloat(bpm);
            }
            out << "\n";
        }
        static const char* const kLocks[] = {"Notes", "Additions", "TextObject", "Lyrics"};
        for (int bit = 0; bit < 4; ++bit)
            if (piece._locks & (1 << bit))
                out << "Set locked " << kLocks[bit] << "\n";
        const std::string grouping = piece.GroupingText();
        out << "Set grouping " << (grouping.empty() ? "NONE" : grouping) << "\n";
        const std::string excluded = NoSystemOptimisationText(piece);
        if (!excluded.empty())
            out << "Set nosystemoptimisation " << excluded << "\n";
        const std::string groupNumbers = piece.GroupNumberText();
        if (!groupNumbers.empty())
            out << "Set groupno " << groupNumbers << "\n";
        if (!piece._savedSystems.empty()) {
            out << "Set linebars ";
            for (size_t i = 0; i < piece._savedSystems.size(); ++i)
                out << (i ? "," : "") << piece._savedSystems[i];
            out << "\n";
        }
        if (AppSettings::_exportBreaksAsList) {
            const std::string breaks = BreakCommandText(piece);
            if (!breaks.empty())
                out << "Set breakcommands " << breaks << "\n";
        }
        piece._fixedPageFrames.WriteOxel(out, piece._systemPositions);
        {
            OxelWriter w;
            piece._staffPositions.WriteOxel(w);
            out << w.Text();
        }
    }
    if (!options.noPieceTexts)
        for (int slot = 0; slot < PieceHeader::kCount; ++slot)
            WritePieceHeaderText(piece, out, slot, kDocWriterHeaderNames[slot]);
    if (!AppSettings::_oxelstoreBackwardsCompatible) {
        WriteOxelSetLongString(out, piece._comment, "comment");
        WriteOxelSetLongString(out, piece._script, "script");
        WriteOxelSetLongString(out, piece._tocEntry, "tocentry");
    }
    piece._titleLayout.WriteText(out);
    piece._rehearsalStyle.WriteText(out);
    if (!piece._pDoc || piece._distanceTable != piece._pDoc->_distances)
        piece._distanceTable.WriteText(out);

    const auto [firstStaff, lastStaff] = WrittenStaffRange(piece, options.incipitsOnly);
    for (int s = firstStaff; s <= lastStaff; ++s)
        piece.GetStaff(s)->WriteText(out);
    for (int s = firstStaff; s <= lastStaff; ++s) {
        MasterStaff* staff = piece.GetStaff(s);
        for (int i = 0; i < staff->NumVoices(); ++i) {
            Voice* voice = staff->_voices[static_cast<size_t>(i)];
            if (AppSettings::_exportSeparateLyrics && voice->_lyricLineCount > 0)
                voice->WriteLyrics(out, true);
            const auto index = std::find(piece._voices.begin(), piece._voices.end(), voice) - piece._voices.begin();
            out << "%----- Voice iV=" << index << "\n";
            out << (i == 0 ? "Voice" : "AddVoice");
            try {
                OxelWriter w;
                w._exportSeparateLyrics = AppSettings::_exportSeparateLyrics;
                voice->WriteOxel(w);
                out << w.Text();
            } catch (const std::exception& e) {
                PassOnOwnBug();
                // The exception's text is an argument, never the format.
                ShowErrorF("Absturz %s beim Export des Stimme %d im System %d", e.what(), i, s);
            }
            out << "\nEnd % Voice " << s + 1 << ":" << i + 1 << "\n";
        }
    }
    out << "End % Music \n";
}

void WriteDocOxelFile(Doc& doc, const std::string& path, const std::string& title,
                      const OxelExportOptions& options)
{
    std::ostringstream out;
    if (options.layoutOnly) {
        WriteDocOxelLayout(doc, out);
    } else {
        if (doc._modified)
            doc._changed.SetNow(App::GetMajorVersion(), App::GetMinorVersion(), App::GetBuildNumber());
        WriteDocOxel(doc, out, title, options);
    }
    std::string error;
    if (!WriteFileAtomically(ToDiskPath(path), out.str(), &error))
        throw std::runtime_error("couldn't open file " + path);
}
