#include "channels/TPLListBox.h"

#include "channels/PLItemDelegate.h"
#include "channels/TPLListBoxItem.h"

#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <QStyle>

class TPLListBox::Model final : public QAbstractListModel {
public:
    explicit Model(TPLListBox* list) : QAbstractListModel(list), list_(list) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : list_->Count(); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.isValid() && index.row() < list_->Count())
            return list_->ItemByIndex(index.row())->Text();
        return {};
    }

    void beginAppend(int row) { beginInsertRows(QModelIndex(), row, row); }
    void endAppend() { endInsertRows(); }
    void beginClear() { beginResetModel(); }
    void endClear() { endResetModel(); }
    void rowChanged(int row)
    {
        const QModelIndex i = index(row);
        emit dataChanged(i, i);
    }

private:
    TPLListBox* list_;
};

TPLListBox::TPLListBox(QWidget* parent) : QListView(parent), model_(new Model(this))
{
    setObjectName(QStringLiteral("pl"));
    setModel(model_);
    setItemDelegate(new PLItemDelegate(this));
    setUniformItemSizes(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selection, not the view's current index, is the chosen channel: the
    // view moves its current index on its own, for instance when it gets focus.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = selectionModel()->selectedRows();
        onCurrentRowChanged(rows.isEmpty() ? -1 : rows.first().row());
    });
}

TPLListBox::~TPLListBox() = default;

TPLListBoxItem* TPLListBox::ItemByIndex(int index) const
{
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

TPLListBoxItem* TPLListBox::AddObject(std::unique_ptr<TPLListBoxItem> item)
{
    const int row = Count();
    model_->beginAppend(row);
    item->attachTo(this, row);
    items_.push_back(std::move(item));
    model_->endAppend();
    return items_.back().get();
}

void TPLListBox::Clear()
{
    model_->beginClear();
    items_.clear();
    model_->endClear();
    onCurrentRowChanged(-1);
}

void TPLListBox::SetItemIndex(int index)
{
    if (index < 0 || index >= Count()) {
        selectionModel()->clear(); // reported through selectionChanged
        return;
    }
    const QModelIndex i = model_->index(index);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

void TPLListBox::onCurrentRowChanged(int row)
{
    if (row == itemIndex_)
        return;
    itemIndex_ = row;
    emit Change();
}

void TPLListBox::SetMouseTracking(bool on)
{
    mouseTracking_ = on;
    if (on) {
        QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
        // A click must reach the list at once; a drag is recognised soon enough.
        QScrollerProperties properties = QScroller::scroller(viewport())->scrollerProperties();
        properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.02);
        QScroller::scroller(viewport())->setScrollerProperties(properties);
    } else
        QScroller::ungrabGesture(viewport());
}

void TPLListBox::SetUseSmallScrollBars(bool on)
{
    smallScrollBars_ = on;
    const int normal = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    verticalScrollBar()->setFixedWidth(on ? std::max(6, normal / 2) : normal);
}

void TPLListBox::FreeItemStyles()
{
    for (auto& item : items_)
        item->FreeStyle();
    viewport()->update();
}

void TPLListBox::itemChanged(int row)
{
    model_->rowChanged(row);
}
