/*
 * Checks the skin component: Reset restores the empty skin, and TITLE drops every blank. HasChange
 * combines the skin's own flag with those of its pages and popups. The page and popup lists notify
 * their skin of changes unless held by BeginUpdate/EndUpdate, and TakeContent moves pages out of
 * another skin. Published properties are checked in stream order. The menu-colour INI section is
 * written and read, with colours as identifiers or $-prefixed hex, and a malformed value aborts
 * the whole load.
 */
#include "document/XSkin.h"

#include "platform/core/Exceptions.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Paths.h"
#include "platform/gfx/BmpCodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drops empty lines so comparisons see only section headers and key lines.
QStringList NonEmptyLines(const TMemIniFile& ini)
{
    QStringList lines = ini.GetStrings();
    lines.removeAll(QString());
    return lines;
}

/** Counts the lists' change notices. */
class TCountingSkin : public TSkinComponent {
public:
    // Called by either list when its content changes; counting calls shows how many notices arrive
    // and when they are held back.
    void ListChanged(TSkinCollection&) override { ++Notices; }
    int Notices = 0;
};

TEST(Skin, ResetGivesTheEmptySkin)
{
    TSkinComponent skin;
    skin.SetTITLE(QStringLiteral("X"));
    skin.SetAUTHOR(QStringLiteral("me"));
    // Every field is changed before Reset so each expectation below proves Reset touched it.
    skin.SetColorForHighlight(clRed);
    skin.SetPixelFormat(TSkinPixelFormat::pf8bit);
    skin.SkinPagesList().Add();
    skin.SkinPopUpsList().Add();
    skin.SetHasChange(true);
    skin.Reset();
    EXPECT_EQ(skin.TITLE(), QStringLiteral("NoNameSkin"));
    EXPECT_TRUE(skin.AUTHOR().isEmpty());
    EXPECT_TRUE(skin.COMMENT().isEmpty());
    for (TColor color : {skin.ColorForBackground(), skin.ColorForForeground(), skin.ColorForHighlight(),
                         skin.ColorForHighlightText(), skin.ColorForDialogBackground(), skin.ColorForButtonFace()})
        EXPECT_EQ(color, clNone);
    EXPECT_EQ(skin.PixelFormat(), TSkinPixelFormat::pf24bit);
    EXPECT_EQ(skin.SkinPagesList().Count(), 0);
    EXPECT_EQ(skin.SkinPopUpsList().Count(), 0);
    EXPECT_FALSE(skin.HasChange());
    // A new skin is built into the user's folder, never beside the program.
    EXPECT_EQ(skin.SkinDirectory(), UserWorkingFolder());
    EXPECT_NE(skin.SkinDirectory(), ProgramFolder());
}

TEST(Skin, TitleLosesEveryBlank)
{
    TSkinComponent skin;
    skin.SetTITLE(QStringLiteral(" My Skin 1 "));
    EXPECT_EQ(skin.TITLE(), QStringLiteral("MySkin1"));
    // Setting through the published property must strip blanks too, so both paths keep the same
    // rule.
    TSkinComponent::StaticClass().FindProperty(QStringLiteral("TITLE"))->Set(skin, QStringLiteral("a b"));
    EXPECT_EQ(skin.TITLE(), QStringLiteral("ab"));
}

TEST(Skin, ChangeFlags)
{
    TSkinComponent skin;
    TSkinPage* page = skin.SkinPagesList().Add();
    TSkinPopUp* popup = skin.SkinPopUpsList().Add();
    // A page's own flag alone makes the skin report a change.
    page->SetHasChange(true);
    EXPECT_TRUE(skin.HasChange());
    // Clearing the skin's flag clears its pages' flags too, but setting it true marks only the
    // skin.
    skin.SetHasChange(false);
    EXPECT_FALSE(skin.HasChange());
    EXPECT_FALSE(page->HasChange());
    skin.SetHasChange(true);
    EXPECT_TRUE(skin.HasChange());
    EXPECT_FALSE(page->HasChange()) << "setting marks only the skin";
    skin.SetHasChange(false);
    popup->SetHasChange(true);
    EXPECT_TRUE(skin.HasChange());
}

TEST(Skin, ListsNotifyTheSkinUnlessAnUpdateIsPending)
{
    TCountingSkin skin;
    skin.SkinPagesList().Add();
    EXPECT_EQ(skin.Notices, 1);
    // The add and delete inside the update send no notice; EndUpdate sends a single one, so the
    // count goes from 1 to 2, not 3.
    skin.SkinPagesList().BeginUpdate();
    skin.SkinPagesList().Add();
    skin.SkinPagesList().Delete(0);
    EXPECT_EQ(skin.Notices, 1);
    skin.SkinPagesList().EndUpdate();
    EXPECT_EQ(skin.Notices, 2);
    skin.SkinPopUpsList().Add();
    EXPECT_EQ(skin.Notices, 3);
}

