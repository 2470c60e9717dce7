#pragma once
// Grabs of GUI tests saved to be looked at: into the folder VELMORAN_GRAB_DIR names, and nowhere
// when it is unset (never into the source tree or the home folder).

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

/** Saves the picture as name in $VELMORAN_GRAB_DIR, when that is set. False only when a save
 *  was asked for and failed. */
inline bool SaveGrab(const QImage& image, const QString& name)
{
    const QString dir = qEnvironmentVariable("VELMORAN_GRAB_DIR");
    return dir.isEmpty() || image.save(QDir(dir).filePath(name));
}

/** Grabs the widget (which lays it out as showing it would) and saves the grab as name in
 *  $VELMORAN_GRAB_DIR, when that is set. */
inline bool SaveGrab(QWidget& widget, const QString& name)
{
    return SaveGrab(widget.grab().toImage(), name);
}
