/*
 * Exercises the one-slot clipboard for page objects, pages and popups. CopyObject, CopyPage and
 * CopyPopUp hold a copy, and each paste builds a new copy from it, so one copy can be pasted many
 * times and later edits on either side stay apart. Object pastes check the target kind, page or
 * popup, and the single-instance rule. A refusal is reported as a message through the scripted
 * dialogs, which record what would have been shown.
 */
#include "document/UnitClipboard.h"

#include "document/XSkinPageObjects.h"
#include "platform/core/Dialogs.h"
#include "document/support/DocumentTestSupport.h"

#include <gtest/gtest.h>

using namespace DocumentTest;

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    // Captures the dialogs the clipboard opens, so refusals can be read back as text through
    // Shown().
    TScriptedDialogsGuard Dialogs;
    TVelmoranClipboard Clipboard;

    QStringList Shown() { return Dialogs->Texts(); }
};

TEST_F(ClipboardTest, SecondBackgroundIsRefusedWithTheFirstMessage)
{
    TPageBackGround background;
    Clipboard.CopyObject(&background);
    TPageObjectsList page;
    page.Add(TPageBackGround::StaticClass());
    // The page already holds a background, a single-instance kind, so the paste is refused and the
    // page stays at one item.
    EXPECT_FALSE(Clipboard.PasteObject(&page, ptPage));
    EXPECT_EQ(page.Count(), 1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Only One of Clipboard item \"Background\" per page can exists.\r"
                                                  "This Page/PopUp all ready has \"Background\"")});
    EXPECT_EQ(Dialogs->Calls()[0].Kind, QStringLiteral("ShowMessage"));
}

TEST_F(ClipboardTest, LockIconGoesToPagesButNotToPopups)
{
    TPageLockIcon lock;
    lock.SetX(7);
    Clipboard.CopyObject(&lock);
    TPageObjectsList popup;
    // The lock icon is registered for pages only, so a popup target is refused with the popup
    // wording.
    EXPECT_FALSE(Clipboard.PasteObject(&popup, ptPopUp));
    EXPECT_EQ(popup.Count(), 0);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Sorry.. but, Clipboard item \"Lock Icon\"\rcan NOT added to a PopUp.")});

    TPageObjectsList page;
    page.Add(TPageLABEL::StaticClass());
    EXPECT_TRUE(Clipboard.PasteObject(&page, ptPage));
    ASSERT_EQ(page.Count(), 2);
    const auto* pasted = ClassCast<TPageLockIcon>(page.Items(1));
    ASSERT_NE(pasted, nullptr);
    // The pasted item is a new copy that keeps the copied X of 7.
    EXPECT_EQ(pasted->X(), 7);
    EXPECT_EQ(Shown().size(), 1);

    TPageObjectsList other;
    // A target kind of 2 is neither ptPage nor ptPopUp. It is refused without a new message, and
    // so is a null list, as the unchanged count of 1 shows.
    EXPECT_FALSE(Clipboard.PasteObject(&other, 2)) << "neither page nor popup";
    EXPECT_EQ(other.Count(), 0);
    EXPECT_FALSE(Clipboard.PasteObject(nullptr, ptPage));
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_EQ(TVelmoranClipboard::NotAllowedMessage(QStringLiteral("TODAY"), ptPage),
              QStringLiteral("Sorry.. but, Clipboard item \"TODAY\"\rcan NOT added to a Page."));
}

TEST_F(ClipboardTest, PastedBackgroundComesFirst)
{
    TPageBackGround background;
    FillPattern(background.Bitmap, 3, 3, 4);
    Clipboard.CopyObject(&background);
    TPageObjectsList page;
    TWCollectionItem* first = page.Add(TPageLABEL::StaticClass());
    TWCollectionItem* second = page.Add(TPagePicture::StaticClass());
    TWCollectionItem* third = page.Add(TUserButton::StaticClass());
    EXPECT_TRUE(Clipboard.PasteObject(&page, ptPage));
    ASSERT_EQ(page.Count(), 4);
    const auto* pasted = ClassCast<TPageBackGround>(page.Items(0));
    ASSERT_NE(pasted, nullptr);
    EXPECT_TRUE(SamePixels(pasted->Bitmap, background.Bitmap));
    // The pasted background takes index 0. The former first item, the label, ends up last, while
    // the picture and the button keep their order.
    EXPECT_EQ(page.Items(1), second);
    EXPECT_EQ(page.Items(2), third);
    EXPECT_EQ(page.Items(3), first);
}

TEST_F(ClipboardTest, OnlyTheLastCopyIsHeld)
{
    EXPECT_FALSE(Clipboard.HasObject());
    TPageLABEL label;
    TPagePicture picture;
    Clipboard.CopyObject(&label);
    Clipboard.CopyObject(&picture);
    // Copying null does not clear the slot, so the picture is still held.
    Clipboard.CopyObject(nullptr);
    ASSERT_EQ(Clipboard.Objects().Count(), 1);
    EXPECT_EQ(Clipboard.Objects().Items(0)->ClassName(), QStringLiteral("TPagePicture"));
}

