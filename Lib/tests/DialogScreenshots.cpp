// DialogScreenshots.cpp: a picture of a dialog built from its template, with
// the standard frame, a tab control, group box, edits, radios, a check box, a
// drop list and the button row, for a person to look at
// (scripts/screenshots-dialog); not a test.
#include "Lib/Dialog.h"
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
    return 0;
}
