/*
 * Feeds the guide reader its bytes in chunks of at most 64 KiB. Plain input is passed through, and
 * gzip input, recognised by its two magic bytes, is inflated on the way. Every chunk counts
 * against a total bound. RunLimiter is fed those chunks in order and keeps its parse state between
 * calls. It caps each run of text, markup, CDATA or comment at runBytes while always passing the
 * delimiters that end runs.
 */
#pragma once
// The input side of the guide reader: the bytes as they come, in chunks,
// decompressed on the way when they are gzip, and every run of bytes between
// markup delimiters cut short before the XML reader would hold it whole.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <array>
#include <cstring>
#include <utility>
#include <zlib.h>

constexpr qint64 chunkBytes = 64 * 1024;
constexpr qsizetype runBytes = 256 * 1024;

// Cuts every run of bytes between markup delimiters to runBytes, at a
// character boundary outside an entity reference.
class RunLimiter {
public:
    QByteArray filter(const QByteArray& in)
    {
        QByteArray out;
        out.reserve(in.size());
        for (const char c : in) {
            // Delimiters are checked before the cut, so a run being dropped still ends, and the
            // output keeps its markup structure.
            if (endsRun(c, out))
                continue;
            // The cut starts only at a byte that is not a UTF-8 continuation byte (10xxxxxx), so
            // no character is split. It is also held back while an entity reference is open.
            if (!m_dropping && m_run >= runBytes && (static_cast<uchar>(c) & 0xC0) != 0x80 && !m_inEntity)
                m_dropping = true;
            if (m_dropping)
                continue;
            out += c;
            ++m_run;
            if (c == '&')
                m_inEntity = true;
            else if (c == ';' || (m_inEntity && m_run > runBytes + 16))
                m_inEntity = false;
        }
        return out;
    }

private:
    enum class State { Text, Markup, Cdata, Comment };

    // Handles c when it ends the current run; true when it did.
    bool endsRun(char c, QByteArray& out)
    {
        if (m_state != State::Text) {
            // Only outside text are the last nine bytes kept, which is enough for the longest
            // marker, "<![CDATA[".
            std::memmove(m_tail.data(), m_tail.data() + 1, m_tail.size() - 1);
            m_tail.back() = c;
        }
        switch (m_state) {
        case State::Text:
            if (c != '<')
                return false;
            out += c;
            startRun(State::Markup);
            // The tail restarts with just '<', so bytes from an earlier tag cannot combine with
            // this one into a false marker.
            m_tail.fill(0);
            m_tail.back() = '<';
            return true;
        case State::Markup:
            if (c == '>') {
                out += c;
                startRun(State::Text);
                return true;
            }
            // A marker is looked for only in the kept part of a tag, since a dropped tail could
            // hold only part of one.
            if (!m_dropping && tailEndsWith("<![CDATA[")) {
                out += c;
                startRun(State::Cdata);
                return true;
            }
            if (!m_dropping && tailEndsWith("<!--")) {
                out += c;
                startRun(State::Comment);
                return true;
            }
            return false;
        case State::Cdata:
        case State::Comment: {
            const char* end = m_state == State::Cdata ? "]]>" : "-->";
            if (!tailEndsWith(end))
                return false;
            // If the body was being dropped, the "]]" or "--" before c were dropped too, so the
            // whole end marker is written back. Otherwise they are already out and only c is
            // added.
            out += m_dropping ? QByteArray(end) : QByteArray(1, c);
            startRun(State::Text);
            return true;
        }
        }
        return false;
    }

    bool tailEndsWith(const char* s) const
    {
        const size_t n = std::strlen(s);
        return std::memcmp(m_tail.data() + m_tail.size() - n, s, n) == 0;
    }

    void startRun(State state)
    {
        m_state = state;
        m_run = 0;
        m_dropping = false;
        m_inEntity = false;
    }

    State m_state = State::Text;
    qsizetype m_run = 0;
    bool m_dropping = false;
    bool m_inEntity = false;
    std::array<char, 9> m_tail{}; // the last bytes of markup seen
};