TEST_F(ClipboardTest, PastedPageIsAnIndependentCopy)
{
    TSkinComponent skin;
    skin.SkinPagesList().Add();
    skin.SkinPagesList().Add();
    TSkinPage source;
    source.SetNAME(QStringLiteral("Original"));
    source.SetSCREENTYPE(1);
    auto* picture = static_cast<TPagePicture*>(source.Objects().Add(TPagePicture::StaticClass()));
    FillPattern(picture->Bitmap, 2, 3, 8);
    source.Objects().Add(TPageLABEL::StaticClass());
    Clipboard.CopyPage(&source);

    EXPECT_TRUE(Clipboard.PasteNewPage(&skin.SkinPagesList()));
    ASSERT_EQ(skin.SkinPagesList().Count(), 3);
    TSkinPage* pasted = skin.SkinPagesList().Items(2);
    // The new page is named from its position: two pages are already there, so it becomes Page3
    // with a matching file name, and the copied name Original is dropped.
    EXPECT_EQ(pasted->NAME(), QStringLiteral("Page3"));
    EXPECT_EQ(pasted->FILENAME(), QStringLiteral("File_Page3"));
    EXPECT_EQ(pasted->SCREENTYPE(), 1);
    ASSERT_EQ(pasted->Objects().Count(), 2);
    auto* pastedPicture = ClassCast<TPagePicture>(pasted->Objects().Items(0));
    ASSERT_NE(pastedPicture, nullptr);
    EXPECT_TRUE(SamePixels(pastedPicture->Bitmap, picture->Bitmap));

    // Edits on the pasted page must reach neither the source nor the held copy.
    pastedPicture->Bitmap.SetPixel(0, 0, 0x01020304);
    pasted->Objects().Delete(1);
    EXPECT_EQ(source.Objects().Count(), 2);
    EXPECT_NE(picture->Bitmap.Pixel(0, 0), 0x01020304u);
    EXPECT_EQ(Clipboard.Pages().Items(0)->Objects().Count(), 2) << "the held copy stays for the next paste";
    EXPECT_FALSE(skin.HasChange()) << "the held page does not count for the skin";
}

TEST_F(ClipboardTest, PasteIntoPageReplacesIt)
{
    TSkinPage target;
    EXPECT_FALSE(Clipboard.PasteIntoPage(&target)) << "nothing held";
    TSkinPage source;
    source.SetNAME(QStringLiteral("S"));
    source.Objects().Add(TPageTODAY::StaticClass());
    Clipboard.CopyPage(&source);
    target.Objects().Add(TPageLABEL::StaticClass());
    target.Objects().Add(TPageLABEL::StaticClass());
    // PasteIntoPage overwrites the target's name and objects with the held page, dropping its two
    // labels.
    EXPECT_TRUE(Clipboard.PasteIntoPage(&target));
    EXPECT_EQ(target.NAME(), QStringLiteral("S"));
    ASSERT_EQ(target.Objects().Count(), 1);
    EXPECT_NE(ClassCast<TPageTODAY>(target.Objects().Items(0)), nullptr);
    EXPECT_FALSE(Clipboard.PasteIntoPage(nullptr));
    EXPECT_FALSE(Clipboard.PasteNewPage(nullptr));
}

TEST_F(ClipboardTest, Popups)
{
    TSkinPopUpsList list;
    // Nothing is held yet, so pasting into the list fails.
    EXPECT_FALSE(Clipboard.PasteNewPopUp(&list));
    TSkinPopUp source;
    source.SetLeft(20);
    source.SetCLOSE_FOCUSLOST(0);
    source.SetFILENAME(QStringLiteral("pop"));
    Clipboard.CopyPopUp(&source);
    list.Add();
    EXPECT_TRUE(Clipboard.PasteNewPopUp(&list));
    TSkinPopUp* pasted = list.Items(1);
    // Pasted as the second popup, it gets the position-based name Popup_2 instead of the copied
    // pop, while fields such as Left and CLOSE_FOCUSLOST come across.
    EXPECT_EQ(pasted->FILENAME(), QStringLiteral("Popup_2"));
    EXPECT_EQ(pasted->Left(), 20);
    EXPECT_EQ(pasted->CLOSE_FOCUSLOST(), 0);
    TSkinPopUp target;
    // Pasting into an existing popup, unlike pasting a new one, keeps the copied file name.
    EXPECT_TRUE(Clipboard.PasteIntoPopUp(&target));
    EXPECT_EQ(target.FILENAME(), QStringLiteral("pop"));
    EXPECT_TRUE(Clipboard.HasPopUp());
}

} // namespace
