// FixedPdfFontOrder.cpp: Qt's fixed hash seed while a PDF file is drawn.
#include "Lib/FixedPdfFontOrder.h"

#include <QHashSeed>

namespace {

// The devices that live at once (a PDF drawn while another is), and whether
// the seed was random when the first of them began.
int gLiving = 0;
bool gWasRandom = false;

} // namespace

FixedPdfFontOrder::FixedPdfFontOrder()
{
    if (gLiving++ == 0) {
        gWasRandom = static_cast<size_t>(QHashSeed::globalSeed()) != 0;
        QHashSeed::setDeterministicGlobalSeed();
    }
}

FixedPdfFontOrder::~FixedPdfFontOrder()
{
    if (--gLiving == 0 && gWasRandom)
        QHashSeed::resetRandomGlobalSeed();
}
