#pragma once
// A Boolean guard held for one scope (the "updating" flags of forms that fill their own
// controls): set on entry, and what it held before restored on every way out, a raise included.

class TFlagScope {
public:
    explicit TFlagScope(bool& flag, bool value = true) : FFlag(flag), FWas(flag) { flag = value; }
    ~TFlagScope() { FFlag = FWas; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
    bool FWas;
};
