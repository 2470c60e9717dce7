/*
 * Keeps per-thread load budgets. Each TLoadBudgetScope links itself in front of a thread-local
 * chain, and the free charge functions walk that chain from the innermost scope outward. The
 * default sizes live in process-wide atomics, which TScopedLoadBudgetDefaults replaces while it
 * lives. Scopes must end in the reverse order of their opening, because each destructor puts back
 * the scope it found.
 */
#include "platform/core/LoadBudget.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

thread_local TLoadBudgetScope* tInnermost = nullptr;

std::atomic<int64_t> gDefaultPixels{TLoadBudget::DefaultPixels};
std::atomic<int64_t> gDefaultObjects{TLoadBudget::DefaultObjects};

/** width x height without overflow; a product beyond any budget stays beyond it. */
int64_t PixelCount(int64_t width, int64_t height)
{
    // Negative sizes count as 0. A product that would overflow stops at the int64 maximum instead
    // of wrapping; for example, 4e9 x 4e9 gives the maximum.
    width = std::max<int64_t>(width, 0);
    height = std::max<int64_t>(height, 0);
    if (width != 0 && height > std::numeric_limits<int64_t>::max() / width)
        return std::numeric_limits<int64_t>::max();
    return width * height;
}

} // namespace

// A negative size takes the default in force when the budget is built; later changes to the
// defaults leave this budget as it is.
TLoadBudget::TLoadBudget(int64_t pixels, int64_t objects)
    : FPixels(pixels < 0 ? gDefaultPixels.load() : pixels)
    , FObjects(objects < 0 ? gDefaultObjects.load() : objects)
{
}

// exchange keeps the previous defaults for the destructor to restore, so nested instances unwind
// in order; sizes below 0 become 0.
TScopedLoadBudgetDefaults::TScopedLoadBudgetDefaults(int64_t pixels, int64_t objects)
    : FPixels(gDefaultPixels.exchange(std::max<int64_t>(pixels, 0)))
    , FObjects(gDefaultObjects.exchange(std::max<int64_t>(objects, 0)))
{
}

TScopedLoadBudgetDefaults::~TScopedLoadBudgetDefaults()
{
    gDefaultPixels.store(FPixels);
    gDefaultObjects.store(FObjects);
}

bool TLoadBudget::PixelsFit(int64_t width, int64_t height) const
{
    return PixelCount(width, height) <= FPixels - FPixelsUsed;
}

void TLoadBudget::ChargePixels(int64_t width, int64_t height)
{
    if (!PixelsFit(width, height))
        throw ELoadBudgetError(TooManyPixelsText(FPixels));
    FPixelsUsed += PixelCount(width, height);
}

void TLoadBudget::ChargeObjects(int64_t count)
{
    count = std::max<int64_t>(count, 0);
    if (!ObjectsFit(count))
        throw ELoadBudgetError(TooManyObjectsText(FObjects));
    FObjectsUsed += count;
}

QString TLoadBudget::TooManyPixelsText(int64_t budget)
{
    return QStringLiteral("Too many pixels: the pictures of one file may hold at most %1 pixels.").arg(budget);
}

QString TLoadBudget::TooManyObjectsText(int64_t budget)
{
    return QStringLiteral("Too many objects: one file may hold at most %1 objects.").arg(budget);
}

TLoadBudgetScope::TLoadBudgetScope(TLoadBudget& budget)
    : FBudget(budget)
    , FOuter(tInnermost)
{
    tInnermost = this;
}

TLoadBudgetScope::~TLoadBudgetScope() { tInnermost = FOuter; }

void ChargeLoadPixels(int64_t width, int64_t height)
{
    // Every budget is asked first, so that a refusal charges none.
    for (const TLoadBudgetScope* s = tInnermost; s; s = s->FOuter)
        if (!s->FBudget.PixelsFit(width, height))
            s->FBudget.ChargePixels(width, height);
    // This loop is reached only when every scope fits. For a scope that does not fit, the first
    // loop calls ChargePixels, which raises before any scope is charged.
    for (TLoadBudgetScope* s = tInnermost; s; s = s->FOuter)
        s->FBudget.ChargePixels(width, height);
}

void ChargeLoadObjects(int64_t count)
{
    for (const TLoadBudgetScope* s = tInnermost; s; s = s->FOuter)
        if (!s->FBudget.ObjectsFit(count))
            s->FBudget.ChargeObjects(count);
    for (TLoadBudgetScope* s = tInnermost; s; s = s->FOuter)
        s->FBudget.ChargeObjects(count);
}
