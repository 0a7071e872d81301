// BarWideEvent.cpp: the vertical moves of whole-bar events.
#include "voices/BarWideEvent.h"

#include "core/stream/BinaryStream.h"

void BarWideEvent::SetYShift(int v)
{
    if (_pos.SetShift(v))
        Reposition();
}

void BarWideEvent::AddYShift(int dv)
{
    if (_pos.AddShift(dv))
        Reposition();
}

void BarWideEvent::SetYUserAbsolute(int v)
{
    if (_pos.SetUserAbsolute(v))
        Reposition();
}

void BarWideEvent::SetYUser(int v)
{
    if (_pos.SetUser(v))
        Reposition();
}

void BarWideEvent::AddYUser(int dv)
{
    if (_pos.AddUser(dv))
        Reposition();
}

void BarWideEvent::Read(BinaryStream& s)
{
    Event::Read(s);
    SerializeFields(s);
}

void BarWideEvent::WriteRecord(BinaryStream& s, int32_t kind)
{
    s.Serialize(kind);
    Event::Write(s);
    SerializeFields(s);
}
