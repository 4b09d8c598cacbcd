// The question every modal call asks before it shows anything: is a script
// answering? Only the test support sets a source; in the editor there is
// none and every dialog is shown.
#include "platform/qt/PlatScript.h"

#include <atomic>

namespace {

std::atomic<const PlatScriptSource*> s_pSource{nullptr};

}  // namespace

void PlatScriptSetSource(const PlatScriptSource* source)
{
    s_pSource.store(source);
}

bool PlatScriptIsEnabled()
{
    const PlatScriptSource* source = s_pSource.load();
    return source != nullptr && source->pfnIsEnabled != nullptr && source->pfnIsEnabled();
}

bool PlatScriptTakeProgressPress(int32_t progress, PlatScriptAnswer* answer)
{
    const PlatScriptSource* source = s_pSource.load();
    return source != nullptr && source->pfnTakeProgressPress != nullptr &&
           source->pfnTakeProgressPress(progress, answer);
}

bool PlatScriptTake(PlatScriptKind kind, const PlatScriptPrompt& prompt, PlatScriptAnswer* answer)
{
    const PlatScriptSource* source = s_pSource.load();
    return source != nullptr && source->pfnTake != nullptr && source->pfnTake(kind, prompt, answer);
}
