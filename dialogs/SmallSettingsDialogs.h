// SmallSettingsDialogs.h: small dialogs each opened by one command: the
// zoom step of a score window, the chord symbols' index and font, the
// document's page filling, and the playback display options. None of them
// records an undo step.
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
