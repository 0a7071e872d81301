// ScoreCommandTexts.cpp: the captions of the score window's commands for
// menus, tooltips and the command list. "$" in the English slot marks the
// key-navigation commands and "%" the internal and developer ones; their
// German slot holds the command's own name.
#include "document/Doc.h"
#include "mainwindow/DocController.h"

#include "core/diag/Trace.h"
#include "core/text/Language.h"

const char* DocController::GetDocControllerCommandText(int id)
{
    switch (id) {
    case 2: return _7_("Zoom in", "Darstellung vergr\xF6\xDF" "ern", "", "", "", "", "");
    case 3: return _7_("Zoom out", "Darstellung verkleinern", "", "", "", "", "");
    case 4: return _7_("Zoom to pagewidth", "Vergr\xF6\xDF" "erung an Seitenbreite anpassen", "", "", "", "", "");
    case 5: return _7_("Zoom to pageheight", "Vergr\xF6\xDF" "erung an Seitenh\xF6he anpassen", "", "", "", "", "");
    case 6: return _7_("Zoom to page", "Aktuelle Seite in Ganzseitensicht anzeigen", "", "", "", "", "");
    case 7:
    case 9: return _7_("Scroll up", "Scrolle nach oben", "", "", "", "", "");
    case 8:
    case 10: return _7_("Scroll down", "Scrolle nach unten", "", "", "", "", "");
    case 11: return _7_("Scroll one page up", "Scrolle eine Bilschirmseite nach oben", "", "", "", "", "");
    case 12: return _7_("Scroll one page down", "Scrolle eine Bildschirmseite nach unten", "", "", "", "", "");
    case 13: return _7_("Scroll left", "Scrolle nach links", "", "", "", "", "");
    case 14: return _7_("Scroll right", "Scrolle nach rechts", "", "", "", "", "");
    case 15: return _7_("Scroll one bar left", "Gehe um einen Takt nach links", "", "", "", "", "");
    case 16: return _7_("Scroll one bar right", "Gehe um einen Takt nach rechts", "", "", "", "", "");
    case 17: return _7_("Scroll to start of piece", "Gehe zum Angfang", "", "", "", "", "");
    case 18: return _7_("Scroll to end of piece", "Gehe zum Ende", "", "", "", "", "");
    case 19: return _7_("Scroll to start", "Gehe zum Angfang", "", "", "", "", "");
    case 20: return _7_("Scroll to end", "Gehe zum Ende", "", "", "", "", "");
    case 21: return _7_("$", "CmdCtrlRight", "", "", "", "", "");
    case 22: return _7_("$", "CmdCtrlLeft", "", "", "", "", "");
    case 23: return _7_("$", "CmdRight", "", "", "", "", "");
    case 24: return _7_("$", "CmdLeft", "", "", "", "", "");
    case 25: return _7_("$", "CmdCtrlNext", "", "", "", "", "");
    case 26: return _7_("$", "CmdCtrlPrev", "", "", "", "", "");
    case 27: return _7_("$", "CmdNext", "", "", "", "", "");
    case 28: return _7_("$", "CmdPrev", "", "", "", "", "");
    case 29: return _7_("$", "CmdHome", "", "", "", "", "");
    case 30: return _7_("$", "CmdEnd", "", "", "", "", "");
    case 31: return _7_("$", "CmdCtrlHome", "", "", "", "", "");
    case 32: return _7_("$", "CmdCtrlEnd", "", "", "", "", "");
    case 33: return _7_("$", "CmdSpace", "", "", "", "", "");
    case 34: return _7_("Go to next piece", "Zum folgenden St\xFC" "ck gehen", "", "", "", "", "");
    case 35: return _7_("Go to previous piece", "Zum vorigen St\xFC" "ck gehen", "", "", "", "", "");
    case 36: return _7_("Go to next piece", "Zum n\xE4" "chsten St\xFC" "ck gehen", "", "", "", "", "");
    case 37: return _7_("Go to previous piece", "Zum vorherigen St\xFC" "ck gehen", "", "", "", "", "");
    case 38: return _7_("Go to next document-part", "N\xE4" "chsten Teil des Dokuments anzeigen", "", "", "", "", "");
    case 39: return _7_("Go to previous document-part", "Vorigen Teil des Dokuments anzeigen", "", "", "", "", "");
    case 40: return _7_("Go to...", "Gehe zu...", "", "", "", "", "");
    case 43: return _7_("Go to last page", "Gehe zur letzten Seite", "", "", "", "", "");
    case 44: return _7_("Go to first page", "Gehe zur ersten Seite", "", "", "", "", "");
    case 45: return _7_("Go to next page", "Gehe zur n\xE4" "chsten Seite", "", "", "", "", "");
    case 46: return _7_("Go to previous page", "Gehe zur vorigen Seite", "", "", "", "", "");
    case 47: return _7_("Toggle scrollview/pageview", "Umschaltung zwischen St\xFC" "ck- und Seitenansicht", "", "",
                        "", "", "");
    case 48: return _7_("Scrollview", "Rollenansicht", "", "", "", "", "");
    case 49: return _7_("Pageview", "Seitenansicht", "", "", "", "", "");
    case 50: return _7_("Pageview horizontal", "Seitenansicht horizontal", "", "", "", "", "");
    case 51: return _7_("Pageview vertical", "Seitenansicht vertikal", "", "", "", "", "");
    case 52: return _7_("Pageview singlepage", "Seitenansicht einzeln", "", "", "", "", "");
    case 53: return _7_("%", "DumpViewStatus", "", "", "", "", "");
    case 54: return _7_("Toggle page-drawing single/double", "Umschaltung Doppelseiten<->Einfachseiten", "", "", "",
                        "", "");
    case 55: return _7_("Toggle page-arrangment (display in rows/columns)", "Umschaltung der Buch-Darstellungsart",
                        "", "", "", "", "");
    case 56: return _7_("Toggle page-arrangement single/row", "Umschaltung Einzelseite/Reihe", "", "", "", "", "");
    case 57: return _7_("Display single pages", "Darstellung einzelner Seiten", "", "", "", "", "");
    case 58: return _7_("Display pages as horizontal row",
                        "Darstellung der Dokumentseiten als Reihe von links nach rechts", "", "", "", "", "");
    case 59: return _7_("Select page-display", "Darstellungsart w\xE4hlen", "", "", "", "", "");
    case 60: return _7_("Select zoomstep", "Darstellungsgr\xF6\xDF" "e w\xE4hlen", "", "", "", "", "");
    case 61: return _7_("Show grid on/off", "Raster an-/ausschalten", "", "", "", "", "");
    case 62: return _7_("Show staff-grid on/off", "Notenlinien-Raster an-/ausschalten", "", "", "", "", "");
    case 63: return _7_("Reformat active piece", "Aktives St\xFC" "ck neu formatieren", "", "", "", "", "");
    case 64: return _7_("Start/Stop play", "Abspielen starten oder beenden", "", "", "", "", "");
    case 65: return _7_("Stop play or recording", "Abspielen oder Aufnahme beenden", "", "", "", "", "");
    case 67: return _7_("Pause play", "Abspielen anhalten", "", "", "", "", "");
    case 68: return _7_("Start recording", "Aufnahme starten", "", "", "", "", "");
    case 69: return _7_("Toggle steptime-input on/off", "Stepeingabe an-/ausschalten", "", "", "", "", "");
    case 70: return _7_("Play options...", "Abspiel-Optionen...", "", "", "", "", "");
    case 71: return _7_("Record...", "Aufnahme...", "", "", "", "", "");
    case 73: return _7_("Export snap-rectangles to graphic-files",
                        "Snap der speziell daf\xFCr definierten Rechtecke ausf\xFChren", "", "", "", "", "");
    case 74: return _7_("Start snap (timer)", "", "Snap starten/stoppen", "", "", "", "");
    case 75: return _7_("Add a new standard-piece to the document", "F\xFCgt ein neues St\xFC" "ck zu", "", "", "", "",
                        "");
    case 76: return _7_("Add a new piece from a template", "Neues St\xFC" "ck aus einer Vorlage zuf\xFCgen", "", "", "",
                        "", "");
    case 77: return _7_("Add a new piece to the document using the score-wizard",
                        "Neues St\xFC" "ck mittels Partiturassistent zuf\xFCgen", "", "", "", "", "");
    case 78: return _7_("Delete active piece", "St\xFC" "ck l\xF6schen", "", "", "", "", "");
    case 79: return _7_("Create Table of Contents", "Inhaltsverzeichnis erzeugen", "", "", "", "", "");
    case 89: return _7_("Copy with the mouse", "Mit der Maus kopieren", "", "", "", "", "");
    case 90: return _7_("%", "PushBarlinegroupTool", "", "", "", "", "");
    case 91: return _7_("%", "PushInsertBarlineTool", "", "", "", "", "");
    case 92: return _7_("%", "PushDeleteBarlineTool", "", "", "", "", "");
    case 93: return _7_("%", "PushDividePieceTool", "", "", "", "", "");
    case 94: return _7_("Set tempo text", "Tempotext setzen", "", "", "", "", "");
    case 95: return _7_("Set text", "Text setzen", "", "", "", "", "");
    case 96: return _7_("Enter lyrics", "Liedtext eingeben", "", "", "", "", "");
    case 97: return _7_("Enter chord symbols", "Akkordsymbole eingeben", "", "", "", "", "");
    case 98: return _7_("Set fretboard grids", "Griffbilder setzen", "", "", "", "", "");
    case 99: return _7_("Paste text", "Text aus Clipboard einf\xFCgen", "", "", "", "", "");
    case 100: return _7_("Separate staff", "Notenzeile trennen", "", "", "", "", "");
    case 101: return _7_("Join voices", "Stimmen zusammenf\xFChren", "", "", "", "", "");
    case 102: return _7_("Split voices", "Stimmen aufteilen", "", "", "", "", "");
    case 103: return _7_("Separate staff (one voice)", "Notenzeile trennen (eine Stimme)", "", "", "", "", "");
    case 104: return _7_("Combine staves", "Notenzeilen zusammenfassen", "", "", "", "", "");
    case 105: return _7_("Copy staff", "Notenzeile kopieren", "", "", "", "", "");
    case 106: return _7_("Insert staff", "Notenzeile einf\xFCgen", "", "", "", "", "");
    case 107: return _7_("Delete staff", "Notenzeile l\xF6schen", "", "", "", "", "");
    case 108: return _7_("Staff size", "Gr\xF6\xDF" "e der Notenzeile", "", "", "", "", "");
    case 109: return _7_("Set drum map", "Schlagzeug-Belegung setzen", "", "", "", "", "");
    case 110: return _7_("Shift notes one minor 2nd up", "Noten einen Halbton nach oben schieben", "", "", "", "", "");
    case 111: return _7_("Shift notes one minor 2nd down", "Noten einen Halbton nach unten schieben", "", "", "", "",
                         "");
    case 112: return _7_("Transpose staff", "Notenzeile transponieren", "", "", "", "", "");
    case 113: return _7_("Select staff", "Notenzeile ausw\xE4hlen", "", "", "", "", "");
    case 114: return _7_("Select voice", "Stimme ausw\xE4hlen", "", "", "", "", "");
    case 117: return _7_("Create a new textparagraph at the end", "Neuen Textabsatz am Dokumentende erzeugen", "", "",
                         "", "", "");
    case 120: return _7_("Add title", "Titel zuf\xFCgen", "", "", "", "", "");
    case 121: return _7_("Add subtitle", "Untertitel zuf\xFCgen", "", "", "", "", "");
    case 122: return _7_("Add composer", "Komponist zuf\xFCgen", "", "", "", "", "");
    case 123: return _7_("Add poet", "Textdichter zuf\xFCgen", "", "", "", "", "");
    case 124: return _7_("Add copyright", "Copyright zuf\xFCgen", "", "", "", "", "");
    case 125: return _7_("Display as printed", "Darstellung wie gedruckt", "", "", "", "", "");
    case 126: return _7_("Control bar fill", "Taktf\xFCllung kontrollieren", "", "", "", "", "");
    case 127: return _7_("Show MIDI data", "MIDI-Daten anzeigen", "", "", "", "", "");
    case 128: return _7_("Don't show pictures", "Bilder nicht anzeigen", "", "", "", "", "");
    case 129: return _7_("Show note errors", "Notenfehler anzeigen", "", "", "", "", "");
    case 130: return _7_("%", "Test_Function", "", "", "", "", "");
    case 131: return _7_("%", "DumpClientWindow", "", "", "", "", "");
    case 132: return _7_("%", "DumpTools", "", "", "", "", "");
    case 133: return _7_("%", "DumpVerticalFormatting", "", "", "", "", "");
    case 134: return _7_("%", "Timertest", "", "", "", "", "");
    case 135: return _7_("Paste with the mouse", "Mit der Maus einf\xFCgen", "", "", "", "", "");
    case 136: return _7_("Go to selected block", "Zum markierten Block gehen", "", "", "", "", "");
    default: break;
    }
    Trace("helpcode not valid: %d\n", id);
    return "?????";
}
