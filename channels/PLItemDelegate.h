#pragma once
// Paints a channel item in the "plitem" look from its applied style elements.

#include <QStyledItemDelegate>

class TPLListBox;

class PLItemDelegate final : public QStyledItemDelegate {
public:
    explicit PLItemDelegate(TPLListBox* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TPLListBox* list_;
};
