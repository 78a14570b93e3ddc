/*
 * Forwards each status call to the two labels and the progress bar it was given, holding the
 * pointers without deleting them.
 */
#include "app/StatusLine.h"

#include <QLabel>
#include <QProgressBar>

StatusLine::StatusLine(QLabel* status1, QLabel* status2, QProgressBar* progressBar)
    : m_status1(status1), m_status2(status2), m_progressBar(progressBar)
{
}

// A count below 1 hides the bar and leaves its maximum as it was.
void StatusLine::showProgress(int i)
{
    // The bar's value is the caller's to set.
    if (i >= 1)
        m_progressBar->setMaximum(i);
    m_progressBar->setVisible(i >= 1);
}

void StatusLine::setProgressValue(int value)
{
    m_progressBar->setValue(value);
}

void StatusLine::showTexts(const QString& s1, const QString& s2)
{
    m_status1->setText(s1);
    m_status2->setText(s2);
}
