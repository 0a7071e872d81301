// DocInfoDialog.cpp: the document information dialog.
#include "dialogs/DocInfoDialog.h"

#include "Lib/Controls.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/PopupChoice.h"
#include "Lib/widgets/MenuDefinition.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "commands/undo/CommandHolder.h"
#include "core/diag/Trace.h"
#include "core/text/DateTexts.h"
#include "core/text/Language.h"
#include "core/text/NativePath.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/ChoiceDialogs.h"
#include "dialogs/DialogBlocks.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "document/Piece.h"
#include "files/native/DocScriptSettings.h"
#include "notation/ChordTable.h"
#include "text/TextVisitor.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const SizeSpec kInfoValue{100, 0, 0, 0};
const SizeSpec kHistoryValue{130, 0, 0, 0};
// 12 points at 96 dots per inch.
constexpr int kDocInfoFontPixels = 16;
const char* const kDocInfoSnippets[] = {"snapIncludeCursor", "snapScreenMode"};

std::string StampVersion(const DocStamp& stamp)
{
    return std::to_string(stamp.major) + "." + std::to_string(stamp.minor) + "." + std::to_string(stamp.build);
}

void SetInfoText(ovDialog& d, const char* name, const std::string& text)
{
    SetWindowText(d.GetItem(name), text);
}

} // namespace

DlgDocInfo::DlgDocInfo(Doc* doc) : _pDoc(doc)
{
    _showScript = AppSettings::_upd3;
    // The program's switch of extended functions; without a program, the
    // environment that sets it.
    const bool extended = ovGetApp() ? ovGetApp()->_extendedFunctions : ExtendedFunctionsOn();
    _showSnippets = AppSettings::_upd15 && extended;
    _resizable = true;
    Init(_7_("Document information", "Dokument-Informationen", "", "", "", "", ""));
    _pDoc->UpdateStatistics();
    // A document without a title is offered its first piece's; it becomes the
    // document's only with OK, inside the step.
    if (_pDoc->_docTitle.empty() && _pDoc->GetActivePiece() && _pDoc->NumPieces() > 0)
        _offeredTitle = _pDoc->GetPiece(0)->GetTitleText();
}

std::string DlgDocInfo::StatisticText(int minimum, int maximum, int total)
{
    char text[96];
    if (total == minimum)
        std::snprintf(text, sizeof text, "%d", total);
    else if (minimum == maximum)
        std::snprintf(text, sizeof text, _7_("%d (per piece %d)", "%d (pro St\xFC" "ck %d)", "", "", "", "", ""), total,
                      minimum);
    else
        std::snprintf(text, sizeof text, _7_("%d (per piece %d to %d)", "%d (pro St\xFC" "ck %d bis %d)", "", "", "", "", ""),
                      total, minimum, maximum);
    return text;
}