// Decompressed (or plain) chunks of the input.
class ChunkSource {
public:
    ChunkSource(QIODevice& in, qint64 limit) : m_in(in), m_limit(limit) {}
    ~ChunkSource()
    {
        if (m_gzip)
            inflateEnd(&m_z);
    }
    ChunkSource(const ChunkSource&) = delete;
    ChunkSource& operator=(const ChunkSource&) = delete;

    // The next chunk; false at the end, with problem() set when it is not a clean end.
    bool next(QByteArray& out)
    {
        if (m_done)
            return false;
        if (!m_started && !start())
            return false;
        if (!m_gzip) {
            // A plain chunk is at most chunkBytes; the first one is the chunk start() already
            // read.
            out = m_pending.isEmpty() ? m_in.read(chunkBytes) : std::exchange(m_pending, {});
            if (out.isEmpty())
                return finish({});
            return count(out);
        }
        out.resize(chunkBytes);
        m_z.next_out = reinterpret_cast<Bytef*>(out.data());
        m_z.avail_out = static_cast<uInt>(out.size());
        while (m_z.avail_out > 0) {
            // New input is read only once zlib has used all of m_pending, because next_in points
            // into that buffer.
            if (m_z.avail_in == 0) {
                m_pending = m_in.read(chunkBytes);
                if (m_pending.isEmpty())
                    break;
                m_z.next_in = reinterpret_cast<Bytef*>(m_pending.data());
                m_z.avail_in = static_cast<uInt>(m_pending.size());
            }
            const int rc = inflate(&m_z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) {
                // Concatenated gzip members read as one stream.
                if (m_z.avail_in == 0 && m_in.atEnd()) {
                    m_streamEnded = true;
                    break;
                }
                inflateReset(&m_z);
            } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
                // Output inflated before the damage is still handed out, unless it breaks the size
                // bound; the next call returns false.
                out.resize(out.size() - m_z.avail_out);
                m_problem = QStringLiteral("the compressed guide is damaged");
                m_done = true;
                return !out.isEmpty() && count(out);
            } else if (rc == Z_BUF_ERROR && m_z.avail_in == 0 && m_in.atEnd()) {
                break;
            }
        }
        out.resize(out.size() - m_z.avail_out);
        if (out.isEmpty())
            return finish(m_streamEnded ? QString() : QStringLiteral("the compressed guide ends early"));
        return count(out);
    }

    QString problem() const { return m_problem; }

private:
    bool start()
    {
        m_started = true;
        m_pending = m_in.read(chunkBytes);
        // 0x1f 0x8b are the gzip magic bytes; input shorter than two bytes is read as plain.
        m_gzip = m_pending.size() >= 2 && static_cast<uchar>(m_pending[0]) == 0x1f &&
                 static_cast<uchar>(m_pending[1]) == 0x8b;
        if (!m_gzip)
            return true;
        m_z = {};
        // 16 + MAX_WBITS makes zlib expect a gzip wrapper with the largest window.
        if (inflateInit2(&m_z, 16 + MAX_WBITS) != Z_OK) {
            // m_gzip is cleared so the destructor does not call inflateEnd on a decoder that never
            // started.
            m_gzip = false;
            return finish(QStringLiteral("cannot decompress"));
        }
        m_z.next_in = reinterpret_cast<Bytef*>(m_pending.data());
        m_z.avail_in = static_cast<uInt>(m_pending.size());
        return true;
    }
    bool finish(const QString& problem)
    {
        m_done = true;
        m_problem = problem;
        return false;
    }
    bool count(const QByteArray& out)
    {
        m_total += out.size();
        // The chunk that crosses the bound is not handed out: next returns false, so the reader
        // keeps only the chunks before it.
        if (m_total > m_limit) {
            m_done = true;
            m_problem = QStringLiteral("the guide is longer than the bound on its size");
            return false;
        }
        return true;
    }

    QIODevice& m_in;
    qint64 m_limit;
    qint64 m_total = 0;
    bool m_started = false;
    bool m_done = false;
    bool m_gzip = false;
    bool m_streamEnded = false;
    z_stream m_z{};
    QByteArray m_pending;
    QString m_problem;
};
