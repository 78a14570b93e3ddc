#pragma once
// The channel list: a virtualised view over TPLListBoxItem objects, so that
// long operator lists load and scroll without a widget per channel.

#include <QAbstractListModel>
#include <QListView>
#include <memory>
#include <vector>

class TPLListBoxItem;

class TPLListBox : public QListView {
    Q_OBJECT
public:
    static constexpr int itemHeight = 64;

    explicit TPLListBox(QWidget* parent = nullptr);
    ~TPLListBox() override;

    int Count() const { return static_cast<int>(items_.size()); }
    TPLListBoxItem* ItemByIndex(int index) const;
    // Takes the item and adds it at the end.
    TPLListBoxItem* AddObject(std::unique_ptr<TPLListBoxItem> item);
    void Clear();

    // The selected index, -1 when nothing is selected. Setting a different
    // index emits Change; setting the current one does nothing.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);

    // Touch-style scrolling: dragging with a mouse button held scrolls the list.
    bool MouseTracking() const { return mouseTracking_; }
    void SetMouseTracking(bool on);
    bool UseSmallScrollBars() const { return smallScrollBars_; }
    void SetUseSmallScrollBars(bool on);

    // Releases every item's applied style; they are applied again as they are painted.
    void FreeItemStyles();

    // An item tells the list that what it shows has changed.
    void itemChanged(int row);

signals:
    void Change();

private:
    class Model;
    void onCurrentRowChanged(int row);

    std::vector<std::unique_ptr<TPLListBoxItem>> items_;
    Model* model_;
    int itemIndex_ = -1;
    bool mouseTracking_ = false;
    bool smallScrollBars_ = false;
};
