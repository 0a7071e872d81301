// TitleTextCommands.cpp: "AppendParagraph" and the title-text commands: the
// new text is made inside one wrap step and handed to the in-place text
// editor, which records the step when the editing ends; a text left empty is
// taken out again and leaves no step.
#include "mainwindow/DocController.h"

#include "core/app/CommandBase.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/EditCommands.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "text/TextEditSession.h"
#include "text/VText.h"
#include "text/VTextRemover.h"
#include "tools/TextEditor.h"

#include <functional>
#include <memory>

namespace {

// The paragraph style new paragraphs take; their editor keeps it up to date.
int g_paragraphStyle = 0;

// The session's pending removal of a text that editing left empty.
class EmptyTitleTextRemoval : public CommandBase
{
public:
    explicit EmptyTitleTextRemoval(std::function<void()> remove) : _remove(std::move(remove)) {}
    bool Execute() override
    {
        if (!_remove)
            return false;
        auto remove = std::move(_remove);
        _remove = nullptr;
        remove();
        return true;
    }
    bool Undo() override { return false; }
    bool Redo() override { return false; }
    const char* GetName() const override { return ""; }
    int GetSize() const override { return 0; }

private:
    std::function<void()> _remove;
};

} // namespace

int DocController::ParagraphStyle()
{
    return g_paragraphStyle;
}

void DocController::StartTextEditing(TextObject* text, CPoint origin, std::unique_ptr<CommandHolder> command,
                                     std::function<void()> removeWhenEmpty, int* styleTarget)
{
    // Laid out first, so that the cursor takes the font of the text's style.
    text->Format();
    text->CreateCursor();
    text->SetCursorToEnd(false);
    auto* editor = new TTextEditor(text, origin.x, origin.y, GetDoc());
    editor->_pHost = this;
    editor->MarkNew();
    if (styleTarget)
        editor->SetStyleSlotTarget(styleTarget);
    editor->TakeCommand(command);
    TheTextEditSession().Start(editor);
    TheTextEditSession().SetPendingCommand(std::make_unique<EmptyTitleTextRemoval>(std::move(removeWhenEmpty)));
    PushTool(editor);
    SetFocus(_h.Handle());
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void DocController::AppendParagraph()
{
    Doc* doc = GetDoc();
    if (!doc || TheTextEditSession().IsActive() || IsPieceView())
        return;
    auto command = std::make_unique<CommandHolder>();
    command->BeginDocWrap(doc, "Textabsatz zuf\xFCgen");
    CmdAddVText add(doc, doc->NumVListElements());
    if (!add.Execute() || !add.GetText()) {
        command->Discard();
        return;
    }
    VText* text = add.GetText();
    if (g_paragraphStyle > 0)
        text->SetStyle(TextStyleRef{static_cast<int16_t>(g_paragraphStyle), -1}, false);
    doc->Reformat();
    const int page = doc->FindPageOfItem(text->GetPlacedObject());
    const CRect bounds = text->GetBounds();
    if (page >= 0)
        ScrollToRect(page, CRect(0, 0, doc->_pageLayout.width, doc->_pageLayout.height), bounds);
    StartTextEditing(text, CPoint(bounds.left - text->_x, bounds.top - text->_y), std::move(command),
                     [text] { VTextRemover(text).Execute(); }, &g_paragraphStyle);
}

void DocController::AddPieceText(int position)
{
    if (!IsAnyPieceActive() || TheTextEditSession().IsActive())
        return;
    if (IsPieceView()) {
        ShowMessage(_7_("Title-text is not displayed in scroll-view!", "Titel-Texte sind nur in Seitenansicht sichtbar!",
                        "Invoer van Titel alleen in pagina-beeld mogelijk!", "Titeltekst vises ikke i rullevisning!",
                        "Titeltext visas inte i rullvy!", "", "Text titulu se v rolovac\xEDm zobrazen\xED nezobrazuje!"));
        return;
    }
    Doc* doc = GetDoc();
    Piece* piece = doc->GetActivePiece();
    auto command = std::make_unique<CommandHolder>();
    command->BeginPieceWrap(piece, "Titeltext zuf\xFCgen");
    CmdAddPieceText add(doc, doc->GetActivePieceIndex(), position);
    if (!add.Execute() || !add.GetText()) {
        command->Discard();
        return;
    }
    TextObject* text = add.GetText();
    doc->Reformat();
    // The title texts stand above the first bar, the copyright below the last.
    const int bar = position == PieceHeader::kCopyright ? std::max(0, piece->NumBars() - 1) : 0;
    CRect system;
    const int page = piece->GetSystemRectOfBar(system, bar);
    CPoint origin(0, 0);
    PageFrameRect frame;
    if (page >= 0 && piece->GetFrameRecord(page, frame))
        origin = CPoint(frame.x, frame.y);
    if (page >= 0)
        ScrollToRect(page, CRect(0, 0, doc->_pageLayout.width, doc->_pageLayout.height), system);
    StartTextEditing(text, origin, std::move(command), [piece, position] { PieceTextRemover(piece, position).Execute(); },
                     nullptr);
}
