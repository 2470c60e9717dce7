#pragma once
// The build folder for the builder's tests and benchmark. The designer's own text-source
// writer is used once it is part of the build; until then a small stand-in writes what the
// compiler tool needs of a skin made of pages with plain pictures: the index source, the page
// sources, the batch file and the pictures as 24-bit bitmap files.

#include <QString>

class TSkinBuild;
class TSkinComponent;

namespace DesignerTest {

/** Points the builder at the writer its tests use. */
void UseTestSourcesWriter(TSkinBuild& build);
/** The stand-in: Dir + TITLE with its sources, batch file and Bitmaps; nothing when Dir is missing. */
void WriteSkinSourcesStandIn(TSkinComponent& skin, const QString& dir);

} // namespace DesignerTest
