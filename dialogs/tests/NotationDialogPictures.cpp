// NotationDialogPictures.cpp: pictures of the dialogs of notation, pieces and
// the document for a person to look at, one PNG per dialog and language
// (scripts/screenshots-notation-dialogs); not a test.
#include "Lib/Dialog.h"
#include "commands/ModelServices.h"
#include "Lib/WindowServices.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "dialogs/BarNumberDialogs.h"
#include "dialogs/ClefDialog.h"
#include "dialogs/DocContentDialog.h"
#include "dialogs/DocumentStructureDialogs.h"
#include "dialogs/DrumSoundDialog.h"
#include "dialogs/EngravingOptionsDialog.h"
#include "dialogs/KeySignatureDialog.h"
#include "dialogs/LineFormattingDialog.h"
#include "dialogs/LockingDialogs.h"
#include "dialogs/LineDialogs.h"
#include "dialogs/MusicSymbolDialog.h"
#include "dialogs/NoteSpacingDialog.h"
#include "dialogs/NoteValueDialogs.h"
#include "dialogs/BarCountDialogs.h"
#include "dialogs/ChoiceDialogs.h"
#include "dialogs/SmallSettingsDialogs.h"
#include "dialogs/TimeSignatureDialog.h"
#include "dialogs/DocInfoDialog.h"
#include "dialogs/PartExtractionDialog.h"
#include "dialogs/ShapeDialogs.h"
#include "layout/shapes/ExtraRects.h"
#include "layout/shapes/PictureShapes.h"
#include "layout/shapes/RectBase.h"
#include "document/PartExtractionData.h"
#include "layout/xdc/ZoomManager.h"
#include "dialogs/TupletDialogs.h"
#include "dialogs/WedgeSlurDialogs.h"
#include "notation/Crescendo.h"
#include "notation/Slur.h"
#include "voices/NoteEvent.h"
#include "voices/Voice.h"
#include "dialogs/PageLayoutDialog.h"
#include "dialogs/PiecePlacementDialog.h"
#include "dialogs/PieceTitleDialog.h"
#include "dialogs/ScoreWizard.h"
#include "dialogs/StaffDialog.h"
#include "dialogs/StaffToolDialogs.h"
#include "dialogs/TranspositionDialog.h"
#include "dialogs/Prompts.h"
#include "dialogs/VerticalSpacingDialog.h"
#include "dialogs/ViewDialogs.h"
#include "document/Doc.h"
#include "document/Ensemble.h"
#include "document/InstrumentTable.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "layout/shapes/GlissandoLine.h"
#include "layout/shapes/LineBase.h"
#include "notation/PedalLine.h"

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const kPictureScore = "Music\nSet title \"Gigue\"\nSet composer \"J. Ph. Rameau\"\n"
                                  "Voice\n Time{3/4} g a b | c' d' e' |\nEnd\nEnd\n"
                                  "Music\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n"
                                  "Music\n"
                                  "Staff{name=\"Flute\" abbrev=\"Fl.\"}\nStaff{name=\"Clarinet in Bb\" abbrev=\"Cl.\"}\n"
                                  "Voice\n Time{4/4} c d e f |\nEnd\nVoice\n c d e f |\nEnd\nEnd\n";

void NotationPicture(ovDialog& dialog, const std::string& file);

// The choosers of note values and heads and the dialogs of tuplets,
// tremolos, wedges and slurs, on a voice that holds one of each.
void NoteDialogPictures(const std::string& out, const std::string& suffix)
{
    Doc notes;
    if (ReadOxelText(notes, "Music\nVoice\n Time{4/4} 8 t{3:2 8  BRACKET=2} c d e Cresc 4 f RTremolo 16 g (a )b |\n"
                            "EndCresc c' d' e' f' |\nEnd\nEnd\n",
                     false) < 0)
        return;
    Voice* voice = notes.GetPiece(0)->GetVoice(0);
    {
        NoteValue value(NVQuarter, 0, 1, 1);
        DlgNoteValue d(&value);
        NotationPicture(d, out + "/note-value" + suffix);
    }
    {
        DlgInsertNote d;
        NotationPicture(d, out + "/insert-note" + suffix);
    }
    {
        std::uint8_t kind = 3;
        DlgNotehead d(&kind);
        NotationPicture(d, out + "/note-head" + suffix);
    }
    if (!voice->_tuplets.empty()) {
        DlgTuplet d(voice->_tuplets.front());
        NotationPicture(d, out + "/tuplet" + suffix);
    }
    for (Event* e = voice->GetFirstEvent(); e; e = e->_next)
        if (auto* note = dynamic_cast<NoteEvent*>(e); note && note->HasTremolo()) {
            DlgTremolo d(note);
            NotationPicture(d, out + "/tremolo" + suffix);
            break;
        }
    for (SpannedObject* span : voice->_spans) {
        if (auto* wedge = dynamic_cast<Crescendo*>(span)) {
            DlgCrescendo d(wedge);
            NotationPicture(d, out + "/wedge" + suffix);
        } else if (auto* slur = dynamic_cast<Slur*>(span)) {
            DlgSlur d(slur);
            NotationPicture(d, out + "/slur" + suffix);
        }
    }
}

