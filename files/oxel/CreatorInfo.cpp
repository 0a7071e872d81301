// CreatorInfo.cpp: the writer's name and versions as a settings table.
#include "files/oxel/CreatorInfo.h"

#include "core/lua/ParTab.h"

CreatorInfo::CreatorInfo(std::string programName, int v, int sub, int b, int oxel)
    : program(std::move(programName)), version(static_cast<int16_t>(v)), subversion(static_cast<int16_t>(sub)),
      build(static_cast<int16_t>(b)), oxelVersion(static_cast<int16_t>(oxel))
{
}

std::unique_ptr<ParTab> CreatorInfo::MakeParTab()
{
    auto tab = std::make_unique<ParTab>();
    tab->AddStr("program", &program);
    tab->AddShort("version", &version);
    tab->AddShort("subversion", &subversion);
    tab->AddShort("build", &build);
    tab->AddShort("oxelversion", &oxelVersion);
    return tab;
}
