#pragma once
// The framework's MIDI port: one client of the MIDI system with at most one
// input connected to one source and at most one output aimed at one
// destination. Input is parsed into short messages and complete SysEx
// messages and handed to the listeners on the MIDI system's input thread;
// short messages are sent at once, SysEx messages asynchronously. Also the
// 7-in-8 packing of the instrument's dumps.
//
// Threads: the input parser, every input callback and the send completion
// run on the MIDI system's threads; everything else runs on the main thread.
// A listener callback must not add or remove listeners.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/hfc/CHfcGuard.h"
#include "framework/hfc/CHfcMidiListener.h"
#include "framework/hfc/CHfcMidiMessage.h"

class PlatMidiBackend;
class PlatMidiClient;

class CHfcMidi {
public:
    // Incoming SysEx messages longer than this, F0 and F7 included, are
    // dropped (and counted): the longest dump the instrument sends is 413
    // bytes.
    static constexpr uint32_t kMaxSysExSize = 1024;

    // Uses the process's MIDI backend (PlatMidiGetBackend).
    CHfcMidi();
    // Uses the given backend (tests); null means no MIDI system.
    explicit CHfcMidi(std::shared_ptr<PlatMidiBackend> backend);
    virtual ~CHfcMidi();
    CHfcMidi(const CHfcMidi&) = delete;
    CHfcMidi& operator=(const CHfcMidi&) = delete;

    virtual bool Create(const char* clientName);
    virtual bool Destroy();
    virtual void OnMidiInRecv(int length, unsigned char* data);
    virtual void OnMidiInReceiving(int length, unsigned char* data);
    virtual void OnMidiOutSysExSendComplete(int size);
    // Called instead of OnMidiOutSysExSendComplete when a SysEx send failed.
    virtual void OnMidiOutSysExSendFailed(int size);

    bool IsCreated() const { return m_pClient != nullptr; }
    // The MIDI system this port lists and opens (the device search opens
    // its own ports on the same one).
    std::shared_ptr<PlatMidiBackend> GetBackend() const { return m_pBackend; }
    // One line for the status log saying which MIDI system is used, or that
    // there is none and the program runs without ports.
    std::string GetStatusText() const;

    void AddListener(CHfcMidiListener* listener);
    void RemoveListener(CHfcMidiListener* listener);
    void ClearListeners();
    void SetListener(CHfcMidiListener* listener);
    CHfcMidiListener* GetListener();

    int GetNumMidiInDevices();
    int GetNumMidiOutDevices();
    // "client - port" display names, cut to size - 1 characters; an index
    // out of range gives an empty text. True when buffer could be written.
    bool GetMidiInDeviceName(int index, char* buffer, int size);
    bool GetMidiOutDeviceName(int index, char* buffer, int size);

    bool MidiInOpen(int index);
    bool MidiInOpen(const char* displayName);
    bool MidiInIsOpen() const;
    void MidiInClose();
    int GetMidiInIndex() const { return m_iInIndex; }

    bool MidiOutOpen(int index);
    bool MidiOutOpen(const char* displayName);
    bool MidiOutIsOpen() const;
    void MidiOutClose();
    int GetMidiOutIndex() const { return m_iOutIndex; }

    // Short messages: false only when the output is closed.
    bool Out(int channel, int status, int data1, int data2);
    bool Out(unsigned char status, unsigned char data1, unsigned char data2);
    // Starts an asynchronous SysEx send of a copy of the bytes. False when
    // the output is closed or the MIDI system refused the send at once.
    bool Out(int size, unsigned char* bytes);
    // A SysEx message goes to Out(size, bytes), any other to the short form.
    // Always 0.
    int Out(CHfcMidiMessage& message);

    bool IsSysExReceiving();
    bool IsSysExTransmitting();

    // The read procedure's entry: parses one packet as the MIDI system
    // delivered it. Runs on the input thread; tests may call it directly.
    void ParseMidiIn(int length, const unsigned char* data);

    // SysEx messages dropped for exceeding kMaxSysExSize, and messages
    // abandoned unfinished (by a status byte or a new F0), since creation.
    uint32_t GetDroppedSysExCount() const;
    uint32_t GetAbandonedSysExCount() const;
    // SysEx sends that failed since creation.
    uint32_t GetFailedSysExSendCount() const;

    // Length rule of a status byte, for input and output.
    static int GetMessageLength(unsigned char status);

    // 7-in-8 packing: each group of up to 7 bytes becomes a header byte
    // holding their top bits (bit j for byte j) and the bytes with bit 7
    // cleared. MidiToMemory produces n bytes from CalcDumpMessageSize(n).
    static void MemoryToMidi(unsigned char* dst, const unsigned char* src, int n);
    static void MidiToMemory(unsigned char* dst, const unsigned char* src, int n);
    static int CalcDumpMessageSize(int n);

private:
    struct CSysExBuffer {
        bool bInMessage = false;
        bool bOverflow = false;  // past kMaxSysExSize: discarding to the F7
        std::vector<unsigned char> aBytes;
        void Reset()
        {
            bInMessage = false;
            bOverflow = false;
            aBytes.clear();
        }
    };

    int AssembleSysEx(int length, const unsigned char* data);
    void DeliverShort(const unsigned char* data, int length);
    void SetReceiving(bool receiving);
    void OnSetupChanged();
    void OnSendDone(bool ok, size_t size);
    std::vector<std::string> ListSources();
    std::vector<std::string> ListDestinations();

    std::shared_ptr<PlatMidiBackend> m_pBackend;
    std::unique_ptr<PlatMidiClient> m_pClient;
    std::string m_sClientName;

    int m_iInIndex = -1;
    std::string m_sInName;  // display name of the connected source
    int m_iOutIndex = -1;
    std::string m_sOutName;  // display name of the destination

    CSysExBuffer m_mSysEx;  // input thread only
    std::atomic<uint32_t> m_uDropped{0};
    std::atomic<uint32_t> m_uAbandoned{0};

    std::vector<CHfcMidiListener*> m_aListeners;
    CHfcGuard m_gListeners;

    bool m_bReceiving = false;
    int32_t m_iTransmitting = 0;  // SysEx sends started and not yet ended
    std::atomic<uint32_t> m_uFailedSends{0};
    CHfcGuard m_gStatus;
};
