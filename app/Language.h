#pragma once
// The interface language: one translation table, stored under the language
// code "ru", whose entries replace whole texts of the windows' controls.
// Switching to the source texts ("en") applies the table backwards. No
// language is chosen from the system locale: the windows start with their
// source texts.

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

// Source text → replacement.
using TranslationTable = QMap<QString, QString>;

enum class TranslationDirection { Forward, Backward };

// The text a control shows afterwards: forward, a text that equals a source
// text exactly (letter case included) becomes its replacement; backward, a
// text that equals a replacement becomes its source text, wherever it came
// from. Any other text stays.
QString translateText(const QString& text, const TranslationTable& table, TranslationDirection direction);

class Lang {
public:
    // The code of the windows' own texts.
    static constexpr const char* sourceCode = "en";

    Lang();

    // The windows whose texts are switched.
    void setWindows(const QList<QWidget*>& windows);

    // A code with a stored table makes it the active translation and
    // translates every text; any other code (the source code "en") takes the
    // active translation back and leaves no table active.
    void setLang(const QString& code);
    QString lang() const { return m_lang; }

    // The stored tables by language code.
    const QMap<QString, TranslationTable>& Resources() const { return m_resources; }

private:
    void switchTexts(const TranslationTable& table, TranslationDirection direction);

    QMap<QString, TranslationTable> m_resources;
    QString m_lang;
    QString m_active; // code of the active table; empty when none
    QList<QPointer<QWidget>> m_windows;
};
