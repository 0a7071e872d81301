// DocCommandsExtra.cpp: captions of the document's command table, switching voices, stored
// addresses back to objects, extracting a part, and the developer dumps of the document.
#include "document/Doc.h"

#include "core/app/AppSettings.h"
#include "core/diag/Trace.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/TraceCapture.h"
#include "text/TextParagraph.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/VText.h"
#include "voices/EventAddress.h"
#include "voices/Voice.h"

#include <algorithm>
#include <ostream>

namespace {

struct CaptionRow
{
    int code;
    const char* texts[7];   // English, German, Dutch, Danish, Swedish, French, Czech
};

const CaptionRow kCaptions[] = {
    {-350, {"Split selection in note-groups", "Notenauswahl in Gruppen teilen", "Notenkeuze in groepen verdelen", "Split valgte toner til entones grupper", "Dela valda toner till entonsgrupper", "", ""}},
    {1, {"Refresh sound and display", "Klang und Anzeige auffrischen", "Klank en weergave verversen", "Genopfrisk lyd og nodevisning", "", "", "Obnovit zvuk a zobrazen\xed na obrazovce"}},
    {2, {"Edit midi-data", "Aufruf der Editierung von Mididaten", "Bewerk MIDI-bestanden", "\xc5" "bn redigering af Midi-data", "", "", "Editace MIDI-dat"}},
    {3, {"Discard selection", "Markierung aufheben", "Markering opheffen", "Oph\xe6v markering", "", "", "Zru\x9ait v\xfd" "b\xecr"}},
    {4, {"Set polyrhythm", "Polythythmische Taktart einstellen", "Polyritmische maatsoort instellen", "", "", "", "Nastavit polyritmick\xe9 metrum"}},
    {5, {"Divide selection into groups", "Auswahlbereiche unterteilen", "Selectie in groepen onderverdelen", "Opdel valgblok", "", "", "Rozd\xeclit vybran\xe9 do skupin"}},
    {6, {"Set usershift for tremolo-flags", "Benutzerverschiebung der Tremolo-Balken einstellen", "Stel gebruikersverschuiving van de Tremelo-balken in", "Indstil brugerflytning af tremolobj\xe6lker", "St\xe4ll in brukarflyttning av tremolobalkar", "", "Nastavit posun pro tremolov\xe9 tr\xe1mce"}},
    {7, {"Set stemlength", "H\xe4lse verk\xfcrzen/verl\xe4ngern", "Stokken verkorten/verlengen", "Forkort/forl\xe6ng halse", "F\xf6rkorta/f\xf6rl\xe4ng skaft", "", "No\x9ei\xe8ky zkr\xe1tit/prodlou\x9eit"}},
    {8, {"Set notehead-type", "Notenkopftyp einstellen", "Notenkoptype instellen", "Indstil nodehovedtype", "St\xe4ll in nothuvudtyp", "", "Nastavit typ notov\xe9 hlavi\xe8ky"}},
    {9, {"Set halfline-shift for lyrics", "Setzt eine individuelle halbzeilige Verschiebung f\xfcr die Liedtexte", "Zet een afzonderlijke halve regel verschuiving voor Lyrics", "Indstil halvlinje afstand for sangtekst", "St\xe4ll in halvlinjes avst\xe5nd f\xf6r s\xe5ngtext", "", "Nastav\xed individu\xe1ln\xed p\xf9l\xf8\xe1" "dkov\xfd posun pro lyriku"}},
    {10, {"Remove a line from lyrics", "L\xf6scht eine Lyricszeile", "Wis een Lyricsregel", "Slet en linje i sangtekst", "Radera en linje i s\xe5ngtext", "", "Vyma\x9e" "e jeden \xf8\xe1" "dek lyriky"}},
    {11, {"Move chordsymbol vertical", "Akkordsymbol vertikal verschieben", "Akkoord verticaal verschuiven", "Flyt akkordsymbol vertikalt", "Flytta ackordsymbol vertikalt", "", "Vertik\xe1ln\xec posunout symbol akordu"}},
    {12, {"Change vertical placement of lyrics", "\xc4ndert (addiert) die individuelle Verschiebung f\xfcr die Liedtexte", "Wijzig verticale verschuiving van Lyrics", "For\xf8g vertikal afstand for sangtekst", "\xc4ndra vertikalt avst\xe5nd f\xf6r s\xe5ngtext", "", "M\xecn\xed vertik\xe1ln\xed um\xedst\xecn\xed lyriky"}},
    {13, {"Set rests to vertical position", "Pausen senkrecht plazieren", "Rusten verticaal plaatsen", "Flyt pauser vertikalt", "Flytta pauser vertikalt", "", "Vertik\xe1ln\xed um\xedst\xecn\xed pomlk"}},
    {14, {"Shift rests vertical", "Pausen senkrecht verschieben", "Rusten verticaal verschuiven", "Flyt pauser vertikalt", "Flytta pauser vertikalt", "", "Vertik\xe1ln\xec posunout pomlky"}},
    {15, {"Edit wedge-opening width", "Crescendogabel: \xd6" "ffnungsweite \xe4ndern", "Crescendo-teken: Openingsgrootte wijzigen", "Crescendokile: redig\xe9r \xe5" "bning", "Crescendokil: redigera \xf6ppningen", "", "Zm\xecnit otev\xf8" "en\xed u crescendov\xe9 vidli\xe8ky"}},
    {16, {"Add symbol", "Symbol aus Notenzeichensatz einf\xfcgen", "Symbool uit notentekens toevoegen", "Tilf\xf8j symbol", "L\xe4gg till symbol", "", "Vlo\x9eit symbol z notov\xfd" "ch znak\xf9"}},
    {18, {"Create document-image (at the end)", "Erzeugt ein Bild am Ende des Dokuments", "Genereer een afbeelding aan het einde van het document", "Opret billede i slutning af dokument", "Skapa bild i slutet av dokumentet", "", "Vytvo\xf8\xed obr\xe1zek na konci dokumentu"}},
    {19, {"Cut selected bars", "Taktblock ausschneiden", "Maatblok knippen", "Klip taktblok", "?", "", "?"}},
    {20, {"Copy selected bars", "Taktblock kopieren", "Maatblok kopi\xebren", "Kopi\xe9r taktblok", "?", "", "?"}},
    {147, {"Edit Midi-data", "Mididaten bei Event bearbeiten", "MIDI-gegevens bewerken", "Redig\xe9r MIDI data", "Redigera MIDI-data", "", ""}},
    {332, {"Set notes-color", "Farbe der Noten einstellen", "Kleur van noten instellen", "V\xe6lg nodefarver", "V\xe4lj notf\xe4rg", "", "Nastavit barvu not"}},
    {336, {"Set usershift for tremolo-flags", "Benutzerverschiebung der Tremolo-Balken einstellen", "Stel gebruikersverschuiving van de Tremelo-balken in", "Indstil brugerflytning af tremolobj\xe6lker", "St\xe4ll in brukarflyttning av tremolobalkar", "", "Nastavit posuv u tremolov\xfd" "ch tr\xe1mc\xf9"}},
    {337, {"Set stemlength", "H\xe4lse verk\xfcrzen/verl\xe4ngern", "Stokken verkorten/verlengen", "Forkort/forl\xe6ng halse", "F\xf6rkorta/f\xf6rl\xe4ng skaft", "", "No\x9ei\xe8ky zkr\xe1tit/prodlou\x9eit"}},
    {338, {"Set notehead-type", "Notenkopftyp einstellen", "Notenkoptype instellen", "Indstil nodehovedtype", "St\xe4ll in nothuvudtyp", "", "Nastavit typ notov\xe9 hlavi\xe8ky"}},
    {339, {"Set halfline-shift for lyrics", "Setzt eine individuelle halbzeilige Verschiebung f\xfcr die Liedtexte", "Zet een halve regel verschuiving voor Lyrics", "Indstil halvlinje afstand for sangtekst", "St\xe4ll in halvlinjes avst\xe5nd f\xf6r s\xe5ngtext", "", "nastavit individu\xe1ln\xed p\xf9l\xf8\xe1" "dkov\xfd posuv pro lyriku"}},
    {340, {"Remove a line from lyrics", "L\xf6scht eine Lyricszeile", "Wis een Lyricsregel", "Slet en linje i sangtekst", "Radera en linje i s\xe5ngtext", "", "Vyma\x9e v\xectu z lyriky"}},
    {341, {"Move chordsymbol vertical", "Akkordsymbol vertikal verschieben", "Akkoord verticaal verschuiven", "Flyt akkordsymbol vertikalt", "Flytta ackordsymbol vertikalt", "", "Posu\xf2 svisle symbol akordu"}},
    {342, {"Change vertical placement of lyrics", "\xc4ndert (addiert) die individuelle Verschiebung f\xfcr die Liedtexte", "Wijzig verticale verschuiving van Lyrics", "For\xf8g vertikal afstand for sangtekst", "\xc4ndra vertikalt avst\xe5nd f\xf6r s\xe5ngtext", "", "Posu\xf2 svisle lyriku"}},
    {343, {"Set rests to vertical position", "Pausen senkrecht plazieren", "Rusten verticaal plaatsen", "Flyt pauser vertikalt", "Flytta pauser vertikalt", "", "Posu\xf2 svisle pomlky"}},
    {344, {"Shift rests vertical", "Pausen senkrecht verschieben", "Rusten verticaal plaatsen", "Flyt pauser vertikalt", "Flytta pauser vertikalt", "", "Posu\xf2 svisle pomlky"}},
    {345, {"Edit wedge-opening width", "Crescendogabel: \xd6" "ffnungsweite \xe4ndern", "Crescendo-teken: Openingsgrootte wijzigen", "Crescendokile: redig\xe9r \xe5" "bning", "Crescendokil: redigera \xf6ppningen", "", "Nastav rozev\xf8" "en\xed vidli\xe8ky pro Crescendo"}},
    {346, {"Add symbol", "Symbol aus Notenzeichensatz einf\xfcgen", "Symbool uit notentekens toevoegen", "Tilf\xf8j symbol", "L\xe4gg till symbol", "", "P\xf8idej symbol z notov\xfd" "ch znak\xf9"}},
    {347, {"Add chordsymbol", "Akkordsymbol eingeben", "Akkoord-symbool invoeren", "Tilf\xf8j akkordsymbol", "L\xe4gg till ackordsymbol", "", "P\xf8idej akordovou zna\xe8ku"}},
    {348, {"Create document-image (at the end)", "Erzeugt ein Bild am Ende des Dokuments", "Zet een afbeelding aan het einde van het document", "Opret billede i slutning af dokument", "Skapa bild i slutet av dokumentet", "", "Vytvo\xf8 obr\xe1zek na konci dokumentu"}},
};

} // namespace

