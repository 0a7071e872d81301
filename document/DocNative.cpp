// DocNative.cpp: the document record of the native stream, the printable area and the document's settings tables.
#include "document/Doc.h"

#include "core/app/ProcessServices.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "document/NativeRecordSupport.h"
#include "midi/SymbolPlayback.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"

#include <algorithm>
#include <cstdint>

namespace {

// The page size less its margins; margins read from a damaged file can be far
// beyond the page, so the difference is worked out in 64 bits and held inside
// the range of int32.
int32_t PrintableExtent(int32_t size, int32_t first, int32_t second)
{
    return HeldInt(int64_t{size} - first - second);
}

constexpr unsigned char kDefaultFrameStretch = 70;
void SerializeStretch(BinaryStream& s, unsigned char& value)
{
    s.Serialize(value);
    if (!s._writing && value == 1)
        value = kDefaultFrameStretch;
}

} // namespace

void Doc::SerializeDocData(BinaryStream& s)
{
    const bool append = !s._writing && s._options[kOptionAppend] != 0;

    // -- block 1: information, stamps, script, page styles, grids, music font
    {
        EndOffsetBlock block(s);
        if (append) {
            block.SkipToEnd();
        } else {
            s.Serialize(_docTitle);
            s.Serialize(_docComposer);
            s.Serialize(_docAuthor);
            s.Serialize(_docKeywords);
            s.Serialize(_docComment);
            s.Serialize(_docHistory);
            _created.Serialize(s);
            _changed.Serialize(s);
            s.Serialize(_kept.number);
            s.Serialize(_kept.flags[0]);
            s.Serialize(_kept.flags[1]);
            s.Serialize(_kept.texts[0]);
            s.Serialize(_kept.texts[1]);
            if (NativeHas(s, 122))
                s.Serialize(_kept.flags[2]);
            _statistics.Serialize(s);
            s.Serialize(_viewPoint);
            s.SerializeMark("GUIS");
            s.Serialize(_interfaceSettings);
            if (NativeHas(s, 105)) {
                s.Serialize(_archiveNumber);
                _archiveDate.Serialize(s);
            }
            if (NativeHas(s, 107))
                s.Serialize(_docScript);
            s.WriteEmptyBlock();
            s.SerializeVector(_pageLayout.emptyStylePages);
            _pageGrid.Serialize(s);
            _staffGrid.Serialize(s);
            std::string font = _musicFontName;
            s.Serialize(font);
            if (!s._writing && font != "Tavrin" && font != _musicFontName)
                _musicFontName = font;
            block.End();
        }
    }

    // -- always read, also when appending
    if (NativeHas(s, 109)) {
        bool concertPitch = _concertPitch;
        s.Serialize(concertPitch);
        if (!append)
            _concertPitch = concertPitch;
    }
    TheTextFontManager().Serialize(s);
    // Appended styles are read apart and merged by name by the loader.
    if (append) {
        _pImportedTextStyles = std::make_unique<TextStyleManager>();
        _pImportedTextStyles->Serialize(s);
    } else {
        _pTextStyles->Serialize(s);
    }

    // -- block 2: distances, page format, header and footer, snapshots, exports
    {
        EndOffsetBlock block(s);
        if (append) {
            block.SkipToEnd();
        } else {
            SerializeRecordBlock(s, _distances, DistanceTable::kStoredSize);
            s.Serialize(_roleStretch);
            SerializeStretch(s, _stretchPieceFrames);
            SerializeStretch(s, _stretchLastPieceFrame);
            s.Serialize(_maxVerticalOvershoot);
            // The program's one symbol playback table: a document carries the table it was
            // made with, and reading it puts that table in force for its playback.
            SymbolPlaybackTable::Instance().Serialize(s);
            PageLayout& p = _pageLayout;
            s.Serialize(p.width);
            s.Serialize(p.height);
            s.Serialize(p.leftMargin);
            s.Serialize(p.rightMargin);
            s.Serialize(p.topMargin);
            s.Serialize(p.bottomMargin);
            s.Serialize(p.hOffset);
            s.Serialize(p.vOffset);
            s.Serialize(p.headerDistance);
            s.Serialize(p.footerDistance);
            s.Serialize(p.headerL);
            s.Serialize(p.headerR);
            s.Serialize(p.headerC);
            s.Serialize(p.footerL);
            s.Serialize(p.footerR);
            s.Serialize(p.footerC);
            s.Serialize(p.symmetricLayout);
            s.Serialize(p.pageNumberStart);
            s.Serialize(_snapResolution);
            s.Serialize(_snapCursor);
            s.Serialize(_snapInterval);
            s.Serialize(_snapPath);
            _partExtraction.Serialize(s);
            s.Serialize(_verticalMode);
            s.Serialize(_verticalSwitch);
            _htmlExport.Serialize(s);
            s.Serialize(_fixedPages);
            s.Serialize(_pageCount);
            s.Serialize(_keepSelections);
            s.WriteEmptyBlock();
            block.End();
            if (!s._writing)
                CalcPrintableArea();
        }
    }
}

void Doc::CalcPrintableArea()
{
    _printableWidth = PrintableExtent(_pageLayout.width, _pageLayout.leftMargin, _pageLayout.rightMargin);
    _printableHeight = PrintableExtent(_pageLayout.height, _pageLayout.topMargin, _pageLayout.bottomMargin);
}

std::unique_ptr<ParTab> Doc::MakePageParTab()
{
    auto tab = std::make_unique<ParTab>();
    PageLayout& p = _pageLayout;
    tab->AddInt("leftmargin", &p.leftMargin);
    tab->AddInt("rightmargin", &p.rightMargin);
    tab->AddInt("topmargin", &p.topMargin);
    tab->AddInt("bottommargin", &p.bottomMargin);
    tab->AddLong("pagew", &p.width);
    tab->AddLong("pageh", &p.height);
    tab->AddLong("hoffset", &p.hOffset);
    tab->AddLong("voffset", &p.vOffset);
    tab->AddBool("symmetriclayout", &p.symmetricLayout);
    return tab;
}

std::unique_ptr<ParTab> Doc::MakeDocParTab()
{
    auto tab = std::make_unique<ParTab>();
    PageLayout& p = _pageLayout;
    tab->AddStr("headerL", &p.headerL);
    tab->AddStr("headerC", &p.headerC);
    tab->AddStr("headerR", &p.headerR);
    tab->AddStr("footerL", &p.footerL);
    tab->AddStr("footerC", &p.footerC);
    tab->AddStr("footerR", &p.footerR);
    tab->AddInt("pagenumstart", &p.pageNumberStart);
    tab->AddBool("fixedpages", &_fixedPages);
    tab->AddInt("headerdistance", &p.headerDistance);
    tab->AddInt("footerdistance", &p.footerDistance);
    tab->AddChar("stretchpieceframes", reinterpret_cast<char*>(&_stretchPieceFrames));
    tab->AddChar("stretchlastpieceframe", reinterpret_cast<char*>(&_stretchLastPieceFrame));
    tab->AddInt("maxverticalovershoot", &_maxVerticalOvershoot);
    tab->AddIntVec("pagestyleempty", &p.emptyStylePages);
    tab->AddInt("snapresolution", &_snapResolution);
    tab->AddInt("snapinterval", &_snapInterval);
    tab->AddBool("snapcursor", &_snapCursor);
    tab->AddStr("snappath", &_snapPath);
    return tab;
}
