#pragma once
// The committed fixture files: tests/fixtures/<folder>/<name>.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

/** The whole file, or an empty array (and a test failure) when it cannot be read. */
inline QByteArray FixtureFile(const QString& folder, const QString& name)
{
    QFile file(QStringLiteral(VELMORAN_FIXTURES_DIR "/") + folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << file.fileName().toStdString();
        return {};
    }
    return file.readAll();
}

/** A hostile input kept for one reader: tests/fixtures/hostile/<reader>/<name>. */
inline QByteArray HostileFixture(const QString& reader, const QString& name)
{
    return FixtureFile(QStringLiteral("hostile/") + reader, name);
}
