// DialogPictures.cpp: pictures of the program's dialogs for a person to look
// at, one PNG per dialog and language (scripts/screenshots-program-dialogs);
// not a test.
#include "Lib/Dialog.h"
#include "commands/ModelServices.h"
#include "Lib/WindowServices.h"
#include "core/text/Language.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/BatchDialog.h"
#include "dialogs/CrashDialog.h"
#include "dialogs/DebugDialogs.h"
#include "dialogs/GraphicExportDialogs.h"
#include "dialogs/HtmlExportDialogs.h"
#include "dialogs/JumpListDialog.h"
#include "dialogs/OptionsDialogs.h"
#include "dialogs/PictureListDialog.h"
#include "dialogs/SnapshotListDialog.h"
#include "dialogs/TextListDialog.h"
#include "dialogs/TextStyleDialog.h"
#include "dialogs/BugReportDialogs.h"
#include "dialogs/ListDialogs.h"
#include "dialogs/ReportDialogs.h"
#include "core/files/RecentFiles.h"
#include "dialogs/FrameStyleDialogs.h"
#include "dialogs/QuickTextDialogs.h"
#include "Lib/widgets/DlgAddEntry.h"
#include "text/QuickTexts.h"
#include "text/TextFrame.h"
#include "text/TextStyleManager.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "testing/RecordingUi.h"
#include "dialogs/OxelExportDialog.h"
#include "document/Doc.h"
#include "layout/shapes/SnapShapes.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/PrintDialogs.h"

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>

