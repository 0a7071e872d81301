// CreatorInfo.h: the program that wrote a document, as the Creator block of an Oxel file holds it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class ParTab;

struct CreatorInfo
{
    std::string program;
    int16_t version = 0;
    int16_t subversion = 0;
    int16_t build = 0;
    int16_t oxelVersion = 4;   // the language version this system writes

    CreatorInfo() = default;
    CreatorInfo(std::string programName, int v, int sub, int b, int oxel);

    // program, version, subversion, build, oxelversion; the table points into
    // this record, which must outlive it.
    std::unique_ptr<ParTab> MakeParTab();
};
