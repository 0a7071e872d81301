// VoiceParserBarSymbols.cpp: "SymbolB{...}" and "SymbolMB{...}", music symbols on a staff's
// bar and on the bar of all staves, read back as the voice writer writes them.
#include "files/oxel/voice/VoiceParser.h"

#include "core/app/ProcessServices.h"
#include "core/lua/ParTab.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "notation/BarSymbol.h"
#include "notation/MBarSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/SpannedPosition.h"
#include "notation/SymbolBase.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <memory>
#include <stdexcept>

namespace {

// The writer gives the master bar's symbols in units of a normal staff.
constexpr int kMasterBarUnit = 50;

}  // namespace

void VoiceParser::CmdSymbolB() { ReadBarSymbol(false); }
void VoiceParser::CmdSymbolMB() { ReadBarSymbol(true); }

void VoiceParser::ReadBarSymbol(bool master)
{
    BeginMusic(0);
    Expect('{');
    if (finished != 0)
        return;
    SkipWhitespace();
    std::string name;
    ReadString(name);
    SkipWhitespace();
    CPoint position;
    ReadPointUp(position);
    if (finished != 0)
        return;

    // "#" and a glyph name is a glyph of the music font; anything else a row of the symbol table.
    int id;
    int glyph = 0;
    if (name.size() > 3 && name[0] == '#') {
        id = kFreeGlyphSymbol;
        glyph = FindGlyphCode(name.substr(1));
        if (glyph < 1) {
            Warning("wrong musicsymbol %s", name.c_str());
            glyph = 1;
        }
    } else {
        id = MusicSymbol::FindByName(name);
        if (id < 0 || id >= kMusicSymbolCount)
            throw std::runtime_error("unbekanntes Musiksymbol");
    }

    StaffBar* staffBar = voice->GetStaffBar(bar);
    MasterBar* masterBar = voice->GetMasterBar(bar);
    if (!staffBar || (master && !masterBar)) {
        ReadNamedValues([](const std::string&) { return false; });
        return;
    }
    std::unique_ptr<BarSymbol> onStaff;
    std::unique_ptr<MBarSymbol> onBar;
    SpannedPosition* place;
    SymbolBase* symbol;
    if (master) {
        onBar = std::make_unique<MBarSymbol>(masterBar, id, glyph);
        place = onBar.get();
        symbol = onBar->GetSymbol();
    } else {
        onStaff = std::make_unique<BarSymbol>(staffBar, id, glyph);
        place = onStaff.get();
        symbol = onStaff->GetSymbol();
    }
    if (!ReadNamedValues([&](const std::string& key) {
            if (key == "XMODE" || key == "XORIG") {
                const std::string value = ReadParameterValue();
                if (key == "XMODE" && !SpannedPosition::ParseXMode(value, place->xmode))
                    Warning("Falscher xmode-Wert %s", value.c_str());
                if (key == "XORIG" && !SpannedPosition::ParseXOrigin(value, place->xorig))
                    Warning("Falscher xorig-Wert %s", value.c_str());
                return true;
            }
            if (key == "SIZE") {
                const int size = SymbolBase::SizeNames().Find(ReadParameterValue());
                if (size >= 0)
                    symbol->SetSize(size);
                return true;
            }
            return false;
        }))
        return;

    // x counts in staff units where it is kept from the bar's start, else as stored; y always.
    const int unit = master ? kMasterBarUnit
                            : (staffBar->_pMS ? staffBar->_pMS->ScaleByUnit(1) : kMasterBarUnit);
    if (place->xmode <= SpannedPosition::LINKED)
        place->x = static_cast<int16_t>(Round(static_cast<double>(position.x) * unit));
    else
        place->x = static_cast<int16_t>(position.x);
    symbol->SetPosition(CPoint(symbol->GetPos().x, Round(static_cast<double>(position.y) * unit)));
    if (master)
        masterBar->AddAddition(onBar.release());
    else
        staffBar->AddAddition(onStaff.release());
}
