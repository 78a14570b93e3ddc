/*
 * Builds the PIN request body, classifies the service's answer and places the PIN dialog, all
 * without widgets. pinRequestBody splices the escaped PIN between two fixed JSON pieces.
 */
#include "pin/PinCheck.h"

#include "common/Rounding.h"

#include <QJsonArray>
#include <QJsonDocument>

QString jsonStringContents(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\b':
            out += QLatin1String("\\b");
            break;
        case u'\f':
            out += QLatin1String("\\f");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

QString pinRequestBody(const QString& pin)
{
    // For example, the PIN 12"3 ends the body with "pincode":"12\"3"}}.
    return QLatin1String(pinRequestHead) + jsonStringContents(pin) + QLatin1String(pinRequestTail);
}

PinAnswer readPinAnswer(const QString& answer)
{
    // The JSON reader here takes only objects and arrays at the top; inside
    // an array it takes any value. A text that is exactly one JSON value
    // makes an array of one element.
    QJsonParseError error{};
    const QJsonDocument wrapped =
        QJsonDocument::fromJson(QByteArray("[") + answer.toUtf8() + QByteArray("]"), &error);
    // {"error":false} is one object and goes on to the search. A bare false or "ok" gives
    // NotAnObject. Empty or non-JSON text fails this test, and only the search decides.
    const bool oneValue = error.error == QJsonParseError::NoError && wrapped.array().size() == 1;
    if (oneValue && !wrapped.array().at(0).isObject())
        return PinAnswer::NotAnObject;
    return answer.contains(QLatin1String("false"), Qt::CaseSensitive) ? PinAnswer::Accepted
                                                                      : PinAnswer::Rejected;
}

QPoint pinDialogTopLeft(QPointF mainFrameTopLeft, const QRectF& panel, QSizeF dialogFrame)
{
    const int top = roundHalfEven(mainFrameTopLeft.y()) + roundHalfEven(panel.y()) +
                    roundHalfEven(panel.height()) - roundHalfEven(dialogFrame.height() / 2);
    const int left = roundHalfEven(mainFrameTopLeft.x()) + roundHalfEven(panel.x()) +
                     roundHalfEven(panel.width()) - roundHalfEven(dialogFrame.width() / 2);
    return {left, top};
}
