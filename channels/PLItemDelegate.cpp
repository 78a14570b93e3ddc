#include "channels/PLItemDelegate.h"

#include "channels/ChannelListModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

namespace {

// The "plitem" layout: margins of 3; a number column of 25; an icon column of
// 30 with a right padding of 3; three lines from the bottom up (address 15,
// programme 15, name 23) and 5 empty units above them.
constexpr int margin = 3;
constexpr int numberColumnWidth = 25;
constexpr int imageColumn = 30;
constexpr int imagePadding = 3;
constexpr int iconSize = 26;

QFont styleFont(const QString& family, int pixelSize, bool bold = false)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The style's fonts, made once rather than for every painted item.
struct PLItemFonts {
    QFont number = styleFont(QStringLiteral("Showcard Gothic"), 12, true);
    QFont name = styleFont(QStringLiteral("Tahoma"), 16, true);
    QFont programme = PLItemDelegate::lineFont(12);
    QFont address = PLItemDelegate::lineFont(10);
};

const PLItemFonts& fonts()
{
    static const PLItemFonts made;
    return made;
}

void drawLine(QPainter* p, const QRect& r, const QString& text, const QFont& font, QColor colour,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    p->setFont(font);
    p->setPen(colour);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, r.width());
    p->drawText(r, static_cast<int>(align) | Qt::TextSingleLine, shown);
}

} // namespace

PLItemInks plitemInks(const QColor& listText)
{
    if (listText.lightness() < 128)
        return {QColor(0xFF000000u), QColor(0xFF656565u), QColor(0xFF656565u), QColor(0xFF909090u)};
    // Dimmed toward black by about the steps by which the plain inks lighten
    // toward white, which keeps the address about as faint against its row.
    auto dimmed = [&listText](int percent) {
        return QColor::fromRgb(listText.red() * percent / 100, listText.green() * percent / 100,
                               listText.blue() * percent / 100);
    };
    return {listText, dimmed(80), dimmed(80), dimmed(66)};
}

PLItemDelegate::PLItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QRect PLItemDelegate::numberColumn(const QRect& itemRect)
{
    const QRect r = itemRect.adjusted(margin, margin, -margin, -margin);
    return {r.left(), r.top(), numberColumnWidth, r.height()};
}

QFont PLItemDelegate::lineFont(int pixelSize)
{
    // An empty family would leave the choice to the font matcher, which may
    // answer with a serif face beside the sans names.
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setBold(false);
    return font;
}

QSize PLItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // As wide as the view shows.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    return {view ? view->viewport()->width() : option.rect.width(), itemHeight};
}

void PLItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    if (!index.isValid())
        return;

    // Row background, alternation and selection come from the widget style.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    const QWidget* widget = option.widget;
    QStyle* qstyle = widget ? widget->style() : QApplication::style();
    qstyle->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    painter->save();
    const QRect r = option.rect.adjusted(margin, margin, -margin, -margin);
    const QRect numberRect = PLItemDelegate::numberColumn(option.rect);
    const QRect imageRect(numberRect.right() + 1, r.top(), imageColumn - imagePadding, r.height());
    const QRect textArea(imageRect.right() + 1 + imagePadding, r.top(),
                         r.right() - imageRect.right() - imagePadding, r.height());

    auto text = [&index](ChannelListModel::Role role) { return index.data(role).toString(); };
    const PLItemInks inks = plitemInks(option.palette.color(QPalette::Text));

    drawLine(painter, numberRect, text(ChannelListModel::NumberRole), fonts().number, inks.number,
             Qt::AlignCenter);

    if (const QPixmap picture = index.data(ChannelListModel::IconRole).value<QPixmap>(); !picture.isNull()) {
        const QPixmap scaled =
            picture.scaled(iconSize, iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QPoint at(imageRect.center().x() - scaled.width() / 2 + 1,
                        imageRect.center().y() - scaled.height() / 2 + 1);
        painter->drawPixmap(at, scaled);
    }

    const int bottom = textArea.bottom() + 1;
    const QRect addressRect(textArea.left(), bottom - 15, textArea.width(), 15);
    const QRect programmeRect(textArea.left(), bottom - 30, textArea.width(), 15);
    const QRect nameRect(textArea.left(), bottom - 53, textArea.width(), 23);
    drawLine(painter, nameRect, text(ChannelListModel::NameRole), fonts().name, inks.name);
    drawLine(painter, programmeRect, text(ChannelListModel::ProgrammeRole), fonts().programme,
             inks.programme);
    drawLine(painter, addressRect, text(ChannelListModel::AddressRole), fonts().address, inks.address);
    painter->restore();
}
