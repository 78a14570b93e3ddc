#pragma once
// Paints a channel item in the "plitem" look from what the model gives for
// its roles (see ChannelListModel).

#include <QStyledItemDelegate>

class PLItemDelegate final : public QStyledItemDelegate {
public:
    static constexpr int itemHeight = 64;

    explicit PLItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
