#pragma once
// How late a 1 ms timer fires on this thread: the longest time the thread
// could not handle events, less the 1 ms, since start or the last reset.
// Shared by the benchmarks that watch the window's thread while it works.

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>

class PauseWatch {
public:
    // eachTick, when given, runs after every tick.
    explicit PauseWatch(std::function<void()> eachTick = {}) : m_eachTick(std::move(eachTick))
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            note();
            if (m_eachTick)
                m_eachTick();
        });
        m_sinceTick.start();
        m_tick.start();
    }
    // The longest pause so far, counting the one still running.
    double longestMs()
    {
        note();
        return m_longest;
    }
    void reset() { m_longest = 0; }

private:
    void note()
    {
        m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed() / 1e6 - 1);
        m_sinceTick.restart();
    }

    std::function<void()> m_eachTick;
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    double m_longest = 0;
};
