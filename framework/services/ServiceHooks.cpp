/*
 * Keeps one process-wide copy of the hooks and answers each service request by calling through it.
 * Look-ups call their hook afresh and cache nothing, so a service created or removed later shows
 * at the next call. No lock guards the copy.
 */
#include "framework/services/ServiceHooks.h"

namespace {

tagServiceHooks s_sHooks;

}  // namespace

void SetServiceHooks(const tagServiceHooks* hooks)
{
    s_sHooks = hooks != nullptr ? *hooks : tagServiceHooks();
}

const tagServiceHooks& GetServiceHooks()
{
    return s_sHooks;
}

CTNWResource* ServiceResource()
{
    return s_sHooks.pfnGetResource != nullptr ? s_sHooks.pfnGetResource() : nullptr;
}

CWindowManager* ServiceWindowManager()
{
    return s_sHooks.pfnGetWindowManager != nullptr ? s_sHooks.pfnGetWindowManager() : nullptr;
}

CLogManager* ServiceLogManager()
{
    return s_sHooks.pfnGetLogManager != nullptr ? s_sHooks.pfnGetLogManager() : nullptr;
}

CEfSemaphore* ServiceProgressSemaphore()
{
    return s_sHooks.pfnGetProgressSemaphore != nullptr ? s_sHooks.pfnGetProgressSemaphore() : nullptr;
}

CServiceModalDialog::CServiceModalDialog()
{
    if (s_sHooks.pfnModalDialogShown != nullptr) {
        s_sHooks.pfnModalDialogShown();
        // Stored only when the shown hook ran, so an opening that was not counted is not uncounted
        // either.
        m_pfnHidden = s_sHooks.pfnModalDialogHidden;
    }
}

CServiceModalDialog::~CServiceModalDialog()
{
    if (m_pfnHidden != nullptr)
        m_pfnHidden();
}
