#include "common/Dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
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

int captionFitWidth(const QString& caption, const QFont& font)
{
    // Window managers draw titles in a bold face, often a size larger, beside
    // an icon and up to three buttons.
    QFont title = font;
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.25);
    constexpr int decorations = 4 * 24 + 24;
    return QFontMetrics(title).horizontalAdvance(caption) + decorations;
}

QString WidgetBackend::inputBox(const QString& caption, const QString& prompt, const QString& defaultText)
{
    KeyboardComesBack keyboard;
    QInputDialog dialog(activeOwner());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // Sized for the short prompt alone, the box would cut its own caption.
    // Its layout sets the box's own limits, so the edit is widened instead.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
        edit->setMinimumWidth(captionFitWidth(caption, dialog.font()) - margins.left() - margins.right());
    }
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : defaultText;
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
