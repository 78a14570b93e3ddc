#pragma once
// Our own small windows (texts, the busy indicator) live inside the native
// window of the widget they sit over. Docking gives that widget a new native
// window, and a child made earlier went with the old one: it is made again
// inside the new one.

#include <QWindow>
#include <type_traits>

// child: a plain pointer or a QPointer to the child window.
template <class Holder>
auto& childWindowIn(QWindow* host, Holder& child)
{
    using Window = std::remove_reference_t<decltype(*child)>;
    if (child && child->parent() != host) {
        delete child;
        child = nullptr;
    }
    if (!child)
        child = new Window(host);
    return *child;
}
