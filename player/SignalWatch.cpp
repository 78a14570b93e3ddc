/*
 * Tracks each look at a stream's counters: start resets the watch, and look turns a sample into a
 * state. soundOnly and steady read the state and times that look leaves behind.
 */
#include "player/SignalWatch.h"

void SignalWatch::start(qint64 now)
{
    *this = SignalWatch();
    m_lastChange = now;
}

SignalWatch::State SignalWatch::look(qint64 now, const SignalSample& sample)
{
    m_last = sample;
    if (sample.over) {
        m_state = State::Over;
        return m_state;
    }
    // A new media's counters start at 0; any change is data. Comparing for
    // change, not growth, lets a counter wrap.
    if (sample.progress != m_lastProgress) {
        m_lastProgress = sample.progress;
        m_lastChange = now;
        m_flowed = true;
        if (m_state != State::Flowing)
            m_flowingSince = now;
        m_state = State::Flowing;
        return m_state;
    }
    // For example, after data has flowed, 1500 ms without change gives NoSignal; before any data,
    // 4000 ms.
    const qint64 limit = m_flowed ? stallLimitMs : startLimitMs;
    if (now - m_lastChange >= limit) {
        m_state = State::NoSignal;
        // With -1 here, soundOnly and steady stay false until data flows again.
        m_flowingSince = -1;
    }
    return m_state;
}

bool SignalWatch::soundOnly(qint64 now) const
{
    return m_state == State::Flowing && m_flowingSince >= 0 && now - m_flowingSince >= soundOnlyAfterMs &&
           m_last.decodedAudio > 0 && m_last.decodedVideo == 0;
}

bool SignalWatch::steady(qint64 now) const
{
    return m_state == State::Flowing && m_flowingSince >= 0 && now - m_flowingSince >= steadyAfterMs;
}
