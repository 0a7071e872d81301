// ArpeggioData.cpp: the arpeggio record's initialisers and binary form.
#include "voices/ArpeggioData.h"

#include "core/stream/BinaryStream.h"

void ArpeggioData::InitPositions()
{
    arpflag = 0;
    arpUserY = 0;
    arrow = 0;
    arpPos = 0;
    arpPos0 = 0;
}

void ArpeggioData::Init()
{
    arpflag = 0;
    arpUserY = 0;
    arrow = 0;
    arpPos = 0;
    arpPos0 = 0;
    arpYTop = 0;
    arpYBot = 0;
}

void ArpeggioData::Serialize(BinaryStream& s)
{
    s.Serialize(arpflag);
    s.Serialize(arrow);
    s.Serialize(arpUserY);
    s.Serialize(arpPos);
    s.Serialize(arpPos0);
    s.Serialize(arpYBot);
    s.Serialize(arpYTop);
    s.Serialize(arpNWaves);
}
