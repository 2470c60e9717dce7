#pragma once
// What the document harnesses share: a load budget of 16 Mi pixels, so that a picture header
// claiming a huge canvas costs the fuzzer little while still taking the budget's path.

#include "platform/core/LoadBudget.h"

inline void UseFuzzingBudget()
{
    static const TScopedLoadBudgetDefaults budget(int64_t(16) << 20, int64_t(1) << 16);
    (void)budget;
}
