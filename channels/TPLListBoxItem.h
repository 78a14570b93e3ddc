#pragma once
// One channel in the list: its name, number, stream address, programme line
// and icon, shown through the list-item style "plitem".

#include <QPixmap>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// One element of an applied style: a text, a picture or a layout holding others.
struct PLStyleElement {
    enum class Kind { Layout, Text, Image, Button, CheckBox };
    QString name;
    Kind kind = Kind::Layout;
    bool visible = true;
    QString text;
    QPixmap picture;
};

// The element tree that applying "plitem" gives one item.
class PLStyleInstance {
public:
    PLStyleInstance();
    // Finds an element by name without regard to letter case.
    PLStyleElement* FindStyleResource(const QString& name);
    const PLStyleElement* FindStyleResource(const QString& name) const;

private:
    std::vector<PLStyleElement> m_elements;
};

// The picture the style shows until an icon file is loaded.
const QPixmap& plitemDefaultPicture();

class TPLListBoxItem {
public:
    TPLListBoxItem() = default;
    TPLListBoxItem(const TPLListBoxItem&) = delete;
    TPLListBoxItem& operator=(const TPLListBoxItem&) = delete;

    const QString& Text() const { return m_text; }
    void SetText(const QString& text);

    const QString& chN() const { return FchN; }
    const QString& chD() const { return FchD; }
    const QString& chE() const { return FchE; }
    const QString& chI() const { return FchI; }
    void FchN_set(const QString& value);
    void FchD_set(const QString& value);
    void FchE_set(const QString& value);
    void FchI_set(const QString& value);

    // Builds the style's elements, keeps the ones this item writes, and fills them.
    void ApplyStyle();
    // Drops the element references and the applied style.
    void FreeStyle();
    // Writes the texts into the elements, and the icon file, if it exists, into the picture.
    void UpdateStyleData();

    bool StyleApplied() const { return m_style != nullptr; }
    // The applied style for painting; nullptr while none is applied.
    const PLStyleInstance* AppliedStyle() const { return m_style.get(); }

    // The channel's service id and icon URL, for the guide and the logo fetch.
    QString channelId;
    QString iconUrl;
    // What the item shows on hover: now and next from the guide; empty for none.
    const QString& toolTip() const { return m_toolTip; }
    void setToolTip(const QString& text) { m_toolTip = text; }
    // A picture fetched from iconUrl, shown when the icon file is missing.
    void setFetchedPicture(const QPixmap& picture);

    // Called when what the item shows has changed after its style was applied;
    // set by the list that takes the item.
    void setChangeCallback(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

private:
    void setField(QString& field, const QString& value);
    void notifyChanged() const;

    QString m_text;
    QString m_toolTip;
    QPixmap m_fetchedPicture;
    QString FchN, FchD, FchE, FchI;
    std::unique_ptr<PLStyleInstance> m_style;
    PLStyleElement* FSchN = nullptr;
    PLStyleElement* FSchD = nullptr;
    PLStyleElement* FSchE = nullptr;
    PLStyleElement* FSchI = nullptr;
    std::function<void()> m_onChanged;
    bool m_applyingStyle = false;
};
