// The editor's MIDI manager on the in-process loopback with the emulated
// instrument attached and both ports open, and a library of 200 programs and
// the global data to fill: what the transaction tests and benchmarks share.
#pragma once

#include "data/midi/CMidiManager.h"
#include "data/model/CBankList.h"
#include "framework/hfc/CHfcMidi.h"
#include "platform/midi/PlatMidiLoopback.h"
#include "tests/support/EmulatedInstrument.h"

#include <memory>

class CMidiManagerHost;

class CMidiTransactionRig {
public:
    // host: the manager's host (kept, not owned).
    CMidiTransactionRig(CMidiManagerHost* host, int32_t channel = 0);
    ~CMidiTransactionRig();
    CMidiTransactionRig(const CMidiTransactionRig&) = delete;
    CMidiTransactionRig& operator=(const CMidiTransactionRig&) = delete;

    // True when the manager was created and both ports opened.
    bool IsReady() const { return m_bReady; }

    // Takes the manager and the port down now: once it returns, the loopback
    // thread calls into neither again, so a test may restore what its
    // callbacks read (the process-wide record) without a race.
    void Stop();

    CEmulatedInstrument emu;
    std::shared_ptr<PlatMidiLoopback> loopback;
    std::shared_ptr<PlatMidiLoopbackDevice> device;
    std::unique_ptr<CHfcMidi> port;
    std::unique_ptr<CMidiManager> manager;
    CBankList library;

private:
    bool m_bReady = false;
};
