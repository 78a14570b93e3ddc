#pragma once
// Placement arithmetic of the main window's client area, free of widgets.

#include "common/Rounding.h"

#include <QRect>
#include <QRectF>
#include <QSize>

struct ClientLayout {
    QRect panelTV;
    QRect pl;
    QRect panelControl;
};

// The control panel takes the bottom edge over the whole width, the list the
// right edge above it, and the video area the rest from the top-left corner.
ClientLayout layoutClientArea(QSize client, double plWidth, double controlHeight);
