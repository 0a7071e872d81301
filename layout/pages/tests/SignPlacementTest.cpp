// SignPlacementTest.cpp: the signs around the notes on a printed page, read from the
// drawing as the engraving audit sees it: accidentals clear of the heads and stems they
// stand before.
#include "layout/pages/tests/EngravingAudit.h"
#include "layout/pages/tests/FormattedPiece.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The items of the first printed page of an Oxel score of one voice.
std::vector<AuditItem> PrintedVoice(const std::string& music)
{
    FormattedPiece f("Music\nVoice\n" + music + "\nEnd\nEnd\n");
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    std::vector<std::vector<AuditItem>> pages = AuditDrawnPages(*f.doc);
    TheTextFontManager().DeleteGdiFonts();
    return pages.empty() ? std::vector<AuditItem>{} : pages.front();
}

bool RowsOverlap(const CRect& a, const CRect& b)
{
    return a.top < b.bottom && b.top < a.bottom;
}

// A staff space on the page: the distance of two neighbouring staff lines.
int StaffSpace(const std::vector<AuditItem>& items)
{
    std::vector<int> lines;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kStaffLine)
            lines.push_back(i.box.top);
    std::sort(lines.begin(), lines.end());
    return lines.size() >= 2 ? lines[1] - lines[0] : 0;
}

}  // namespace

// An accidental stands before its chord with a gap a reader sees: no head or stem of the
// chord begins within a fifth of a staff space of it, whichever way the stem points, in a
// beamed group whose beam turns the stems and beside a second whose heads flank the stem.
TEST(SignPlacement, AccidentalsKeepClearOfHeadsAndStems)
{
    const struct
    {
        const char* what;
        const char* music;
    } cases[] = {
        {"single notes, stems up and down", "Time{4/4} 4#c #f bh \xa7" "h | #e #g bd \xa7" "a |"},
        {"seconds, stems up and down", "Time{4/4} 4h </#c #d> <#f e> <#g a> |"},
        {"a second in a beamed group whose beam turns the stems down",
         "Time{4/4} 4h [8be d <#f e> <g d>] 4h 4h | 4h [8</#f e> <g d>] [8<g d> </#f e>] 4h |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<AuditItem> items = PrintedVoice(c.music);
        const int space = StaffSpace(items);
        ASSERT_GT(space, 0);
        int accidentals = 0;
        for (const AuditItem& a : items) {
            if (a.kind != AuditItem::kAccidental)
                continue;
            ++accidentals;
            for (const AuditItem& o : items) {
                const bool head = o.kind == AuditItem::kHead;
                const bool stem = o.kind == AuditItem::kVertical && o.box.Height() < 8 * space;
                if (!(head || stem) || !RowsOverlap(a.box, o.box) || o.box.right <= a.box.left)
                    continue;
                EXPECT_GE(o.box.left - a.box.right, space / 5)
                    << "accidental at " << a.box.left << "," << a.box.top << " and " << (head ? "head" : "stem")
                    << " at " << o.box.left << "," << o.box.top << " (a space is " << space << ")";
            }
        }
        EXPECT_GT(accidentals, 0);
    }
}
