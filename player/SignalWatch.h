#pragma once
// What a started stream's counters and its player's state say about its
// signal, look by look: still waiting for the first data, data flowing, no
// data for a while (no signal), or the stream over (the library ended it or
// gave up on it). Times are milliseconds of any steady clock.

#include <QtGlobal>

// One look at the library.
struct SignalSample {
    // Some sum of the media's counters that grows while data arrives; only
    // its changes count.
    qint64 progress = 0;
    // The player has ended or failed.
    bool over = false;
    qint64 decodedAudio = 0;
    qint64 decodedVideo = 0;
};

class SignalWatch {
public:
    enum class State { Waiting, Flowing, NoSignal, Over };

    // How long a start may bring nothing before it has no signal, and how
    // long data may stop once it has flowed. The library refreshes its
    // counters about four times a second.
    static constexpr qint64 startLimitMs = 4000;
    static constexpr qint64 stallLimitMs = 1500;
    // Sound this long with no picture decoded makes a radio channel.
    static constexpr qint64 soundOnlyAfterMs = 1500;
    // Data this long without a stall makes a stream that plays steadily; a
    // relay that sends a little and closes again does not.
    static constexpr qint64 steadyAfterMs = 10000;

    // A new stream (or the same one opened again) starts at now.
    void start(qint64 now);
    // The state after a look at now.
    State look(qint64 now, const SignalSample& sample);
    State state() const { return m_state; }
    // Flowing, with sound and never a picture for a while: a radio channel.
    bool soundOnly(qint64 now) const;
    // Flowing without a stall for steadyAfterMs.
    bool steady(qint64 now) const;

private:
    State m_state = State::Waiting;
    qint64 m_lastProgress = 0;
    qint64 m_lastChange = 0;
    qint64 m_flowingSince = -1;
    bool m_flowed = false;
    SignalSample m_last;
};