TEST(Skin, AssigningAListCopiesIt)
{
    TSkinComponent skin;
    TSkinPagesList other;
    TSkinPage* page = other.Add();
    page->SetNAME(QStringLiteral("copied"));
    // The pages of other are copied into the skin's own list; the later nullptr leaves that copy
    // in place.
    skin.SetSkinPagesList(&other);
    skin.SetSkinPagesList(nullptr);
    ASSERT_EQ(skin.SkinPagesList().Count(), 1);
    // The copy is a distinct object owned by the skin's list, not the page that other still holds.
    EXPECT_NE(skin.SkinPagesList().Items(0), page);
    EXPECT_EQ(skin.SkinPagesList().Items(0)->NAME(), QStringLiteral("copied"));
    EXPECT_EQ(skin.SkinPagesList().Items(0)->Collection(), &skin.SkinPagesList());
    // Reading past the end throws EListError rather than returning null.
    EXPECT_THROW(skin.SkinPagesList().Items(1), EListError);
}

TEST(Skin, TakingContentMovesPagesAndKeepsListsEmptyInTheSource)
{
    TCountingSkin skin;
    skin.SetAUTHOR(QStringLiteral("old"));
    TSkinPopUp* oldPopUp = skin.SkinPopUpsList().Add();
    TSkinComponent read;
    read.SetName(QStringLiteral("Named"));
    read.SetTITLE(QStringLiteral("Read"));
    read.SetAUTHOR(QString());
    read.SetCOMMENT(QStringLiteral("c"));
    read.SetColorForHighlight(0x0000FF);
    read.SetSkinDirectory(QStringLiteral("/skins/"));
    read.SetPixelFormat(TSkinPixelFormat::pf8bit);
    TSkinPage* page = read.SkinPagesList().Add();
    page->SetNAME(QStringLiteral("moved"));
    // Clears the notice from the popup added above so only notices from TakeContent are counted.
    skin.Notices = 0;

    // Every scalar property comes from read, including the Name and an empty AUTHOR; pages move by
    // pointer.
    skin.TakeContent(read);
    EXPECT_EQ(skin.Name(), QStringLiteral("Named"));
    EXPECT_EQ(skin.TITLE(), QStringLiteral("Read"));
    EXPECT_EQ(skin.AUTHOR(), QString());
    EXPECT_EQ(skin.COMMENT(), QStringLiteral("c"));
    EXPECT_EQ(skin.ColorForHighlight(), 0x0000FF);
    EXPECT_EQ(skin.SkinDirectory(), QStringLiteral("/skins/"));
    EXPECT_EQ(skin.PixelFormat(), TSkinPixelFormat::pf8bit);
    // The very page changes hands, no copy of it; the popups, empty in read, stay.
    ASSERT_EQ(skin.SkinPagesList().Count(), 1);
    EXPECT_EQ(skin.SkinPagesList().Items(0), page);
    EXPECT_EQ(page->Collection(), &skin.SkinPagesList());
    EXPECT_EQ(page->Index(), 0);
    EXPECT_EQ(read.SkinPagesList().Count(), 0);
    // read's popup list is empty, so the skin's existing popup survives instead of being replaced.
    ASSERT_EQ(skin.SkinPopUpsList().Count(), 1);
    EXPECT_EQ(skin.SkinPopUpsList().Items(0), oldPopUp);
    // Only at least one notice is required, not an exact count.
    EXPECT_GE(skin.Notices, 1);
}

TEST(Skin, PublishedPropertiesInStreamOrder)
{
    QStringList names;
    for (const TPropInfo* p : TSkinComponent::StaticClass().Properties())
        names << p->Name + QLatin1Char(':') + p->TypeName;
    EXPECT_EQ(names, QStringList({"Name:string", "Tag:Integer", "TITLE:string", "AUTHOR:string", "COMMENT:string",
                                  "ColorForBackground:TColor", "ColorForForeground:TColor", "ColorForHighlight:TColor",
                                  "ColorForHighlightText:TColor", "ColorForDialogBackground:TColor",
                                  "ColorForButtonFace:TColor", "SkinDirectory:string", "SkinPagesList:TSkinPagesList",
                                  "SkinPopUpsList:TSkinPopUpsList", "PixelFormat:TPixelFormat", "HasChange:Boolean"}));
    const TPropInfo* format = TSkinComponent::StaticClass().FindProperty(QStringLiteral("PixelFormat"));
    TSkinComponent skin;
    // PixelFormat is published as an enumeration whose default value is named pf24bit.
    EXPECT_EQ(format->EnumNames.value(format->Get(skin).toInt()), QStringLiteral("pf24bit"));
    // HasChange is published but reports itself as not stored.
    EXPECT_FALSE(TSkinComponent::StaticClass().FindProperty(QStringLiteral("HasChange"))->IsStored(skin));
    // For bitmap files pfDevice becomes 24-bit, while pf8bit stays 8-bit.
    EXPECT_EQ(BitmapFileFormat(TSkinPixelFormat::pfDevice), TPixelFormat::pf24bit);
    EXPECT_EQ(BitmapFileFormat(TSkinPixelFormat::pf8bit), TPixelFormat::pf8bit);
}

