/*
 * Turns a MIDI error code into its key by position, so the strings must keep the order of the
 * enum: kTimeout is 7 and picks the eighth entry, "MidiErrorTimeout". Codes outside the table give
 * "".
 */
#include "data/params/CVxMidiException.h"

// clang-format off
const char* const CVxMidiException::sm_asMidiErrorString[CVxMidiException::kNumCodes] = {
    "MidiErrorDeviceNotFound",    "MidiErrorNotTargetDevice", "MidiErrorDeviceNotSpecified",
    "MidiErrorOpenDeviceFailed",  "MidiErrorOpenMidiInFailed", "MidiErrorOpenMidiOutFailed",
    "MidiErrorDeviceInquiry",     "MidiErrorTimeout",          "MidiErrorMessageBroken",
    "MidiErrorSendMessageFailed", "MidiErrorReceiveError",     "MidiErrorInternalError",
};
// clang-format on

const char* CVxMidiException::GetErrorString() const
{
    const int32_t code = GetErrorCode();
    return code >= 0 && code < kNumCodes ? sm_asMidiErrorString[code] : "";
}
