#pragma once
// Shared helpers of the text-source tests: a small skin with every object kind, sources
// written by hand into a temporary folder, and object comparison.

#include "common/TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TBitmap32;
class TPageObject;
class TPageObjectsList;
class TSkinComponent;

namespace SkinSourceTest {

/** Registers the picture formats once (the reader loads through them). */
void RegisterFormatsOnce();

/** An opaque bitmap of one colour (24-bit files keep it exactly). */
void FillOpaque(TBitmap32& bitmap, int width, int height, uint32_t rgb);

/** The skin "Demo": page "MainPage" with one object of every kind (list order: background,
 *  label, button, TODAY, picture, masked button, lock icon, masked picture, trash icon,
 *  TODAY indicator) and popup "MenuPopUp" (label, background, button). */
void FillDemoSkin(TSkinComponent& skin);

/** Bytes from text with "\r\n" line ends already in it, Windows-1252. */
QByteArray Ansi(const QString& text);

/** The bytes of the object's data (WriteData) and of a whole list. */
QByteArray ObjectData(const TPageObject& object);
QByteArray ListData(const TPageObjectsList& list);
/** True when both objects have the same class, data and pictures (pixels and sizes). */
bool SameObject(const TPageObject& a, const TPageObject& b);

/** Every file below folder, relative, sorted ("Demo/Bitmaps/Back.bmp"). */
QStringList FileTree(const QString& folder);

/** The header of a page source followed by the lines given, each ended by CR LF. */
QByteArray PageSource(const QStringList& lines);

} // namespace SkinSourceTest
