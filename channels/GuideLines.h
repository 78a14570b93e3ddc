#pragma once
// Shows the guide in the channel list: each item's programme line holds the
// programme on now ("HH:MM Title"), its tooltip now and next. The lines are
// brought up to date at the next programme boundary of any item, by a timer
// set for that moment, and whenever items are added.

#include "channels/Guide.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class TPLListBox;
class TPLListBoxItem;

class GuideLines final : public QObject {
public:
    // The clock, in milliseconds since the epoch; tests drive their own.
    using Clock = std::function<qint64()>;

    explicit GuideLines(TPLListBox& pl, Clock clock = {}, QObject* parent = nullptr);

    // A new guide replaces the old one; nullptr takes it away.
    void setGuide(std::shared_ptr<const Guide> guide);
    // "ru" or "en": the language of titles and descriptions where the guide has it.
    void setLanguage(const QString& language);

    // Brings every item's line up to date and sets the timer for the next boundary.
    void refresh();

    // When the timer fires next (ms since the epoch); 0 when it is not set.
    qint64 nextRefreshAt() const { return m_nextRefreshAt; }
    const QTimer& timer() const { return m_timer; }

    // What an item without guide data shows.
    static QString placeholder() { return QStringLiteral("Программа передач"); }

private:
    // Updates one item; returns its next boundary in seconds, or 0 for none.
    qint64 update(TPLListBoxItem& item, qint64 nowSecs) const;
    // Updates the rows from first on, added since the last look.
    void updateRows(int first);
    void arm(qint64 nowMs, qint64 boundarySecs);

    TPLListBox& m_pl;
    Clock m_clock;
    std::shared_ptr<const Guide> m_guide;
    QString m_language = QStringLiteral("ru");
    QTimer m_timer;
    qint64 m_nextRefreshAt = 0;
    bool m_linesShown = false; // the items' lines come from a guide
};
