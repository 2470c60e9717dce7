#include "platform/gfx/BmpCodec.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"

QByteArray EncodeBmp32(const TBitmap32&) { return {}; }
QByteArray EncodeBmp(const TBitmap32&, TPixelFormat) { return {}; }
void DecodeBmp(TMemoryStream&, TBitmap32&) { RaiseStreamReadError(); }
void DecodeBmp(const QByteArray&, TBitmap32&) { RaiseStreamReadError(); }
