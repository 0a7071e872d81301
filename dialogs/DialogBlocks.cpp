// DialogBlocks.cpp: the margin frame, the reading of typed decimals, the
// paper formats and the undo steps of the dialogs.
#include "dialogs/DialogBlocks.h"

#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"

#include <locale>
#include <sstream>

namespace {

const PaperFormat kPaperFormatRows[kPaperFormatCount] = {
    {"a4", 21000, 29700}, {"a4q", 29700, 21000}, {"a5", 14800, 21000},
    {"a5q", 21000, 14800}, {"a3", 29700, 42000}, {"a3q", 42000, 29700},
};

} // namespace

MarginScope::MarginScope(LayoutBuilder& builder, int marginX, int marginY)
    : _builder(builder), _marginX(marginX), _marginY(marginY)
{
    _builder.BeginHBox(10, 10);
    _builder.AddSpace(_marginX, 0);
    _builder.BeginVBox(10, 10);
    _builder.AddSpace(_marginY, 0);
    _builder.BeginHBox(10, 10);
}

MarginScope::~MarginScope()
{
    _builder.EndBox();
    _builder.AddSpace(_marginY, 0);
    _builder.EndBox();
    _builder.AddSpace(_marginX, 0);
    _builder.EndBox();
}

float StringToFloat(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float value = 0;
    if (!(in >> value))
        return 0;
    return value;
}

const PaperFormat& GetPaperFormat(int index)
{
    return kPaperFormatRows[index];
}

int FindPaperFormat(int width, int height)
{
    for (int i = 0; i < kPaperFormatCount; ++i)
        if (kPaperFormatRows[i].width == width && kPaperFormatRows[i].height == height)
            return i;
    return -1;
}

std::string GetPaperFormatName(int index)
{
    switch (index) {
    case 0: return "A4";
    case 1: return _7_("A4 landsc.", "A4 quer", "A4 liggend", "A4 liggende", "A4 liggande", "A4 paysage", "A4 na \x9A\xED\xF8ku");
    case 2: return "A5";
    case 3: return _7_("A5 landsc.", "A5 quer", "A5 liggend", "A5 liggende", "A5 liggande", "A5 paysage", "A5 na \x9A\xED\xF8ku");
    case 4: return "A3";
    case 5: return _7_("A3 landsc.", "A3 quer", "A3 liggend", "A3 liggende", "A3 liggande", "A3 paysage", "A3 na \x9A\xED\xF8ku");
    default: return "-";
    }
}

void DocUndoStep(Doc& doc, const char* caption, const std::function<void()>& change)
{
    CommandHolder holder;
    holder.BeginDocWrap(&doc, caption);
    change();
    holder.Finish();
}

void PieceUndoStep(Piece& piece, const char* caption, const std::function<void()>& change)
{
    CommandHolder holder;
    holder.BeginPieceWrap(&piece, caption);
    change();
    holder.Finish();
}
