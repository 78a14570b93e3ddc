#pragma once
// One POST of a JSON body to the operator's service, with the answer handed
// to a handler before the call returns.

#include <QString>
#include <functional>
#include <stdexcept>

// A request that did not bring an answer: no connection, a time-out, an HTTP
// error status. The message is meant for the user.
class TransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using AnswerHandler = std::function<bool(const QString& answer)>;

inline constexpr int sendHttpReadTimeoutMs = 5000;

// Posts body to url with a client made for this call alone and calls handler
// with the answer text; throws TransportError when there is no answer. The
// window repaints while it waits, but user input waits until the call is over.
void SendHTTP(const QString& body, const QString& url, const AnswerHandler& handler);
