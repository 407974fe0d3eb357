#pragma once
// PlotRenderer: draws a note's plot description with Qt Charts into an image, offscreen
// (no window is shown, the clipboard is not touched). Needs a QApplication, as every Qt
// Charts item does; the offscreen platform will do.
//
// Look: white background, light theme, no animation, no 3D; line series as lines (a
// series of one point shows its point, or nothing would be seen); arrow series as one
// segment per arrow in the series' colour with a filled head HeadWidth wide and
// HeadHeight long at its end; the legend only when the description asks for it (an arrow
// series has one legend entry however many arrows it holds). Axes fit every point with
// nice numbers.

#include <QImage>

namespace zul {

struct TPlotDescription;

class PlotRenderer {
public:
    // An image of exactly d.Width x d.Height pixels.
    static QImage Render(const TPlotDescription& d);
};

} // namespace zul
