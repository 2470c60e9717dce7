/*
 * Gives each editor action and each paint tool an icon. ImageEditorGlyph uses a platform standard
 * icon where StandardGlyph maps one, else draws a lettered tile from the kSigns table, else
 * returns an empty icon. PaintToolGlyph draws a 24-pixel picture for each tool number it knows;
 * any other number gets a fully transparent image.
 */
#include "imageeditor/ImageEditorGlyphs.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <optional>

namespace {

using A = TImgAction;

// This lookup is checked before kSigns, so an action listed in both would show the standard icon.
std::optional<QStyle::StandardPixmap> StandardGlyph(A action)
{
    switch (action) {
    case A::NewImage: return QStyle::SP_FileIcon;
    case A::ImageLoadFromFile: return QStyle::SP_DialogOpenButton;
    case A::ImageSaveToFile: return QStyle::SP_DialogSaveButton;
    case A::ImportNewImage: return QStyle::SP_DirOpenIcon;
    case A::Apply: return QStyle::SP_DialogApplyButton;
    case A::ApplyAndClose: return QStyle::SP_DialogOkButton;
    case A::CloseEditor: return QStyle::SP_DialogCloseButton;
    case A::DeleteLayer: return QStyle::SP_TrashIcon;
    case A::Undo: return QStyle::SP_ArrowBack;
    case A::UpOneLevel: return QStyle::SP_ArrowUp;
    case A::DownOneLevel: return QStyle::SP_ArrowDown;
    case A::Help: return QStyle::SP_DialogHelpButton;
    case A::About: return QStyle::SP_MessageBoxInformation;
    default: return std::nullopt;
    }
}

/** A short sign on a rounded tile: one to three letters, in the colour of its group. */
struct TSign {
    A Action;
    const char* Text;
    QRgb Colour;
};

// One colour for each group of actions; every kSigns entry picks one of these.
constexpr QRgb kImage = 0xFF2F6DB5;
constexpr QRgb kLayer = 0xFF2E8B57;
constexpr QRgb kOrder = 0xFF8B5A2B;
constexpr QRgb kView = 0xFF6A5ACD;
constexpr QRgb kClip = 0xFFB5442F;

// Some entries share a text and are told apart only by colour, such as "FB" for flattening (layer
// colour) and for filling (clipboard colour). Paste and PasteToLayer, like Copy and CopyLayer, get
// identical tiles.
const TSign kSigns[] = {
    {A::ImageSaveAs, "S..", kImage},      {A::ExportImage, "Ex", kImage},      {A::Copy, "Cp", kClip},
    {A::Paste, "Ps", kClip},              {A::ResizeBackground, "Rs", kImage}, {A::ClearBackground, "Cl", kImage},
    {A::Print, "Pr", kImage},            {A::NewEmptyLayer, "L+", kLayer},
    {A::NewLayerFromFile, "LF", kLayer},  {A::NewLayerFromClipboard, "LC", kClip},
    {A::NewLayerFromBackground, "LB", kLayer}, {A::NewLayerClone, "L2", kLayer}, {A::NewLayerWithAlpha, "L\u03b1", kLayer},
    {A::NewLayerFromAllLayers, "LA", kLayer}, {A::DeleteAllLayers, "L\u00d7", kClip},
    {A::SelectPreviewLayer, "\u25b2", kLayer}, {A::SelectNextLayer, "\u25bc", kLayer},
    {A::FlattenToBackground, "FB", kLayer}, {A::FlattenToSelectedLayer, "FL", kLayer},
    {A::LoadToSelectedLayer, "Ld", kLayer}, {A::SaveSelectedLayer, "Sv", kLayer}, {A::PasteToLayer, "Ps", kClip},
    {A::CopyLayer, "Cp", kClip},          {A::ResetTransformations, "R0", kOrder}, {A::ClearLayer, "Cl", kClip},
    {A::FitToBackground, "Fit", kOrder},  {A::BringToFront, "\u21c8", kOrder}, {A::SendToBack, "\u21ca", kOrder},
    {A::FlipHorizontally, "\u2194", kOrder}, {A::FlipVertically, "\u2195", kOrder},
    {A::FillBackground, "FB", kClip},     {A::FillSelectedLayer, "FL", kClip}, {A::ZoomIn, "+", kView},
    {A::ZoomOut, "\u2212", kView},        {A::ResetZoom, "1:1", kView},        {A::EditorSettings, "\u2699", kView},
};

// The tile is inset one pixel on each side with corner radius 4. Text longer than two UTF-16 units
// uses an 8-pixel font, otherwise 11: "1:1" and "Fit" get 8, while "L+" and "Lα" get 11.
QPixmap Tile(const QString& text, QRgb colour, int size = 20)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colour));
    painter.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), 4, 4);
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(text.size() > 2 ? 8 : 11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
    return pixmap;
}

} // namespace

