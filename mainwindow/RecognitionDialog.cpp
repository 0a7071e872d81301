// RecognitionDialog.cpp: the recognition dialog, the engine's start, its
// progress lines and the options dialog.
#include "mainwindow/RecognitionDialog.h"

#include "Lib/Controls.h"
#include "Lib/LayoutBuilder.h"
#include "Lib/WinHandles.h"
#include "core/app/Output.h"
#include "core/files/FileUtils.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "document/Doc.h"
#include "files/FileLoadInfo.h"
#include "layout/shapes/PictureShapes.h"
#include "layout/shapes/VShape.h"
#include "mainwindow/MainCommandPool.h"
#include "platform/UiServices.h"

#include <algorithm>

namespace {

constexpr WPARAM kEngineTimer = 7;
constexpr unsigned kEngineInterval = 50;

const char* const kLanguagesShown[] = {"D\xE4nisch", "Holl\xE4ndisch", "Englisch", "Franz\xF6sisch",
                                       "Deutsch", "Italienisch", "Lateinisch", "Spanisch"};

void ExchangeFlag(WindowManager& w, const char* name, bool& flag)
{
    int value = flag ? 1 : 0;
    w.ExchangeCheck(name, value);
    flag = value != 0;
}

} // namespace

void ShowRunBruskWarning(const std::string& text)
{
    TheUi().ShowMessage(text, "Warning from RunBrusk", MessageButtons::Ok, MessageIcon::Information,
                        MessageAnswer::Ok);
}

DlgRunOMR::DlgRunOMR(const std::string& imagePath)
    : _engine(RecognitionEngine::FromSettings()), _image(imagePath), _result(RecognitionResultPath(imagePath))
{
    SetTitle("Notenerkennung");
    _buttonKind = 0;
    _settings.Init();
    _settings.Load();
    BuildTemplate();
}

DlgRunOMR::~DlgRunOMR() = default;

bool DlgRunOMR::OnInitDialog()
{
    BeginLayout();
    {
        FrameScope frame(*this, 17, 17);
        {
            BeginGridBox(2, 1, 0);
            BoxScope grid(*this);
            AddStatic("", "Bilddatei: ", {});
            AddStatic("dat", "", {200, 1, 10, 0});
            AddStatic("", "XML-Datei: ", {});
            AddStatic("xml", "", {200, 1, 10, 0});
        }
        AddSpace(10, 0);
        // An empty information strip between the paths and the progress.
        AddInfoButton("", "", {120, 0, 10, 0});
        AddSpace(10, 0);
        {
            BeginGridBox(2, 1, 0);
            BoxScope grid(*this);
            AddStatic("percent", "Prozent: ", {});
            AddStatic("pgs", std::string(15, ' '), {});
            AddStatic("", "", {});
            AddStatic("err", "", {200, 1, 10, 0});
        }
        for (const char* name : {"opt", "act"}) {
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddSpace(0, 1);
            AddButton(name, name[0] == 'o' ? "Optionen..." : "Start", {70, 0, 25, 0});
            AddSpace(0, 1);
        }
    }
    EndLayout();
    const bool result = ovDialog::OnInitDialog();
    GetControl("dat")->SetText(_image);
    GetControl("xml")->SetText(_result);
    GetControl("percent")->Show(false);
    return result;
}

