/*
 * Drives the shared RGBA loader dialog through its modal run. Each RunDialog installs a modal hook
 * that performs the test's clicks and then presses OK or Cancel. Scripted file dialogs answer the
 * Load... buttons with file names queued beforehand, and the pictures are written as PNG files
 * into the fresh run's temporary folders. Because the dialog object is shared, SetUp empties its
 * views, and the tests check which state (images, scales, position) survives between uses.
 */
#include "imageeditor/xImgDlgRGBALoader.h"

#include "common/DialogLayoutChecks.h"
#include "imageeditor/APIForImagesReg.h"
#include "imageeditor/support/ImgEditorTestSupport.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "kernel/FCommonProgramVars.h"
#include "platform/core/Dialogs.h"
#include "platform/formats/PngCodec.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ImageViewWidget.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct LoaderDialogTest : testing::Test {
    // Made with program settings, because the loader's file dialog starts in
    // ProgramSettings()->DirForTextures, which a test compares.
    TFreshEditorRun Fresh{true};
    TScriptedDialogsGuard Dialogs;
    TRGBALoaderDlg& Dialog = GetRGBALoaderDlg();

    static void SetUpTestSuite() { RegisterImageFormats(); }
    static void TearDownTestSuite() { UnregisterImageFormats(); }
    // The dialog keeps its images and scales between uses, so without this an earlier test's state
    // would carry over.
    void SetUp() override { Dialog.EmptyViews(); }

    // A colour picture: every pixel differs in red, green and blue, alpha varies.
    static void MakePhoto(TBitmap32& bitmap, int width, int height)
    {
        bitmap.SetSize(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bitmap.SetPixel(x, y, Color32(uint8_t(x * 17), uint8_t(y * 29), uint8_t(255 - x * 5), uint8_t(60 + x)));
    }
    QString WritePng(const QString& name, const TBitmap32& bitmap)
    {
        const QString path = Fresh.File(name);
        QFile file(path);
        // A failed open is only an expectation failure, and the path is returned all the same.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodePng(bitmap));
        return path;
    }
    bool RunDialog(const std::function<void()>& work, QPushButton* close)
    {
        // The hook runs while the dialog is modal; clicking the close button ends the run, so
        // Execute returns with that button's answer.
        TModalHookScope hook([&](QDialog&) {
            work();
            QTest::mouseClick(close, Qt::LeftButton);
        });
        return Dialog.Execute();
    }
};

