// DocContentDialog.h: the editor of the document's vertical list (pieces,
// page texts, skips, page breaks, pictures and other shapes) as numbered rows
// that are reordered, copied, deleted, given new page breaks and two flags,
// and applied to the document as one undo step on OK; and the small dialog
// of one row's two flags.
#pragma once

#include "Lib/Dialog.h"
#include "platform/ScopedHook.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Doc;
class VListElement;

// One row of the content list, copied and moved as a whole.
struct DocContentRow
{
    VListElement* element = nullptr;   // none for a page break made in the dialog
    unsigned char copy = 0;            // made by "Create copy": cloned when applied
    unsigned char newPageBreak = 0;    // made by "Insert formfeed"
    int32_t prespace = 0;              // 1/100 mm
    unsigned char invisible = 0;
    unsigned char unclickable = 0;
};

class DlgVLProperties : public TDialog<DlgVLProperties>
{
public:
    explicit DlgVLProperties(DocContentRow& row);
    bool OnInitDialog() override;
    void DataExchange() override;

    // After OK: whether either flag differs from the row's before.
    bool Changed() const { return _changed; }

private:
    DocContentRow& _row;
    std::uint8_t _invisible = 0;
    std::uint8_t _unclickable = 0;
    bool _changed = false;
};

class DlgDocContent : public TDialog<DlgDocContent>
{
public:
    // `resetView` is the score window's: called after applying when the
    // active piece went (or no piece is left) while the piece view is shown.
    // It stops the score's playback first (the list may lose the piece that plays).
    explicit DlgDocContent(Doc& doc, std::function<void()> resetView = {});
    // How playback is stopped: the main window sets its player's stop; none
    // (the default) means there is nothing that could play.
    static void SetPlaybackStopper(std::function<void()> stop);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // After OK: "Save selection as..." ended the dialog.
    bool SaveSelection() const { return _saveSelection; }
    const std::vector<DocContentRow>& Rows() const { return _rows; }

    // The text of one row: its number (from 1), anchor, first page and description.
    static std::string RowText(int number, const VListElement& element, bool extended, unsigned char invisible,
                               unsigned char unclickable);
    // The description of an element (without the extended flag marks).
    static std::string Describe(const VListElement& element);

private:
    void CollectSelection();
    void UpdateButtons();
    void Select(const std::vector<int>& rows, bool clear = true);
    void InsertRow(int at, const DocContentRow& row, const std::string& text);
    void EraseRow(int at);
    void MoveRow(int from, int to);
    // Takes the row out, keeping its element for destruction when it was the original.
    void DeleteRow(int at);
    void CopyRows();
    void MoveRows(int command);
    void Properties();
    void ToggleLocks();
    void SelectMatching(bool pictures);
    void SaveSelectionAs();
    void Apply();

    Doc& _doc;
    std::function<void()> _resetView;
    std::vector<DocContentRow> _rows;
    std::vector<std::string> _texts;
    std::vector<VListElement*> _removed;
    std::vector<int> _selected;
    bool _changed = false;
    bool _extended = false;
    bool _saveSelection = false;
};

using ScopedDocContentPlaybackStopper = ScopedHook<&DlgDocContent::SetPlaybackStopper>;   // tests
