/*
 * Resolves a toolkit cursor number to a QCursor. Cursors registered at run time sit in a
 * process-wide map and are looked up first. Next comes a fixed table of standard numbers and their
 * Qt shapes. Any other number falls back to the arrow. Registering again under a number replaces
 * the earlier cursor.
 */
#include "platform/widgets/Cursors.h"

#include <map>

namespace {

struct TStandardCursor {
    TCursor Number;
    Qt::CursorShape Shape;
};

// The toolkit's standard cursors and their nearest Qt shapes.
constexpr TStandardCursor StandardCursors[] = {
    {crDefault, Qt::ArrowCursor},    {crNone, Qt::BlankCursor},         {crArrow, Qt::ArrowCursor},
    {crCross, Qt::CrossCursor},      {crIBeam, Qt::IBeamCursor},        {crSizeNESW, Qt::SizeBDiagCursor},
    {crSizeNS, Qt::SizeVerCursor},   {crSizeNWSE, Qt::SizeFDiagCursor}, {crSizeWE, Qt::SizeHorCursor},
    {crUpArrow, Qt::UpArrowCursor},  {crHourGlass, Qt::WaitCursor},     {crDrag, Qt::DragMoveCursor},
    {crNoDrop, Qt::ForbiddenCursor}, {crHSplit, Qt::SplitHCursor},      {crVSplit, Qt::SplitVCursor},
    {crMultiDrag, Qt::DragCopyCursor}, {crNo, Qt::ForbiddenCursor},     {crAppStart, Qt::BusyCursor},
    {crHelp, Qt::WhatsThisCursor},   {crHandPoint, Qt::PointingHandCursor}, {crSizeAll, Qt::SizeAllCursor},
};

// The map is a function-local static, so it is built on first use. A registration made during
// another unit's static initialisation still finds it.
std::map<TCursor, QCursor>& OwnCursors()
{
    static std::map<TCursor, QCursor> table;
    return table;
}

} // namespace

QCursor CursorOf(TCursor cursor)
{
    const auto own = OwnCursors().find(cursor);
    if (own != OwnCursors().end())
        return own->second;
    // A linear search of the standard table. Several numbers share a shape: crNo and crNoDrop both
    // show ForbiddenCursor, and crDefault and crArrow both show the arrow.
    for (const TStandardCursor& c : StandardCursors)
        if (c.Number == cursor)
            return QCursor(c.Shape);
    return QCursor(Qt::ArrowCursor);
}

void RegisterCursor(TCursor number, const QCursor& cursor) { OwnCursors()[number] = cursor; }

bool HasCursor(TCursor number) { return OwnCursors().count(number) != 0; }
