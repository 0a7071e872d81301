// PageLayout.h: the document's page format: size, margins, printer offsets, header and footer texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// All lengths in 1/100 mm; 21000 x 29700 is A4. Copied as a whole.
struct PageLayout
{
    int32_t width = 21000, height = 29700;                 // "pagew", "pageh"
    int32_t leftMargin = 1000, rightMargin = 1000;         // "leftmargin", "rightmargin"
    int32_t topMargin = 1200, bottomMargin = 1500;         // "topmargin", "bottommargin"
    int32_t hOffset = -700, vOffset = -500;                // "hoffset", "voffset"
    std::string headerL, headerC, headerR;                 // "headerL", "headerC", "headerR"
    std::string footerL, footerC, footerR;                 // "footerL", "footerC", "footerR"
    int32_t headerDistance = 300, footerDistance = 350;    // "headerdistance", "footerdistance"
    bool symmetricLayout = true;                           // "symmetriclayout"
    int32_t pageNumberStart = 1;                           // "pagenumstart"
    std::vector<int> emptyStylePages;                      // "pagestyleempty"

    bool operator==(const PageLayout&) const = default;
};