namespace {

// Opens the dialog, grabs it once it stands and closes it.
void Picture(ovDialog& dialog, const std::string& file)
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

void AllDialogs(const std::string& out, const std::string& language)
{
    const std::string suffix = "-" + language + ".png";
    {
        const char* text = "The file was changed by another program.\nLoad it again?";
        DlgMessage d("Tavrin", text, 3, 2);
        Picture(d, out + "/message-question" + suffix);
    }
    {
        DlgMessage d(kErrorCaption, "Bar 12 of staff 3 cannot be read.", 4, 3);
        Picture(d, out + "/message-error" + suffix);
    }
    {
        DlgUpdate d("Tavrin", "A new version is ready.\nDo you want to install it now?", 3);
        Picture(d, out + "/update" + suffix);
    }
    {
        DlgNews d;
        Picture(d, out + "/news" + suffix);
    }
    {
        DlgLanguage d;
        Picture(d, out + "/language" + suffix);
    }
    {
        DlgInstallationError d("The main window could not be made.");
        Picture(d, out + "/installation-error" + suffix);
    }
    {
        DlgAbout d;
        Picture(d, out + "/about" + suffix);
    }
    PrintSettings settings;
    settings.SelectPrinter(kPdfPrinterName);
    std::vector<int> numbers(12);
    std::iota(numbers.begin(), numbers.end(), 1);
    settings.SetDocument("Score", numbers, CPoint(21000, 29700), "");
    settings.ComputeBookletOrder();
    {
        DlgPrint d(settings);
        Picture(d, out + "/print" + suffix);
    }
    {
        DlgCalibration d(settings);
        Picture(d, out + "/calibration" + suffix);
    }
    {
        DlgCrash d("OnLButtonDown", "exception:vector::_M_range_check", "TNoteTool");
        Picture(d, out + "/crash" + suffix);
    }
    {
        DlgDebug d;
        Picture(d, out + "/debug" + suffix);
    }
    for (int page : {0, 4, 8, 9}) {
        std::string font = "Tavrin";
        bool keep = false;
        DlgTestOptions::SetLastPage(page);
        DlgTestOptions d(font, keep);
        Picture(d, out + "/tester-options-" + std::to_string(page) + suffix);
    }
    {
        DlgOptions d;
        Picture(d, out + "/options" + suffix);
    }
    {
        Doc doc;
        DlgPath d(doc);
        Picture(d, out + "/load-folders" + suffix);
    }
    {
        BatchJobChoice job;
        job.root = "/home/anna/Scores/";
        DlgBatch d(job);
        Picture(d, out + "/batch" + suffix);
    }
    {
        SnapShape snap;
        DlgSnap d(snap, "/home/anna/Scores/Snapshots/", "Mass");
        Picture(d, out + "/snapshot-area" + suffix);
    }
    {
        int format = 3, dpi = 150;
        bool colour = true;
        DlgSnapSave d(format, colour, dpi, 4);
        Picture(d, out + "/snapshot-settings" + suffix);
    }
    {
        HTMLExportSettings html;
        DlgHTMLExport d(html, 4, "/home/anna/Scores");
        Picture(d, out + "/html-export" + suffix);
    }
    {
        HTMLExportSettings html;
        DlgHTMLSettings d(html, "/home/anna/Scores");
        Picture(d, out + "/html-settings" + suffix);
    }
    {
        std::vector<int> pages{1, 2};
        DlgHTMLPages d(pages, 6);
        Picture(d, out + "/html-pages" + suffix);
    }
    {
        // The piece loads the music font, which may be missing here: its
        // message goes nowhere.
        RecordingUi quiet;
        ScopedUi scoped(&quiet);
        Doc doc;
        auto made = std::make_unique<Piece>(&doc);
        made->_barList.AppendBars(8, Meter(1, 4, 4), Key(0));
        made->_barList.NumberBars();
        made->_playSettings.playRepeats = false;
        Piece* piece = doc.AddPiece(std::move(made));
        DlgJumpList d(*piece, 3);
        Picture(d, out + "/jump-commands" + suffix);

    }
    {
        Doc empty;
        DlgSnapTools d(empty);
        Picture(d, out + "/snapshot-list" + suffix);
        DlgImageTools pictures(empty);
        Picture(pictures, out + "/picture-list" + suffix);
        DlgTextTools texts(empty, {});
        Picture(texts, out + "/text-list" + suffix);
    }
    {
        RecordingUi quiet;
        ScopedUi scoped(&quiet);
        Doc doc;
        DlgTextStyles::RememberedIndex() = 1;
        DlgTextStyles d(doc);
        Picture(d, out + "/text-styles" + suffix);
        std::string name = "Chorus-1";
        std::uint8_t kind = 3;
        DlgNewStyle named(*doc._pTextStyles, name, kind);
        Picture(named, out + "/new-text-style" + suffix);
        DlgFrameSlots frames(doc);
        Picture(frames, out + "/frame-styles" + suffix);
        TextFrame box;
        box.frame = kFrameRBox;
        box.filled = true;
        box.hmargin = 120;
        DlgFrameStyle one(box);
        Picture(one, out + "/frame-style" + suffix);
        QuickTexts texts(doc._pTextStyles.get(), out + "/no-such-quicktext.lua");
        texts.AddByIndex("dolce", kQuickExpressionStyle, true);
        texts.AddByIndex("D.C. al Fine", kQuickRepeatStyle, true);
        texts.AddByIndex("pizz.", kQuickTechniqueStyle, true);
        texts.Sort();
        DlgQuickText list(doc, texts);
        Picture(list, out + "/quick-texts" + suffix);
        DlgAddEntry entry(doc._pTextStyles.get(), texts.Entries()[0]);
        Picture(entry, out + "/quick-text-entry" + suffix);
    }
    {
        RecordingUi quiet;
        ScopedUi scoped(&quiet);
        Doc doc;
        MailConfig account;
        account.host = "smtp.example.org";
        DlgMailConfig mail(account, "/home/anna/.config/tavrin/MailPassword");
        Picture(mail, out + "/mail-account" + suffix);
        DlgBugReport report(doc, account);
        Picture(report, out + "/bug-report" + suffix);
        const std::vector<std::string> lines{"Mass.tvn: 3 errors", "Requiem.tvn: ok"};
        DlgReport list(lines, "", true, true);
        Picture(list, out + "/report" + suffix);
        DlgReportEx written(lines, "/home/anna", "2 pictures written", "");
        Picture(written, out + "/report-files" + suffix);
        DlgFileList files({"/home/anna/Mass.tvn", "/home/anna/Requiem.tvn"});
        Picture(files, out + "/file-list" + suffix);
        std::string name = "File_Save", text;
        DlgCommandList commands(name, text, {{"File_Load", "Open..."}, {"File_Save", "Save"}});
        Picture(commands, out + "/command-list" + suffix);
        RecentFiles favorites(RecentFiles::Kind::Favorites, out);
        DlgFavorites favorite(favorites);
        Picture(favorite, out + "/favorites" + suffix);
    }
    {
        OxelExportOptions oxel;
        DlgOxelExport d(oxel);
        Picture(d, out + "/oxel-export" + suffix);
    }
    {
        GraphicExportSettings pictures;
        pictures.namePattern = "Mass page #.tvn";
        pictures.folder = "/home/anna/Scores/";
        pictures.pageCount = 12;
        DlgImageSave d(pictures, 3);
        Picture(d, out + "/page-pictures" + suffix);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string out = argc > 1 ? argv[1] : ".";
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    InstallWindowServices();
    InstallModelServices();
    ovDialog::SetPositionsFolder(out);
    SetLanguage(0);
    AllDialogs(out, "en");
    SetLanguage(1);
    AllDialogs(out, "de");
    return 0;
}
