#pragma once
// The second pack's stand-in: graphic classes for further import formats.

#include "platform/gfx/Picture.h"

#define VELMORAN_GRAPHICEX_CLASS(Name)                                                      \
    class Name : public TGraphic {                                                          \
        DECLARE_CLASSREF()                                                                  \
    protected:                                                                              \
        void Decode(const QByteArray& bytes, TBitmap32& bitmap) const override;             \
    };

VELMORAN_GRAPHICEX_CLASS(TPCDBitmap)       // Kodak Photo CD
VELMORAN_GRAPHICEX_CLASS(TTargaGraphic)    // Truevision Targa
VELMORAN_GRAPHICEX_CLASS(TPCXGraphic)      // ZSoft Paintbrush
VELMORAN_GRAPHICEX_CLASS(TSGIGraphic)      // SGI
VELMORAN_GRAPHICEX_CLASS(TAutodeskGraphic) // Autodesk Animator
VELMORAN_GRAPHICEX_CLASS(TCUTGraphic)      // Dr. Halo
VELMORAN_GRAPHICEX_CLASS(TPSPGraphic)      // Paint Shop Pro

#undef VELMORAN_GRAPHICEX_CLASS
