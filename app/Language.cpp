#include "app/Language.h"

#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QSet>

QString translateText(const QString& text, const TranslationTable& table, TranslationDirection direction)
{
    if (direction == TranslationDirection::Forward)
        return table.value(text, text);
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        if (it.value() == text)
            return it.key();
    return text;
}

Lang::Lang()
{
    m_resources.insert(QStringLiteral("ru"), {
                                                 {QStringLiteral("кнопка"), QStringLiteral("button")},
                                                 {QStringLiteral("статус1"), QStringLiteral("status1")},
                                             });
    m_lang = QString::fromLatin1(sourceCode);
}

void Lang::setWindows(const QList<QWidget*>& windows)
{
    m_windows.clear();
    for (QWidget* window : windows)
        m_windows.append(window);
}

void Lang::setLang(const QString& code)
{
    m_lang = code;
    if (m_resources.contains(code)) {
        m_active = code;
        switchTexts(m_resources.value(code), TranslationDirection::Forward);
        return;
    }
    if (!m_active.isEmpty())
        switchTexts(m_resources.value(m_active), TranslationDirection::Backward);
    m_active.clear();
}

void Lang::switchTexts(const TranslationTable& table, TranslationDirection direction)
{
    auto switched = [&](const QString& text) { return translateText(text, table, direction); };
    // Setting a text only where it changes: a picture label would lose its
    // picture to an empty text.
    auto apply = [&](const QString& text, auto&& set) {
        const QString now = switched(text);
        if (now != text)
            set(now);
    };

    // A docked player window is also a child of the main window; each
    // control is switched once.
    QSet<QObject*> seen;
    auto first = [&seen](QObject* o) {
        if (seen.contains(o))
            return false;
        seen.insert(o);
        return true;
    };

    for (const QPointer<QWidget>& window : m_windows) {
        if (!window)
            continue;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (first(label))
                apply(label->text(), [label](const QString& t) { label->setText(t); });
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (first(button))
                apply(button->text(), [button](const QString& t) { button->setText(t); });
        // Menu entries, and the menus' own titles (their menu actions).
        for (QAction* action : window->findChildren<QAction*>())
            if (first(action))
                apply(action->text(), [action](const QString& t) { action->setText(t); });
        // The list items' texts: the item's own text and those it shows in
        // its style's elements. They go through the item, so that the next
        // application of its style (a change of skin) shows them too.
        for (TPLListBox* list : window->findChildren<TPLListBox*>()) {
            if (!first(list))
                continue;
            for (int i = 0; i < list->Count(); ++i) {
                TPLListBoxItem* item = list->ItemByIndex(i);
                apply(item->Text(), [item](const QString& t) { item->SetText(t); });
                apply(item->chN(), [item](const QString& t) { item->FchN_set(t); });
                apply(item->chD(), [item](const QString& t) { item->FchD_set(t); });
                apply(item->chE(), [item](const QString& t) { item->FchE_set(t); });
            }
        }
    }
}
