// FormattedPiece.h: a document read from Oxel text with its first piece formatted
// into systems, and the view settings the drawing reads kept and put back.
#pragma once

#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "testing/RecordingUi.h"
#include "text/MusicFontManager.h"
#include "text/TextFontManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

struct FormattedPiece
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    std::unique_ptr<Doc> doc = std::make_unique<Doc>();

    explicit FormattedPiece(const std::string& text)
    {
        SetLanguage(0);
        if (text.empty())
            return;
        EXPECT_EQ(ReadOxelText(*doc, text, true), DocParser::kReadToEnd) << text;
        Piece& p = *doc->GetPiece(0);
        p.SetUpdateFlags(Piece::kAllFormatting);
        p.Format();
        p.FormatToLines();
    }
    Piece& P() { return *doc->GetPiece(0); }
    SystemLine& System(int i) { return *P().GetLayout().GetSystem(i); }
};

// Formats the piece into systems again: `bars` bars to a system when above 0, else by the
// piece's own line breaking.
inline void FormatWithBarsPerLine(Piece& piece, int bars)
{
    if (bars > 0) {
        piece._lineBreakMode = 2;
        piece._barsPerLine = bars;
    }
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.Format();
    piece.FormatToLines();
}

// Keeps the view settings the drawing reads and puts them back.
struct ViewSettings
{
    bool printed = AppSettings::_displayAsPrinted, fill = AppSettings::_barFillControl,
         names = AppSettings::_showStaffNames, broken = AppSettings::_showBrokenPieces,
         content = AppSettings::_dontDrawBarcontent, play = AppSettings::_playShowPosition,
         playBar = AppSettings::_playShowBar, playCursor = AppSettings::_playShowCursor,
         invert = AppSettings::_playInvertCursor;
    ~ViewSettings()
    {
        AppSettings::_dontDrawBarcontent = content;
        AppSettings::_displayAsPrinted = printed;
        AppSettings::_barFillControl = fill;
        AppSettings::_showStaffNames = names;
        AppSettings::_showBrokenPieces = broken;
        AppSettings::_playShowPosition = play;
        AppSettings::_playShowBar = playBar;
        AppSettings::_playShowCursor = playCursor;
        AppSettings::_playInvertCursor = invert;
    }
};

// Draws as the page painter does: the text fonts made for the device's scale and the music
// font set to it before, the text fonts deleted after. A text font keeps the size it was
// made at until it is deleted, so a drawing that leaves its fonts behind gives the next
// drawing at another zoom text of the wrong size.
struct PaintingScale
{
    explicit PaintingScale(float scale)
    {
        TheTextFontManager().DeleteGdiFonts();
        TheTextFontManager().CreateGdiFonts(scale);
        TheMusicFontManager().SetScale(scale);
    }
    ~PaintingScale() { TheTextFontManager().DeleteGdiFonts(); }
    PaintingScale(const PaintingScale&) = delete;
    PaintingScale& operator=(const PaintingScale&) = delete;
};

// A piece formatted `bars` bars to a system and drawn as printed; the view settings are put
// back afterwards, and no text fonts are left made at a zoom for the next test.
struct PrintedPiece : FormattedPiece
{
    ViewSettings keep;
    PrintedPiece(const std::string& text, int bars) : FormattedPiece(text)
    {
        TheTextFontManager().DeleteGdiFonts();
        AppSettings::_displayAsPrinted = true;
        FormatWithBarsPerLine(P(), bars);
        doc->Reformat();
    }
    ~PrintedPiece() { TheTextFontManager().DeleteGdiFonts(); }
};
