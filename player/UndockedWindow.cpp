#include "player/UndockedWindow.h"

#include "common/KeyDownHook.h"

#include <QCloseEvent>
#include <QEvent>

UndockedWindow::UndockedWindow(std::function<void(QKeyEvent*)> keyDown) : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("UndockedWindow"));
    new KeyDownHook(this, std::move(keyDown));
}

void UndockedWindow::setContent(QWidget* content)
{
    if (m_content != content) {
        if (m_content)
            m_content->removeEventFilter(this);
        m_content = content;
        m_content->installEventFilter(this);
    }
    setWindowTitle(m_content->windowTitle());
    m_content->setGeometry(rect());
    setVisible(!m_content->isHidden());
}

void UndockedWindow::releaseContent()
{
    if (m_content)
        m_content->removeEventFilter(this);
    m_content = nullptr;
    hide();
}

void UndockedWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content && m_content->parentWidget() == this)
        m_content->setGeometry(rect());
}

void UndockedWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window closes the player, which hides this window with it.
    event->ignore();
    if (m_content)
        m_content->close();
}

bool UndockedWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content) {
        switch (event->type()) {
        case QEvent::ShowToParent:
            show();
            break;
        case QEvent::HideToParent:
            hide();
            break;
        case QEvent::WindowTitleChange:
            setWindowTitle(m_content->windowTitle());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
