/*
 * Looks up guide channels and works out what is on now and next. It formats times and programme
 * texts for the list line and the tooltip. index must run after the channels are final, since find
 * only consults the two hashes it builds.
 */
#include "channels/Guide.h"

#include <QDateTime>
#include <algorithm>

namespace {

QString nameKey(const QString& name)
{
    // Case folding plus trimming makes " BBC One " and "bbc one" the same key.
    return name.trimmed().toCaseFolded();
}

QString clockTime(qint64 secs)
{
    // Stored times are UTC seconds; they are shown in the local zone as 24-hour clock time.
    return QDateTime::fromSecsSinceEpoch(secs).toLocalTime().toString(QStringLiteral("HH:mm"));
}

} // namespace

const QString& GuideText::pick(const QString& language) const
{
    if (language == QLatin1String("en") && !en.isEmpty())
        return en;
    if (language == QLatin1String("ru") && !ru.isEmpty())
        return ru;
    // Any other language, or a missing translation, falls back to the text in the guide's first
    // language.
    return first;
}

void Guide::index()
{
    m_byId.clear();
    m_byName.clear();
    for (int i = 0; i < static_cast<int>(channels.size()); ++i) {
        const GuideChannel& c = channels[static_cast<size_t>(i)];
        // A repeated id is overwritten, so the last channel with that id wins.
        m_byId.insert(c.id, i);
        // The first channel to claim a name keeps it.
        for (const QString& name : c.names)
            if (const QString key = nameKey(name); !key.isEmpty() && !m_byName.contains(key))
                m_byName.insert(key, i);
    }
}

const GuideChannel* Guide::find(const QString& id, const QString& name) const
{
    // The id takes precedence, and the name is tried only when the id is empty or unknown.
    if (!id.isEmpty())
        if (auto it = m_byId.constFind(id); it != m_byId.constEnd())
            return &channels[static_cast<size_t>(*it)];
    if (auto it = m_byName.constFind(nameKey(name)); it != m_byName.constEnd())
        return &channels[static_cast<size_t>(*it)];
    return nullptr;
}

int Guide::programmeCount() const
{
    int n = 0;
    for (const GuideChannel& c : channels)
        n += static_cast<int>(c.programmes.size());
    return n;
}

NowNext nowNext(const GuideChannel& channel, qint64 now)
{
    const auto& p = channel.programmes;
    // The first programme that has not ended by now.
    auto it =
        std::upper_bound(p.begin(), p.end(), now, [](qint64 t, const Programme& x) { return t < x.stop; });
    NowNext result;
    if (it == p.end())
        return result;
    if (it->start <= now) {
        result.now = &*it;
        ++it;
    }
    if (it != p.end())
        result.next = &*it;
    return result;
}

std::optional<qint64> nextBoundary(const GuideChannel& channel, qint64 now)
{
    const NowNext n = nowNext(channel, now);
    // While something is on, the pair changes when it stops. In a gap, it changes when the next
    // one starts.
    if (n.now)
        return n.now->stop;
    if (n.next)
        return n.next->start;
    return std::nullopt;
}

QString programmeLine(const Programme& programme, const QString& language)
{
    return clockTime(programme.start) + QLatin1Char(' ') + programme.title.pick(language);
}

QString programmeToolTip(const NowNext& programmes, const QString& language)
{
    QStringList parts;
    for (const Programme* p : {programmes.now, programmes.next}) {
        if (!p)
            continue;
        // The title is escaped because the tooltip is rich text; desc gets the same treatment plus
        // <br> for its line breaks.
        QString part =
            QStringLiteral("<b>%1–%2 %3</b>")
                .arg(clockTime(p->start), clockTime(p->stop), p->title.pick(language).toHtmlEscaped());
        const QString desc = p->desc.pick(language);
        if (!desc.isEmpty())
            part += QStringLiteral("<br>") +
                    desc.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        parts << part;
    }
    if (parts.isEmpty())
        return {};
    return QStringLiteral("<p style='white-space:pre-wrap'>") + parts.join(QStringLiteral("<br><br>")) +
           QStringLiteral("</p>");
}
