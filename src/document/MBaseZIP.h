#pragma once
// Whole-stream zlib compression of the page, popup and project files: level 9, zlib format
// (two-byte header, deflate data, Adler-32 trailer). The work is the core's one capped inflate
// and deflate, which the imaging library's multi-layer image file shares.

#include "platform/core/ZlibStreams.h"
