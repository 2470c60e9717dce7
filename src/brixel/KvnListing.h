#pragma once
// The stable text listing of a built skin (Brixel.exe --list): one line per skin field, page,
// popup, object and bitmap, so that tests and people can see what a .kvn holds.

#include "brixel/KvnFormat.h"

#include <QString>

/** The listing, every line ended by "\n"; the form is described in docs/kvn-format.md. */
QString KvnListing(const TKvnSkin& skin);
