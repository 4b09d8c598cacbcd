#pragma once
// MIDI exchange errors; the code indexes the localisation key shown to the
// user.

#include "data/params/CVxException.h"

class CVxMidiException : public CVxException {
public:
    enum : int32_t {
        kDeviceNotFound = 0,
        kNotTargetDevice = 1,
        kDeviceNotSpecified = 2,
        kOpenDeviceFailed = 3,
        kOpenMidiInFailed = 4,
        kOpenMidiOutFailed = 5,
        kDeviceInquiry = 6,
        kTimeout = 7,
        kMessageBroken = 8,
        kSendMessageFailed = 9,
        kReceiveError = 10,
        kInternalError = 11,
        kNumCodes = 12,
    };
    static const char* const sm_asMidiErrorString[kNumCodes];

    explicit CVxMidiException(int32_t code) : CVxException(code) {}
    ~CVxMidiException() override = default;

    // The key of the code; "" for a code outside the table.
    const char* GetErrorString() const override;
};
