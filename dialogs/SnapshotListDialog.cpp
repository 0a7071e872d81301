// SnapshotListDialog.cpp: the snapshot list.
#include "dialogs/SnapshotListDialog.h"

#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "layout/shapes/SnapCollector.h"
#include "layout/shapes/SnapShapes.h"

#include <algorithm>

DlgSnapTools::DlgSnapTools(Doc& doc)
{
    _resizable = true;
    Init(_7_("Snapshot-Tools", "Schnappschuss-Liste", "", "", "", "", ""));
    SnapCollector1 collector;
    DocWalks::VisitShapes(doc, collector);
    for (const auto& [where, snap] : collector.Snaps())
        _entries.push_back({where._iPage, snap->GetFilePath()});
}

bool DlgSnapTools::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddListBox("list", "", {240, 1, 150, 1}, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
        AddSpace(10, 0);
        BeginVBox(0, 10);
        BoxScope buttons(*this);
        AddButton("sty", _7_("sort pages", "nach Seiten sortieren", "", "", "", "", ""), {0, 1, 0, 0});
        AddSpace(8, 0);
        AddButton("txt", _7_("sort files", "nach Dateien sortieren", "", "", "", "", ""), {0, 1, 0, 0});
        AddSpace(0, 1);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgSnapTools::Fill()
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("list"));
    list->Clear();
    _rows.clear();
    for (const Entry& e : _entries) {
        _rows.push_back(std::to_string(e.page + 1) + ": " + e.file);
        list->AddString(_rows.back());
    }
}

void DlgSnapTools::DataExchange()
{
    if (_exchangeMode == 1)
        Fill();
}

bool DlgSnapTools::OnCommand(int id, int notifyCode)
{
    if (id == GetId("sty") || id == GetId("txt")) {
        if (id == GetId("sty"))
            std::stable_sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) { return a.page < b.page; });
        else
            std::stable_sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) { return a.file < b.file; });
        Fill();
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}
