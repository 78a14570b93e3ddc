/*
 * Rounds the two sliding sizes, clamps each to the client area, and cuts the area into three
 * rectangles.
 */
#include "app/ClientLayout.h"

#include <algorithm>

ClientLayout layoutClientArea(QSize client, double plWidth, double controlHeight)
{
    const int w = client.width();
    const int h = client.height();
    // A panel of 130 in a 100-high area clamps to 100, leaving zero height above it.
    const int controlH = std::clamp(roundHalfEven(controlHeight), 0, std::max(h, 0));
    const int listW = std::clamp(roundHalfEven(plWidth), 0, std::max(w, 0));
    const int above = h - controlH;

    ClientLayout layout;
    layout.panelControl = QRect(0, above, w, controlH);
    layout.pl = QRect(w - listW, 0, listW, above);
    layout.panelTV = QRect(0, 0, w - listW, above);
    return layout;
}
