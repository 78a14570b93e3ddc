#include "common/Dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace dialogs {

namespace {
WidgetBackend widgetBackend;
Backend* current = &widgetBackend;

QWidget* activeOwner()
{
    return QApplication::activeWindow();
}

// Gives the keyboard back, when a modal dialog closes, to the window that had
// it before. A window manager does that by itself; without one (a kiosk, a
// set-top box) no window would be active afterwards, and every key, Alt for
// the menu bar too, would go nowhere.
class KeyboardComesBack {
public:
    KeyboardComesBack() : m_window(QApplication::activeWindow()) {}
    ~KeyboardComesBack()
    {
        if (m_window && m_window->isVisible() && !QApplication::activeWindow())
            m_window->activateWindow();
    }
    KeyboardComesBack(const KeyboardComesBack&) = delete;
    KeyboardComesBack& operator=(const KeyboardComesBack&) = delete;

private:
    QPointer<QWidget> m_window;
};
} // namespace

void WidgetBackend::showMessage(const QString& text)
{
    KeyboardComesBack keyboard;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorvane"), text, QMessageBox::Ok, activeOwner());
    box.exec();
}

void WidgetBackend::messageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags)
{
    const auto icon = (flags & MB_ICONINFORMATION) ? QMessageBox::Information : QMessageBox::NoIcon;
    KeyboardComesBack keyboard;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner ? owner : activeOwner());
    box.exec();
}

QString WidgetBackend::inputBox(const QString& caption, const QString& prompt, const QString& defaultText)
{
    KeyboardComesBack keyboard;
    bool ok = false;
    const QString text =
        QInputDialog::getText(activeOwner(), caption, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : defaultText;
}

void WidgetBackend::reportError(const QString& text)
{
    KeyboardComesBack keyboard;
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
