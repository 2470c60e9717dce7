/*
 * Registers image file formats with TPicture and their graphic classes with the class registry,
 * and undoes both. Registration runs the generic format list, then the specific classes, then the
 * further import formats with fixed descriptions. Every extension is described as its format name
 * after a blank, like the further formats' descriptions. Removal follows ImagingClassesToRemove,
 * then the JNG and MNG classes, then the further classes, and last the single "rle" entry.
 */
#include "imageeditor/APIForImagesReg.h"

#include "platform/core/ClassRegistry.h"
#include "platform/formats/GraphicExGraphics.h"
#include "platform/formats/ImagingGraphics.h"
#include "platform/gfx/Picture.h"

using namespace Qt::StringLiterals;

namespace {

// The specific classes, in the order they are registered.
const TClassRef* const SpecificClasses[] = {
    &TImagingTarga::StaticClass(), &TImagingDDS::StaticClass(), &TImagingJNG::StaticClass(),
    &TImagingMNG::StaticClass(),   &TImagingGIF::StaticClass(), &TImagingPNG::StaticClass(),
    &TImagingJpeg::StaticClass(),  &TImagingBitmap::StaticClass(),
};

// One further import format: its extension, the description shown with it, and the graphic class
// that reads it.
struct TFurtherFormat {
    QString Extension;
    QString Description;
    const TClassRef* Class;
};

// The further import formats, each description with its leading blank.
const std::vector<TFurtherFormat>& FurtherFormats()
{
    // Several extensions share a class, for example four for TTargaGraphic. Only "rle" uses
    // TBitmap, which is not in FurtherClasses and so is never added to the class registry here.
    static const std::vector<TFurtherFormat> formats{
        {u"rle"_s, u" Run length encoded Windows bitmaps"_s, &TBitmap::StaticClass()},
        {u"PCD"_s, u" PCD-Format"_s, &TPCDBitmap::StaticClass()},
        {u"win"_s, u" Truevision images"_s, &TTargaGraphic::StaticClass()},
        {u"vst"_s, u" Truevision images"_s, &TTargaGraphic::StaticClass()},
        {u"vda"_s, u" Truevision images"_s, &TTargaGraphic::StaticClass()},
        {u"icb"_s, u" Truevision images"_s, &TTargaGraphic::StaticClass()},
        {u"pcc"_s, u" ZSoft Paintbrush images"_s, &TPCXGraphic::StaticClass()},
        {u"scr"_s, u" Word 5.x screen capture images"_s, &TPCXGraphic::StaticClass()},
        {u"sgi"_s, u" SGI true color images"_s, &TSGIGraphic::StaticClass()},
        {u"rgba"_s, u" SGI true color images with alpha"_s, &TSGIGraphic::StaticClass()},
        {u"rgb"_s, u" SGI true color images"_s, &TSGIGraphic::StaticClass()},
        {u"bw"_s, u" SGI black/white images"_s, &TSGIGraphic::StaticClass()},
        {u"cel"_s, u" Autodesk images"_s, &TAutodeskGraphic::StaticClass()},
        {u"pic"_s, u" Autodesk images"_s, &TAutodeskGraphic::StaticClass()},
        {u"cut"_s, u" Dr. Halo images"_s, &TCUTGraphic::StaticClass()},
        {u"psp"_s, u" Paintshop Pro images"_s, &TPSPGraphic::StaticClass()},
    };
    return formats;
}

// Each class from FurtherFormats except TBitmap, once each, used both for the class registry and
// for removal.
const TClassRef* const FurtherClasses[] = {
    &TPCDBitmap::StaticClass(),       &TTargaGraphic::StaticClass(), &TPCXGraphic::StaticClass(),
    &TSGIGraphic::StaticClass(),      &TAutodeskGraphic::StaticClass(), &TCUTGraphic::StaticClass(),
    &TPSPGraphic::StaticClass(),
};

// Unregistering a class removes its descendants' formats too; the generic class goes last.
const TClassRef* const ImagingClassesToRemove[] = {
    &TImagingBitmap::StaticClass(), &TImagingJpeg::StaticClass(),  &TImagingPNG::StaticClass(),
    &TImagingGIF::StaticClass(),    &TImagingTarga::StaticClass(), &TImagingDDS::StaticClass(),
    &TImagingGraphic::StaticClass(),
};

// Registers every extension of the format with the given class. Each is described as a blank
// followed by the format's name, so a format named X is shown as " X".
void RegisterExtensions(const TImagingFormat& format, const TClassRef& graphicClass)
{
    for (const QString& extension : format.Extensions)
        TPicture::RegisterFileFormat(extension, u' ' + format.Name, graphicClass);
}

}

void RegisterFormatExtensions(const TImagingFormat& format)
{
    RegisterExtensions(format, TImagingGraphic::StaticClass());
}

void RegisterGraphicClassExtensions(const TClassRef& graphicClass)
{
    // Does nothing when GraphicClassFormat finds no format for the class.
    if (const TImagingFormat* format = GraphicClassFormat(graphicClass))
        RegisterExtensions(*format, graphicClass);
}

void RegisterImageFormats()
{
    // Walks the list from its last format to its first, each with the generic class.
    for (int i = ImagingFormatCount() - 1; i >= 0; --i)
        RegisterFormatExtensions(ImagingFormat(i));
    // The generic class enters the registry before any specific class.
    RegisterClass(TImagingGraphic::StaticClass());
    for (const TClassRef* cls : SpecificClasses) {
        // A specific class's extensions are registered before the class itself joins the registry.
        RegisterGraphicClassExtensions(*cls);
        RegisterClass(*cls);
    }
    for (const TFurtherFormat& f : FurtherFormats())
        TPicture::RegisterFileFormat(f.Extension, f.Description, *f.Class);
    for (const TClassRef* cls : FurtherClasses)
        RegisterClass(*cls);
}

void UnregisterImageFormats()
{
    for (const TClassRef* cls : ImagingClassesToRemove) {
        TPicture::UnregisterGraphicClass(*cls);
        UnRegisterClass(*cls);
    }
    // The JNG and MNG classes lose their formats with the generic class above; they leave the
    // class registry here.
    UnRegisterClass(TImagingJNG::StaticClass());
    UnRegisterClass(TImagingMNG::StaticClass());
    // All further classes lose their formats in one pass before any of them leaves the class
    // registry in the next.
    for (const TClassRef* cls : FurtherClasses)
        TPicture::UnregisterGraphicClass(*cls);
    for (const TClassRef* cls : FurtherClasses)
        UnRegisterClass(*cls);
    // "rle" was registered with the toolkit's own bitmap class, which stays registered for
    // "bmp"; only that one entry goes.
    TPicture::UnregisterFileFormat(u"rle"_s, TBitmap::StaticClass());
}
