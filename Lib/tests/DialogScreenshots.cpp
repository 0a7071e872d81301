// DialogScreenshots.cpp: a picture of a dialog built from its template, with
// the standard frame, a tab control, group box, edits, radios, a check box, a
// drop list and the button row, for a person to look at
// (scripts/screenshots-dialog); not a test.
#include "Lib/Dialog.h"
#include "Lib/ODButton.h"
#include "Lib/ToolWindow.h"
#include "Lib/WinMaker.h"
#include "Lib/WindowServices.h"

#include <QApplication>
#include <QTimer>

#include <clocale>

#include <cstdio>
#include <string>

class DlgPageFormat : public TDialog<DlgPageFormat>
{
public:
    explicit DlgPageFormat(std::string out) : _out(std::move(out))
    {
        _resizable = true;
        Init("Page format");
        SetHelpTopic("Dialog Seitenlayout");
    }

    bool OnInitDialog() override
    {
        BeginLayout();
        ovTabControl* tabs = AddTabControl("tabs", "", {0, 1, 0, 0});
        TabPageBuilder pages(*this, tabs);
        BeginZBox(1, 1);
        pages.AddPage("Paper");
        BeginVBox(10, 10);
        BeginGroupVBox("Size", {0, 1, 0, 0});
        BeginHBox(0, 10);
        AddLabeledEditWithUnit("width", "Width:", "mm", 70, 0);
        AddSpace(12, 0);
        AddLabeledEditWithUnit("height", "Height:", "mm", 70, 0);
        EndBox();
        AddSpace(6, 0);
        BeginHBox(0, 10);
        AddStatic("", "Preset:", {});
        AddSpace(6, 0);
        ovComboBox1* presets = AddDropList("preset", "", {120, 1, 200, 0});
        presets->AddString("A4");
        presets->AddString("Letter");
        presets->SetCurSel(0);
        EndBox();
        EndTwoBoxes();
        AddSpace(8, 0);
        BeginGroupVBox("Orientation", {0, 1, 0, 0});
        AddRadioGroup("orientation", "&Portrait|&Landscape", {});
        EndTwoBoxes();
        AddSpace(8, 0);
        AddCheckbox("facing", "&Facing pages", {});
        EndBox();
        pages.AddPage("Margins");
        BeginVBox(10, 10);
        AddLabeledEdit("top", "Top:", 60, 0);
        EndBox();
        EndBox();
        EndLayout();
        return ovDialog::OnInitDialog();
    }

    void DataExchange() override
    {
        ExchangeHundredths("width", _width);
        ExchangeHundredths("height", _height);
        ExchangeRadio("orientation", _orientation, 2);
        ExchangeCheck("facing", _facing);
    }

    std::string _out;
    int _width = 21000;
    int _height = 29700;
    int _orientation = 0;
    int _facing = 1;
};

// A small tool window with owner-drawn group buttons and an info heading.
class VoicePanel : public ToolWinController, public WindowManager
{
public:
    bool OnCreate(CREATESTRUCT* create) override
    {
        ToolWinController::OnCreate(create);
        _window = _h;
        _buttonKind = 0;
        BeginLayout();
        BeginVBox(10, 10);
        AddInfoButton("head", "Voices", {0, 1, 24, 0});
        AddSpace(6, 0);
        BeginHBox(0, 10);
        AddSpace(6, 0);
        for (const char* v : {"1", "2", "3", "4"})
            AddGroupTextButton(std::string("v") + v, v, {30, 0, 26, 0}, "voice");
        AddSpace(6, 0);
        EndBox();
        AddSpace(6, 0);
        EndBox();
        Layout();
        SetGroupSelection("voice", 1);
        return true;
    }
    bool OnSize(int width, int height, int) override
    {
        if (Root())
            Relayout(width, height);
        return true;
    }
};

class MainHost : public WinController
{
};

bool Save(HWND h, const std::string& file)
{
    ovWindow window(h);
    std::string error;
    if (!GrabWindowPicture(&window, file, &error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

// Pictures of a tool window floating, then docked into its owner.
void ToolWindowPictures(const std::string& out)
{
    WindowClassDef def("ScreenshotMainClass", nullptr);
    def.SetBackgroundRGB(250, 250, 245);
    def.Register();
    MainHost host;
    WinMaker maker("ScreenshotMainClass", nullptr);
    maker.SetPosition(40, 40);
    maker.SetSize(420, 220);
    maker.ModifyStyle(0, WS_VISIBLE);
    ovWindow main(maker.Create(&host, "Main"));
    ToolWindow tool("VoiceWindow");
    tool.SetDocked(false);
    tool.SetFloatingPosition(500, 80);
    tool.Create(&main, "Voices", new VoicePanel);
    tool.SetClientSize(170, 76);
    tool.InitialDisplay();
    QCoreApplication::processEvents();
    Save(tool.Handle(), out + "/toolwindow-floating.png");
    tool.ToggleDock();
    tool.MoveTo(12, 12);
    QCoreApplication::processEvents();
    Save(main.Handle(), out + "/toolwindow-docked.png");
}

int main(int argc, char** argv)
{
    std::string out = argc > 1 ? argv[1] : ".";
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    InstallWindowServices();
    DlgPageFormat dialog(out);
    ovDialog::SetPositionsFolder(out);
    QTimer::singleShot(300, [&] {
        ovWindow window = dialog.GetWindow();
        std::string file = out + "/dialog-page-format.png";
        std::string error;
        if (GrabWindowPicture(&window, file, &error))
            std::printf("%s\n", file.c_str());
        else
            std::fprintf(stderr, "%s\n", error.c_str());
        dialog.EndDialog(0);
    });
    dialog.DoModal();
    ToolWindowPictures(out);
    return 0;
}