const char* Doc::GetCommandCaption(int helpCode)
{
    for (const CaptionRow& row : kCaptions)
        if (row.code == helpCode)
            return _7_(row.texts[0], row.texts[1], row.texts[2], row.texts[3], row.texts[4], row.texts[5],
                       row.texts[6]);
    Trace("helpcode not valid: %d\n", helpCode);
    return "?????";
}

void Doc::SwitchToVoice(int voice)
{
    Piece* piece = GetActivePiece();
    if (!piece)
        return;
    piece->SwitchAllStavesToVoice(std::min(voice, 7));
    AppSettings::_displayAsPrinted = false;
    for (DocObserver* o : _observers) {
        o->OnLayoutChanged();
        o->OnDocChanged();
    }
}

// -- addresses

bool Doc::IsValidBarIndex(int piece, int bar) const
{
    return IsValidPieceIndex(piece) && bar >= 0 && bar < GetPiece(piece)->NumBars();
}

bool Doc::IsValidStaffIndex(int piece, int staff) const
{
    return IsValidPieceIndex(piece) && staff >= 0 && staff < GetPiece(piece)->NumStaves();
}

Voice* Doc::GetVoiceAt(const EventAddress& address) const
{
    if (!IsValidStaffIndex(address.piece, address.staff))
        return nullptr;
    const MasterStaff* staff = GetPiece(address.piece)->GetStaff(address.staff);
    if (staff->_voices.empty())
        return nullptr;
    return address.voice < staff->NumVoices() ? staff->_voices[address.voice] : staff->_voices.front();
}

