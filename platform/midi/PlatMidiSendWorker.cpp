/*
 * Runs queued sends one at a time on a thread of its own and reports how each ended. Queue and
 * Stop talk to the thread only through the mutex-guarded state, and a completion may call either,
 * because it runs without the lock.
 */
#include "platform/midi/PlatMidiSendWorker.h"

PlatMidiSendWorker::PlatMidiSendWorker(SendProc send) : m_pState(std::make_shared<State>())
{
    m_pState->fnSend = std::move(send);
}

PlatMidiSendWorker::~PlatMidiSendWorker()
{
    Stop();
    if (m_tThread.joinable())
        m_tThread.detach();  // destroyed from its own thread: it ends by itself
}

bool PlatMidiSendWorker::Queue(std::vector<uint8_t> bytes, PlatMidiClient::SendDoneProc done)
{
    std::lock_guard<std::mutex> lock(m_pState->mMutex);
    if (m_pState->bStopping)
        return false;
    // Checked under the lock, so two first calls cannot both start a thread.
    if (!m_tThread.joinable())
        m_tThread = std::thread(&PlatMidiSendWorker::Run, m_pState);
    m_pState->aJobs.push_back(Job{std::move(bytes), std::move(done)});
    m_pState->cvWork.notify_one();
    return true;
}

void PlatMidiSendWorker::Stop()
{
    std::deque<Job> left;
    {
        std::lock_guard<std::mutex> lock(m_pState->mMutex);
        m_pState->bStopping = true;
        // The jobs are taken out under the lock but completed after it, since a completion may
        // call Queue, which needs the mutex.
        left.swap(m_pState->aJobs);
        m_pState->cvWork.notify_one();
    }
    for (Job& job : left) {
        if (job.fnDone)
            job.fnDone(false, job.aBytes.size());
    }
    if (m_tThread.joinable() && m_tThread.get_id() != std::this_thread::get_id())
        m_tThread.join();
}

void PlatMidiSendWorker::Run(std::shared_ptr<State> state)
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(state->mMutex);
            state->cvWork.wait(lock, [&state]() { return state->bStopping || !state->aJobs.empty(); });
            // Stop has emptied the queue, so an empty one here means the end.
            if (state->aJobs.empty())
                return;
            job = std::move(state->aJobs.front());
            state->aJobs.pop_front();
        }
        const size_t size = job.aBytes.size();
        bool ok = false;
        // An exception leaving the thread would end the program; it counts as a failed send.
        try {
            ok = state->fnSend(job.aBytes);
        } catch (...) {
            ok = false;
        }
        // The copy is freed before the completion is reported.
        job.aBytes.clear();
        job.aBytes.shrink_to_fit();
        if (job.fnDone)
            job.fnDone(ok, size);
    }
}
