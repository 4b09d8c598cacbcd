// The shared set-up of the MIDI transaction tests.
#include "tests/support/CMidiTransactionRig.h"

#include "data/model/CBank.h"

CMidiTransactionRig::CMidiTransactionRig(CMidiManagerHost* host, int32_t channel) : emu(channel)
{
    loopback = PlatMidiLoopback::Create();
    device = emu.AttachTo(*loopback, "Tolvane 2");
    port = std::make_unique<CHfcMidi>(loopback);
    manager = std::make_unique<CMidiManager>(port.get(), host);
    m_bReady = port->Create("TL2SoundEditor") && manager->Create() &&
               manager->MidiInOpenByName(device->GetSourceName().c_str()) &&
               manager->MidiOutOpenByName(device->GetDestinationName().c_str()) && manager->IsMidiEnabled();
    library.AddBank(CBank::kTypeProgram);
    library.AddBank(CBank::kTypeGlobal);
}

CMidiTransactionRig::~CMidiTransactionRig()
{
    Stop();
}

void CMidiTransactionRig::Stop()
{
    // Closing the input waits for a delivery in progress to end.
    manager.reset();
    port.reset();
}
