#pragma once
// The program's modal dialogs in one replaceable place: message boxes, the
// input box and the report of an error no handler caught. Tests install a
// recorder instead of real dialogs, which would block them.

#include <QString>
#include <exception>
#include <functional>

class QFont;
class QWidget;

namespace dialogs {

// Windows message-box flags that the program uses.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;

class Backend {
public:
    virtual ~Backend() = default;
    // A plain modal message with an OK button.
    virtual void showMessage(const QString& text) = 0;
    // A message box with a caption and Windows-style flags, owned by owner.
    virtual void messageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) = 0;
    // Returns the edited text on OK and defaultText on Cancel.
    virtual QString inputBox(const QString& caption, const QString& prompt, const QString& defaultText) = 0;
    // The report of an error that reached the top of an event handler.
    virtual void reportError(const QString& text) = 0;
};

// Real modal dialogs.
class WidgetBackend final : public Backend {
public:
    void showMessage(const QString& text) override;
    void messageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) override;
    QString inputBox(const QString& caption, const QString& prompt, const QString& defaultText) override;
    void reportError(const QString& text) override;
};

// The width a dialog needs for the window manager to show its whole caption.
int captionFitWidth(const QString& caption, const QFont& font);

// Installs backend (not owned); nullptr restores the real dialogs.
void setBackend(Backend* backend);

void ShowMessage(const QString& text);
void MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags);
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText);

// Runs a handler body and reports what it throws instead of letting an
// exception unwind through the event loop.
void reportErrors(const std::function<void()>& body);
// Shows the report of an error no handler caught.
void reportError(const std::exception& error);

} // namespace dialogs
