/*
 * Tests the protocol an adjustment dialog runs on its target bitmap. Begin takes the target and
 * keeps a restore copy. Each Preview starts the target again from a base before running the
 * operation. Apply moves the point that Cancel returns to, and RestoreTarget puts the restore copy
 * back. Close(true) keeps the target, while Close(false) restores it. The base is either the
 * restore copy or a separate copy, and the two kinds differ after Apply. Previews stop while the
 * updating flag is set, a second Begin is refused while open, and a target destroyed by its owner
 * leaves the protocol closed.
 */
#include "imaging/effects/XGR32_AdjustmentProtocol.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using TBase = TAdjustmentProtocol::TPreviewBase;
using TCopies = TAdjustmentProtocol::TCopies;

// A picture with its own drawing properties, so a restore that forgets them shows.
std::unique_ptr<TBitmap32> Picture()
{
    // Pixels run from 0x80102030 to 0x80102035 so each can be told apart, and three drawing
    // properties are set as well.
    auto b = std::make_unique<TBitmap32>(3, 2);
    for (int i = 0; i < 6; ++i)
        b->Bits()[i] = 0x80102030u + uint32_t(i);
    b->SetDrawMode(TDrawMode::dmBlend);
    b->SetMasterAlpha(77);
    b->SetOuterColor(0x12345678);
    return b;
}

std::vector<TColor32> PixelsOf(const TBitmap32& b)
{
    // Copies Width x Height pixels, with the product taken as size_t.
    return {b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height())};
}

void ExpectSame(const TBitmap32& a, const TBitmap32& b)
{
    EXPECT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Height(), b.Height());
    EXPECT_EQ(PixelsOf(a), PixelsOf(b));
    EXPECT_EQ(a.DrawMode(), b.DrawMode());
    EXPECT_EQ(a.MasterAlpha(), b.MasterAlpha());
    EXPECT_EQ(a.OuterColor(), b.OuterColor());
}

// Operations of the kinds the dialogs run: one that adds to every red channel (so applying it
// twice shows), one that changes the size and one that changes a drawing property.
void AddRed(TBitmap32& b)
{
    // 0x00010000 is one step of the red byte: 0x80102030 becomes 0x80112030.
    for (int i = 0; i < b.Width() * b.Height(); ++i)
        b.Bits()[i] += 0x00010000u;
}
// Makes the picture four pixels wider and four higher.
void Grow(TBitmap32& b) { b.SetSize(b.Width() + 4, b.Height() + 4, 0xFF000000u); }
void OpaqueDraw(TBitmap32& b) { b.SetDrawMode(TDrawMode::dmOpaque); }

TEST(AdjustmentProtocol, NoBitmapAnswersFalseAndOpensNothing)
{
    TAdjustmentProtocol p;
    // With a null target nothing opens, there is no restore copy, and Preview reports false.
    EXPECT_FALSE(p.Begin(nullptr));
    EXPECT_FALSE(p.IsOpen());
    EXPECT_EQ(p.RestoreCopy(), nullptr);
    EXPECT_FALSE(p.Preview(AddRed));
}

TEST(AdjustmentProtocol, AnythingButOkPutsTheBitmapBackExactly)
{
    // The same Cancel result is expected whichever base the previews start from.
    for (TBase base : {TBase::RestoreCopy, TBase::OwnCopy}) {
        auto original = Picture();
        auto target = Picture();
        TAdjustmentProtocol p(base);
        ASSERT_TRUE(p.Begin(target.get()));
        p.Preview(AddRed);
        p.Preview(Grow);
        p.Preview(OpaqueDraw);
        EXPECT_EQ(target->DrawMode(), TDrawMode::dmOpaque);
        // Cancel restores the pixels, size and drawing properties and drops the restore copy.
        p.Close(false);
        ExpectSame(*target, *original);
        EXPECT_FALSE(p.IsOpen());
        EXPECT_EQ(p.RestoreCopy(), nullptr);
    }
}

TEST(AdjustmentProtocol, EveryPreviewStartsAgainFromTheBase)
{
    auto once = Picture();
    AddRed(*once);
    auto target = Picture();
    TAdjustmentProtocol p;
    p.Begin(target.get());
    int changes = 0;
    // The target's change event fires once per preview.
    target->OnChange = [&](TBitmap32&) { ++changes; };
    p.Preview(AddRed);
    p.Preview(AddRed);
    // Two previews of AddRed give a single red step, since the second starts again from the base.
    ExpectSame(*target, *once);
    EXPECT_EQ(changes, 2);
    // OK keeps the previewed picture.
    p.Close(true);
    ExpectSame(*target, *once);
}

