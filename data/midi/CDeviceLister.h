#pragma once
// The search for the maker's instruments on every MIDI port at once: every
// source and destination of the MIDI system is opened, the device-search
// request goes out on every destination, and the replies that arrive on any
// source are collected into a CDeviceList. The search ends when every
// destination has been answered or the time-out has passed. The MIDI manager
// runs it when the ports are opened with the automatic search on.
//
// Threads: Execute runs on the main thread behind the progress dialog; the
// replies arrive on the MIDI system's input threads (one per source port, so
// several at once), which change the list and the count under one lock. The
// list is read only after Execute has closed every port.

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/hfc/CHfcMidiListener.h"

class CEfSemaphore;
class CHfcMidi;
class CMidiManagerHost;
class PlatMidiBackend;

class CDeviceList {
public:
    struct tagDeviceInfo {
        int32_t iFamily;
        int32_t iMember;
        int32_t iVersion2;
        int32_t iVersion1;
        uint8_t iChannel;
        uint8_t iFlag;
        int32_t iInputIndex;   // the source the reply came in on
        int32_t iOutputIndex;  // the destination that was asked (echo - 1)
        char szInputName[256];
        char szOutputName[256];
    };

    void AddDeviceInfo(const tagDeviceInfo& info) { m_aDevices.push_back(info); }
    void Clear() { m_aDevices.clear(); }
    int32_t GetNumDevices() const { return static_cast<int32_t>(m_aDevices.size()); }
    // A copy of entry index; false when the index is out of range.
    bool GetDeviceInfo(int32_t index, tagDeviceInfo& info) const;

private:
    std::vector<tagDeviceInfo> m_aDevices;
};

class CDeviceLister : public CHfcMidiListener {
public:
    // host: the progress dialog and its texts (null: none shown); backend:
    // the MIDI system searched (null: the process's).
    explicit CDeviceLister(unsigned timeoutMs, CMidiManagerHost* host = nullptr,
                           std::shared_ptr<PlatMidiBackend> backend = nullptr);
    ~CDeviceLister() override;
    CDeviceLister(const CDeviceLister&) = delete;
    CDeviceLister& operator=(const CDeviceLister&) = delete;

    // Runs the search, appending what it finds to list (not cleared first).
    void Execute(CDeviceList& list);
    // F0 42 50 00 (echo & 7F) F7 on that port.
    static bool SendSearchDeviceRequest(CHfcMidi* port, unsigned char echo);

    void OnHfcMidiInLongMessageReceived(CHfcMidi* port, CHfcMidiMessage& message) override;

    // The ports the last search looked at (our own ports are never among
    // them: the MIDI system leaves them out of its lists).
    const std::vector<std::string>& GetSourceNames() const { return m_asSources; }
    const std::vector<std::string>& GetDestinationNames() const { return m_asDestinations; }
    // Replies taken and distinct destinations answered by the last search.
    int32_t GetReplyCount();
    int32_t GetAnsweredCount();

    // The reply handler of one message from source `input` (tests call it).
    void TakeReply(int32_t input, const uint8_t* bytes, int32_t size);

private:
    unsigned m_uTimeoutMs;
    CMidiManagerHost* m_pHost;
    std::shared_ptr<PlatMidiBackend> m_pBackend;
    int32_t m_iNumSources = 0;
    int32_t m_iNumDestinations = 0;
    int32_t m_iReplyCount = 0;
    std::vector<CHfcMidi*> m_apSources;
    std::vector<CHfcMidi*> m_apDestinations;
    std::vector<std::string> m_asSources;
    std::vector<std::string> m_asDestinations;
    CEfSemaphore* m_pSemaphore;
    CDeviceList* m_pList = nullptr;
    std::set<int32_t> m_aAnswered;  // destinations that answered
    bool m_bSignalled = false;
    std::mutex m_mLock;  // list, counts and the answered set
};
