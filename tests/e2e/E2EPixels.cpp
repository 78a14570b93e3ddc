// Pixel checks of the end-to-end harness, tolerant of scaling, compression
// and colour conversion.

#include "E2EHarness.h"

#include <QHash>
#include <cmath>

// Straight-line distance between two colours in RGB space, truncated to an int: 0 for equal
// colours, 441 for black against white; (255,0,0) against (200,30,0) gives sqrt(55²+30²) = 62.
int E2EHarness::colourDistance(QColor a, QColor b)
{
    const int dr = a.red() - b.red();
    const int dg = a.green() - b.green();
    const int db = a.blue() - b.blue();
    return static_cast<int>(std::sqrt(double(dr * dr + dg * dg + db * db)));
}

int E2EHarness::colourCount(const QImage& image, const QRect& area, QColor colour, int tolerance)
{
    // Parts of area outside the image are dropped; scan lines are read as QRgb, so the image is
    // taken to hold 32 bits a pixel, as screenshot() gives.
    const QRect r = area.intersected(image.rect());
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            if (colourDistance(QColor::fromRgb(line[x]), colour) <= tolerance)
                ++count;
    }
    return count;
}

double E2EHarness::colourShare(const QImage& image, const QRect& area, QColor colour, int tolerance)
{
    const QRect r = area.intersected(image.rect());
    // An area wholly outside the image gives 0 instead of dividing by zero; 40 matching pixels in
    // a 10×10 area give 0.4.
    if (r.isEmpty())
        return 0.0;
    return double(colourCount(image, r, colour, tolerance)) / (double(r.width()) * r.height());
}

int E2EHarness::inkCount(const QImage& image, const QRect& area)
{
    const QRect r = area.intersected(image.rect());
    QHash<QRgb, int> histogram;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++histogram[image.pixel(x, y) & 0xFFFFFF];
    // The most frequent colour, alpha masked off, is the background; an empty area leaves the
    // histogram empty and the count 0.
    QRgb background = 0;
    int most = -1;
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    constexpr int inkDistance = 80;
    int ink = 0;
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
        if (colourDistance(QColor::fromRgb(it.key()), QColor::fromRgb(background)) > inkDistance)
            ink += it.value();
    return ink;
}