TEST(AdjustmentProtocol, ApplyAccumulatesWhenTheRestoreCopyIsTheBase)
{
    auto twice = Picture();
    AddRed(*twice);
    AddRed(*twice);
    auto applied = Picture();
    AddRed(*applied);
    auto target = Picture();
    TAdjustmentProtocol p(TBase::RestoreCopy);
    p.Begin(target.get());
    p.Preview(AddRed);
    // With the restore copy as base, Apply makes the applied picture both the base and the Cancel
    // point, so the next preview adds a second step.
    p.Apply();
    p.Preview(AddRed);
    ExpectSame(*target, *twice);
    p.Close(false);
    // Cancel now returns to the applied picture, not to the picture at Begin.
    ExpectSame(*target, *applied);
}

TEST(AdjustmentProtocol, ApplyOnlyMovesWhatCancelRestoresWithABaseOfItsOwn)
{
    auto once = Picture();
    AddRed(*once);
    auto grownOriginal = Picture();
    Grow(*grownOriginal);
    auto target = Picture();
    TAdjustmentProtocol p(TBase::OwnCopy);
    p.Begin(target.get());
    p.Preview(AddRed);
    // Apply moves only the Cancel point to the red picture.
    p.Apply();
    // The next effect is previewed on the picture as it was at execute, not on the applied one.
    p.Preview(Grow);
    ExpectSame(*target, *grownOriginal);
    p.Close(false);
    // Cancel returns to the applied red picture, undoing the grow.
    ExpectSame(*target, *once);
}

TEST(AdjustmentProtocol, ResetPutsTheRestoreCopyBack)
{
    auto original = Picture();
    auto target = Picture();
    TAdjustmentProtocol p;
    p.Begin(target.get());
    p.Preview(Grow);
    // Puts the restore copy back while the protocol stays open.
    p.RestoreTarget();
    ExpectSame(*target, *original);
    p.Close(true);
}

TEST(AdjustmentProtocol, NothingPreviewsWhileTheDialogMovesItsControls)
{
    auto original = Picture();
    auto target = Picture();
    TAdjustmentProtocol p;
    p.Begin(target.get());
    // UpdatingFlag returns a writable reference; while it is true, Preview refuses and leaves the
    // target alone.
    p.UpdatingFlag() = true;
    EXPECT_FALSE(p.Preview(AddRed));
    ExpectSame(*target, *original);
    p.UpdatingFlag() = false;
    EXPECT_TRUE(p.Preview(AddRed));
    p.Close(false);
}

TEST(AdjustmentProtocol, ExecuteClearsTheUpdatingFlag)
{
    auto target = Picture();
    TAdjustmentProtocol p;
    p.UpdatingFlag() = true;
    // Begin clears a flag that was set before it.
    ASSERT_TRUE(p.Begin(target.get()));
    EXPECT_FALSE(p.Updating());
    p.Close(true);
}

TEST(AdjustmentProtocol, ASecondExecuteWhileOpenIsRefusedSoCancelStillRestores)
{
    auto original = Picture();
    auto target = Picture();
    TAdjustmentProtocol p;
    ASSERT_TRUE(p.Begin(target.get()));
    p.Preview(AddRed);
    // The first restore copy stays, so the Cancel below still brings back the picture from the
    // first Begin.
    EXPECT_FALSE(p.Begin(target.get()));
    p.Close(false);
    ExpectSame(*target, *original);
    // Once closed, it opens again.
    EXPECT_TRUE(p.Begin(target.get()));
    p.Close(true);
}

TEST(AdjustmentProtocol, TheCurvesKindEmptiesItsCopiesAndKeepsThem)
{
    auto target = Picture();
    // With emptied copies, both copies remain after OK but hold no pixels.
    TAdjustmentProtocol p(TBase::OwnCopy, TCopies::Emptied);
    p.Begin(target.get());
    p.Close(true);
    ASSERT_NE(p.RestoreCopy(), nullptr);
    ASSERT_NE(p.PreviewBase(), nullptr);
    EXPECT_TRUE(p.RestoreCopy()->Empty());
    EXPECT_TRUE(p.PreviewBase()->Empty());
}

TEST(AdjustmentProtocol, ATargetFreedByItsOwnerIsNeverWrittenInto)
{
    auto target = Picture();
    TAdjustmentProtocol p;
    p.Begin(target.get());
    // The owner destroys the target; the protocol then reports itself closed, and each call below
    // leaves the freed bitmap alone.
    target.reset();
    EXPECT_FALSE(p.IsOpen());
    EXPECT_FALSE(p.Preview(AddRed));
    p.Apply();
    p.RestoreTarget();
    p.Close(false);
    auto next = Picture();
    // A new target opens as usual.
    EXPECT_TRUE(p.Begin(next.get()));
    p.Close(true);
}

} // namespace
