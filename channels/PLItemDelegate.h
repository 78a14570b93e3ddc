#pragma once
// Paints a channel item in the "plitem" look from what the model gives for
// its roles (see ChannelListModel).

#include <QColor>
#include <QStyledItemDelegate>

// The colours of a "plitem" item's lines.
struct PLItemInks {
    QColor number;
    QColor name;
    QColor programme;
    QColor address;
    friend bool operator==(const PLItemInks&, const PLItemInks&) = default;
};

// "plitem" draws dark lines (black number, grey name and programme, lighter
// grey address) for the light rows of the plain list. A skin that gives the
// list light text on dark rows gets the same lines in light inks, strongest
// to faintest in the same order, so that they stay readable. listText is
// the text colour the list's palette gives.
PLItemInks plitemInks(const QColor& listText);

class PLItemDelegate final : public QStyledItemDelegate {
public:
    static constexpr int itemHeight = 64;

    // Where an item of itemRect shows its channel number.
    static QRect numberColumn(const QRect& itemRect);
    // The font of the programme and address lines, which name no font of
    // their own: the application's.
    static QFont lineFont(int pixelSize);

    explicit PLItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
