#include "kernel/MBaseKernelMessages.h"

TKernelMessageHook& KernelMessageHook()
{
    static TKernelMessageHook hook;
    return hook;
}

TEngineChangeHook& EngineChangeHook()
{
    static TEngineChangeHook hook;
    return hook;
}

void KernelMessage(TPersistent* sender, const QString& text, int kind)
{
    // A copy: the hook may be assigned anew while it runs.
    if (const TKernelMessageHook hook = KernelMessageHook())
        hook(sender, text, kind);
}

void EngineChange(TPersistent* sender, int code)
{
    if (const TEngineChangeHook hook = EngineChangeHook())
        hook(sender, code);
}
