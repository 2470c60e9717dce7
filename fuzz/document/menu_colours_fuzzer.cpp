// Fuzz harness of the menu-colours file (*.VL6): INI text whose six colours the skin reads.
#include "fuzz/FuzzHarness.h"
#include "document/XSkin.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Win1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunFuzzInput(data, size, [](const QByteArray& bytes) {
        TMemIniFile ini;
        ini.SetText(FromAnsi(bytes));
        TSkinComponent skin;
        skin.LoadMenuColors(&ini);
    });
}
