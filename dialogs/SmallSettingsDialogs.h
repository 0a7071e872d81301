// SmallSettingsDialogs.h: small dialogs each opened by one command: the
// zoom step of a score window, the chord symbols' index and font, the
// document's page filling, the playback display options, and two drafts
// that change nothing (a page list of engraving settings, a developer's
// list test). None of them records an undo step.
#pragma once

#include "Lib/Dialog.h"
#include "text/TextFont.h"

#include <string>

class Doc;
class Piece;
class ZoomManager;

class DlgZoom : public TDialog<DlgZoom>
{
public:
    explicit DlgZoom(ZoomManager* zoom);
    bool OnInitDialog() override;
    void DataExchange() override;

    // The row text of a factor: the percentage rounded to a multiple of 5.
    static std::string StepText(double factor);

private:
    ZoomManager* _zoom;
};

class DlgChordMetric : public TDialog<DlgChordMetric>
{
public:
    // The chord symbols' style in the document's display order.
    static constexpr int kChordStyle = 25;

    explicit DlgChordMetric(Piece* piece);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

private:
    Piece* _piece;
    TextFont _oldFont;
    TextFont _font;
};

class DlgDocSettings : public TDialog<DlgDocSettings>
{
public:
    explicit DlgDocSettings(Doc* doc);
    bool OnInitDialog() override;
    void DataExchange() override;

private:
    Doc* _doc;
};

class DlgPlayCursor : public TDialog<DlgPlayCursor>
{
public:
    DlgPlayCursor();
    bool OnInitDialog() override;
    void DataExchange() override;
};

// A draft of a page-list dialog of engraving settings: two pages shown by
// the list on the left; nothing is loaded or stored.
class DlgScoreStyle1 : public TDialog<DlgScoreStyle1>
{
public:
    DlgScoreStyle1();
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;
    int VisiblePage() const { return _visiblePage; }

private:
    void ShowStylePage(int page);
    int _visiblePage = 0;
};

// A developer's test of drop lists and a picture: OK lays the dialog out
// again and leaves it open, Cancel closes it.
class DlgTest10 : public TDialog<DlgTest10>
{
public:
    DlgTest10();
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;
    int Layouts() const { return _layouts; }

private:
    int _layouts = 0;
};

// "Dlg_TestDialog1": the save question of the document, whose answer is
// not used; returns the answer (IDYES, IDNO, IDCANCEL).
int RunSaveQuestionTest(const std::string& documentName);
