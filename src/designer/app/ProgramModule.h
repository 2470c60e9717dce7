#pragma once
// The shared data module: the file dialogs' settings, the image lists, the store of the 16
// built-in pictures and the two TODAY preview images that every designer window uses.
// Created once at start-up, before the main window.

#include "kernel/RessourceStore.h"
#include "platform/core/Dialogs.h"
#include "platform/gfx/Bitmap32.h"

#include <QIcon>
#include <QImage>
#include <QString>
#include <optional>
#include <vector>

/** Icons of one size, cut from one picture strip. */
class TImageList {
public:
    /** transparent: the colour that is drawn transparent (the TODAY list's white), if any. */
    TImageList(const QString& stripResource, int width, int height, std::optional<QRgb> transparent = std::nullopt);

    int Count() const { return int(FImages.size()); }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    /** Raises "List index out of bounds (%d)" for a bad index. */
    const QImage& Image(int index) const;
    /** A null icon for a bad index (the toolkit drew nothing for one). */
    QIcon Icon(int index) const;

private:
    int FWidth, FHeight;
    std::vector<QImage> FImages;
};

/** The indexes of ImageList1 (menus, tool bars, the explorer tree). */
namespace ImageList1Index {
enum : int {
    New, Skin, Open, SaveAs, Close, Page, AddPage, ImportSkin, ImportPage, Clear, ImportPopUp,
    Delete, Builder, Save, Copy, Paste, Tester, ImageEditor, Settings, About, Cut, Undo, Redo,
    List, Help, ZoomIn, ZoomOut, Print, Refresh, PopUp, AddPopUp, Picture, Label, Button, Lock,
    AddPageFromFile, AddPopUpFromFile, Trash, Mask, Palette, Export, Import, Grid, Layers,
    RotateLeft, RotateRight, FlipH, FlipV, Memo, MoveUp, MoveDown,
    Count
};
}

/** The items of ImageStore, by index. */
namespace ImageStoreIndex {
enum : int {
    TodayUp, TodayDown, Z208ScreenUp, Z208ScreenDown, MenuZn4xx, MenuZn4xxMasked,
    MenuMainForTester, MenuMainForTesterMasked, MenuForTasks, MenuForTasksMasked,
    MenuForUni, MenuForUniMasked, MenuForNew, MenuForNewMasked, MenuForFavourites, MenuForFavouritesMasked,
    Count
};
}

class TSkinModule {
public:
    /** DataModuleCreate: the store from the built-in items, the TODAY preview images from its
     *  items 0 and 1, the dialogs' settings; the picture filter from the formats registered
     *  so far (start-up registers them first). Becomes SkinModule(). */
    TSkinModule();
    ~TSkinModule();
    TSkinModule(const TSkinModule&) = delete;
    TSkinModule& operator=(const TSkinModule&) = delete;

    /** A store item's bytes read as a 32-bit bitmap; raises the bitmap reader's errors and
     *  "List index out of bounds (%d)" for a bad index. */
    void LoadStoreBitmap(int index, TBitmap32& bitmap) const;

    /** The folder picker (path shown, an edit box, new folders allowed); its title. */
    QString FolderDialog1Title;
    /** Shows the folder picker starting at initialDir. */
    std::optional<QString> FolderDialog1Execute(const QString& initialDir) const;

    TFileDialogOptions OpenPictureDialog1;
    TFileDialogOptions SavePictureDialog1;
    TFileDialogOptions ProjectOpenDialog;
    TFileDialogOptions ProjectSaveDialog;
    TFileDialogOptions PageOpenDialog;
    TFileDialogOptions PageSaveDialog;
    TFileDialogOptions PopUpOpenDialog;
    TFileDialogOptions PopUpSaveDialog;
    TFileDialogOptions OpenTextSkinFileDialog;

    TImageList ImageList1;
    TImageList ImagesForObjects;
    /** 22 x 22 on white, drawn with white transparent. */
    TImageList ImageListForTODAY;
    /** The 16 built-in pictures, stored uncompressed. */
    TRessourceStore ImageStore;
    /** Items 0 and 1 of the store, drawn blending. */
    TBitmap32 TodayUpBitmap;
    TBitmap32 TodayDownBitmap;
};

/** The one data module; null before it is created and after it is freed. */
TSkinModule* SkinModule();

class QWidget;
/** The data module's folder picker (a plain one when there is no module) started at
 *  initialDir, for a window that stays on top: the window is out of the way while the picker
 *  is open and comes to the front again afterwards, whatever the answer. */
std::optional<QString> PickFolderForWindow(QWidget& window, const QString& initialDir);
