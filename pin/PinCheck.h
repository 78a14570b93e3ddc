#pragma once
// The PIN check with the operator's service, free of windows: the request
// body, the reading of the answer, and where the dialog goes on the screen.

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The body up to the quotation mark that opens the PIN: 43 characters.
inline constexpr char pinRequestHead[] = R"({"auth":{"ident":"+g_wqwa_scl+","pincode":")";
// The body after the PIN: its closing quotation mark and two braces.
inline constexpr char pinRequestTail[] = R"("}})";

// The PIN as a JSON string's contents: a quotation mark, a backslash and the
// control characters are escaped, everything else goes as typed.
QString jsonStringContents(const QString& text);

// The request that asks the service whether pin opens adult channels.
QString pinRequestBody(const QString& pin);

enum class PinAnswer {
    Accepted,    // "false" occurs in the answer
    Rejected,    // it does not
    NotAnObject, // valid JSON, but not an object: reported, and no PIN passes
};

// Operators' services answer a good PIN with something that contains the
// lowercase word "false" (an "error": false, say); that is all that counts,
// wherever it stands. Text that is not JSON at all is read the same way.
PinAnswer readPinAnswer(const QString& answer);

// Top left of the dialog's frame, in screen pixels: its centre goes on the
// video panel's lower right corner, counted from the main window's frame
// corner (not its client area's). Each term is rounded, halves to even.
// mainFrameTopLeft: the main window's frame; panel: the video panel within
// the main window's client area; dialogFrame: the dialog window's size.
QPoint pinDialogTopLeft(QPointF mainFrameTopLeft, const QRectF& panel, QSizeF dialogFrame);
