// AlsaLibrary.h: ALSA's library (libasound), loaded when the program first
// plays a sound or opens the MIDI sequencer instead of at every start: a
// batch run or a print never does either, and loading the library and
// binding its symbols was a noticeable part of a short run's start.
#pragma once

#include <alsa/asoundlib.h>

// The functions of libasound the program calls, found once; null members and
// `loaded` false when the library cannot be loaded. Only the ALSA code of
// platform/ uses it.
struct AlsaLibrary
{
    decltype(&snd_strerror) strerror = nullptr;
    decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
    // -- PCM output
    decltype(&snd_pcm_open) pcmOpen = nullptr;
    decltype(&snd_pcm_set_params) pcmSetParams = nullptr;
    decltype(&snd_pcm_close) pcmClose = nullptr;
    decltype(&snd_pcm_writei) pcmWritei = nullptr;
    decltype(&snd_pcm_recover) pcmRecover = nullptr;
    decltype(&snd_pcm_drain) pcmDrain = nullptr;
    decltype(&snd_pcm_frames_to_bytes) pcmFramesToBytes = nullptr;
    // -- the sequencer
    decltype(&snd_seq_open) seqOpen = nullptr;
    decltype(&snd_seq_close) seqClose = nullptr;
    decltype(&snd_seq_set_client_name) seqSetClientName = nullptr;
    decltype(&snd_seq_client_id) seqClientId = nullptr;
    decltype(&snd_seq_create_simple_port) seqCreateSimplePort = nullptr;
    decltype(&snd_seq_delete_simple_port) seqDeleteSimplePort = nullptr;
    decltype(&snd_seq_connect_from) seqConnectFrom = nullptr;
    decltype(&snd_seq_connect_to) seqConnectTo = nullptr;
    decltype(&snd_seq_client_info_sizeof) seqClientInfoSizeof = nullptr;
    decltype(&snd_seq_client_info_set_client) seqClientInfoSetClient = nullptr;
    decltype(&snd_seq_client_info_get_client) seqClientInfoGetClient = nullptr;
    decltype(&snd_seq_client_info_get_name) seqClientInfoGetName = nullptr;
    decltype(&snd_seq_query_next_client) seqQueryNextClient = nullptr;
    decltype(&snd_seq_port_info_sizeof) seqPortInfoSizeof = nullptr;
    decltype(&snd_seq_port_info_set_client) seqPortInfoSetClient = nullptr;
    decltype(&snd_seq_port_info_set_port) seqPortInfoSetPort = nullptr;
    decltype(&snd_seq_port_info_get_port) seqPortInfoGetPort = nullptr;
    decltype(&snd_seq_port_info_get_name) seqPortInfoGetName = nullptr;
    decltype(&snd_seq_port_info_get_capability) seqPortInfoGetCapability = nullptr;
    decltype(&snd_seq_port_info_get_type) seqPortInfoGetType = nullptr;
    decltype(&snd_seq_query_next_port) seqQueryNextPort = nullptr;
    decltype(&snd_seq_event_output_direct) seqEventOutputDirect = nullptr;
    decltype(&snd_seq_event_input) seqEventInput = nullptr;
    decltype(&snd_seq_poll_descriptors_count) seqPollDescriptorsCount = nullptr;
    decltype(&snd_seq_poll_descriptors) seqPollDescriptors = nullptr;
    // -- MIDI bytes to sequencer events and back
    decltype(&snd_midi_event_new) midiEventNew = nullptr;
    decltype(&snd_midi_event_free) midiEventFree = nullptr;
    decltype(&snd_midi_event_no_status) midiEventNoStatus = nullptr;
    decltype(&snd_midi_event_reset_encode) midiEventResetEncode = nullptr;
    decltype(&snd_midi_event_encode) midiEventEncode = nullptr;
    decltype(&snd_midi_event_reset_decode) midiEventResetDecode = nullptr;
    decltype(&snd_midi_event_decode) midiEventDecode = nullptr;
    bool loaded = false;
};

// The library, loaded at the first call (from any thread).
const AlsaLibrary& Alsa();

// The reason to give when `Alsa().loaded` is false.
inline constexpr const char* kAlsaLibraryMissing = "ALSA's library (libasound.so.2) is not installed.";
