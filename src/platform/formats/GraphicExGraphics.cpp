/*
 * Gives each graphic class declared in the header its class reference and a Decode that passes the
 * bytes to one decoder.
 */
#include "platform/formats/GraphicExGraphics.h"

#include "platform/formats/AutodeskCodec.h"
#include "platform/formats/HaloCutCodec.h"
#include "platform/formats/PcdCodec.h"
#include "platform/formats/PcxCodec.h"
#include "platform/formats/PspCodec.h"
#include "platform/formats/SgiCodec.h"
#include "platform/formats/TgaCodec.h"

using namespace Qt::StringLiterals;

// StaticClass registers the class under its own name, with TGraphic as parent and a factory that
// makes a new instance. The static local builds the reference once, on the first call.
#define VELMORAN_GRAPHICEX_CLASS_IMPL(Name, Decoder)                                                   \
    const TClassRef& Name::StaticClass()                                                               \
    {                                                                                                  \
        static const TClassRef cls(u"" #Name ""_s, &TGraphic::StaticClass(),                          \
                                   [] { return std::make_unique<Name>(); });                           \
        return cls;                                                                                    \
    }                                                                                                  \
    void Name::Decode(const QByteArray& bytes, TBitmap32& bitmap) const { Decoder(bytes, bitmap); }

// Each line pairs a class with its decoder, which raises that format's own errors.
VELMORAN_GRAPHICEX_CLASS_IMPL(TPCDBitmap, DecodePcd)
VELMORAN_GRAPHICEX_CLASS_IMPL(TTargaGraphic, DecodeTga)
VELMORAN_GRAPHICEX_CLASS_IMPL(TPCXGraphic, DecodePcx)
VELMORAN_GRAPHICEX_CLASS_IMPL(TSGIGraphic, DecodeSgi)
VELMORAN_GRAPHICEX_CLASS_IMPL(TAutodeskGraphic, DecodeAutodesk)
VELMORAN_GRAPHICEX_CLASS_IMPL(TCUTGraphic, DecodeHaloCut)
VELMORAN_GRAPHICEX_CLASS_IMPL(TPSPGraphic, DecodePsp)

#undef VELMORAN_GRAPHICEX_CLASS_IMPL
