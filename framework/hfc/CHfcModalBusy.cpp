// The busy count behind CHfcModalBusy.
#include "framework/hfc/CHfcModalBusy.h"

namespace {

int32_t s_iDepth = 0;

}  // namespace

void CHfcModalBusy::Begin()
{
    ++s_iDepth;
}

void CHfcModalBusy::End()
{
    // Without the test a stray End would take the count to -1, and the next Begin would leave
    // IsBusy false.
    if (s_iDepth > 0)
        --s_iDepth;
}

bool CHfcModalBusy::IsBusy()
{
    return s_iDepth > 0;
}

int32_t CHfcModalBusy::GetDepth()
{
    return s_iDepth;
}
