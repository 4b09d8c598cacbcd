#pragma once
// What a MIDI port reports: input, the end of a send and setup changes.
// Every operation does nothing by default. Input and completion calls come
// on the MIDI system's threads; the data passed lives only for the call.

class CHfcMidi;
class CHfcMidiMessage;

class CHfcMidiListener {
public:
    CHfcMidiListener() = default;
    virtual ~CHfcMidiListener() = default;

    // Every short message, and a timing clock inside a SysEx message.
    virtual void OnHfcMidiInShortMessage(CHfcMidi* port, CHfcMidiMessage& message);
    // Every complete SysEx message.
    virtual void OnHfcMidiInLongMessageReceived(CHfcMidi* port, CHfcMidiMessage& message);
    // Progress of a SysEx message: the bytes of this packet that belong to it.
    virtual void OnHfcMidiInLongMessageReceiving(CHfcMidi* port, int length, unsigned char* data);
    virtual void OnHfcMidiOutSysExSendComplete(CHfcMidi* port, int size);
    // The list of sources or destinations changed: (port, 0, 0).
    virtual void OnHfcMidiNotification(CHfcMidi* port, int message, int param);
    // Right after the message forms above, with the raw bytes.
    virtual void OnHfcMidiInShortMessage(CHfcMidi* port, int length, unsigned char* data);
    virtual void OnHfcMidiInLongMessageReceived(CHfcMidi* port, int length, unsigned char* data);
    // Never called by the port.
    virtual void OnHfcMidiInReceive(CHfcMidi* port, int length, unsigned char* data);
    virtual void OnHfcMidiInReceiving(CHfcMidi* port, int length, unsigned char* data);
    // A SysEx send that the MIDI system did not take: its bytes are gone and
    // the port no longer counts it as transmitting.
    virtual void OnHfcMidiOutSysExSendFailed(CHfcMidi* port, int size);
};
