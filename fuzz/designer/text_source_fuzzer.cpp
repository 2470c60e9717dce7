// Fuzz harness of the text-source readers: the input is read as a page source, a popup source
// and a skin index source (which reads the page and popup sources it names beside it). The
// readers take files, so the input is written to one first; their warnings go to the dialog
// service, which answers nothing without a provider.
#include "fuzz/FuzzHarness.h"
#include "fuzz/document/DocumentFuzzing.h"
#include "designer/sources/UnitTextFileToSkinAPI.h"
#include "document/XSkin.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UseFuzzingBudget();
    static QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("Source"));
    return RunFuzzInput(data, size, [&](const QByteArray& bytes) {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(bytes);
        file.close();
        TSkinPage page;
        ReadPageTextFile(&page, source);
        TSkinPopUp popup;
        ReadPopUpTextFile(&popup, source);
        TSkinComponent skin;
        ReadSkinTextFile(&skin, source);
    });
}
