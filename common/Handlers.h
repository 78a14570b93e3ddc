#pragma once
// Connects a UI signal to a handler so that an error the handler throws is
// always reported the same way, as a message, and the program goes on.

#include "common/Dialogs.h"

#include <QObject>
#include <type_traits>
#include <utility>

// handler takes the signal's arguments, or none.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectHandler(Sender* sender, Signal signal, const QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context, [handler = std::move(handler)](auto... args) {
        dialogs::reportErrors([&] {
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(args...);
            else
                handler();
        });
    });
}