TEST_F(LoaderDialogTest, IsOneToolWindowWithItsTextsAndViews)
{
    EXPECT_EQ(&Dialog, &GetRGBALoaderDlg());
    EXPECT_EQ(Dialog.windowTitle(), u"New Bitmap Layer with Alpha Channel"_s);
    EXPECT_TRUE(Dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(Dialog.ImgRGB->size(), QSize(169, 169));
    EXPECT_EQ(Dialog.ImgAlpha->size(), QSize(169, 169));
    QStringList labels;
    for (const QLabel* label : Dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(u"RGB Image:"_s));
    EXPECT_TRUE(labels.contains(u"Alpha Image:"_s));
    EXPECT_TRUE(labels.contains(u"If the images have different sizes, the alpha image will be rescaled."_s));
    EXPECT_EQ(Dialog.Button1->text(), u"Load..."_s);
    EXPECT_EQ(Dialog.Button2->text(), u"Load..."_s);
    EXPECT_EQ(Dialog.SpeedButton1->text(), u"+"_s);
    EXPECT_EQ(Dialog.SpeedButton2->text(), u"-"_s);
    EXPECT_EQ(Dialog.Button5->text(), u"Reset Scales"_s);
    EXPECT_TRUE(Dialog.OKButton->isDefault());
}

TEST_F(LoaderDialogTest, LoadsTheColourImageAsItIsAndTheAlphaImageInGrey)
{
    TBitmap32 photo;
    MakePhoto(photo, 12, 8);
    const QString file = WritePng(u"photo.png"_s, photo);
    // One name for each Load... button, used in queue order.
    Dialogs->QueueFileName(file);
    Dialogs->QueueFileName(file);
    const bool ok = RunDialog([&] {
        QTest::mouseClick(Dialog.Button1, Qt::LeftButton);
        QTest::mouseClick(Dialog.Button2, Qt::LeftButton);
    }, Dialog.OKButton);
    ASSERT_TRUE(ok);
    // Exactly two file dialogs and no message box.
    ASSERT_EQ(Dialogs->Calls().size(), 2u);
    const TFileDialogOptions& options = Dialogs->Calls()[0].Options;
    EXPECT_TRUE(options.Filter.contains(u"*.png"_s)) << options.Filter.toStdString();
    EXPECT_EQ(options.InitialDir, ProgramSettings()->DirForTextures);

    const TBitmap32& rgb = Dialog.RGBBitmap();
    const TBitmap32& alpha = Dialog.AlphaBitmap();
    ASSERT_EQ(rgb.Width(), 12);
    ASSERT_EQ(alpha.Height(), 8);
    for (int i = 0; i < 12 * 8; ++i) {
        EXPECT_EQ(rgb.Bits()[i], photo.Bits()[i]) << i;
        // The same file was loaded as the alpha image, which is stored as the grey of each pixel's
        // intensity.
        EXPECT_EQ(alpha.Bits()[i], Gray32(Intensity(photo.Bits()[i]))) << i;
    }

    TBitmap32 layer;
    MakeLayerFromRGBAImages(Dialog.RGBBitmap(), Dialog.AlphaBitmap(), layer);
    // The layer keeps the RGB picture's colour and takes its alpha from the alpha image's grey.
    EXPECT_EQ(layer.Pixel(5, 3), SetAlpha(photo.Pixel(5, 3), Intensity(photo.Pixel(5, 3))));
}

TEST_F(LoaderDialogTest, AnUnreadableFileIsReportedAndTheViewKeepsItsImage)
{
    TBitmap32 photo;
    MakePhoto(photo, 4, 4);
    Dialogs->QueueFileName(WritePng(u"good.png"_s, photo));
    QFile broken(Fresh.File(u"broken.png"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The file content is something the PNG reader can't decode.
    broken.write("\x89PNG\r\n\x1a\n not really");
    broken.close();
    Dialogs->QueueFileName(broken.fileName());
    // Answers the error message box that the unreadable file brings up.
    Dialogs->QueueResult(mrOk);
    RunDialog([&] {
        QTest::mouseClick(Dialog.Button1, Qt::LeftButton);
        QTest::mouseClick(Dialog.Button1, Qt::LeftButton);
    }, Dialog.CancelButton);
    // Two file dialogs, then the error message as the third call.
    ASSERT_EQ(Dialogs->Calls().size(), 3u);
    EXPECT_EQ(Dialogs->Calls()[2].Kind, u"MessageDlg"_s);
    EXPECT_EQ(Dialogs->Calls()[2].Type, TMsgDlgType::mtError);
    // The first, readable 4 x 4 picture is still shown after the failed second load.
    EXPECT_EQ(Dialog.RGBBitmap().Width(), 4);
    EXPECT_EQ(Dialog.RGBBitmap().Pixel(1, 1), photo.Pixel(1, 1));
}

TEST_F(LoaderDialogTest, ZoomButtonsScaleByOneAndAHalfUpToTheViewsLargestScale)
{
    const bool ok = RunDialog([&] {
        QTest::mouseClick(Dialog.SpeedButton1, Qt::LeftButton);
        // Each + multiplies the scale by 1.5 and each - divides it: 1 → 1.5 → 2.25 → 1.5.
        EXPECT_FLOAT_EQ(Dialog.ImgRGBView().Scale(), 1.5f);
        QTest::mouseClick(Dialog.SpeedButton1, Qt::LeftButton);
        EXPECT_FLOAT_EQ(Dialog.ImgRGBView().Scale(), 2.25f);
        QTest::mouseClick(Dialog.SpeedButton2, Qt::LeftButton);
        EXPECT_FLOAT_EQ(Dialog.ImgRGBView().Scale(), 1.5f);
        // Once, 36 presses made the picture vanish and 87 overflowed the mapping.
        Dialog.AlphaBitmap().SetSize(20, 20, clRed32);
        // The repeated factors of 1.5 would pass MaxScale long before 100 presses, so the scale
        // must stop there.
        for (int i = 0; i < 100; ++i)
            QTest::mouseClick(Dialog.SpeedButton3, Qt::LeftButton);
        EXPECT_EQ(Dialog.ImgAlphaView().Scale(), TCustomImage32::MaxScale);
        const TCoordXForm& mapping = Dialog.ImgAlphaView().CoordXForm();
        // The fixed-point mapping must hold exactly MaxScale times FixedOne.
        EXPECT_EQ(mapping.ScaleX, int(TCustomImage32::MaxScale) * FixedOne) << "the picture is still shown";
        const QPoint centre(Dialog.ImgAlphaView().Width() / 2, Dialog.ImgAlphaView().Height() / 2);
        const QPoint inside = Dialog.ImgAlphaView().ControlToBitmap(centre);
        EXPECT_TRUE(Dialog.AlphaBitmap().BoundsRect().contains(inside)) << inside.x() << "," << inside.y();
        for (int i = 0; i < 30; ++i)
            QTest::mouseClick(Dialog.SpeedButton4, Qt::LeftButton);
        // Thirty divisions by 1.5 take the scale below 0.1.
        EXPECT_LT(Dialog.ImgAlphaView().Scale(), 0.1f);
        EXPECT_FLOAT_EQ(Dialog.ImgRGBView().Scale(), 1.5f) << "each pair works on its own view";
        QTest::mouseClick(Dialog.Button5, Qt::LeftButton);
        EXPECT_EQ(Dialog.ImgRGBView().Scale(), 1.0f);
        EXPECT_EQ(Dialog.ImgAlphaView().Scale(), 1.0f);
        // Leaves the alpha view at 1.5, so the check after closing shows whether the scale
        // outlasts the run.
        QTest::mouseClick(Dialog.SpeedButton3, Qt::LeftButton);
    }, Dialog.CancelButton);
    // Closing with Cancel makes Execute return false.
    EXPECT_FALSE(ok);
    EXPECT_FLOAT_EQ(Dialog.ImgAlphaView().Scale(), 1.5f) << "the scales stay between uses";
    Dialog.EmptyViews();
    // EmptyViews also puts the scales back to 1.
    EXPECT_EQ(Dialog.ImgAlphaView().Scale(), 1.0f);
}

TEST_F(LoaderDialogTest, ImagesStayBetweenUsesUntilTheEditorEmptiesTheViews)
{
    TBitmap32 photo;
    MakePhoto(photo, 6, 6);
    Dialogs->QueueFileName(WritePng(u"kept.png"_s, photo));
    RunDialog([&] { QTest::mouseClick(Dialog.Button1, Qt::LeftButton); }, Dialog.CancelButton);
    bool seen = false;
    // The second run sees the picture loaded in the first, even though that run was cancelled.
    RunDialog([&] { seen = Dialog.RGBBitmap().Width() == 6; }, Dialog.OKButton);
    EXPECT_TRUE(seen);
    Dialog.EmptyViews();
    EXPECT_TRUE(Dialog.RGBBitmap().Empty());
    EXPECT_TRUE(Dialog.AlphaBitmap().Empty());
}

TEST_F(LoaderDialogTest, StoresItsPositionWhenItCloses)
{
    // Fresh resets LastFormsPosX and LastFormsPosY to 0, so the stored values can only come from
    // this close.
    RunDialog([&] { Dialog.move(160, 70); }, Dialog.OKButton);
    EXPECT_EQ(LastFormsPosX, 160);
    EXPECT_EQ(LastFormsPosY, 70);
}

TEST_F(LoaderDialogTest, GrabOfTheDialog)
{
    TBitmap32 photo;
    MakePhoto(photo, 15, 9);
    const QString file = WritePng(u"grab.png"_s, photo);
    Dialogs->QueueFileName(file);
    Dialogs->QueueFileName(file);
    RunDialog([&] {
        QTest::mouseClick(Dialog.Button1, Qt::LeftButton);
        QTest::mouseClick(Dialog.Button2, Qt::LeftButton);
        // Zooms both views, RGB by 1.5^5 and alpha by 1.5^4, so the grab shows enlarged pictures.
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(Dialog.SpeedButton1, Qt::LeftButton);
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(Dialog.SpeedButton3, Qt::LeftButton);
        GrabAndCheckLaidOut(Dialog, "imgsettings-rgbaloader.png");
        EXPECT_TRUE(VelmoranTests::ControlsAreLaidOut(Dialog));
    }, Dialog.CancelButton);
}

} // namespace
