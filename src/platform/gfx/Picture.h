#pragma once
// The toolkit's picture class: graphics that decode a file into a 32-bit bitmap, and the
// registry of file formats (extension, description, graphic class) that picks a graphic
// class for a file by its extension.

#include "platform/core/ClassRef.h"
#include "platform/core/Exceptions.h"
#include "platform/gfx/Bitmap32.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

/** A picture that cannot be read or written: "Unknown picture file extension (.xyz)",
 *  "<Format> image is not valid", "Saving <Format> images is not supported". */
class EInvalidGraphic : public Exception { using Exception::Exception; };

/** Throws EInvalidGraphic("<formatName> image is not valid"). */
[[noreturn]] void RaiseInvalidGraphic(const QString& formatName);

/** Largest image file a graphic reads (bytes). */
constexpr qint64 MaxGraphicFileSize = qint64(512) << 20;

/** A graphic: a decoded image held as a 32-bit bitmap. Descendants decode and encode one
 *  file format; assigning a graphic to a TBitmap32 gives the bitmap its size and pixels. */
class TGraphic : public TPersistent {
    DECLARE_CLASSREF()
public:
    TGraphic();
    ~TGraphic() override;

    /** Reads the whole file and decodes it; a failed load leaves the graphic as it was. */
    virtual void LoadFromFile(const QString& fileName);
    void LoadFromBytes(const QByteArray& bytes);
    /** Encodes and writes in one piece (temporary file, then rename). */
    void SaveToFile(const QString& fileName) const;
    QByteArray SaveToBytes() const;

    const TBitmap32& Bitmap() const { return *FBitmap; }
    bool Empty() const { return FBitmap->Empty(); }
    /** Moves the size and pixels into dest without copying (its drawing properties stay);
     *  the graphic is left empty. */
    void MovePixelsTo(TBitmap32& dest);
    /** Takes the size and pixels of a bitmap or another graphic. */
    void Assign(const TPersistent* source) override;

protected:
    /** Decodes the bytes into a fresh bitmap; raises EInvalidGraphic on bad data. */
    virtual void Decode(const QByteArray& bytes, TBitmap32& bitmap) const = 0;
    /** Encodes the bitmap; the default raises "Saving <ClassName> images is not supported". */
    virtual QByteArray Encode(const TBitmap32& bitmap) const;
    /** A TBitmap32 destination receives size and pixels (drawing properties stay its own). */
    void AssignTo(TPersistent* dest) const override;

private:
    std::unique_ptr<TBitmap32> FBitmap;
};

/** The toolkit's own bitmap graphic: Windows bitmap files through the BMP codec. */
class TBitmap : public TGraphic {
    DECLARE_CLASSREF()
protected:
    void Decode(const QByteArray& bytes, TBitmap32& bitmap) const override;
    QByteArray Encode(const TBitmap32& bitmap) const override;
};

/** The toolkit's icon graphic: icon files through the icon codec. */
class TIcon : public TGraphic {
    DECLARE_CLASSREF()
protected:
    void Decode(const QByteArray& bytes, TBitmap32& bitmap) const override;
    QByteArray Encode(const TBitmap32& bitmap) const override;
};

/** One registered file format. Extension is stored without its dot. */
struct TFileFormat {
    QString Extension;
    QString Description;
    const TClassRef* GraphicClass = nullptr;
};

/** Copies only size and pixels (the picture's meaning of "assign" for bitmaps). */
void CopyBitmapPixels(const TBitmap32& source, TBitmap32& dest);
/** Same size and the same four bytes in every pixel. */
bool SameBitmapPixels(const TBitmap32& a, const TBitmap32& b);

class TPicture : public TPersistent {
    DECLARE_CLASSREF()
public:
    TPicture();
    ~TPicture() override;

    /** Adds a format; a later registration of the same extension wins. The extension is given
     *  with or without its dot and matched without regard to case. */
    static void RegisterFileFormat(const QString& extension, const QString& description, const TClassRef& graphicClass);
    /** Removes every format whose class is graphicClass or descends from it. */
    static void UnregisterGraphicClass(const TClassRef& graphicClass);
    /** Removes the formats of exactly that extension and class. */
    static void UnregisterFileFormat(const QString& extension, const TClassRef& graphicClass);
    /** The class of the newest registration of the extension, or null. */
    static const TClassRef* FindGraphicClass(const QString& extension);
    /** The newest registration of the extension, or null. */
    static const TFileFormat* FindFileFormat(const QString& extension);
    /** Every registration, newest first (the order of the picture dialogs' filters). */
    static std::vector<TFileFormat> FileFormats();
    /** A dialog filter in the toolkit's form: "All (*.a;*.b)|*.a;*.b|Desc (*.a)|*.a|..." for the
     *  formats whose class descends from graphicClass, newest first. */
    static QString GraphicFilter(const TClassRef& graphicClass);

    /** Loads through the class registered for the file's extension; raises
     *  "Unknown picture file extension (.xyz)" when none is. A failed load keeps the old graphic. */
    void LoadFromFile(const QString& fileName);
    /** Saves through the class of the graphic. */
    void SaveToFile(const QString& fileName) const;

    TGraphic* Graphic() const { return FGraphic.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> graphic) { FGraphic = std::move(graphic); }
    void Assign(const TPersistent* source) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    std::unique_ptr<TGraphic> FGraphic;
};

/** TPicture::LoadFromFile for a file the user chose: a file that cannot be read raises a
 *  message that names it and says why, "Cannot open "<file>": <reason>", and keeps its kind
 *  (EInvalidGraphic, EReadError, EInvalidOperation); an error that names the file already, one
 *  of opening it, passes as it is. A failed load keeps the old graphic. */
void LoadPictureFile(TPicture& picture, const QString& fileName);
