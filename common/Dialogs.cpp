#include "common/Dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace dialogs {

namespace {
WidgetBackend widgetBackend;
Backend* current = &widgetBackend;

QWidget* activeOwner()
{
    return QApplication::activeWindow();
}
} // namespace

void WidgetBackend::showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorvane"), text, QMessageBox::Ok, activeOwner());
    box.exec();
}

void WidgetBackend::messageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags)
{
    const auto icon = (flags & MB_ICONINFORMATION) ? QMessageBox::Information : QMessageBox::NoIcon;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner ? owner : activeOwner());
    box.exec();
}

QString WidgetBackend::inputBox(const QString& caption, const QString& prompt, const QString& defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(activeOwner(), caption, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : defaultText;
}

void WidgetBackend::reportError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quorvane"), text, QMessageBox::Ok, activeOwner());
    box.exec();
}

void setBackend(Backend* backend)
{
    current = backend ? backend : &widgetBackend;
}

void ShowMessage(const QString& text)
{
    current->showMessage(text);
}

void MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags)
{
    current->messageBox(owner, text, caption, flags);
}

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText)
{
    return current->inputBox(caption, prompt, defaultText);
}

void reportErrors(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

void reportError(const std::exception& error)
{
    current->reportError(QString::fromUtf8(error.what()));
}

} // namespace dialogs