// Opens the dialog, grabs it once it stands and closes it.
void NotationPicture(ovDialog& dialog, const std::string& file)
{
    QTimer::singleShot(300, [&dialog, file] {
        ovWindow window = dialog.GetWindow();
        std::string error;
        if (GrabWindowPicture(&window, file, &error))
            std::printf("%s\n", file.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
        dialog.EndDialog(0);
    });
    dialog.DoModal();
}

void NotationDialogs(Doc& doc, const std::string& out, const std::string& language)
{
    const std::string suffix = "-" + language + ".png";
    doc._pageLayout.headerC = "\\p~/~\\P";
    {
        DlgLayout d(doc, 0);
        NotationPicture(d, out + "/page-layout-format" + suffix);
    }
    {
        DlgLayout d(doc, 1);
        NotationPicture(d, out + "/page-layout-header" + suffix);
    }
    {
        DlgVerticalFormatting d(doc, doc.GetPiece(0));
        NotationPicture(d, out + "/vertical-spacing" + suffix);
    }
    {
        DlgDistanceTable d(doc);
        NotationPicture(d, out + "/note-spacing" + suffix);
    }
    {
        DlgPieceTitle d(doc.GetPiece(0));
        NotationPicture(d, out + "/piece-title" + suffix);
    }
    {
        DlgKeySignature d(-3);
        d._showAdaptOption = true;
        NotationPicture(d, out + "/key-signature" + suffix);
    }
    {
        int value = 200;
        DlgPrompt d(language == "de" ? "Halsl\xE4nge" : "Stem length", language == "de" ? "L\xE4nge:" : "Length:", value,
                    1);
        NotationPicture(d, out + "/prompt-number" + suffix);
    }
    {
        std::string text = "Allegro";
        DlgPromptStr d(language == "de" ? "Text suchen" : "Find text", "Text:", text, 1);
        NotationPicture(d, out + "/prompt-text" + suffix);
    }
    {
        DlgMasterstaff d(doc.GetPiece(2));
        d._currentStaff = 1;
        NotationPicture(d, out + "/staff-dialog" + suffix);
    }
    {
        DlgTranspose d(doc.GetPiece(0), -1);
        NotationPicture(d, out + "/transpose-piece" + suffix);
    }
    {
        DlgTranspose d(doc.GetPiece(2), 1);
        NotationPicture(d, out + "/transpose-instrument" + suffix);
    }
    {
        DlgTranspose1 d;
        NotationPicture(d, out + "/transpose-interval" + suffix);
    }
    {
        DlgScoreWizard d(0);
        NotationPicture(d, out + "/score-wizard" + suffix);
    }
    {
        DlgScoreWizard d(1);
        NotationPicture(d, out + "/score-wizard-single" + suffix);
    }
    {
        doc.GetPiece(0)->_barNumbersAtBar = 7;
        DlgBarnum d(doc.GetPiece(0), doc.GetPiece(0)->GetBarList().GetBar(1), true);
        NotationPicture(d, out + "/bar-numbers" + suffix);
    }
    {
        PartBarNumbers record;
        record.frequency = 5;
        DlgBarnum1 d(record);
        NotationPicture(d, out + "/bar-numbers-parts" + suffix);
    }
    for (int layout : {0, 1}) {
        DlgClef::_layout = layout;
        DlgClef d(2, 0);
        NotationPicture(d, out + (layout ? "/clef-extended" : "/clef-compact") + suffix);
    }
    DlgClef::_layout = 0;
    {
        DlgEnsemble d;
        NotationPicture(d, out + "/ensembles" + suffix);
    }
    NoteDialogPictures(out, suffix);
    {
        int count = 1, position = 1;
        DlgInsertBars d(&count, &position, 1, 12);
        NotationPicture(d, out + "/insert-bars" + suffix);
    }
    {
        DlgInsertBars1 d(1);
        NotationPicture(d, out + "/insert-bars-staff" + suffix);
    }
    {
        GoToTarget target{0, 12};
        DlgGoTo d(&target);
        NotationPicture(d, out + "/go-to" + suffix);
    }
    {
        int index = 0;
        DlgGenericRadio d(&index, "Split voice", "into &2 Voices|into &3 Voices", "Split the voice:");
        NotationPicture(d, out + "/radio-choice" + suffix);
    }
    {
        ZoomManager zoom;
        DlgZoom d(&zoom);
        NotationPicture(d, out + "/zoom" + suffix);
    }
    {
        DlgChordMetric d(doc.GetPiece(0));
        NotationPicture(d, out + "/chord-metric" + suffix);
    }
    {
        DlgDocSettings d(&doc);
        NotationPicture(d, out + "/doc-settings" + suffix);
    }
    {
        DlgPlayCursor d;
        NotationPicture(d, out + "/play-cursor" + suffix);
    }
    for (int page : {0, 2, 6}) {
        TimeSignatureDialogPage() = page;
        DlgTimeSignature d(page == 6 ? Meter(8, 2, 8, 3, 8, 3, 4) : Meter(1, 3, 4, 4, 4, 4, 4), 0);
        NotationPicture(d, out + "/time-signature-" + std::to_string(page) + suffix);
    }
    TimeSignatureDialogPage() = 0;
    {
        doc._docAuthor = "J. Ph. Rameau";
        DlgDocInfo d(&doc);
        NotationPicture(d, out + "/doc-info" + suffix);
    }
    {
        // The developer's snippet button and script tab.
        AppSettings::_upd3 = AppSettings::_upd15 = true;
        if (ovGetApp())
            ovGetApp()->_extendedFunctions = true;
        DlgDocInfo d(&doc);
        NotationPicture(d, out + "/doc-info-developer" + suffix);
        AppSettings::_upd3 = AppSettings::_upd15 = false;
        if (ovGetApp())
            ovGetApp()->_extendedFunctions = false;
    }
    {
        doc._partExtraction.ResetFromDocument(doc);
        DlgPartExtraction d(doc.GetPiece(2), &doc._partExtraction.GetPart(0), &doc._partExtraction.GetSettings(0));
        NotationPicture(d, out + "/part-extraction" + suffix);
    }
    {
        DlgDocContent d(doc);
        NotationPicture(d, out + "/doc-content" + suffix);
        DocContentRow row;
        row.invisible = 1;
        DlgVLProperties properties(row);
        NotationPicture(properties, out + "/doc-content-properties" + suffix);
    }
    {
        RectBase rect;
        DlgRect d(&rect);
        NotationPicture(d, out + "/rectangle" + suffix);
    }
    {
        ButtonRect button;
        button._e = CPoint(1200, 1200);
        DlgButtonRect d(&button);
        NotationPicture(d, out + "/button-shape" + suffix);
    }
    {
        BitmapShape picture;
        picture.file = "/home/user/Pictures/cover.png";
        DlgImage d(&picture);
        NotationPicture(d, out + "/picture" + suffix);
    }
    const struct
    {
        int page;
        const char* name;
    } engravingPages[] = {{DlgEngravingOptions::kPageStaves, "staves"},
                          {DlgEngravingOptions::kPageClefMeterKey, "clef-meter-key"},
                          {DlgEngravingOptions::kPagePartNames, "part-names"},
                          {DlgEngravingOptions::kPageEmptyStaves, "empty-staves"},
                          {DlgEngravingOptions::kPageRests, "rests"},
                          {DlgEngravingOptions::kPageChordSymbols, "chord-symbols"},
                          {DlgEngravingOptions::kPageNoteHeads, "note-heads"},
                          {DlgEngravingOptions::kPageComment, "comment"}};
    for (const auto& page : engravingPages) {
        DlgEngravingOptions d(*doc.GetPiece(2), page.page);
        NotationPicture(d, out + "/engraving-" + page.name + suffix);
    }
    for (int page : {0, 1}) {
        DlgLinebreaks d(*doc.GetPiece(0), page);
        NotationPicture(d, out + (page ? "/line-formatting-indentation" : "/line-formatting-breaks") + suffix);
    }
    {
        DlgLinebreaks_ d(*doc.GetPiece(0), -1);
        NotationPicture(d, out + "/line-formatting-side-by-side" + suffix);
    }
    {
        DlgFixing d(*doc.GetPiece(0));
        NotationPicture(d, out + "/locking" + suffix);
    }
    {
        DlgFixing1 d(*doc.GetPiece(0));
        NotationPicture(d, out + "/fixing-linebreaks" + suffix);
    }
    {
        DlgDocFixing d(doc);
        NotationPicture(d, out + "/document-locking" + suffix);
    }
    {
        DlgScoreStyle1 d;
        NotationPicture(d, out + "/score-style-draft" + suffix);
    }
    {
        DlgTest10 d;
        NotationPicture(d, out + "/test-listbox" + suffix);
    }
    {
        DlgPiecePosition d(*doc.GetPiece(1));
        NotationPicture(d, out + "/piece-placement" + suffix);
    }
    {
        DlgCreateTableOfContents d(doc);
        NotationPicture(d, out + "/table-of-contents" + suffix);
    }
    {
        DlgJoinPieces d(doc);
        NotationPicture(d, out + "/join-pieces" + suffix);
    }
    {
        std::string bars = "12,30";
        int remove = 1;
        DlgSplitPiece d(*doc.GetPiece(0), bars, remove);
        NotationPicture(d, out + "/split-piece" + suffix);
    }
    {
        DlgBookView d;
        NotationPicture(d, out + "/page-view" + suffix);
    }
    {
        DlgGrid d(doc);
        NotationPicture(d, out + "/grid" + suffix);
    }
    {
        std::vector<signed char> tuning = {40, 45, 50, 55, 59, 64};
        int capo = 0;
        DlgTuning d(tuning, capo);
        NotationPicture(d, out + "/string-tuning" + suffix);
    }
    {
        DlgStaffSelection d(doc.GetPiece(2));
        NotationPicture(d, out + "/staff-visibility" + suffix);
    }
    {
        DlgMusicSymbol d;
        NotationPicture(d, out + "/music-symbol" + suffix);
    }
    {
        LineBase line;
        line.SetDashStyle(5);
        line.end = LineBase::CLOSEDARROW;
        DlgLine d(&line);
        NotationPicture(d, out + "/line" + suffix);
    }
    {
        GlissandoLine line;
        DlgGlissandoLine d(&line);
        NotationPicture(d, out + "/glissando-line" + suffix);
    }
    {
        PedalLine line(nullptr);
        DlgPedalLine d(&line);
        NotationPicture(d, out + "/pedal-line" + suffix);
    }
    {
        std::vector<int> counts(128, 0);
        counts[36] = counts[38] = counts[42] = 1;
        DlgDrumSound d(counts, 1, nullptr);
        NotationPicture(d, out + "/drum-sounds" + suffix);
    }
    {
        std::vector<int> counts(128, 0);
        counts[35] = 2;
        counts[42] = 3;
        counts[46] = 1;
        counts[49] = 1;
        DlgDrumSound d(counts, 3, nullptr);
        NotationPicture(d, out + "/drum-sounds-filter" + suffix);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string out = std::filesystem::absolute(argc > 1 ? argv[1] : ".").string();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    InstallWindowServices();
    InstallModelServices();
    ovDialog::SetPositionsFolder(out);
    Doc doc;
    if (ReadOxelText(doc, kPictureScore, false) < 0) {
        std::fprintf(stderr, "the score of the pictures did not read\n");
        return 1;
    }
    doc.GetPiece(2)->GetStaff(1)->SetTranspositionRaw(Interval(1, 0, -1));
    // The instrument definitions and ensembles, read from a copy in the
    // output folder, where the wizard also looks for its favourites.
    const char* data = std::getenv("TAVRIN_DATA_DIR");
    const std::filesystem::path config = std::filesystem::path(data ? data : "data") / "Config";
    for (const char* name : {"instruments.lua", "ensembles.lua"})
        std::filesystem::copy_file(config / name, std::filesystem::path(out) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(out);
    TheInstrumentTable().LoadFile("instruments.lua");
    TheEnsembleList().LoadFile("ensembles.lua");
    SetLanguage(0);
    NotationDialogs(doc, out, "en");
    SetLanguage(1);
    NotationDialogs(doc, out, "de");
    return 0;
}
