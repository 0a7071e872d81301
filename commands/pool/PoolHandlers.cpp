// PoolHandlers.cpp: named-command handlers around piece and document operations.
#include "commands/pool/PoolHandlers.h"

#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "platform/UiServices.h"

#include <lua.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Above this many groups the argument stack cannot hold them; refuse rather than read garbage.
constexpr lua_Integer kMostGroups = 10000;

void Reformat(Piece& piece, int flags)
{
    piece.SetUpdateFlags(flags);
    if (piece._pDoc)
        piece._pDoc->RequestReformat();
}

// The line of the layout that holds the block's first bar; -1 without one.
int LineOfFirstSelectedBar(const Piece& piece)
{
    if (piece._selectedBlocks.empty() || !piece.FindLayout())
        return -1;
    return piece.FindLayout()->FindSystemOfBar(piece._selectedBlocks.front().firstBar);
}

} // namespace

void ClearAllUserStretchesCommand(Piece& piece)
{
    if (piece._selectedBlocks.empty()) {
        const std::string question =
            _7_("Reset extra-barstretch for whole piece?", "Taktdehnungen im gesamten St\xfc" "ck zur\xfc" "cksetzen?",
                "Maatspreiding in gehele muziekstuk terugzetten?", "Nulstil ekstra 'taktstr\xe6k' for hele stykket",
                "\xc5terst\xe4lla extra 'takt-t\xf6jning' i hela stycket?", nullptr,
                "Zru\x9ait rozta\x9e" "en\xed takt\xf9 v cel\xe9 skladb\xec?");
        if (TheUi().ShowMessage(question, "", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No) !=
            MessageAnswer::Yes)
            return;
        piece.ClearAllUserStretches(true);
    } else {
        piece.ClearAllUserStretches(false);
    }
    Reformat(piece, Piece::kAllFormatting);
}

void IncBarsInLine(Piece& piece)
{
    const int line = LineOfFirstSelectedBar(piece);
    if (line >= 0 && piece.MoveBarIntoLine(line, false))
        Reformat(piece, 4);
}

void DecBarsInLine(Piece& piece)
{
    const int line = LineOfFirstSelectedBar(piece);
    if (line >= 0 && piece.MoveBarOutOfLine(line, false))
        Reformat(piece, 4);
}

void SLSplitSelection(Piece& piece, lua_State* L)
{
    if (!L || lua_gettop(L) < 1 || !lua_isnumber(L, -1))
        throw std::runtime_error("SLSplitSelection: the number of groups is missing.");
    const lua_Integer count = lua_tointeger(L, -1);
    if (count < 0 || count > kMostGroups || lua_gettop(L) < count + 1)
        throw std::runtime_error("SLSplitSelection: " + std::to_string(count) + " groups are not on the argument stack.");
    std::vector<int> sizes;
    for (lua_Integer i = count; i >= 1; --i) {
        const int index = -static_cast<int>(i) - 1;   // the first group lies deepest
        if (!lua_isnumber(L, index))
            throw std::runtime_error("SLSplitSelection: a group size is not a number.");
        sizes.push_back(static_cast<int>(lua_tointeger(L, index)));
    }
    piece.SplitSelectionByPattern(sizes);
}
