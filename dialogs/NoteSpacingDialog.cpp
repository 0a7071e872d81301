// NoteSpacingDialog.cpp: the note spacing dialog.
#include "dialogs/NoteSpacingDialog.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "document/Doc.h"
#include "document/DocCommandMethods.h"
#include "document/Piece.h"

namespace {

// The per cent values are kept in one signed byte each.
constexpr int kSpacingPercentMax = 127;

int SpacingFieldValue(ovDialog& dialog, const char* name)
{
    return Val(GetWindowText(dialog.GetItem(name)));
}

} // namespace

std::string DlgDistanceTable::PercentProblem(int factor, int barEndFactor)
{
    for (int value : {factor, barEndFactor})
        if (value < 0 || value > kSpacingPercentMax)
            return "Die Prozentwerte m\xFCssen zwischen 0 und " + std::to_string(kSpacingPercentMax) +
                   " liegen (eingegeben: " + std::to_string(value) + ").";
    return "";
}

DlgDistanceTable::DlgDistanceTable(Doc& doc) : _doc(doc)
{
    if (const Piece* piece = doc.GetActivePiece())
        _table = piece->GetDistanceTable();
    else
        _table = doc._distances;
    _resizable = true;
    Init("Abst\xE4nde der Noten");
}

bool DlgDistanceTable::OnInitDialog()
{
    BeginLayout();
    {
        BeginGridBox(2, 10, 10);
        BoxScope grid(*this);
        AddLabeledEdit("base", "Basiswert (Platz hinter Ganzer Note): ", 0, 1);
        AddLabeledEdit("damp", "Prozentuale Verk\xFCrzung: ", 0, 1);
        AddLabeledEdit("ende", "Platz am Taktende (Prozent des Normalwerts): ", 0, 1);
        AddLabeledEdit("mina", "mina: ", 0, 1);
        AddLabeledEdit("mine", "mine: ", 0, 1);
    }
    AddStatic("", "Basiswert in staffunits", {});
    AddSpace(10, 0);
    if (_doc.NumPieces() >= 2)
        AddCheckbox("glo", "Einstellung \xFC" "bernehmen f\xFCr ALLE St\xFC" "cke", {});
    EndLayout();
    return ovDialog::OnInitDialog();
}

bool DlgDistanceTable::OnCommand(int id, int notifyCode)
{
    if (id == IDOK) {
        // A per cent a byte cannot hold would be stored as another number.
        const std::string problem = PercentProblem(SpacingFieldValue(*this, "damp"), SpacingFieldValue(*this, "ende"));
        if (!problem.empty()) {
            ShowMessage(problem.c_str());
            SetFocus(GetItem(SpacingFieldValue(*this, "damp") < 0 ||
                                     SpacingFieldValue(*this, "damp") > kSpacingPercentMax
                                 ? "damp"
                                 : "ende"));
            return true;
        }
    }
    return ovDialog::OnCommand(id, notifyCode);
}

void DlgDistanceTable::DataExchange()
{
    int whole = _table._wholeDistance;
    int factor = static_cast<signed char>(_table._factor);
    int barEnd = static_cast<signed char>(_table._barEndFactor);
    int startGap = _table._startMinGap;
    int endGap = _table._endMinGap;
    ExchangeInt("base", whole);
    ExchangeInt("damp", factor);
    ExchangeInt("ende", barEnd);
    ExchangeInt("mina", startGap);
    ExchangeInt("mine", endGap);
    int all = _allPieces ? 1 : 0;
    if (_doc.NumPieces() >= 2)
        ExchangeCheck("glo", all);
    if (_exchangeMode != 2)
        return;
    _allPieces = all != 0;
    _table._wholeDistance = whole;
    _table._factor = static_cast<char>(factor);
    _table._barEndFactor = static_cast<char>(barEnd);
    _table._startMinGap = startGap;
    _table._endMinGap = endGap;
    _table.Recalculate();
    DocUndoStep(_doc, _7_("Change note-distances", "Notenabst\xE4nde \xE4ndern", "Nootafstanden wijzigen",
                          "\xC6ndre nodeafstande", "\xC4ndra notavst\xE5nd", "Modifier l'espacement des notes",
                          "Zm\xECnit rozestupy not"),
                [this] {
                    if (_allPieces) {
                        DocCommands::SetDistanceTableAll(_doc, _table);
                    } else if (Piece* piece = _doc.GetActivePiece()) {
                        if (piece->SetDistanceTable(_table))
                            _doc.Reformat();
                    }
                });
}