bool DlgRunOMR::OnCommand(int id, int notifyCode)
{
    if (id == GetId("opt")) {
        EditOptions();
        return true;
    }
    if (id == GetId("act")) {
        switch (_stage) {
        case kBefore:
            GetControl("percent")->Show(true);
            GetButton("act")->SetText("Abbrechen");
            StartEngine();
            break;
        case kRunning:
            OnCancel();
            break;
        case kDone:
            Finish(1);
            break;
        }
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

void DlgRunOMR::OnCancel()
{
    Finish(0);
}

void DlgRunOMR::Finish(int result)
{
    // The timer belongs to this window: it must not fire once the dialog is
    // gone. The engine is our own child: ending the dialog ends it.
    KillTimer(GetWindow().Handle(), kEngineTimer);
    _process.Stop();
    EndDialog(result);
}

void DlgRunOMR::EditOptions()
{
    DlgBruskOptions options(_settings);
    if (options.DoModal(GetWindow()) == 1)
        _settings.Save();
}

void DlgRunOMR::StartEngine()
{
    _stage = kRunning;
    const std::string failed = _settings.WriteEngineConfig(_engine.configPath, _engine.errorLog);
    if (!failed.empty()) {
        ShowRunBruskWarning(failed);
        return;
    }
    IoError error;
    if (!_process.Start(_engine.program, _engine.Arguments(_image, _result), &error)) {
        ShowRunBruskWarning(error.Text());
        return;
    }
    GetWindow().SetTimer(kEngineTimer, kEngineInterval);
}

bool DlgRunOMR::OnTimer(WPARAM id)
{
    if (id != kEngineTimer)
        return ovDialog::OnTimer(id);
    Poll();
    return true;
}

void DlgRunOMR::Poll()
{
    const bool running = _process.Running();
    for (const std::string& line : _process.ReadLines())
        if (_progress.Apply(line)) {
            ShowProgress();
            if (_progress.finished && _stage != kDone)
                SetContinueCaption();
        }
    if (!running)
        KillTimer(GetWindow().Handle(), kEngineTimer);
}

void DlgRunOMR::ShowProgress()
{
    GetControl("pgs")->SetText(_progress.percentText);
    GetControl("err")->SetText(_progress.errorText);
}

void DlgRunOMR::SetContinueCaption()
{
    _stage = kDone;
    GetButton("act")->SetText("Weiter");
}

DlgBruskOptions::DlgBruskOptions(RecognitionSettings& settings) : _s(settings)
{
    SetTitle("Einstellungen f\xFCr Notenerkennung");
    BuildTemplate();
}

bool DlgBruskOptions::OnInitDialog()
{
    BeginLayout();
    {
        BeginGroupVBox("Symbol-Varianten:", {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        AddCheckbox("old", "Symbole im alten Stil", {});
        AddCheckbox("ell", "Elliptische Notenk\xF6pfe (Halbe)", {});
        AddCheckbox("thn", "D\xFCnne Balken", {});
    }
    {
        BeginGroupVBox("Erkennung:", {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        AddCheckbox("gra", "Lese Vorschlagsnoten", {});
        AddCheckbox("lyr", "Lese Lyrics", {});
        AddCheckbox("txt", "Lese sonstige Texte und Akkorde", {});
        AddStatic("", "Zeichensatz", {});
        AddCheckbox("cnum", "Ziffern und weitere Zeichen", {});
        AddCheckbox("csym", "Symbole", {});
        AddCheckbox("cger", "deutsche Sonderzeichen", {});
        AddCheckbox("cfra", "franz\xF6sische Sonderzeichen", {});
        AddCheckbox("cita", "italienische Sonderzeichen", {});
        AddCheckbox("cspa", "spanische Sonderzeichen", {});
        ovComboBox1* languages = AddDropList("lng", "", {});
        for (const char* name : kLanguagesShown)
            languages->AddString(name);
        BeginGridBox(2, 1, 0);
        BoxScope grid(*this);
        AddStatic("", "Anzahl polyphone Stimmen (max.)", {});
        AddEdit("voic", "", {});
    }
    {
        BeginGroupVBox("Stimm-Analyse (rhythm.):", {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        AddCheckbox("trip", "Triolen-Analyse", {});
        AddStatic("", "Rhythmus-Kontrolle", {});
        AddRadioGroup("rcnt", "streng|normal|gro\xDFz\xFCgig|sehr gro\xDFz\xFCgig", {});
        AddCheckbox("part", "rhythm_partialvoices", {});
    }
    {
        BeginGroupVBox("MusicXML:", {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        AddCheckbox("xsys", "Zeilenaufteilung", {});
        AddCheckbox("xpag", "Seitenaufteilung", {});
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgBruskOptions::DataExchange()
{
    ExchangeFlag(*this, "old", _s.oldesymbols);
    ExchangeFlag(*this, "ell", _s.ellipseheads);
    ExchangeFlag(*this, "gra", _s.gracenotes);
    ExchangeFlag(*this, "thn", _s.thinbeams);
    ExchangeFlag(*this, "lyr", _s.readlyrics);
    ExchangeFlag(*this, "txt", _s.readstext);
    ExchangeFlag(*this, "trip", _s.rhythm_lookfortriplets);
    ExchangeInt("voic", _s.rhythm_maxvoices);
    int partial = _s.rhythm_partialvoices;
    ExchangeCheck("part", partial);
    _s.rhythm_partialvoices = partial;
    ExchangeFlag(*this, "xsys", _s.mxml_systembreaks);
    ExchangeFlag(*this, "xpag", _s.mxml_pagebreaks);
    ExchangeFlag(*this, "cnum", _s._charNumbers);
    ExchangeFlag(*this, "csym", _s._charExtra);
    ExchangeFlag(*this, "cger", _s._charGerman);
    ExchangeFlag(*this, "cfra", _s._charFrench);
    ExchangeFlag(*this, "cita", _s._charItalian);
    ExchangeFlag(*this, "cspa", _s._charSpanish);
    ExchangeRadio("rcnt", _s.rhythm_level, 4);
    auto* languages = dynamic_cast<ovComboBox1*>(GetControl("lng"));
    if (languages && Mode(0) == 2)
        _s.lyriclanguage = std::max(0, languages->GetCurSel());
    else if (languages)
        languages->SetCurSel(_s.lyriclanguage);
    // The partial voices follow the rhythm level, whatever the box said.
    if (Mode(0) == 2)
        _s.DeriveRhythmFlags();
}

bool ImportRecognitionResult(const std::string& imagePath, MainCommandPool& pool)
{
    DlgRunOMR dialog(imagePath);
    if (dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner))) != 1)
        return false;
    if (!FileExist(dialog.ResultPath())) {
        ShowRunBruskWarning("XML-Datei nicht gefunden");
        return false;
    }
    return pool.LoadDocument(FileLoadInfo(dialog.ResultPath()));
}

std::string FirstBitmapPath(Doc& doc)
{
    for (int i = 0; i < doc.NumVListElements(); ++i) {
        auto* element = dynamic_cast<VShape*>(doc.GetVListElement(i));
        auto* picture = element ? dynamic_cast<BitmapShape*>(element->GetShape()) : nullptr;
        if (!picture)
            continue;
        // The file where the picture was found, else its stored name.
        picture->ResolveFile(false);
        return picture->_loadName.empty() ? picture->GetFileName() : picture->_loadName;
    }
    return {};
}

void StartRecognition(MainCommandPool& pool)
{
    const std::string image = FirstBitmapPath(pool.GetDoc());
    if (image.empty()) {
        ShowMessage(_7_("No bitmap found", "Keine Bitmap gefunden!", "", "", "", "", ""));
        return;
    }
    ImportRecognitionResult(image, pool);
}
