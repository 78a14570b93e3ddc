#pragma once
// The channel list: a virtualised view over the channel items, so that long
// operator lists load and scroll without a widget per channel.

#include "channels/PLItemDelegate.h"

#include <QListView>
#include <memory>

class ChannelListModel;
class TPLListBoxItem;

class TPLListBox : public QListView {
    Q_OBJECT
public:
    static constexpr int itemHeight = PLItemDelegate::itemHeight;

    explicit TPLListBox(QWidget* parent = nullptr);
    ~TPLListBox() override;

    int Count() const;
    TPLListBoxItem* ItemByIndex(int index) const;
    // Takes the item and adds it at the end.
    TPLListBoxItem* AddObject(std::unique_ptr<TPLListBoxItem> item);
    void Clear();

    // The selected index, -1 when nothing is selected. Setting a different
    // index emits Change; setting the current one does nothing.
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);

    // Touch-style scrolling: dragging with a mouse button held scrolls the list.
    bool MouseTracking() const { return m_mouseTracking; }
    void SetMouseTracking(bool on);
    bool UseSmallScrollBars() const { return m_smallScrollBars; }
    void SetUseSmallScrollBars(bool on);

    // Releases every item's applied style; they are applied again as they are painted.
    void FreeItemStyles();

    // Whether the screen point lies on an item's channel number.
    bool isOnChannelNumber(const QPoint& globalPos) const;

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onSelectedRowChanged(int row);
    int selectedRow() const;

    ChannelListModel* m_model;
    int m_itemIndex = -1;
    bool m_mouseTracking = false;
    bool m_smallScrollBars = false;
    // While the view handles a key, the choice is told once the key is done.
    bool m_keyInProgress = false;
    // A press only arms a choice; the release chooses, unless the pointer has
    // travelled: with touch-style scrolling a drag scrolls, without it a drag
    // over the rows chooses none of them.
    QPoint m_pressAt;
    bool m_choiceArmed = false;
};
