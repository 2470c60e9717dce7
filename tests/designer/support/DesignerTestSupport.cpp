/*
 * Small helpers for the designer tests: captions from actions, string lists from literals, the
 * start-up registration of the inspector's tables, and a length-prefixed Latin-1 string.
 */
#include "designer/support/DesignerTestSupport.h"

#include "designer/inspector/UnitObjectInpectorEditors.h"
#include "document/MBaseZIP.h"
#include "document/XSkinXButtonCommands.h"
#include "document/XSkinXLabelFonts.h"
#include "document/XSkinXLabelTextArguments.h"
#include "platform/core/Paths.h"
#include "platform/core/Streams.h"

#include <QAction>
#include <QDir>

namespace DesignerTest {

QStringList EntryCaptions(const QList<QAction*>& actions)
{
    QStringList captions;
    for (const QAction* action : actions)
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QLatin1String(text);
    return list;
}

void RegisterInspectorTables()
{
    // The same registrations as the program's start-up, in the same order.
    RegisterDefaultLabelFonts();
    RegisterDefaultLabelTypes();
    InitButtonCommands();
    RegisterObjectInspectorEditors();
}

QByteArray Short(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    // The prefix is the byte count cast to char: "Name" gives the bytes 4, 'N', 'a', 'm', 'e'.
    // Above 255 characters only the count's low 8 bits remain.
    return char(bytes.size()) + bytes;
}

} // namespace DesignerTest
