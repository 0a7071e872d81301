// HTMLExportSettings.cpp: defaults, stored form, settings table and Oxel block of the web-site export settings.
#include "document/HTMLExportSettings.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "core/text/Language.h"

#include <ostream>

HTMLExportSettings::HTMLExportSettings()
    : title("\\j"),
      subtitle(std::string("<p>")
               + _7_("Click on the page(s) to enlarge", "Klicken Sie auf die Seite(n), um sie in gr\xF6\xDF" "er anzusehen",
                     "Klik op de pagina'(s), om ze te vergroten", "Klik p\xE5 siderne, for at se dem st\xF8rre.", "", "",
                     "")
               + "</p>"),
      pageTitle(std::string("\\j (") + _7_("page", "Seite", "Pagina", "side", "", "", "") + "\\p)")
{
}

void HTMLExportSettings::Serialize(BinaryStream& s)
{
    s.Serialize(title);
    s.Serialize(subtitle);
    s.Serialize(pageTitle);
    s.Serialize(backlink);
    s.Serialize(textColor);
    s.Serialize(bkColor);
    s.Serialize(sansSerif);
    s.Serialize(smallScale);
    s.Serialize(largeScale);
    s.Serialize(midiPlay);
    s.Serialize(downloadMidi);
    s.Serialize(downloadTavrin);
    s.Serialize(downloadGrafic);
    s.Serialize(pagesPerRow);
}

std::unique_ptr<ParTab> HTMLExportSettings::MakeParTab()
{
    auto tab = std::make_unique<ParTab>();
    tab->AddStr("backlink", &backlink);
    tab->AddStr("title", &title);
    tab->AddStr("subtitle", &subtitle);
    tab->AddStr("pagetitle", &pageTitle);
    tab->AddColor("textcolor", &textColor);
    tab->AddColor("bkcolor", &bkColor);
    tab->AddBool("sansserif", &sansSerif);
    tab->AddInt("smallscale", &smallScale);
    tab->AddInt("largescale", &largeScale);
    tab->AddInt("pagesperrow", &pagesPerRow);
    tab->AddUChar("midiplay", &midiPlay);
    tab->AddBool("downloadMidi", &downloadMidi);
    tab->AddBool("downloadTavrin", &downloadTavrin);
    tab->AddBool("downloadGrafic", &downloadGrafic);
    return tab;
}

void HTMLExportSettings::WriteOxel(std::ostream& out)
{
    out << "HTMLExport{\n ";
    auto tab = MakeParTab();
    tab->SetStyle(kStyleOxelBlock);
    tab->Write(out);
    out << "}\n";
}

bool HTMLExportSettings::SameStoredValues(const HTMLExportSettings& o) const
{
    return textColor == o.textColor && bkColor == o.bkColor && sansSerif == o.sansSerif
        && smallScale == o.smallScale && largeScale == o.largeScale && pagesPerRow == o.pagesPerRow
        && backlink == o.backlink && title == o.title && subtitle == o.subtitle && pageTitle == o.pageTitle
        && midiPlay == o.midiPlay && downloadMidi == o.downloadMidi && downloadTavrin == o.downloadTavrin
        && downloadGrafic == o.downloadGrafic;
}
