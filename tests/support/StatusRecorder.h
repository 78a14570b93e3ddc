#pragma once
// Records every text pair written to the status line, in order, and passes
// everything on to the status line it stands in front of.

#include "common/Status.h"

#include <QStringList>

class StatusRecorder final : public StatusSink {
public:
    StatusRecorder() : m_next(statusSink()) { setStatusSink(this); }
    ~StatusRecorder() override { setStatusSink(m_next); }
    StatusRecorder(const StatusRecorder&) = delete;
    StatusRecorder& operator=(const StatusRecorder&) = delete;

    void showProgress(int i) override
    {
        if (m_next)
            m_next->showProgress(i);
    }
    void setProgressValue(int value) override
    {
        if (m_next)
            m_next->setProgressValue(value);
    }
    void showTexts(const QString& s1, const QString& s2) override
    {
        texts << s1 + QLatin1Char('|') + s2;
        if (m_next)
            m_next->showTexts(s1, s2);
    }

    QStringList texts;

private:
    StatusSink* m_next;
};