TEST(MenuColorsFile, ANewSkinWritesNoneForAllSix)
{
    TSkinComponent skin;
    TMemIniFile ini;
    skin.SaveMenuColors(&ini);
    // A new skin writes a marker section, then all six colour keys as clNone.
    EXPECT_EQ(NonEmptyLines(ini), QStringList({"[WhatIs]", "Dest=This is Velmoran Menu Colors File", "[MenuColors]",
                                               "Base_Background=clNone", "Base_Foreground=clNone", "Highlight=clNone",
                                               "Highlight_text=clNone", "Dialog_Background=clNone",
                                               "Button_Face=clNone"}));
    skin.LoadMenuColors(&ini);
    EXPECT_EQ(skin.ColorForButtonFace(), clNone);
    // Loading marks the skin changed even though every value equals the one it replaced.
    EXPECT_TRUE(skin.HasChange());
    // Both calls accept a null ini without throwing.
    skin.SaveMenuColors(nullptr);
    skin.LoadMenuColors(nullptr);
}

TEST(MenuColorsFile, ColoursAsIdentifiersOrHexAndBack)
{
    TSkinComponent skin;
    skin.SetColorForBackground(clBtnFace);
    skin.SetColorForForeground(0x00123456);
    TMemIniFile ini;
    skin.SaveMenuColors(&ini);
    // A colour with an identifier is written by name; any other is written as "$" followed by
    // eight hex digits.
    EXPECT_EQ(ini.ReadString(QStringLiteral("MenuColors"), QStringLiteral("Base_Background"), QString()),
              QStringLiteral("clBtnFace"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("MenuColors"), QStringLiteral("Base_Foreground"), QString()),
              QStringLiteral("$00123456"));

    TSkinComponent read;
    read.LoadMenuColors(&ini);
    EXPECT_EQ(read.ColorForBackground(), clBtnFace);
    EXPECT_EQ(read.ColorForForeground(), 0x00123456);

    TMemIniFile red;
    red.WriteString(QStringLiteral("MenuColors"), QStringLiteral("Highlight"), QStringLiteral("$000000FF"));
    read.LoadMenuColors(&red);
    // Hex $000000FF reads back equal to clRed. A key absent from this ini leaves its colour as it
    // was.
    EXPECT_EQ(read.ColorForHighlight(), clRed);
    EXPECT_EQ(read.ColorForBackground(), clBtnFace) << "a missing key keeps the colour";
}

TEST(MenuColorsFile, AMalformedColourChangesNothing)
{
    TSkinComponent skin;
    TMemIniFile ini;
    // One valid and one malformed value. The load throws EConvertError, the valid Base_Background
    // is not applied, and the skin is not marked changed.
    ini.WriteString(QStringLiteral("MenuColors"), QStringLiteral("Base_Background"), QStringLiteral("clRed"));
    ini.WriteString(QStringLiteral("MenuColors"), QStringLiteral("Dialog_Background"), QStringLiteral("reddish"));
    EXPECT_THROW(skin.LoadMenuColors(&ini), EConvertError);
    EXPECT_EQ(skin.ColorForBackground(), clNone);
    EXPECT_FALSE(skin.HasChange());
}

TEST(MenuColorsFile, WritingKeepsTheFilesOtherContent)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("colors.VL6"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A section unrelated to menu colours, which saving must leave in place.
        file.write("[Other]\r\nKey=Value\r\n");
    }
    TSkinComponent skin;
    skin.SetColorForButtonFace(clYellow);
    {
        // Scoped so the ini object is destroyed before the file is read back.
        TIniFile ini(path);
        skin.SaveMenuColors(&ini);
    }
    TMemIniFile back(path);
    EXPECT_EQ(back.ReadString(QStringLiteral("Other"), QStringLiteral("Key"), QString()), QStringLiteral("Value"));
    EXPECT_EQ(back.ReadString(QStringLiteral("MenuColors"), QStringLiteral("Button_Face"), QString()),
              QStringLiteral("clYellow"));
    // ResetMenuColors returns the colours to clNone and marks the skin changed.
    skin.ResetMenuColors();
    EXPECT_EQ(skin.ColorForButtonFace(), clNone);
    EXPECT_TRUE(skin.HasChange());
}

} // namespace
