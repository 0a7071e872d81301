// ReportDialogs.cpp: the report lists.
#include "dialogs/ReportDialogs.h"

#include "Lib/Controls.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/Clipboard.h"
#include "core/app/Output.h"
#include "core/app/ProcessServices.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"

namespace {

// 14 points of a fixed-pitch face at the screen's 96 dots per inch.
constexpr int kReportFontPixels = 19;

const char* ReportDefaultTitle()
{
    return _7_("Report", "Bericht", "", "", "", "", "");
}

ovListBox* ReportList(const WindowManager& manager)
{
    return dynamic_cast<ovListBox*>(manager.GetControl("list"));
}

} // namespace

std::string ReportClipboardText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string& DlgReport::Filter()
{
    static std::string filter;
    return filter;
}

DlgReport::DlgReport(const std::vector<std::string>& lines, const std::string& title, bool copyButton, bool filter)
    : _lines(lines), _copyButton(copyButton), _filter(filter)
{
    _resizable = true;
    _buttonKind = 4;
    SetTitle(title.empty() ? ReportDefaultTitle() : title);
    BuildTemplate();
}

bool DlgReport::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 0);
        BoxScope all(*this);
        AddListBox("list", "", {300, 1, 200, 10}, LBS_NOINTEGRALHEIGHT);
        SetFixedPitchFont(GetItem("list"), kReportFontPixels);
        if (_filter) {
            AddSpace(4, 0);
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddLabeledEdit("flt", _7_("Filter: ", "Filter: ", "", "", "", "", ""), 100, 1, ES_AUTOHSCROLL);
        }
        if (_copyButton) {
            AddSpace(4, 0);
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddSpace(0, 1);
            AddButton("clp", _7_("Copy to clipboard", "In die Zwischenablage kopieren", "", "", "", "", ""), {});
            AddSpace(0, 1);
        }
    }
    EndLayout();
    Refill();
    return ovDialog::OnInitDialog();
}

void DlgReport::Refill()
{
    ovListBox* list = ReportList(*this);
    list->Clear();
    _shown.clear();
    const std::string filter = Upper(Filter());
    for (size_t i = 0; i < _lines.size(); ++i) {
        if (_filter && !filter.empty() && Upper(_lines[i]).find(filter) == std::string::npos)
            continue;
        list->AddString(_lines[i]);
        _shown.push_back(static_cast<int>(i));
    }
}

std::vector<std::string> DlgReport::ShownLines() const
{
    std::vector<std::string> shown;
    for (int i : _shown)
        shown.push_back(_lines[static_cast<size_t>(i)]);
    return shown;
}

void DlgReport::DataExchange()
{
    if (_exchangeMode != 1 || !_filter)
        return;
    SetWindowText(GetItem("flt"), Filter());
    Refill();
}

bool DlgReport::OnCommand(int id, int notifyCode)
{
    if (_filter && id == GetId("flt") && notifyCode == EN_CHANGE) {
        if (!_initialising) {
            const std::string text = GetWindowText(GetItem("flt"));
            if (text != Filter()) {
                Filter() = text;
                Refill();
            }
        }
        return true;
    }
    if (_copyButton && id == GetId("clp")) {
        CopyStringToClipboard(ReportClipboardText(_lines));
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// -------------------------------------------------------------------------

DlgReportEx::DlgReportEx(const std::vector<std::string>& lines, const std::string& folder, const std::string& header,
                         const std::string& title)
    : _lines(lines), _folder(folder), _header(header)
{
    _resizable = true;
    _buttonKind = 4;
    SetTitle(title.empty() ? ReportDefaultTitle() : title);
    BuildTemplate();
}

bool DlgReportEx::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 0);
        BoxScope all(*this);
        if (!_header.empty()) {
            AddStatic("head", _header, {});
            AddSpace(4, 0);
        }
        AddListBox("list", "", {300, 1, 200, 10}, LBS_NOINTEGRALHEIGHT);
        SetFixedPitchFont(GetItem("list"), kReportFontPixels);
        AddSpace(10, 0);
        BeginHBox(0, 0);
        BoxScope row(*this);
        AddSpace(0, 1);
        AddButton("open", _7_("Open destination-folder", "Zielordner \xF6" "ffnen", "", "", "", "", ""), {});
        AddSpace(0, 1);
    }
    EndLayout();
    for (const std::string& line : _lines)
        ReportList(*this)->AddString(line);
    return ovDialog::OnInitDialog();
}

bool DlgReportEx::OnCommand(int id, int notifyCode)
{
    if (id == GetId("open")) {
        if (!OpenFolderInShell(nullptr, _folder))
            ShowErrorF(_7_("The folder %s could not be opened.", "Der Ordner %s konnte nicht ge\xF6" "ffnet werden.", "",
                           "", "", "", ""),
                       _folder.c_str());
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// -------------------------------------------------------------------------

void ShowReport(ovWindow owner, const std::vector<std::string>& lines, const std::string& title, bool copyButton,
                bool filter)
{
    DlgReport dialog(lines, title, copyButton, filter);
    dialog.DoModal(owner);
}

void ShowReportEx(ovWindow owner, const std::vector<std::string>& lines, const std::string& folder,
                  const std::string& header, const std::string& title)
{
    DlgReportEx dialog(lines, folder, header, title);
    dialog.DoModal(owner);
}