MasterBar* Doc::GetBarAt(const EventAddress& address) const
{
    if (!IsValidBarIndex(address.piece, address.bar))
        return nullptr;
    return GetPiece(address.piece)->GetBarList().GetBar(static_cast<unsigned>(address.bar));
}

Event* Doc::GetEventAt(const EventAddress& address) const
{
    Voice* voice = GetVoiceAt(address);
    if (!voice || !IsValidBarIndex(address.piece, address.bar) || address.index < 0)
        return nullptr;
    return voice->GetEventAt(address);
}

Doc::ResolvedAddress Doc::ResolveEventAddress(const EventAddress& address) const
{
    ResolvedAddress resolved;
    if (!IsValidPieceIndex(address.piece))
        return resolved;
    resolved.piece = GetPiece(address.piece);
    resolved.voice = GetVoiceAt(address);
    resolved.event = address.index < 0 ? nullptr : GetEventAt(address);
    return resolved;
}

// -- parts

void Doc::ApplyPageSetup(const PartExtractionSettings& layout)
{
    _pageLayout.width = layout.pageW;
    _pageLayout.height = layout.pageH;
    _pageLayout.leftMargin = layout.leftMargin;
    _pageLayout.rightMargin = layout.rightMargin;
    _pageLayout.topMargin = layout.topMargin;
    _pageLayout.bottomMargin = layout.bottomMargin;
    _pageLayout.hOffset = layout.hOffset;
    _pageLayout.vOffset = layout.vOffset;
    _stretchPieceFrames = layout.stretchPieceFrames ? 70 : 0;
    _stretchLastPieceFrame = layout.stretchLastPieceFrame ? 70 : 0;
    CalcPrintableArea();
    BroadcastPageFormat();
}

