#pragma once
// Whole-stream zlib compression of the page, popup and project files: level 9, zlib format
// (two-byte header, deflate data, Adler-32 trailer). The routines live in the core layer, which
// the imaging library's multi-layer image file shares.

#include "platform/core/ZlibStreams.h"