bool DlgDocInfo::OnInitDialog()
{
    BeginLayout();
    {
        BeginNestedBox();
        BoxScope nested(*this);
        ovTabControl* tabs = AddTabControl("tc", "", {});
        TabPageBuilder pages(*this, tabs);
        BeginZBox(10, 10);
        BoxScope pageBox(*this);
        pages.AddPage(_7_("Infos", "Infos", "", "", "", "", ""));
        {
            BeginVBox(10, 10);
            BoxScope infos(*this);
            {
                BeginGridBox(2, 10, 10);
                BoxScope grid(*this);
                AddStatic("", _7_("Editor", "Bearbeiter", "", "", "", "", ""), {});
                AddEdit("aut", "", {150, 1, 0, 0}, ES_AUTOHSCROLL);
                AddStatic("", _7_("Title", "Titel", "", "", "", "", ""), {});
                AddEdit("tit", "", {150, 1, 0, 0}, ES_AUTOHSCROLL);
                AddStatic("", _7_("Keywords", "Stichworte", "", "", "", "", ""), {});
                AddEdit("key", "", {150, 1, 0, 0}, ES_AUTOHSCROLL);
            }
            AddSpace(0, 8);
            {
                BeginHBox(10, 10);
                BoxScope row(*this);
                AddStatic("", _7_("Comments", "Kommentare", "", "", "", "", ""), {});
                AddSpace(0, 1);
                if (_showSnippets)
                    AddButton("tok", ">>>", {});
                AddButton("date", _7_("Date", "Datum", "", "", "", "", ""), {});
            }
            AddEdit("rem", "", {300, 10, 80, 100}, ES_MULTILINE);
        }
        pages.AddPage(_7_("Statistic", "Statistik", "", "", "", "", ""));
        {
            BeginVBox(10, 10);
            BoxScope statistic(*this);
            {
                BeginGridBox(2, 10, 10);
                BoxScope grid(*this);
                const std::pair<const char*, const char*> rows[] = {
                    {_7_("Pages", "Seiten", "", "", "", "", ""), "pag"},
                    {_7_("Pieces", "St\xFC" "cke", "", "", "", "", ""), "pie"},
                    {_7_("Systems", "Systeme", "", "", "", "", ""), "sys"},
                    {_7_("Systemlines", "Notenzeilen", "", "", "", "", ""), "lin"},
                    {_7_("Bars", "Takte", "", "", "", "", ""), "bar"},
                    {_7_("Notes", "Noten", "", "", "", "", ""), "evt"},
                    {_7_("Time (duration)", "Zeit (Dauer)", "", "", "", "", ""), "tim"},
                };
                for (const auto& [caption, name] : rows) {
                    AddStatic("", caption, {});
                    AddStatic(name, "", kInfoValue);
                }
            }
            AddSpace(0, 20);
            {
                BeginGridBox(4, 10, 10);
                BoxScope grid(*this);
                AddStatic("", _7_("Created on:", "Erstellt am:", "", "", "", "", ""), {});
                AddStatic("credat", "", kHistoryValue);
                AddStatic("", _7_("with version", "mit Version", "", "", "", "", ""), {});
                AddStatic("crevrs", "", kHistoryValue);
                AddStatic("", _7_("Last changed ", "Zuletzt ge\xE4ndert ", "", "", "", "", ""), {});
                AddStatic("chgdat", "", kHistoryValue);
                AddStatic("", _7_("with version", "mit Version", "", "", "", "", ""), {});
                AddStatic("chgvrs", "", kHistoryValue);
                AddStatic("", _7_("Formatversion", "Formatversion", "", "", "", "", ""), {});
                AddStatic("docfmt", "", kHistoryValue);
            }
            AddSpace(0, 20);
            {
                BeginHBox(10, 10);
                BoxScope row(*this);
                AddStatic("", _7_("Chordtable-version:", "Akkordtabellen-Version:", "", "", "", "", ""), {});
                AddSpace(6, 0);
                AddStatic("chord", "", kHistoryValue);
            }
        }
        if (_showScript) {
            pages.AddPage(_7_("&Script", "&Skript", "", "", "", "", ""));
            BeginVBox(10, 10);
            BoxScope script(*this);
            {
                BeginHBox(10, 10);
                BoxScope row(*this);
                AddStatic("", _7_("Script", "Skript", "", "", "", "", ""), {});
                AddSpace(0, 1);
                AddButton("collect", _7_("Collect Text", "Texte sammeln", "", "", "", "", ""), {});
            }
            AddEdit("script", "", {300, 10, 80, 100}, ES_MULTILINE);
        }
    }
    EndLayout();
    for (const char* name : {"rem", "aut", "tit", "key", "script"})
        if (HWND field = GetItem(name))
            SetFixedPitchFont(field, kDocInfoFontPixels);
    const bool result = ovDialog::OnInitDialog();
    _initialised = true;
    return result;
}

