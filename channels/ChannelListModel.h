#pragma once
// The channel list's items, owned in list order, with what each shows exposed
// as roles for the painting delegate.

#include <QAbstractListModel>
#include <functional>
#include <memory>
#include <vector>

class TPLListBoxItem;

class ChannelListModel final : public QAbstractListModel {
public:
    // What an item shows, read from its applied "plitem" style.
    enum Role {
        NameRole = Qt::DisplayRole,
        NumberRole = Qt::UserRole + 1,
        AddressRole,
        ProgrammeRole,
        IconRole, // QPixmap
    };

    explicit ChannelListModel(QObject* parent = nullptr);
    ~ChannelListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int count() const { return static_cast<int>(m_items.size()); }
    TPLListBoxItem* item(int row) const;
    // Takes the item and adds it at the end.
    TPLListBoxItem* append(std::unique_ptr<TPLListBoxItem> item);
    void clear();
    // Releases every item's applied style; it is applied again as it is painted.
    void freeItemStyles();

private:
    std::vector<std::unique_ptr<TPLListBoxItem>> m_items;
};

// Items come one by one as a channel list is read, and each gets its texts
// after it is added: handle(first) runs once control returns to the event
// loop, with the first of the rows added meanwhile, for as long as receiver lives.
void whenRowsAdded(const QAbstractItemModel* model, QObject* receiver, std::function<void(int first)> handle);