void Doc::ExtractPart(int partIndex, const PartDefinition& set, const PartExtractionSettings& layout, bool single,
                      int position)
{
    if (NumPieces() == 0)
        return;
    _partIndex = static_cast<unsigned char>(partIndex);
    const Piece* active = GetActivePiece() ? GetActivePiece() : GetPiece(0);
    const bool onePart = single && position >= 0 && position < static_cast<int>(set.selection.size());
    const std::string name =
        active->PartName(set.selection, false, onePart ? set.selection[static_cast<size_t>(position)] : -1);
    ApplyPageSetup(layout);

    std::vector<int> kept(set.selection.begin(), set.selection.end());
    std::sort(kept.begin(), kept.end());
    for (const auto& owned : _pieces) {
        Piece& piece = *owned;
        piece.ClearFixedLines();
        piece.ResetStretchAndControlLines();
        if (layout.deleteBreaks)
            piece.ClearLineBreakWishes();
        if (set.mode == 2) {
            piece.ApplyPartLayout(layout);
            piece.SetUpdateFlags(Piece::kAllFormatting);
            continue;
        }
        if (piece.NumStaves() != set.staffCount)
            continue;
        for (int s = piece.NumStaves() - 1; s >= 0 && piece.NumStaves() > 1; --s) {
            const bool keep = onePart ? s == set.selection[static_cast<size_t>(position)]
                                      : std::binary_search(kept.begin(), kept.end(), s);
            if (!keep)
                piece.DeleteStaff(s);
        }
        piece.ApplyPartLayout(layout);
        // A staff hidden in the score is the very staff the part shows.
        for (int s = 0; s < piece.NumStaves(); ++s)
            piece.GetStaff(s)->_hide = false;
        piece.SetUpdateFlags(Piece::kAllFormatting);
    }

    if (layout.showPartName && !name.empty()) {
        TextParams params = TextParams::TextParamsForIndex(_pTextStyles.get(), 18);
        int x = 0;
        if (layout.locatePartName != 0) {
            params._paragraph.SetAlign(kAlignRight);
            x = _printableWidth;
        }
        params._x = x + layout.offsetPartNameX;
        params._y = layout.offsetPartNameY;
        params._page = 0;
        for (char c : name)
            params.AddChar(c);
        InsertIntoVList(std::make_unique<VText>(this, params, VListElement::kFixed), 0);
    }
    SetModified();
}

void Doc::SavePartSettings(PartSettings& record) const
{
    record.parts = _partExtraction;
    record.page = _pageLayout;
}

