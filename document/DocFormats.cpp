// DocFormats.cpp: the installed text formats and commands, and the ones that do nothing.
#include "document/DocFormats.h"

#include "core/diag/Trace.h"

namespace {

class NoOxel final : public OxelStorage
{
public:
    int ReadText(Doc&, const std::string&, bool) override
    {
        Trace("Oxel text not read: no Oxel reader is installed\n");
        return -2;
    }
    int ReadFile(Doc&, const std::string& path) override
    {
        Trace("Oxel file %s not read: no Oxel reader is installed\n", path.c_str());
        return -2;
    }
    std::string PieceMusicText(Piece&) override
    {
        Trace("No Oxel text written: no Oxel writer is installed\n");
        return {};
    }
};

class NoCommands final : public ModelCommands
{
public:
    void ExecuteSLCommand(Piece&, int opcode) override
    {
        Trace("Selection step %d not run: no commands are installed\n", opcode);
    }
    bool ScaleStaffSize(Piece&, float) override
    {
        Trace("Staff sizes not set: no commands are installed\n");
        return false;
    }
};

NoOxel theNoOxel;
OxelStorage* theOxel = &theNoOxel;
MusicXMLWriter theMusicXMLWriter = nullptr;
NoCommands theNoCommands;
ModelCommands* theCommands = &theNoCommands;

} // namespace

OxelStorage& TheOxelStorage()
{
    return *theOxel;
}

void SetOxelStorage(OxelStorage* storage)
{
    theOxel = storage ? storage : &theNoOxel;
}

MusicXMLWriter TheMusicXMLWriter()
{
    return theMusicXMLWriter;
}

void SetMusicXMLWriter(MusicXMLWriter writer)
{
    theMusicXMLWriter = writer;
}

ModelCommands& TheModelCommands()
{
    return *theCommands;
}

void SetModelCommands(ModelCommands* commands)
{
    theCommands = commands ? commands : &theNoCommands;
}
