#include "app/AutoHide.h"

#include "app/TForm1.h"
#include "channels/TPLListBox.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QWindow>

namespace {

// The hold value of the list's counter.
constexpr int held = -1;

void slide(QPropertyAnimation* animation, bool open)
{
    animation->setDirection(open ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    animation->start();
}

} // namespace

void pl_desctop(int x, int y)
{
    if (!Form1)
        return;
    const Slide list = slideState(Form1->plWidth(), TForm1::plClosedWidth, TForm1::plOpenWidth);
    const SlideStep step = listTick(QCursor::pos(), Form1->frameGeometry(), list, pl_desctop_, x, y,
                                    static_cast<int>(TForm1::plOpenWidth));
    if (step.open)
        slide(Form1->ui.FloatAnimation1, true);
    if (step.close)
        slide(Form1->ui.FloatAnimation1, false);
    pl_desctop_ = step.counter;
}

void pl_control(int, int y)
{
    if (!Form1)
        return;
    const Slide panel =
        slideState(Form1->controlHeight(), TForm1::controlClosedHeight, TForm1::controlOpenHeight);
    const SlideStep step = panelTick(QCursor::pos(), Form1->frameGeometry(), panel, pl_control_,
                                     pl_desctop_ == held, y, static_cast<int>(TForm1::controlOpenHeight));
    if (step.open)
        slide(Form1->ui.FloatAnimation3, true);
    if (step.close)
        slide(Form1->ui.FloatAnimation3, false);
    pl_control_ = step.counter;
}

ListHold::ListHold(TPLListBox* list) : QObject(list), m_list(list)
{
    qApp->installEventFilter(this);
}

namespace {

// The top-level window that a native window belongs to.
const QWindow* topLevelOf(const QWindow* window)
{
    while (window->parent())
        window = window->parent();
    return window;
}

} // namespace

bool ListHold::eventFilter(QObject* watched, QEvent* event)
{
    // Seen as they reach a native window (the list's own, or one of its
    // ancestors' once the player is docked), before the list's touch-style
    // scrolling takes a press or a release of a drag for itself.
    if (!watched->isWindowType())
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        const QPoint at = m_list->mapFromGlobal(global);
        const QWindow* listWindow = m_list->window()->windowHandle();
        const bool inListsWindow = listWindow && topLevelOf(static_cast<QWindow*>(watched)) == listWindow;
        if (inListsWindow && m_list->isVisible() && m_list->rect().contains(at) &&
            !m_list->isOnChannelNumber(global)) {
            m_pressed = true;
            if (Form1)
                Form1->plMouseDown();
        }
    } else if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
        m_pressed = false;
        if (Form1)
            Form1->plMouseUp();
    }
    return false;
}
