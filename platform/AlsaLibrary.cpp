// AlsaLibrary.cpp: libasound loaded by its name at the first use.
#include "platform/AlsaLibrary.h"

#include "platform/SharedLibrary.h"

const AlsaLibrary& Alsa()
{
    static const AlsaLibrary library = [] {
        AlsaLibrary a;
        void* handle = OpenSharedLibrary({"libasound.so.2", "libasound.so"});
        if (!handle)
            return a;
        // Kept loaded to the end: the sequencer's reader thread and the
        // sound player's worker may outlive any one caller.
        a.loaded = FindLibraryFunction(handle, "snd_strerror", a.strerror)
                   && FindLibraryFunction(handle, "snd_lib_error_set_handler", a.setErrorHandler)
                   && FindLibraryFunction(handle, "snd_pcm_open", a.pcmOpen)
                   && FindLibraryFunction(handle, "snd_pcm_set_params", a.pcmSetParams)
                   && FindLibraryFunction(handle, "snd_pcm_close", a.pcmClose)
                   && FindLibraryFunction(handle, "snd_pcm_writei", a.pcmWritei)
                   && FindLibraryFunction(handle, "snd_pcm_recover", a.pcmRecover)
                   && FindLibraryFunction(handle, "snd_pcm_drain", a.pcmDrain)
                   && FindLibraryFunction(handle, "snd_pcm_frames_to_bytes", a.pcmFramesToBytes)
                   && FindLibraryFunction(handle, "snd_seq_open", a.seqOpen)
                   && FindLibraryFunction(handle, "snd_seq_close", a.seqClose)
                   && FindLibraryFunction(handle, "snd_seq_set_client_name", a.seqSetClientName)
                   && FindLibraryFunction(handle, "snd_seq_client_id", a.seqClientId)
                   && FindLibraryFunction(handle, "snd_seq_create_simple_port", a.seqCreateSimplePort)
                   && FindLibraryFunction(handle, "snd_seq_delete_simple_port", a.seqDeleteSimplePort)
                   && FindLibraryFunction(handle, "snd_seq_connect_from", a.seqConnectFrom)
                   && FindLibraryFunction(handle, "snd_seq_connect_to", a.seqConnectTo)
                   && FindLibraryFunction(handle, "snd_seq_client_info_sizeof", a.seqClientInfoSizeof)
                   && FindLibraryFunction(handle, "snd_seq_client_info_set_client", a.seqClientInfoSetClient)
                   && FindLibraryFunction(handle, "snd_seq_client_info_get_client", a.seqClientInfoGetClient)
                   && FindLibraryFunction(handle, "snd_seq_client_info_get_name", a.seqClientInfoGetName)
                   && FindLibraryFunction(handle, "snd_seq_query_next_client", a.seqQueryNextClient)
                   && FindLibraryFunction(handle, "snd_seq_port_info_sizeof", a.seqPortInfoSizeof)
                   && FindLibraryFunction(handle, "snd_seq_port_info_set_client", a.seqPortInfoSetClient)
                   && FindLibraryFunction(handle, "snd_seq_port_info_set_port", a.seqPortInfoSetPort)
                   && FindLibraryFunction(handle, "snd_seq_port_info_get_port", a.seqPortInfoGetPort)
                   && FindLibraryFunction(handle, "snd_seq_port_info_get_name", a.seqPortInfoGetName)
                   && FindLibraryFunction(handle, "snd_seq_port_info_get_capability", a.seqPortInfoGetCapability)
                   && FindLibraryFunction(handle, "snd_seq_port_info_get_type", a.seqPortInfoGetType)
                   && FindLibraryFunction(handle, "snd_seq_query_next_port", a.seqQueryNextPort)
                   && FindLibraryFunction(handle, "snd_seq_event_output_direct", a.seqEventOutputDirect)
                   && FindLibraryFunction(handle, "snd_seq_event_input", a.seqEventInput)
                   && FindLibraryFunction(handle, "snd_seq_poll_descriptors_count", a.seqPollDescriptorsCount)
                   && FindLibraryFunction(handle, "snd_seq_poll_descriptors", a.seqPollDescriptors)
                   && FindLibraryFunction(handle, "snd_midi_event_new", a.midiEventNew)
                   && FindLibraryFunction(handle, "snd_midi_event_free", a.midiEventFree)
                   && FindLibraryFunction(handle, "snd_midi_event_no_status", a.midiEventNoStatus)
                   && FindLibraryFunction(handle, "snd_midi_event_reset_encode", a.midiEventResetEncode)
                   && FindLibraryFunction(handle, "snd_midi_event_encode", a.midiEventEncode)
                   && FindLibraryFunction(handle, "snd_midi_event_reset_decode", a.midiEventResetDecode)
                   && FindLibraryFunction(handle, "snd_midi_event_decode", a.midiEventDecode);
        return a;
    }();
    return library;
}
