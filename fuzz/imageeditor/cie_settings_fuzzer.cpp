// Fuzz harness of the image editor settings file (*.CIE, INI text).
#include "fuzz/FuzzHarness.h"
#include "imageeditor/xImgModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunFuzzInput(data, size, [](const QByteArray& bytes) {
        TImgDataModule settings;
        LoadImageEditorSettingsBytes(settings, bytes);
    });
}
