/*
 * Holds the data that designer windows share: file-dialog options, image lists cut from picture
 * strips, the packed image store and two bitmaps decoded from it. The constructor fills all of
 * these and then registers the instance, which SkinModule returns and PickFolderForWindow uses for
 * its folder picker. The compiled-in resources are initialised once, when the first image list is
 * built.
 */
#include "designer/app/ProgramModule.h"

#include "SkinModuleImageStore.h"
#include "platform/core/Exceptions.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/Picture.h"

#include <QPixmap>
#include <QWidget>

// The image lists' resources live in the designer library; a static library has to load them.
static void InitDesignerResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this wrapper stays at file scope.
    Q_INIT_RESOURCE(Velmoran);
}

namespace {

TSkinModule* GModule = nullptr;

// Only save dialogs get the overwrite prompt.
TFileDialogOptions Dialog(const char* title, const char* defaultExt, const char* filter, bool save)
{
    TFileDialogOptions options;
    options.Title = QLatin1String(title);
    options.DefaultExt = QLatin1String(defaultExt);
    options.Filter = QLatin1String(filter);
    // every save dialog asks before overwriting a file
    options.OverwritePrompt = save;
    return options;
}

int InitResourcesOnce()
{
    // The comma expression loads the resources while the static is initialised; later calls just
    // return 1.
    static const int done = (InitDesignerResources(), 1);
    return done;
}

} // namespace

// Cuts the strip from left to right into cells of the given width. For a 50-pixel-wide strip and
// width 16, cells start at x = 0, 16 and 32, and the last 2 columns are dropped. A strip shorter
// than height, or a missing resource, gives an empty list.
TImageList::TImageList(const QString& stripResource, int width, int height, std::optional<QRgb> transparent)
    : FWidth(width), FHeight(height)
{
    InitResourcesOnce();
    // ARGB32 is needed because the pixel loop below reads each scan line as QRgb values.
    const QImage strip = QImage(stripResource).convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x + width <= strip.width() && height <= strip.height(); x += width) {
        QImage icon = strip.copy(x, 0, width, height);
        if (transparent)
            for (int y = 0; y < height; ++y) {
                auto* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
                for (int i = 0; i < width; ++i)
                    if ((line[i] & 0x00FFFFFF) == (*transparent & 0x00FFFFFF))
                        line[i] = 0;
            }
        FImages.push_back(std::move(icon));
    }
}

const QImage& TImageList::Image(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return FImages[size_t(index)];
}

QIcon TImageList::Icon(int index) const
{
    if (index < 0 || index >= Count())
        return QIcon();
    return QIcon(QPixmap::fromImage(FImages[size_t(index)]));
}

TSkinModule::TSkinModule()
    : FolderDialog1Title(QStringLiteral("Select Folder"))
    , OpenPictureDialog1(Dialog("Open Image File", "", "", false))
    , SavePictureDialog1(Dialog("Save Image File", "Bmp", "Window Bitmap File|*.Bmp", true))
    , ProjectOpenDialog(Dialog("Open Skin Project File", "Qvx", "Skin Project File (*.Qvx)|*.Qvx", false))
    , ProjectSaveDialog(Dialog("Save Skin Project File", "Qvx", "Skin Project File (*.Qvx)|*.Qvx", true))
    // two blanks after "Skin", as the program always had them
    , PageOpenDialog(Dialog("Open Skin Page File", "Spf", "Skin  Page File (*.Spf)|*.Spf", false))
    , PageSaveDialog(Dialog("Save Skin Page File", "Spf", "Skin  Page File (*.Spf)|*.Spf", true))
    , PopUpOpenDialog(Dialog("Open Skin PopUp File", "Suf", "Skin PopUp File (*.Suf)|*.Suf", false))
    , PopUpSaveDialog(Dialog("Save Skin PopUp File", "Suf", "Skin PopUp File (*.Suf)|*.Suf", true))
    , OpenTextSkinFileDialog(Dialog("Open Skin Source File", "", "Skin Source File (No Extension)", false))
    , ImageList1(QStringLiteral(":/velmoran/ImageList1.png"), 16, 16)
    , ImagesForObjects(QStringLiteral(":/velmoran/ImagesForObjects.png"), 16, 16)
    , ImageListForTODAY(QStringLiteral(":/velmoran/ImageListForTODAY.png"), 22, 22, qRgb(255, 255, 255))
{
    // Replaces the empty filter passed above with the graphic formats registered so far.
    OpenPictureDialog1.Filter = TPicture::GraphicFilter(TGraphic::StaticClass());
    // The store must be loaded before the two LoadStoreBitmap calls, which read its items 0 and 1.
    ImageStore.LoadFromImage(SkinModuleImageStore());
    LoadStoreBitmap(ImageStoreIndex::TodayUp, TodayUpBitmap);
    LoadStoreBitmap(ImageStoreIndex::TodayDown, TodayDownBitmap);
    TodayUpBitmap.SetDrawMode(TDrawMode::dmBlend);
    TodayDownBitmap.SetDrawMode(TDrawMode::dmBlend);
    // The instance is registered last, so SkinModule stays as it was if any step above raises.
    GModule = this;
}

TSkinModule::~TSkinModule()
{
    if (GModule == this)
        GModule = nullptr;
}

// Copies the item's bytes into a memory stream and rewinds it so decoding starts at the first
// byte. Decoding goes into a fresh bitmap, so a decode error leaves the target bitmap untouched.
void TSkinModule::LoadStoreBitmap(int index, TBitmap32& bitmap) const
{
    const TPackedItem& item = ImageStore.Items().Items(index);
    TMemoryStream stream;
    item.SaveToStream(stream);
    stream.SetPosition(0);
    TBitmap32 fresh;
    DecodeBmp(stream, fresh);
    bitmap.TakePixels(fresh);
}

std::optional<QString> TSkinModule::FolderDialog1Execute(const QString& initialDir) const
{
    return PickFolder(FolderDialog1Title, initialDir);
}

TSkinModule* SkinModule()
{
    return GModule;
}

std::optional<QString> PickFolderForWindow(QWidget& window, const QString& initialDir)
{
    // Hiding a modal window would end its modal loop, so it is made transparent instead, and
    // comes back also when the picker fails.
    struct TOutOfTheWay {
        QWidget& Window;
        // The opacity is restored in the destructor, so the window comes back on a normal return
        // and when the picker raises.
        explicit TOutOfTheWay(QWidget& w) : Window(w) { Window.setWindowOpacity(0.0); }
        ~TOutOfTheWay()
        {
            Window.setWindowOpacity(1.0);
            Window.raise();
            Window.activateWindow();
        }
    } outOfTheWay(window);
    const TSkinModule* module = SkinModule();
    // With no data module, a picker with no title is used instead.
    return module ? module->FolderDialog1Execute(initialDir) : PickFolder(QString(), initialDir);
}
