/*
 * Graphics decode file bytes into a TBitmap32 that each graphic owns, and TBitmap and TIcon bind
 * that to the BMP and icon codecs. A process-wide vector of file formats maps an extension to a
 * class reference. TPicture looks up a file's extension, creates an instance through that class
 * reference, loads the file into it and only then takes it as its graphic. Assign and AssignTo
 * move only size and pixels.
 */
#include "platform/gfx/Picture.h"

#include "platform/core/InputText.h"
#include "platform/core/Paths.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/IcoCodec.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

void RaiseInvalidGraphic(const QString& formatName)
{
    throw EInvalidGraphic(formatName + u" image is not valid"_s);
}

// SetSize runs first so dest has room; the copy then takes Width × Height pixels from Bits() as
// one block, and is skipped for an empty source.
void CopyBitmapPixels(const TBitmap32& source, TBitmap32& dest)
{
    dest.SetSize(source.Width(), source.Height());
    if (!source.Empty())
        std::memcpy(dest.Bits(), source.Bits(), size_t(source.Width()) * size_t(source.Height()) * sizeof(TColor32));
}

bool SameBitmapPixels(const TBitmap32& a, const TBitmap32& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    const size_t n = size_t(a.Width()) * size_t(a.Height());
    return n == 0 || std::equal(a.Bits(), a.Bits() + n, b.Bits());
}

// --- TGraphic ---------------------------------------------------------------------------

const TClassRef& TGraphic::StaticClass()
{
    static const TClassRef cls(u"TGraphic"_s, &TPersistent::StaticClass());
    return cls;
}

TGraphic::TGraphic() : FBitmap(std::make_unique<TBitmap32>()) {}
TGraphic::~TGraphic() = default;

void TGraphic::LoadFromFile(const QString& fileName)
{
    LoadFromBytes(ReadWholeFile(fileName, MaxGraphicFileSize));
}

void TGraphic::LoadFromBytes(const QByteArray& bytes)
{
    // Decoding into a fresh bitmap and moving it in only after Decode returns keeps the old pixels
    // when Decode throws.
    auto fresh = std::make_unique<TBitmap32>();
    Decode(bytes, *fresh);
    FBitmap = std::move(fresh);
}

void TGraphic::MovePixelsTo(TBitmap32& dest)
{
    // The first swap parks the graphic's pixels in empty; the second hands them to dest and leaves
    // dest's old pixels in empty, freed at scope end.
    TBitmap32 empty;
    FBitmap->SwapPixels(empty);
    dest.SwapPixels(empty);
}

QByteArray TGraphic::SaveToBytes() const { return Encode(*FBitmap); }

void TGraphic::SaveToFile(const QString& fileName) const
{
    WriteFileAtomically(fileName, SaveToBytes());
}

QByteArray TGraphic::Encode(const TBitmap32&) const
{
    throw EInvalidGraphic(u"Saving "_s + ClassName() + u" images is not supported"_s);
}

void TGraphic::Assign(const TPersistent* source)
{
    // A graphic source is tried before a bitmap source; anything else goes to TPersistent::Assign.
    if (auto* graphic = ClassCast<TGraphic>(source)) {
        CopyBitmapPixels(graphic->Bitmap(), *FBitmap);
        return;
    }
    if (auto* bitmap = ClassCast<TBitmap32>(source)) {
        CopyBitmapPixels(*bitmap, *FBitmap);
        return;
    }
    TPersistent::Assign(source);
}

void TGraphic::AssignTo(TPersistent* dest) const
{
    if (auto* bitmap = ClassCast<TBitmap32>(dest)) {
        CopyBitmapPixels(*FBitmap, *bitmap);
        return;
    }
    TPersistent::AssignTo(dest);
}

// --- TBitmap ----------------------------------------------------------------------------

const TClassRef& TBitmap::StaticClass()
{
    static const TClassRef cls(u"TBitmap"_s, &TGraphic::StaticClass(), [] { return std::make_unique<TBitmap>(); });
    return cls;
}