QIcon ImageEditorGlyph(TImgAction Action)
{
    if (const auto standard = StandardGlyph(Action))
        return QApplication::style()->standardIcon(*standard);
    for (const TSign& sign : kSigns)
        if (sign.Action == Action)
            return QIcon(Tile(QString::fromUtf8(sign.Text), sign.Colour));
    // An action that is in neither list gets a null icon.
    return QIcon();
}

QIcon PaintToolGlyph(int Tool)
{
    // The transparent fill means only the drawn shape shows on the button.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    // This dark 1.6-pixel pen outlines every shape below unless a case replaces it.
    QPen pen(QColor(40, 40, 40), 1.6);
    p.setPen(pen);
    switch (Tool) {
    case 0: {   // the arrow
        QPainterPath arrow;
        arrow.moveTo(7, 3);
        arrow.lineTo(7, 19);
        arrow.lineTo(11, 15);
        arrow.lineTo(14, 21);
        arrow.lineTo(16, 20);
        arrow.lineTo(13, 14);
        arrow.lineTo(18, 14);
        // Closing the subpath joins the last point back to the tip at (7, 3) to make a filled
        // outline.
        arrow.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(arrow);
        break;
    }
    case 1:   // pencil
        p.setBrush(QColor(240, 190, 60));
        p.drawPolygon(QPolygonF({QPointF(5, 19), QPointF(8, 20), QPointF(20, 8), QPointF(17, 5), QPointF(5, 16)}));
        p.drawLine(QPointF(5, 19), QPointF(4, 21));
        break;
    case 2: {   // brush: a soft round spot
        // The gradient runs from opaque at the centre to alpha 0 at radius 9, the same radius as
        // the ellipse, so the spot fades to nothing at its edge.
        QRadialGradient g(QPointF(12, 12), 9);
        g.setColorAt(0, QColor(60, 110, 200, 255));
        g.setColorAt(1, QColor(60, 110, 200, 0));
        // With no pen, the spot has no hard outline.
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        break;
    }
    case 5:   // eraser
        p.setBrush(QColor(235, 120, 150));
        p.drawPolygon(QPolygonF({QPointF(4, 15), QPointF(12, 7), QPointF(20, 15), QPointF(14, 20), QPointF(9, 20)}));
        break;
    case 6:   // colour picker: a dropper
        p.setBrush(QColor(90, 90, 90));
        p.drawEllipse(QPointF(17, 7), 3.5, 3.5);
        p.drawLine(QPointF(15, 9), QPointF(5, 19));
        break;
    case 7:   // replace colour: a filled bucket
        p.setBrush(QColor(70, 160, 90));
        p.drawRect(QRectF(5, 9, 11, 10));
        p.drawLine(QPointF(16, 12), QPointF(20, 18));
        break;
    case 8:   // clear colour: an emptied bucket with a cross
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 9, 11, 10));
        // The thicker red pen is set after the white bucket is drawn, so only the cross is red.
        p.setPen(QPen(QColor(200, 40, 40), 2));
        p.drawLine(QPointF(7, 11), QPointF(14, 17));
        p.drawLine(QPointF(14, 11), QPointF(7, 17));
        break;
    // Tools 3 and 4, and any other unlisted number, get the blank pixmap.
    default:
        break;
    }
    return QIcon(pixmap);
}
