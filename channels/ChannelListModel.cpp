/*
 * Exposes the owned channel items as a flat Qt list model whose roles are read from each item's
 * applied style, with the style applied lazily the first time a row is asked for. Items are added
 * one at a time through append, which hooks each item's change callback to a dataChanged signal
 * for its row. whenRowsAdded lets a listener process newly inserted rows in batches. It gets one
 * queued call per burst of insertions instead of one per row.
 */
#include "channels/ChannelListModel.h"

#include "channels/TPLListBoxItem.h"

#include <QPixmap>
#include <algorithm>
#include <utility>

ChannelListModel::ChannelListModel(QObject* parent) : QAbstractListModel(parent) {}

ChannelListModel::~ChannelListModel() = default;

int ChannelListModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has children; any valid parent is a row, and rows have none, which
    // keeps the model flat.
    return parent.isValid() ? 0 : count();
}

QVariant ChannelListModel::data(const QModelIndex& index, int role) const
{
    TPLListBoxItem* shown = index.isValid() ? item(index.row()) : nullptr;
    if (!shown)
        return {};
    // Styles are applied as items come into view, not for the whole list.
    if (!shown->StyleApplied())
        shown->ApplyStyle();
    // ApplyStyle has just run when the style was missing, so the applied style is dereferenced
    // without a null check.
    const PLStyleInstance& style = *shown->AppliedStyle();
    auto text = [&style](const char* name) {
        const PLStyleElement* e = style.FindStyleResource(QLatin1String(name));
        // An element the style lacks gives an invalid QVariant, which the delegate can tell apart
        // from an empty text.
        return e ? QVariant(e->text) : QVariant();
    };
    switch (role) {
    case NameRole:
        return text("text");
    case NumberRole:
        return text("CHN");
    case AddressRole:
        return text("CHD");
    case ProgrammeRole:
        return text("CHEPG");
    case Qt::ToolTipRole: {
        // Name, number and address, also where the row is too narrow to show
        // them; then now and next from the guide, when it has them.
        const QString channel = QStringLiteral("%1\n№ %2\n%3")
                                    .arg(text("text").toString(), text("CHN").toString(), text("CHD").toString());
        // Without guide lines the tooltip stays plain text. Otherwise it is rich text, so the
        // channel part is escaped and its line breaks become <br> before the item's own rich
        // tooltip is appended.
        if (shown->toolTip().isEmpty())
            return channel;
        return QStringLiteral("<p style='white-space:pre-wrap'>") +
               channel.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
               QStringLiteral("</p>") + shown->toolTip();
    }
    case IconRole:
        if (const PLStyleElement* image = style.FindStyleResource(QStringLiteral("image")))
            return image->picture;
        return {};
    default:
        return {};
    }
}

TPLListBoxItem* ChannelListModel::item(int row) const
{
    return row >= 0 && row < count() ? m_items[static_cast<size_t>(row)].get() : nullptr;
}

TPLListBoxItem* ChannelListModel::append(std::unique_ptr<TPLListBoxItem> item)
{
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    // The callback keeps the row the item was appended at. clear resets the whole model, so rows
    // are only ever assigned in order from zero.
    item->setChangeCallback([this, row] {
        const QModelIndex i = index(row);
        emit dataChanged(i, i);
    });
    m_items.push_back(std::move(item));
    endInsertRows();
    return m_items.back().get();
}

void ChannelListModel::clear()
{
    beginResetModel();
    m_items.clear();
    endResetModel();
}

void ChannelListModel::freeItemStyles()
{
    for (auto& item : m_items)
        item->FreeStyle();
}

void whenRowsAdded(const QAbstractItemModel* model, QObject* receiver, std::function<void(int first)> handle)
{
    // The index is shared between the connection and the queued call; -1 means no call is pending.
    auto newFrom = std::make_shared<int>(-1);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, receiver,
                     [receiver, newFrom, handle = std::move(handle)](const QModelIndex&, int first, int) {
                         // A call is already queued, so this insertion only lowers its first row.
                         // For example, rows 5, 6 and 7 inserted in one pass give a single
                         // handle(5).
                         if (*newFrom >= 0) {
                             *newFrom = std::min(*newFrom, first);
                             return;
                         }
                         *newFrom = first;
                         // Queued on receiver, the call runs after the current insertions return
                         // to the event loop and is dropped with receiver. exchange resets the
                         // index so the next insertion queues a fresh call.
                         QMetaObject::invokeMethod(
                             receiver, [newFrom, handle] { handle(std::exchange(*newFrom, -1)); },
                             Qt::QueuedConnection);
                     });
}