void TBitmap::Decode(const QByteArray& bytes, TBitmap32& bitmap) const { DecodeBmp(bytes, bitmap); }
QByteArray TBitmap::Encode(const TBitmap32& bitmap) const { return EncodeBmp32(bitmap); }

const TClassRef& TIcon::StaticClass()
{
    static const TClassRef cls(u"TIcon"_s, &TGraphic::StaticClass(), [] { return std::make_unique<TIcon>(); });
    return cls;
}

void TIcon::Decode(const QByteArray& bytes, TBitmap32& bitmap) const { DecodeIco(bytes, bitmap); }
QByteArray TIcon::Encode(const TBitmap32& bitmap) const { return EncodeIco(bitmap); }

// --- the format registry ----------------------------------------------------------------

namespace {

QString NormalizedExtension(const QString& extension)
{
    // Strips one leading dot only: ".bmp" and "bmp" both give "bmp".
    return extension.startsWith(u'.') ? extension.mid(1) : extension;
}

// Oldest first; lookups walk it backwards so that the newest registration wins. The
// toolkit's own entry comes first, so every later registration overrides it.
std::vector<TFileFormat>& Registry()
{
    static std::vector<TFileFormat> formats{
        {u"bmp"_s, u"Bitmaps"_s, &TBitmap::StaticClass()},
        {u"ico"_s, u"Icons"_s, &TIcon::StaticClass()},
    };
    return formats;
}

}

const TClassRef& TPicture::StaticClass()
{
    static const TClassRef cls(u"TPicture"_s, &TPersistent::StaticClass(), [] { return std::make_unique<TPicture>(); });
    return cls;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::RegisterFileFormat(const QString& extension, const QString& description, const TClassRef& graphicClass)
{
    // No duplicate check: a second registration of an extension is appended and, being newer,
    // shadows the first in lookups.
    Registry().push_back({NormalizedExtension(extension), description, &graphicClass});
}

void TPicture::UnregisterGraphicClass(const TClassRef& graphicClass)
{
    auto& formats = Registry();
    // Every entry whose class InheritsFrom graphicClass goes, the built-in bmp and ico entries
    // included when they match.
    formats.erase(std::remove_if(formats.begin(), formats.end(),
                                 [&](const TFileFormat& f) { return f.GraphicClass->InheritsFrom(graphicClass); }),
                  formats.end());
}

void TPicture::UnregisterFileFormat(const QString& extension, const TClassRef& graphicClass)
{
    const QString ext = NormalizedExtension(extension);
    auto& formats = Registry();
    formats.erase(std::remove_if(formats.begin(), formats.end(),
                                 [&](const TFileFormat& f) {
                                     // Class references are compared by address; every matching
                                     // entry is removed, duplicates included.
                                     return f.GraphicClass == &graphicClass
                                         && f.Extension.compare(ext, Qt::CaseInsensitive) == 0;
                                 }),
                  formats.end());
}

const TFileFormat* TPicture::FindFileFormat(const QString& extension)
{
    const QString ext = NormalizedExtension(extension);
    const auto& formats = Registry();
    // The returned pointer points into the registry vector, so a later registration or removal can
    // invalidate it.
    for (auto it = formats.rbegin(); it != formats.rend(); ++it)
        if (it->Extension.compare(ext, Qt::CaseInsensitive) == 0)
            return &*it;
    return nullptr;
}

const TClassRef* TPicture::FindGraphicClass(const QString& extension)
{
    const TFileFormat* format = FindFileFormat(extension);
    return format ? format->GraphicClass : nullptr;
}

std::vector<TFileFormat> TPicture::FileFormats()
{
    const auto& formats = Registry();
    return {formats.rbegin(), formats.rend()};
}

// Example: with only the built-in entries, both matching, the result is "All
// (*.ico;*.bmp)|*.ico;*.bmp|Icons (*.ico)|*.ico|Bitmaps (*.bmp)|*.bmp".
QString TPicture::GraphicFilter(const TClassRef& graphicClass)
{
    QStringList all;
    QStringList parts;
    for (const TFileFormat& f : FileFormats()) {
        if (!f.GraphicClass->InheritsFrom(graphicClass))
            continue;
        const QString pattern = u"*."_s + f.Extension;
        // The All list holds each pattern once regardless of case, while every registration still
        // gets its own part.
        if (!all.contains(pattern, Qt::CaseInsensitive))
            all.append(pattern);
        parts.append(f.Description.trimmed() + u" ("_s + pattern + u")|"_s + pattern);
    }
    if (parts.isEmpty())
        return {};
    const QString joined = all.join(u';');
    return u"All ("_s + joined + u")|"_s + joined + u'|' + parts.join(u'|');
}

void TPicture::LoadFromFile(const QString& fileName)
{
    const QString ext = ExtractFileExt(fileName);
    const TClassRef* cls = FindGraphicClass(ext);
    // A null graphic, from no matching registration or an instance that is not a TGraphic, raises
    // the unknown-extension error.
    std::unique_ptr<TPersistent> instance = cls ? cls->NewInstance() : nullptr;
    auto* graphic = ClassCast<TGraphic>(instance.get());
    if (!graphic)
        throw EInvalidGraphic(u"Unknown picture file extension ("_s + ext + u")"_s);
    // The file is loaded before FGraphic changes, so a throw leaves the old graphic and instance
    // frees the new one.
    graphic->LoadFromFile(fileName);
    // instance and graphic point at one object: ownership leaves the unique_ptr just before
    // FGraphic takes it.
    instance.release();
    FGraphic.reset(graphic);
}

void LoadPictureFile(TPicture& picture, const QString& fileName)
{
    // Each kind is rethrown with the file name added but its type kept; handlers are tried in
    // order, so the Exception catch-all stays last.
    try {
        picture.LoadFromFile(fileName);
    } catch (const EFOpenError&) {
        // Open errors are rethrown untouched, ahead of the other handlers, since their message
        // names the file already.
        throw;
    } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic(CannotOpenText(fileName, e.Message()));
    } catch (const EReadError& e) {
        throw EReadError(CannotOpenText(fileName, e.Message()));
    } catch (const EInvalidOperation& e) {
        throw EInvalidOperation(CannotOpenText(fileName, e.Message()));
    } catch (const Exception& e) {
        throw Exception(CannotOpenText(fileName, e.Message()));
    }
}

