/*
 * Writes each list item's guide line and tooltip from the current guide, and re-runs at the
 * earliest programme boundary among all items. A single-shot timer drives the re-runs. setGuide,
 * setLanguage and the timer redo every row. Rows added later are done in batches through
 * whenRowsAdded, which can pull the timer earlier.
 */
#include "channels/GuideLines.h"

#include "channels/ChannelListModel.h"
#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"

#include <QDateTime>
#include <limits>

namespace {

// Checked again at least this often, so that a changed system clock or a
// resume from sleep is caught up with.
constexpr qint64 longestWaitMs = 60 * 60 * 1000;

} // namespace

GuideLines::GuideLines(TPLListBox& pl, Clock clock, QObject* parent)
    : QObject(parent), m_pl(pl),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &GuideLines::refresh);
    whenRowsAdded(pl.model(), this, [this](int first) { updateRows(first); });
}

void GuideLines::setGuide(std::shared_ptr<const Guide> guide)
{
    m_guide = std::move(guide);
    refresh();
}

void GuideLines::setLanguage(const QString& language)
{
    if (language == m_language)
        return;
    m_language = language;
    refresh();
}

qint64 GuideLines::update(TPLListBoxItem& item, qint64 nowSecs) const
{
    const GuideChannel* channel = m_guide ? m_guide->find(item.channelId, item.Text()) : nullptr;
    if (!channel) {
        item.setToolTip({});
        item.FchE_set(placeholder());
        // Zero means no boundary, and callers skip it when choosing the soonest.
        return 0;
    }
    const NowNext programmes = nowNext(*channel, nowSecs);
    item.setToolTip(programmeToolTip(programmes, m_language));
    item.FchE_set(programmes.now ? programmeLine(*programmes.now, m_language) : placeholder());
    // Without a guide boundary the item also gives zero; the boundary is in seconds.
    return nextBoundary(*channel, nowSecs).value_or(0);
}

void GuideLines::updateRows(int first)
{
    const int last = m_pl.Count() - 1;
    if (!m_guide || first < 0)
        return;
    const qint64 nowMs = m_clock();
    // The maximum stands for no boundary found yet.
    qint64 soonest = std::numeric_limits<qint64>::max();
    for (int row = first; row <= last; ++row)
        if (TPLListBoxItem* item = m_pl.ItemByIndex(row))
            if (const qint64 b = update(*item, nowMs / 1000); b > 0 && b < soonest)
                soonest = b;
    // A new item's boundary may come before the one the timer waits for.
    if (soonest != std::numeric_limits<qint64>::max() &&
        (m_nextRefreshAt == 0 || soonest * 1000 < m_nextRefreshAt))
        arm(nowMs, soonest);
}

void GuideLines::refresh()
{
    m_timer.stop();
    m_nextRefreshAt = 0;
    // Without a guide, and none shown before, the items' lines are left as they are.
    if (!m_guide && !m_linesShown)
        return;
    m_linesShown = m_guide != nullptr;
    const qint64 nowMs = m_clock();
    qint64 soonest = std::numeric_limits<qint64>::max();
    for (int row = 0; row < m_pl.Count(); ++row)
        if (const qint64 b = update(*m_pl.ItemByIndex(row), nowMs / 1000); b > 0 && b < soonest)
            soonest = b;
    if (m_guide && soonest != std::numeric_limits<qint64>::max())
        arm(nowMs, soonest);
}

void GuideLines::arm(qint64 nowMs, qint64 boundarySecs)
{
    // A boundary already past gives a zero wait, so the refresh runs at once. A boundary three
    // hours away waits one hour and is recomputed then. A boundary at 18:30:00 with the clock at
    // 18:29:59.5 waits 500 ms.
    const qint64 waitMs = std::clamp(boundarySecs * 1000 - nowMs, qint64(0), longestWaitMs);
    m_nextRefreshAt = nowMs + waitMs;
    m_timer.start(std::chrono::milliseconds(waitMs));
}
