// VoiceSpanEvents.h: the event facts that beams and tuplets read through core's span, answered by the voices.
#pragma once

#include "core/MusicTerms/Span.h"

class VoiceSpanEvents : public SpanEvents
{
public:
    int32_t Bar(const Event& e) const override;
    int32_t SyncNode(const Event& e) const override;
    const Event* Next(const Event& e) const override;
};

// The voices library's start-up registration: installs the span answers.
void RegisterVoices();
