#pragma once
// Stands in for the program's modal dialogs: records what would have been
// shown and answers input boxes from a script.

#include "common/Dialogs.h"

#include <QStringList>

class DialogRecorder final : public dialogs::Backend {
public:
    DialogRecorder() { dialogs::setBackend(this); }
    ~DialogRecorder() override { dialogs::setBackend(nullptr); }

    void showMessage(const QString& text) override { messages << text; }
    void messageBox(QWidget*, const QString& text, const QString& caption, unsigned flags) override
    {
        boxes << caption + QLatin1Char('|') + text;
        lastFlags = flags;
    }
    QString inputBox(const QString& caption, const QString& prompt, const QString& defaultText) override
    {
        inputs << caption + QLatin1Char('|') + prompt + QLatin1Char('|') + defaultText;
        // A null entry stands for Cancel.
        const QString reply = inputReplies.isEmpty() ? QString() : inputReplies.takeFirst();
        return reply.isNull() ? defaultText : reply;
    }
    void reportError(const QString& text) override { errors << text; }

    QStringList messages;
    QStringList boxes;
    QStringList inputs;
    QStringList errors;
    QStringList inputReplies;
    unsigned lastFlags = 0;
};
