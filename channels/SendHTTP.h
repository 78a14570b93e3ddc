#pragma once
// One POST of a JSON body to the operator's service, with the answer handed
// to a handler before the call returns.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <stdexcept>

// A request that did not bring an answer: no connection, a time-out, an HTTP
// error status. The message is meant for the user.
class TransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The wait was ended because the program is quitting (its main window was
// closed): there is no answer, and nothing to tell a user who is leaving.
class RequestInterrupted : public TransportError {
public:
    using TransportError::TransportError;
};

using AnswerHandler = std::function<bool(const QString& answer)>;

inline constexpr int sendHttpReadTimeoutMs = 5000;

// How long and how much one call may take. The defaults are the program's;
// tests shorten them so that a slow or endless service is quick to show.
struct SendHttpLimits {
    // No byte for this long ends the request.
    int readTimeoutMs = sendHttpReadTimeoutMs;
    // A whole call, redirects included, ends after this long even while bytes
    // still trickle in, so the window never waits for ever.
    int overallTimeoutMs = 3 * sendHttpReadTimeoutMs;
    // A list of 100,000 channels is about 25 MB of JSON; an answer past this
    // is no channel list, and reading it would only cost memory.
    qint64 maxAnswerBytes = 64LL * 1024 * 1024;
    int maxRedirects = 10;
};
SendHttpLimits& sendHttpLimits();

// Posts body to url with a client made for this call alone and calls handler
// with the answer text; throws TransportError when there is no answer.
// Redirects (301, 302, 307, 308) are followed with the same method, headers
// and body; 303 is followed with a GET. The request is sent once: a broken
// answer is an error, never a reason to send it again.
// The window repaints while it waits and a request to close it ends the wait
// ("The request was interrupted."); other user input is dropped until the
// call is over.
void SendHTTP(const QString& body, const QString& url, const AnswerHandler& handler);
