#pragma once

#include "url_launcher.h"

#include <QList>

// Remembers every address it is given and reports a chosen answer; for tests and previews,
// where nothing may really be opened.
class RecordingUrlLauncher : public UrlLauncher
{
public:
    explicit RecordingUrlLauncher(bool answer = true) : m_answer(answer) {}

    bool openExternal(const QUrl &url) override
    {
        m_opened.append(url);
        return m_answer;
    }

    const QList<QUrl> &opened() const { return m_opened; }
    void setAnswer(bool answer) { m_answer = answer; }

private:
    QList<QUrl> m_opened;
    bool m_answer;
};
