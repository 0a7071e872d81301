// DocTextStyles.cpp: loading a style collection into the document as one undo step.
#include "commands/undo/DocUndoHistory.h"

#include "commands/undo/UndoManager.h"
#include "commands/undo/WrapCommand.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "text/TextStyleImport.h"
#include "text/TextStyleManager.h"
#include "text/TextVisitor.h"

#include <memory>

int DocUndoHistory::ImportTextStyles(Doc& doc, const std::string& path)
{
    if (!doc._pTextStyles)
        return kStyleFileUnreadable;
    // The file is read whole first: a collection that cannot be read changes
    // nothing and leaves no undo step.
    TextStyleManager collection;
    if (const int result = ReadTextStyleCollection(path, collection); result != 0)
        return result;
    auto command = std::make_unique<DocWrapCommand>(
        &doc, _7_("Load textstyles", "Textstile laden", "Tekststijl inladen", "\xC5" "bn tekststilarter",
                  "\xD6" "ppna textstilar", "", "Text styl na\xE8\xEDst"));
    MergeTextStyles(*doc._pTextStyles, collection, [&doc](TextVisitor& v) { DocWalks::VisitTextObjects(doc, v); });
    doc.Reformat();
    doc._pTextStyles->ClearChanged();
    command->TakeAfterSnapshot();
    TheUndoManager().Push(std::move(command));
    return 0;
}
