// Fuzz harness of the menu-colours file (*.VL6): the INI text as the file holds it, read into a
// skin's six colours.
#include "document/XSkin.h"
#include "fuzz/FuzzHarness.h"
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
