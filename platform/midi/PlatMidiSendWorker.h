#pragma once
// Private to platform/midi: the thread that carries out asynchronous SysEx
// sends one after another and reports each one's end.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/midi/PlatMidi.h"

class PlatMidiSendWorker {
public:
    // Sends the bytes; true when the system took them.
    using SendProc = std::function<bool(const std::vector<uint8_t>& bytes)>;

    explicit PlatMidiSendWorker(SendProc send);
    // Stop()s.
    ~PlatMidiSendWorker();
    PlatMidiSendWorker(const PlatMidiSendWorker&) = delete;
    PlatMidiSendWorker& operator=(const PlatMidiSendWorker&) = delete;

    // Queues a send; the worker thread starts on first use. False after Stop.
    bool Queue(std::vector<uint8_t> bytes, PlatMidiClient::SendDoneProc done);
    // Lets the send in progress finish, ends the queued ones with ok false
    // (on the calling thread) and joins the thread. Idempotent. From inside a
    // completion call it only marks the worker stopped.
    void Stop();

private:
    struct Job {
        std::vector<uint8_t> aBytes;
        PlatMidiClient::SendDoneProc fnDone;
    };
    // Shared with the thread, so that a worker destroyed from inside one of
    // its own completion calls leaves the thread nothing freed to touch.
    struct State {
        SendProc fnSend;
        std::mutex mMutex;
        std::condition_variable cvWork;
        std::deque<Job> aJobs;
        bool bStopping = false;
    };
    static void Run(std::shared_ptr<State> state);

    std::shared_ptr<State> m_pState;
    std::thread m_tThread;
};
