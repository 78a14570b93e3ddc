#include "channels/TPLListBox.h"

#include "channels/ChannelListModel.h"
#include "channels/TPLListBoxItem.h"

#include <QApplication>
#include <QMouseEvent>
#include <QEvent>
#include <QScrollBar>
#include <QScroller>
#include <QStyle>

TPLListBox::TPLListBox(QWidget* parent) : QListView(parent), m_model(new ChannelListModel(this))
{
    setObjectName(QStringLiteral("pl"));
    setModel(m_model);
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
        if (!m_keyInProgress)
            onSelectedRowChanged(selectedRow());
    });
}

TPLListBox::~TPLListBox() = default;

int TPLListBox::Count() const
{
    return m_model->count();
}

TPLListBoxItem* TPLListBox::ItemByIndex(int index) const
{
    return m_model->item(index);
}

TPLListBoxItem* TPLListBox::AddObject(std::unique_ptr<TPLListBoxItem> item)
{
    return m_model->append(std::move(item));
}

void TPLListBox::Clear()
{
    m_model->clear();
    onSelectedRowChanged(-1);
}

void TPLListBox::SetItemIndex(int index)
{
    if (index < 0 || index >= Count()) {
        selectionModel()->clear(); // reported through selectionChanged
        return;
    }
    const QModelIndex i = m_model->index(index);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

int TPLListBox::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TPLListBox::keyPressEvent(QKeyEvent* event)
{
    // The view moves its current row and then selects it in two steps. The
    // choice may open a modal dialog whose cancel chooses another row; told
    // between the two steps, the second would choose the first row again.
    m_keyInProgress = true;
    QListView::keyPressEvent(event);
    m_keyInProgress = false;
    onSelectedRowChanged(selectedRow());
}

void TPLListBox::onSelectedRowChanged(int row)
{
    if (row == m_itemIndex)
        return;
    m_itemIndex = row;
    emit Change();
}

void TPLListBox::SetMouseTracking(bool on)
{
    m_mouseTracking = on;
    m_choiceArmed = false;
    if (on)
        QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    else
        QScroller::ungrabGesture(viewport());
}

void TPLListBox::SetUseSmallScrollBars(bool on)
{
    m_smallScrollBars = on;
    const int normal = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    verticalScrollBar()->setFixedWidth(on ? std::max(6, normal / 2) : normal);
}

void TPLListBox::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    if (event->type() != QEvent::StyleChange)
        return;
    // A new skin: the items' styles are released and applied again as the
    // items are painted, and the thin scroll bar follows the new style's width.
    FreeItemStyles();
    if (m_smallScrollBars)
        SetUseSmallScrollBars(true);
}

void TPLListBox::FreeItemStyles()
{
    m_model->freeItemStyles();
    viewport()->update();
}

bool TPLListBox::isOnChannelNumber(const QPoint& globalPos) const
{
    const QPoint at = viewport()->mapFromGlobal(globalPos);
    const QModelIndex index = indexAt(at);
    return index.isValid() && viewport()->rect().contains(at) &&
           PLItemDelegate::numberColumn(visualRect(index)).contains(at);
}

void TPLListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    // The scroller hands a press on only once it is sure of nothing; a drag
    // may still begin after it, so the press must not choose yet. Without the
    // scroller, a drag must not choose every row it crosses either.
    m_pressAt = event->position().toPoint();
    m_choiceArmed = true;
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void TPLListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_choiceArmed &&
        (event->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance())
        m_choiceArmed = false;
    event->accept();
}

void TPLListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const QScroller::State scrolling = QScroller::scroller(viewport())->state();
    const bool click = m_choiceArmed &&
                       (event->position().toPoint() - m_pressAt).manhattanLength() <
                           QApplication::startDragDistance() &&
                       (!m_mouseTracking ||
                        (scrolling != QScroller::Dragging && scrolling != QScroller::Scrolling));
    m_choiceArmed = false;
    event->accept();
    if (!click)
        return;
    const QModelIndex index = indexAt(m_pressAt);
    if (index.isValid())
        SetItemIndex(index.row());
}
