/*
 * Follows the held widget through an event filter: showing or hiding the content to its parent
 * shows or hides the holder, and a title change calls contentTitleChanged. setContent moves the
 * filter to the new content and lays it out. layoutContent touches only content that is already a
 * child, so the caller re-parents the content before holding it.
 */
#include "player/ContentHolder.h"

#include <QEvent>

ContentHolder::ContentHolder(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void ContentHolder::setContent(QWidget* content)
{
    if (m_content != content) {
        if (m_content)
            m_content->removeEventFilter(this);
        m_content = content;
        m_content->installEventFilter(this);
    }
    contentTitleChanged();
    layoutContent();
    // The holder takes the content's present shown or hidden state, as the filter would have done
    // had it seen the change.
    setVisible(!m_content->isHidden());
}

void ContentHolder::releaseContent()
{
    if (m_content)
        m_content->removeEventFilter(this);
    m_content = nullptr;
    hide();
}

void ContentHolder::layoutContent()
{
    if (m_content && m_content->parentWidget() == this)
        m_content->setGeometry(contentArea());
}

void ContentHolder::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

bool ContentHolder::eventFilter(QObject* watched, QEvent* event)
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
            contentTitleChanged();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