void Doc::RestorePartSettings(const PartSettings& record)
{
    _partExtraction = record.parts;
    _pageLayout = record.page;
    CalcPrintableArea();
}

void Doc::InvalidatePageBreaks()
{
    for (const auto& piece : _pieces)
        piece->SetUpdateFlags(Piece::kPages);
}

void Doc::RefreshVoices()
{
    for (const auto& piece : _pieces)
        for (int s = 0; s < piece->NumStaves(); ++s)
            piece->GetStaff(s)->RefreshVoices();
}

// -- developer dumps

std::string Doc::DumpDocumentText() const
{
    std::string text = FormatBounded(128, _7_("Document with %d pages.", "Dokument hat %d Seiten.",
                                               "Document heeft %d pagina's.", "Dokumentet har %d sider.",
                                               "Dokumentet har %d sidor.", "", "Dokument m\xe1 %d Stran."),
                                     NumPages());
    if (!_modified)
        text += _7_("\nChanges are saved.", "\n\xc4nderungen sind gespeichert.", "\nWijzigingen zijn opgeslagen.",
                    "\n\xc6ndringer er gemt.", "\n\xc4ndringarna \xe4r sparade.", "", "\nZm\xecny jsou ulo\x9e" "eny.");
    else
        text += _7_("\nChanges not yet saved.", "\n\xc4nderungen sind noch nicht gespeichert.",
                    "\nWijzigingen zijn nog niet opgeslagen.", "\n\xc6ndringer er endnu ikke gemt.",
                    "\n\xc4ndringarna \xe4r inte sparade.", "", "\nZm\xecny nejsou je\x9At\xec ulo\x9e" "eny.");
    text += "\n";
    text += CaptureTrace([&] { DumpVList(); });
    text += "\n**** Ausgabe der Piece-Zeiger:\n";
    for (int i = 0; i < NumPieces(); ++i)
        text += FormatBounded(64, "%2d: %8x\n", i,
                              static_cast<unsigned>(reinterpret_cast<uintptr_t>(_pieces[static_cast<size_t>(i)].get())));
    text += "\n";
    return text + ActivePieceDumpText();
}

std::string Doc::DumpViewStatusText() const
{
    std::string text;
    for (int i = 0; i < NumPieces(); ++i)
        text += FormatBounded(64, "Piece %d: scrollview=%d\n", i, GetPiece(i)->_rollView ? 1 : 0);
    return text;
}

std::string Doc::DumpDistanceTablesText() const
{
    std::string text = _distances.DumpText();
    if (const Piece* piece = GetActivePiece())
        text += piece->GetDistanceTable().DumpText();
    text += "========= DT(sta/end) all pieces: =========\n";
    for (int i = 0; i < NumPieces(); ++i) {
        const DistanceTable& table = GetPiece(i)->GetDistanceTable();
        text += FormatBounded(32, "i=%d\n", i);
        text += FormatBounded(96, "GetPiece(i)->GetDistanceTable()->GetStartMinGap()=%d\n",
                              static_cast<int>(table._startMinGap));
        text += FormatBounded(96, "GetPiece(i)->GetDistanceTable()->GetEndMinGap()=%d\n",
                              static_cast<int>(table._endMinGap));
    }
    return text;
}

void Doc::WriteFormattingValues(std::ostream& out)
{
    out << "-- formating-values for file " << GetPathOrName() << "\n";
    out << "fmt = {\n";
    for (int i = 0; i < NumVListElements(); ++i) {
        out << "-- Element " << i + 1 << ":\n{\n";
        GetVListElement(i)->WriteParameters(out);
        out << "}, -- Element " << i + 1 << "\n\n";
    }
    out << "}\n";
    out << "-- Reading:\n";
    out << "--   fixnum : the number of systemlines in this frame is fixed \n";
    out << "--   fixpos : the y-positions of the systemlines in this frame are fixed (due to user-shifting)\n";
    out << "--     \"    : the y-Positions of the stafflines in this system are fixed (due to user-shifting)\n";
    out << "--   {...}\t : the first number is the system-y-pos, the following are the relative staff-y-pos. "
           "(2,3,..)\n";
}
