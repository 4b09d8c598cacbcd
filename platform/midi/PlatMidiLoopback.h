#pragma once
// An in-process MIDI system for tests. A test attaches "devices" (the far
// end: an emulated instrument, or a plain echo); each device owns, under its
// client name, one source (what it sends, the editor reads) and one
// destination (what the editor sends, it receives). Display names follow the
// real backends: "client - port".
//
// Every source and destination delivers on a thread of its own, in order,
// like the ALSA sequencer's input thread. Each direction can split messages
// into packets, delay them and pace them at the MIDI 1.0 wire rate.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi/PlatMidi.h"

// How one direction of a device's link carries bytes.
struct PlatMidiLinkTiming {
    // 0: each send arrives as one packet; otherwise split into packets of at
    // most this many bytes.
    size_t maxPacketSize = 0;
    // Added before the first packet of each send arrives.
    uint32_t delayMs = 0;
    // Pace every byte at the MIDI 1.0 rate (3,125 bytes per second, 320 us a
    // byte); a packet arrives when its last byte would have.
    bool wireRate = false;
};

class PlatMidiLoopbackLink;
class PlatMidiLoopback;

class PlatMidiLoopbackDevice {
public:
    // Bytes of one packet that the editor sent to this device, on the
    // destination's delivery thread.
    using ReceiveProc = std::function<void(const uint8_t* data, size_t size)>;

    ~PlatMidiLoopbackDevice();
    PlatMidiLoopbackDevice(const PlatMidiLoopbackDevice&) = delete;
    PlatMidiLoopbackDevice& operator=(const PlatMidiLoopbackDevice&) = delete;

    const std::string& GetClientName() const { return m_sClient; }
    // "client - port" of the source (device to editor) and destination.
    std::string GetSourceName() const;
    std::string GetDestinationName() const;

    // Set before the editor sends; replaces any earlier proc. Null drops.
    void SetReceiveProc(ReceiveProc proc);

    // Sends bytes to every editor input connected to the source, split,
    // delayed and paced by the to-editor timing. Any thread, any time.
    void Send(const uint8_t* data, size_t size);
    void Send(const std::vector<uint8_t>& bytes) { Send(bytes.data(), bytes.size()); }
    // Sends the packets exactly as given (no split), still delayed and paced.
    void SendPackets(const std::vector<std::vector<uint8_t>>& packets);

    void SetTimingToEditor(const PlatMidiLinkTiming& timing);
    void SetTimingFromEditor(const PlatMidiLinkTiming& timing);

    // Blocks until every packet queued in both directions has been delivered
    // (true) or ms have passed (false).
    bool WaitIdle(uint32_t ms);

    // Number of editor inputs connected to the source now.
    int32_t GetConnectedInputCount() const;
    // Bytes delivered to the device so far.
    uint64_t GetReceivedByteCount() const;

    // Removes the two ports (clients connected to them lose them and are told
    // of the setup change). The destructor does it too.
    void Detach();

private:
    friend class PlatMidiLoopback;
    PlatMidiLoopbackDevice(std::weak_ptr<PlatMidiLoopback> owner, std::string client, std::string sourcePort,
                           std::string destinationPort);

    std::weak_ptr<PlatMidiLoopback> m_pOwner;
    std::string m_sClient;
    std::string m_sSourcePort;
    std::string m_sDestinationPort;
    std::shared_ptr<PlatMidiLoopbackLink> m_pSource;       // device -> editor
    std::shared_ptr<PlatMidiLoopbackLink> m_pDestination;  // editor -> device
    std::mutex m_mDetach;
    bool m_bDetached = false;
    uint64_t m_uReceiveId = 0;
};

class PlatMidiLoopback : public PlatMidiBackend, public std::enable_shared_from_this<PlatMidiLoopback> {
public:
    static constexpr uint32_t kWireBytesPerSecond = 3125;

    // Always make it through Create (it hands out weak references to itself).
    static std::shared_ptr<PlatMidiLoopback> Create();
    ~PlatMidiLoopback() override;

    PlatMidiBackendKind GetKind() const override { return PlatMidiBackendKind::Loopback; }
    bool IsAvailable() const override { return true; }
    std::string GetStatusText() const override;
    std::vector<std::string> ListSources() override;
    std::vector<std::string> ListDestinations() override;
    std::unique_ptr<PlatMidiClient> CreateClient(const std::string& clientName) override;

    // Adds a device whose source is "client - sourcePort" and destination
    // "client - destinationPort"; both appear at the end of the lists, in
    // attach order. Clients are told of the setup change.
    std::shared_ptr<PlatMidiLoopbackDevice> AttachDevice(const std::string& client,
                                                         const std::string& sourcePort = "MIDI Out",
                                                         const std::string& destinationPort = "MIDI In");
    // A device that sends back every packet it receives, unchanged.
    std::shared_ptr<PlatMidiLoopbackDevice> AttachEcho(const std::string& client);

    // Internal: the live links in list order.
    struct Impl;
    Impl& GetImpl() { return *m_pImpl; }

private:
    PlatMidiLoopback();
    std::unique_ptr<Impl> m_pImpl;
};
