#pragma once
// The imaging pack's stand-in: its list of file formats and its graphic classes for the
// picture class. TImagingGraphic reads every listed format (found by the file's content, then
// by its extension); each specific class reads and writes its own format.

#include "platform/gfx/Picture.h"

#include <QStringList>
#include <functional>

/** One format of the list. */
struct TImagingFormat {
    QString Name;
    QStringList Extensions;
    /** True when the bytes look like this format (false for formats without a signature). */
    std::function<bool(const QByteArray&)> Test;
    std::function<void(const QByteArray&, TBitmap32&)> Decode;
    /** Empty for read-only formats. */
    std::function<QByteArray(const TBitmap32&)> Encode;
};

int ImagingFormatCount();
/** Raises the list error for a bad index. */
const TImagingFormat& ImagingFormat(int index);
/** The format of the named list entry, or null. */
const TImagingFormat* FindImagingFormat(const QString& name);
/** The format a specific graphic class reports as its own; null for other classes. */
const TImagingFormat* GraphicClassFormat(const TClassRef& graphicClass);

class TImagingGraphic : public TGraphic {
    DECLARE_CLASSREF()
public:
    void LoadFromFile(const QString& fileName) override;

protected:
    void Decode(const QByteArray& bytes, TBitmap32& bitmap) const override;
    QByteArray Encode(const TBitmap32& bitmap) const override;
    /** The format of a specific class (see GraphicClassFormat); null for the generic class. */
    const TImagingFormat* OwnFormat() const { return GraphicClassFormat(ClassType()); }

private:
    QString FFileExtension;
};

#define VELMORAN_IMAGING_CLASS(Name)                                          \
    class Name : public TImagingGraphic {                                     \
        DECLARE_CLASSREF()                                                    \
    };

VELMORAN_IMAGING_CLASS(TImagingBitmap)
VELMORAN_IMAGING_CLASS(TImagingJpeg)
VELMORAN_IMAGING_CLASS(TImagingPNG)
VELMORAN_IMAGING_CLASS(TImagingMNG)
VELMORAN_IMAGING_CLASS(TImagingJNG)
VELMORAN_IMAGING_CLASS(TImagingGIF)
VELMORAN_IMAGING_CLASS(TImagingTarga)
VELMORAN_IMAGING_CLASS(TImagingDDS)

#undef VELMORAN_IMAGING_CLASS
