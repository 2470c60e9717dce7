/*
 * Builds a caption strip as a label with a fixed object name and a style sheet that colours, bolds
 * and pads its text.
 */
#include "designer/explorer/CaptionStrip.h"

#include <QLabel>

QLabel* MakeCaptionStrip(const QString& caption, QWidget* parent)
{
    auto* strip = new QLabel(caption, parent);
    strip->setObjectName(QStringLiteral("CaptionStrip"));
    strip->setStyleSheet(QStringLiteral("QLabel { background: #1f3f7a; color: white; font-weight: bold; padding: 3px 6px; }"));
    return strip;
}
