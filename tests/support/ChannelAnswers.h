/*
 * Joins channels 1 to channels into one inner array under result, each with matching number and
 * id, an icon numbered i % 50 and host 239.1.(i/250).(i%250).
 */
#pragma once
// A channel-list answer of any length, as an operator's service sends it.

#include <QByteArray>

inline QByteArray answerFor(int channels)
{
    QByteArray list;
    for (int i = 1; i <= channels; ++i) {
        list += (i > 1 ? "," : "");
        list += "{\"no\":" + QByteArray::number(i) + ",\"id\":" + QByteArray::number(i) +
                ",\"icon\":\"http://ico/STB/img/ico/" + QByteArray::number(i % 50) +
                ".gif\",\"name\":\"Channel " + QByteArray::number(i) + "\",\"host\":\"239.1." +
                QByteArray::number(i / 250) + "." + QByteArray::number(i % 250) +
                "\",\"port\":1234,\"pincode\":\"\"}";
    }
    return "{\"result\":[[" + list + "]]}";
}