void TPicture::SaveToFile(const QString& fileName) const
{
    // Without a graphic nothing is written and no error is raised.
    if (FGraphic)
        FGraphic->SaveToFile(fileName);
}

void TPicture::Assign(const TPersistent* source)
{
    if (!source) {
        FGraphic.reset();
        return;
    }
    if (auto* picture = ClassCast<TPicture>(source)) {
        if (!picture->FGraphic) {
            FGraphic.reset();
            return;
        }
        // A picture source is unwrapped to its graphic; an empty picture clears this one.
        source = picture->FGraphic.get();
    }
    if (auto* graphic = ClassCast<TGraphic>(source)) {
        // The copy is made from the source graphic's own class reference, and fresh->Assign then
        // fills it with the source's pixels.
        auto copy = graphic->ClassType().NewInstance();
        auto* fresh = ClassCast<TGraphic>(copy.get());
        if (!fresh)
            RaiseCannotAssign(source->ClassName(), ClassName());
        fresh->Assign(graphic);
        copy.release();
        FGraphic.reset(fresh);
        return;
    }
    if (auto* bitmap = ClassCast<TBitmap32>(source)) {
        auto fresh = std::make_unique<TBitmap>();
        fresh->Assign(bitmap);
        FGraphic = std::move(fresh);
        return;
    }
    TPersistent::Assign(source);
}

void TPicture::AssignTo(TPersistent* dest) const
{
    // Only size and pixels reach a TBitmap32; with no graphic or another destination the base
    // class decides.
    if (FGraphic && ClassCast<TBitmap32>(dest)) {
        CopyBitmapPixels(FGraphic->Bitmap(), *static_cast<TBitmap32*>(dest));
        return;
    }
    TPersistent::AssignTo(dest);
}
