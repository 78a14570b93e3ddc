#pragma once
// The waits between tries of something that failed: 1 s, then twice as long
// each time, up to 30 s. A success starts the series again.

class Backoff {
public:
    static constexpr int firstMs = 1000;
    static constexpr int longestMs = 30000;

    // The wait before the next try; each call doubles the one after it.
    int next()
    {
        const int wait = m_nextMs;
        m_nextMs = m_nextMs >= longestMs / 2 ? longestMs : m_nextMs * 2;
        return wait;
    }
    void reset() { m_nextMs = firstMs; }
    // True until the first try has been asked for since the last reset.
    bool fresh() const { return m_nextMs == firstMs; }

private:
    int m_nextMs = firstMs;
};
