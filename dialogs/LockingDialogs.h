// LockingDialogs.h: locking parts of the score against change: the notes and
// rests of the active piece (optionally of every piece), and a compact
// editor of the piece's fixed bars per system and its forced and suppressed
// line breaks with the bars given by their index.
#pragma once

#include "Lib/Dialog.h"

#include <cstdint>
#include <string>

class Doc;
class Piece;

class DlgFixing : public TDialog<DlgFixing>
{
public:
    explicit DlgFixing(Piece& piece);
    bool OnInitDialog() override;
    void DataExchange() override;

    // After OK: the lock flags chosen (bit 0 the notes and rests, the other
    // bits kept) and whether they go to every piece.
    int32_t Flags() const { return _flags; }
    bool AllPieces() const { return _allPieces != 0; }
    const char* Caption() const { return _caption; }

private:
    Piece& _piece;
    int32_t _flags;
    int _allPieces = 0;
    const char* _caption;
};

class DlgFixing1 : public TDialog<DlgFixing1>
{
public:
    explicit DlgFixing1(Piece& piece);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The bar indexes of the marked bars, positive for a forced and negative
    // for a suppressed break, joined by ",".
    static std::string MarkIndexText(const Piece& piece);
    // Clears every mark, then marks the bar of each listed index: forced for
    // a positive, suppressed for a negative one; 0, the first bar and bars at
    // or past the end are left out.
    static void SetMarksFromIndexText(Piece& piece, const std::string& text);

private:
    Piece& _piece;
};

// The document's page-break lock and two switches of the document: keeping
// the selections when saving and drawing snapshots as on screen.
class DlgDocFixing : public TDialog<DlgDocFixing>
{
public:
    explicit DlgDocFixing(Doc& doc);
    bool OnInitDialog() override;
    void DataExchange() override;

    // After OK: whether the page breaks are to be locked.
    bool LockPages() const { return _lockPages != 0; }
    static const char* Caption();

private:
    Doc& _doc;
    int _lockPages;
};

// "Dlg_DocFixing": the dialog; a changed page-break lock is one undo step,
// the two switches change without one. Returns DoModal's result.
int RunDocFixing(Doc& doc);

// The locking command: the dialog, then, when the flags differ from the
// piece's or every piece is asked for, one undo step with the dialog's
// caption. Returns DoModal's result.
int RunLocking(Piece& piece);
