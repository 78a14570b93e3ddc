#pragma once
// The main window's status line: two labels and a progress bar in the status
// bar, written through status().

#include "common/Status.h"

class QLabel;
class QProgressBar;

class StatusLine final : public StatusSink {
public:
    StatusLine(QLabel* status1, QLabel* status2, QProgressBar* progressBar);

    void showProgress(int i) override;
    void setProgressValue(int value) override;
    void showTexts(const QString& s1, const QString& s2) override;

private:
    QLabel* m_status1;
    QLabel* m_status2;
    QProgressBar* m_progressBar;
};
