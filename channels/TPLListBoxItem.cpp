/*
 * Holds one channel's data and mirrors it into a per-item "plitem" element list for painting.
 * ApplyStyle builds the list, keeps pointers to the elements this item writes, and fills them
 * through UpdateStyleData. The setters store a value, then push it through UpdateStyleData or
 * straight into the element. The list's change callback runs only while a style is applied, and
 * not during ApplyStyle's own first fill. FreeStyle drops both the list and the pointers, so the
 * next ApplyStyle starts fresh.
 */
#include "channels/TPLListBoxItem.h"

#include "common/Resources.h"

#include <QFileInfo>

using Kind = PLStyleElement::Kind;

PLStyleInstance::PLStyleInstance()
{
    // The layout of "plitem"; the check box and the info button are part of it
    // but hidden.
    m_elements = {
        {QStringLiteral("Layout1"), Kind::Layout, true, {}, {}},
        {QStringLiteral("CHN"), Kind::Text, true, {}, {}},
        {QStringLiteral("image"), Kind::Image, true, {}, plitemDefaultPicture()},
        {QStringLiteral("Layout2"), Kind::Layout, true, {}, {}},
        {QStringLiteral("text"), Kind::Text, true, {}, {}},
        {QStringLiteral("CHEPG"), Kind::Text, true, {}, {}},
        {QStringLiteral("CHD"), Kind::Text, true, {}, {}},
        {QStringLiteral("checkBox"), Kind::Layout, false, {}, {}},
        {QStringLiteral("visible"), Kind::CheckBox, false, {}, {}},
        {QStringLiteral("info"), Kind::Layout, false, {}, {}},
        {QStringLiteral("infobutton"), Kind::Button, false, QStringLiteral("info"), {}},
    };
}

// A linear, case-insensitive search in which the first match wins and an absent name gives
// nullptr; this is why ApplyStyle's "chN" and "chepg" find "CHN" and "CHEPG".
PLStyleElement* PLStyleInstance::FindStyleResource(const QString& name)
{
    for (auto& e : m_elements)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

const PLStyleElement* PLStyleInstance::FindStyleResource(const QString& name) const
{
    // Reuses the non-const search, which only reads the elements.
    return const_cast<PLStyleInstance*>(this)->FindStyleResource(name);
}

const QPixmap& plitemDefaultPicture()
{
    // Built once, on the first call, after the resources are registered; a missing resource gives
    // a null pixmap.
    static const QPixmap picture = [] {
        initQuorvaneResources();
        return QPixmap(QStringLiteral(":/styles/plitem-default.png"));
    }();
    return picture;
}

void TPLListBoxItem::SetText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    // The constructor always adds a "text" element, so this lookup is not null while a style is
    // applied.
    if (m_style)
        m_style->FindStyleResource(QStringLiteral("text"))->text = m_text;
    notifyChanged();
}

void TPLListBoxItem::setField(QString& field, const QString& value)
{
    // An unchanged value skips both the element update and the change notification.
    if (field == value)
        return;
    field = value;
    UpdateStyleData();
}

void TPLListBoxItem::FchN_set(const QString& value)
{
    setField(FchN, value);
}
void TPLListBoxItem::FchD_set(const QString& value)
{
    setField(FchD, value);
}
void TPLListBoxItem::FchE_set(const QString& value)
{
    setField(FchE, value);
}
void TPLListBoxItem::FchI_set(const QString& value)
{
    setField(FchI, value);
}

void TPLListBoxItem::setFetchedPicture(const QPixmap& picture)
{
    // No equality check here: every call refreshes the picture and notifies.
    m_fetchedPicture = picture;
    UpdateStyleData();
}

void TPLListBoxItem::ApplyStyle()
{
    // A new instance replaces any earlier one, so the element pointers are taken again from it.
    // They stay valid because the element vector is never resized after construction.
    m_style = std::make_unique<PLStyleInstance>();
    m_style->FindStyleResource(QStringLiteral("text"))->text = m_text;
    auto textElement = [this](const QString& name) -> PLStyleElement* {
        PLStyleElement* e = m_style->FindStyleResource(name);
        // A name that is missing or of another kind gives nullptr, and UpdateStyleData then skips
        // that field.
        return e && e->kind == Kind::Text ? e : nullptr;
    };
    FSchN = textElement(QStringLiteral("chN"));
    FSchD = textElement(QStringLiteral("chD"));
    FSchE = textElement(QStringLiteral("chepg"));
    PLStyleElement* image = m_style->FindStyleResource(QStringLiteral("image"));
    FSchI = image && image->kind == Kind::Image ? image : nullptr;
    // The list applies styles as it paints, so this first fill needs no repaint.
    m_applyingStyle = true;
    UpdateStyleData();
    m_applyingStyle = false;
}

void TPLListBoxItem::FreeStyle()
{
    FSchN = FSchD = FSchE = FSchI = nullptr;
    m_style.reset();
}

void TPLListBoxItem::UpdateStyleData()
{
    if (FSchN)
        FSchN->text = FchN;
    if (FSchD)
        FSchD->text = FchD;
    if (FSchE)
        FSchE->text = FchE;
    if (FSchI) {
        QPixmap icon;
        // An icon file that exists and loads wins over the fetched picture. With neither, the
        // picture keeps what it had, for instance the default from the constructor.
        if (!FchI.isEmpty() && QFileInfo(FchI).isFile() && icon.load(FchI))
            FSchI->picture = icon;
        else if (!m_fetchedPicture.isNull())
            FSchI->picture = m_fetchedPicture;
    }
    // Without a style the values wait in the fields, and ApplyStyle writes them in later.
    if (m_style)
        notifyChanged();
}

void TPLListBoxItem::notifyChanged() const
{
    if (m_onChanged && m_style && !m_applyingStyle)
        m_onChanged();
}
