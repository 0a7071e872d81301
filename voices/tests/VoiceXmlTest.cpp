// VoiceXmlTest.cpp: a voice's MusicXML bar: the master bar's elements once, marked events between comments.
#include "voices/Voice.h"

#include "interchange/XMLDocument.h"
#include "voices/MusicXmlContext.h"
#include "voices/SORest.h"

#include "voices/tests/VoiceXmlBar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

SORest* AddRest(Voice& v, int bar)
{
    auto* r = new SORest(&v);
    r->SetNoteValue(NoteValue(NVHalf, 0, 1, 1), 1);
    v.AddEventToBar(r, bar);
    return r;
}

}  // namespace

TEST(VoiceXml, BarElementsOnceAndMarkedEventsBetweenComments)
{
    Voice first(nullptr, nullptr);
    first.AppendBars(2);
    AddRest(first, 1);
    SORest* marked = AddRest(first, 1);
    int masterBars = 0;
    MusicXmlContext context;
    context.writeMasterBar = [&](XMLDocument& doc, int bar) {
        ++masterBars;
        doc.AddElementNum("bar", bar);
    };
    context.isMarked = [&](const Event& e) { return &e == marked; };
    EXPECT_EQ(WriteBar(first, 1, context),
              "<measure><bar>1</bar><note><rest/><duration>1920</duration><type>half</type></note>"
              "<!--START-MARK--><note><rest/><duration>1920</duration><type>half</type></note>"
              "<!--STOP-MARK--></measure>");
    EXPECT_EQ(context.position, 3840);

    // An empty bar writes only the bar's own elements; a second voice none of them.
    EXPECT_EQ(WriteBar(first, 0, context), "<measure><bar>0</bar></measure>");
    Voice second(nullptr, nullptr);
    second.SetIndices(0, 1);
    second.AppendBars(1);
    AddRest(second, 0);
    const std::string xml = WriteBar(second, 0, context);
    EXPECT_EQ(xml.find("<bar>"), std::string::npos) << xml;
    EXPECT_EQ(masterBars, 2);
}
