#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Gives a test a throwaway home: HOME and XDG_* point into a temporary folder, so the app's data
// folder, preference file and cookie jar start empty and are removed afterwards.
class TestHome
{
public:
    TestHome();
    QString path() const { return m_dir.path(); }
    QString appDataPath() const;

private:
    QTemporaryDir m_dir;
};

// The test media made by scripts/make-media in this checkout (one sub-folder per stream).
QString testMediaDir();
// The fake service program built alongside the tests.
QString fakeServiceProgram();

// Writes a file as given (creating its folder), bypassing the code under test: damaged or
// foreign content. The write failing fails the test.
void writeRaw(const QString &path, const QByteArray &data);
// A file's bytes; empty when it cannot be read.
QByteArray readRaw(const QString &path);
