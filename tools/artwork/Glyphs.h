#pragma once
// Small pictures drawn in a 16 x 16 design square: the icons of the image lists, the tool-bar
// glyphs and the item icons of the phone shell's menus and TODAY list.

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

enum class Glyph {
    // the designer's image list, in index order
    New, Skin, Open, SaveAs, Close, Page, AddPage, ImportSkin, ImportPage, Clear, ImportPopUp,
    Delete, Builder, Save, Copy, Paste, Tester, ImageEditor, Settings, About, Cut, Undo, Redo,
    List, Help, ZoomIn, ZoomOut, Print, Refresh, PopUp, AddPopUp, Picture, Label, Button, Lock,
    AddPageFromFile, AddPopUpFromFile, Trash, Mask, Palette, Export, Import, Grid, Layers,
    RotateLeft, RotateRight, FlipH, FlipV, Memo, MoveUp, MoveDown,
    // page objects
    Background, MaskedPicture, MaskedButton, TodayList, TodayIndicator, GenericObject,
    // the shell's menus and TODAY list
    Desktop, SelectPage, Run, Star, Tasks, Connection, Key, More, Applications, Camera, Phone,
    Folder, Browser, Envelope, ZLogo, CloseOne, CloseAll, CloseOthers, Chip, Cancel, Contact,
    Calendar, Todo, Mms, Email, VoiceNote, TaskMan, Calculator, Converter, ManageFavourites,
    Alarm, MissedCall,
};

/** Draws glyph into target (any size; the design square is scaled to it). */
void DrawGlyph(QPainter& p, Glyph glyph, const QRectF& target);
