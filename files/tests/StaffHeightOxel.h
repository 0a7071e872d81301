// StaffHeightOxel.h: voice texts on a staff of a given height for the Oxel reader, the lengths
// of a staff 400 high scaled to it, and the slurs and shapes a voice holds after reading.
#pragma once

#include "layout/shapes/AnchoredShapes.h"
#include "notation/Slur.h"
#include "voices/Event.h"
#include "voices/OxelWriter.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// Staff heights the tests read the same text on; 400 is the height the language's numbers are given for.
inline constexpr int kStaffHeights[] = {400, 300, 500, 700};

// A length given for a staff 400 high on a staff `size` high, half away from zero as the
// document rounds its lengths.
inline int Scaled(int v, int size)
{
    return static_cast<int>(std::lround(v * size / 400.0));
}

// A document text with one staff `size` high and one voice holding `voice`.
inline std::string OnStaff(int size, const std::string& voice)
{
    return "Music\nStaff{h=" + std::to_string(size) + "}\nVoice\n" + voice + "\nEnd\nEnd\n";
}

inline Event* EventAt(const Voice& v, int index)
{
    Event* e = v.GetFirstEvent();
    for (int i = 0; e && i < index; ++i)
        e = e->_next;
    return e;
}

// The voice's spans of one kind, in list order.
template <class Kind>
std::vector<const Kind*> SpansOf(const Voice& v)
{
    std::vector<const Kind*> out;
    for (const SpannedObject* span : v._spans)
        if (const auto* s = dynamic_cast<const Kind*>(span))
            out.push_back(s);
    return out;
}

inline std::vector<const Slur*> Slurs(const Voice& v) { return SpansOf<Slur>(v); }
inline std::vector<const SpanShape*> SpanShapes(const Voice& v) { return SpansOf<SpanShape>(v); }

inline std::vector<EventShape*> EventShapes(const Event& e)
{
    std::vector<EventShape*> out;
    for (EventAddition* a : e._additions)
        if (auto* s = dynamic_cast<EventShape*>(a))
            out.push_back(s);
    return out;
}

inline std::vector<BarShape*> BarShapes(const Voice& v, int bar)
{
    std::vector<BarShape*> out;
    if (StaffBar* sb = v.GetStaffBar(bar))
        for (StaffbarAddition* a : sb->_additions)
            if (auto* s = dynamic_cast<BarShape*>(a))
                out.push_back(s);
    return out;
}

// The voice as Oxel text without its first line (the voice's own header).
inline std::string WriteVoice(Voice& v)
{
    OxelWriter w;
    v.WriteOxel(w);
    const std::string text = w.Text();
    const size_t eol = text.find('\n');
    return eol == std::string::npos ? text : text.substr(eol + 1);
}

// The five joints of a slur chain of seven points: their x is per mille of the way between the
// ends on every staff, their y the height given for a staff 400 high scaled to a staff `size` high.
inline void ExpectChainJoints(const Slur& s, const int (&perMille)[5], const int (&heights)[5], int size)
{
    for (size_t i = 1; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s._autoPoints[i].x, perMille[i - 1]);
        EXPECT_EQ(s._points[i].y, Scaled(-heights[i - 1], size));
    }
}
