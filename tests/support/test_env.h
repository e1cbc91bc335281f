#pragma once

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