void DlgDocInfo::DataExchange()
{
    Doc& doc = *_pDoc;
    CommandHolder holder;
    // A title offered from the first piece is taken by OK like a typed one.
    if (_exchangeMode == 2 && GetWindowText(GetItem("tit")) != doc._docTitle)
        _changed = true;
    if (_exchangeMode == 2 && _changed)
        holder.BeginDocWrap(&doc, _7_("Change document-infos", "Dokument-Infos \xE4ndern", "", "", "", "", ""));
    if (_showScript) {
        std::string script = doc._docScript;
        ExchangeString("script", script);
        if (_exchangeMode == 2 && script != doc._docScript) {
            doc._docScript = script;
            ReadScriptSettings(doc);
        }
    }
    if (_exchangeMode == 1) {
        const DocStatistics& s = doc._statistics;
        SetInfoText(*this, "pag", std::to_string(s.pages));
        SetInfoText(*this, "pie", std::to_string(s.pieces));
        if (s.pieces == 0) {
            for (const char* name : {"bar", "sys", "lin", "evt", "tim"})
                SetInfoText(*this, name, "-");
        } else {
            SetInfoText(*this, "bar", StatisticText(s.bars.min, s.bars.max, s.bars.sum));
            SetInfoText(*this, "sys", StatisticText(s.staves.min, s.staves.max, s.staves.sum));
            SetInfoText(*this, "lin", StatisticText(s.systems.min, s.systems.max, s.systems.sum));
            SetInfoText(*this, "evt", StatisticText(s.events.min, s.events.max, s.events.sum));
            SetInfoText(*this, "tim", FormatMilliseconds(s.duration.sum));
        }
        SetInfoText(*this, "credat", doc._created.time.ToRelativeString());
        SetInfoText(*this, "chgdat", doc._changed.time.ToRelativeString());
        SetInfoText(*this, "crevrs", StampVersion(doc._created));
        SetInfoText(*this, "chgvrs", StampVersion(doc._changed));
        SetInfoText(*this, "docfmt", std::to_string(doc._fileVersion / 100) + "." + std::to_string(doc._fileVersion % 100));
        SetInfoText(*this, "chord", std::to_string(TheChordTable().Version()) + " " + TheChordTable().Id());
    }
    std::string title = doc._docTitle.empty() ? _offeredTitle : doc._docTitle;
    ExchangeString("aut", doc._docAuthor);
    ExchangeString("tit", title);
    ExchangeString("key", doc._docKeywords);
    ExchangeString("rem", doc._docComment);
    if (_exchangeMode == 2 && _changed) {
        doc._docTitle = title;
        holder.Finish();
    }
}

bool DlgDocInfo::OnCommand(int id, int notifyCode)
{
    if (id == GetId("date") && notifyCode == BN_CLICKED) {
        const std::tm now = LocalTimeNow();
        const std::string date =
            std::to_string(now.tm_mday) + ". " + MonthName(now.tm_mon) + " " + std::to_string(now.tm_year + 1900);
        if (auto* comments = dynamic_cast<ovEdit*>(GetControl("rem")))
            comments->ReplaceSelection(date);
        SetFocus(GetItem("rem"));
        _changed = true;
    } else if (_showSnippets && id == GetId("tok") && notifyCode == BN_CLICKED) {
        InsertSnippet();
    } else if (_showScript && id == GetId("collect") && notifyCode == BN_CLICKED) {
        InsertCollectedTexts();
    } else if (notifyCode == EN_CHANGE && _initialised) {
        _changed = true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

void DlgDocInfo::InsertSnippet()
{
    auto* comments = dynamic_cast<ovEdit*>(GetControl("rem"));
    if (!comments)
        return;
    const int caret = comments->GetSelectionStart();
    PopupMenuBuilder menu;
    for (const char* snippet : kDocInfoSnippets)
        menu.AddItem(snippet);
    const int chosen = ShowPopupMenuBelow(GetItem("tok"), menu);
    if (chosen >= 1 && chosen <= static_cast<int>(std::size(kDocInfoSnippets)))
        comments->ReplaceSelection(std::string(kDocInfoSnippets[chosen - 1]) + "\n");
    else
        comments->SetCaret(caret);
    SetFocus(GetItem("rem"));
    _changed = true;
}

std::string DlgDocInfo::CollectedTexts(Doc& doc)
{
    std::string path;
    {
        TextExporter exporter("", TextExporter::Form::kLuaTable);
        DocWalks::VisitTextObjects(doc, exporter);
        if (exporter.Failed())
            return {};
        path = exporter.Path();
    }
    std::ifstream in(ToNativePath(path), std::ios::binary);
    if (!in)
        return {};
    std::ostringstream content;
    content << in.rdbuf();
    in.close();
    std::error_code ignored;
    std::filesystem::remove(ToNativePath(path), ignored);
    return content.str();
}

void DlgDocInfo::InsertCollectedTexts()
{
    if (auto* script = dynamic_cast<ovEdit*>(GetControl("script")))
        script->ReplaceSelection(CollectedTexts(*_pDoc));
    SetFocus(GetItem("script"));
    _changed = true;
}
