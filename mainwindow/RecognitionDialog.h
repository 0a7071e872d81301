// RecognitionDialog.h: the dialog that runs the outside recognition engine on
// a scanned page and follows its progress, and the dialog of its options.
#pragma once

#include "Lib/Dialog.h"
#include "interchange/export/Recognition.h"
#include "platform/Process.h"

#include <string>

class Doc;
class MainCommandPool;

class DlgRunOMR : public TDialog<DlgRunOMR>
{
public:
    explicit DlgRunOMR(const std::string& imagePath);
    ~DlgRunOMR() override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;
    bool OnTimer(WPARAM id) override;
    void OnCancel() override;

    const std::string& ImagePath() const { return _image; }
    const std::string& ResultPath() const { return _result; }
    const RecognitionProgress& Progress() const { return _progress; }
    RecognitionSettings& Settings() { return _settings; }
    // The engine's place; FromSettings unless a caller sets another.
    RecognitionEngine _engine;

private:
    void StartEngine();
    void EditOptions();
    void Poll();
    void ShowProgress();
    void SetContinueCaption();
    void Finish(int result);

    std::string _image;
    std::string _result;
    RecognitionSettings _settings;
    RecognitionProgress _progress;
    ChildProcess _process;
    enum Stage { kBefore, kRunning, kDone } _stage = kBefore;
};

class DlgBruskOptions : public TDialog<DlgBruskOptions>
{
public:
    explicit DlgBruskOptions(RecognitionSettings& settings);
    bool OnInitDialog() override;
    void DataExchange() override;

private:
    RecognitionSettings& _s;
};

// The warning box of the recognition ("Warning from RunBrusk").
void ShowRunBruskWarning(const std::string& text);

// Runs the recognition dialog on the image; after "Weiter" the result file is
// loaded as the document. False when nothing was loaded.
bool ImportRecognitionResult(const std::string& imagePath, MainCommandPool& pool);

// The file of the document's first bitmap picture; "" when it has none.
std::string FirstBitmapPath(Doc& doc);
// "StartOMR": the recognition of the document's first picture; without one
// the message "No bitmap found".
void StartRecognition(MainCommandPool& pool);
