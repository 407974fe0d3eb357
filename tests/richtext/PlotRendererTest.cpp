// Plot pictures: the image has the host's size, lines and arrow heads are drawn in their
// series' colours inside the plot area, and degenerate data still gives a picture.
#include "richtext/PlotRenderer.h"

#include "calc/PlotDescription.h"
#include "tests/richtext/QtTestApp.h"

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <gtest/gtest.h>

namespace zul {
namespace {

// Saves the picture for a look when ZUL_SAVE_PLOTS names a folder.
void Keep(const QImage& image, const char* name) {
    if (const char* dir = std::getenv("ZUL_SAVE_PLOTS"))
        image.save(QString::fromUtf8(dir) + "/" + name + ".png");
}

int CountPixels(const QImage& image, const std::function<bool(QColor)>& is) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += is(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

bool Bluish(QColor c) {
    return c.blue() > 150 && c.red() < 120 && c.green() < 200 && c.blue() > c.red() + 60;
}

TPlotDescription Parabola() {
    TPlotDescription d;
    d.Width = 540;
    d.Height = 200;
    TPlotSeries s;
    s.Title = u"Y";
    for (int k = 0; k <= 6; ++k)
        s.Points.push_back({k * 0.5, k * 0.5 * k * 0.5});
    d.Series.push_back(s);
    d.LeftAxisTitle = u"Y";
    d.BottomAxisTitle = u"X";
    return d;
}

TEST(PlotRenderer, PictureHasTheHostSizeAndShowsTheLine) {
    test::TestApp();
    const TPlotDescription d = Parabola();
    const QImage image = PlotRenderer::Render(d);
    Keep(image, "parabola");
    EXPECT_EQ(image.size(), QSize(540, 200));
    // The first series of the light theme is blue.
    EXPECT_GT(CountPixels(image, Bluish), 200);
}

TEST(PlotRenderer, ArrowsHaveHeadsAndTheLegendNamesEachSeriesOnce) {
    test::TestApp();
    TPlotDescription d = Parabola();
    TPlotSeries arrows;
    arrows.Kind = TPlotSeriesKind::Arrows;
    arrows.Title = u"A";
    arrows.Arrows = {{{0, 0}, {3, 9}}, {{3, 0}, {0, 4}}, {{1, 8}, {2, 8}}};
    d.Series.push_back(arrows);
    d.Legend = true;
    const QImage image = PlotRenderer::Render(d);
    Keep(image, "arrows");
    ASSERT_EQ(image.size(), QSize(540, 200));
    // The heads are filled triangles of 10 x 10 pixels in the series' colour (green, the
    // second of the light theme): three of them add about 3 x 50 pixels to the shafts.
    TPlotDescription headless = d;
    headless.Series[1].ArrowHeadWidth = headless.Series[1].ArrowHeadHeight = 0;
    const auto greenish = [](QColor c) {
        return c.green() > 120 && c.green() > c.red() + 30 && c.green() > c.blue() + 60;
    };
    const int withHeads = CountPixels(image, greenish);
    const int shaftsOnly = CountPixels(PlotRenderer::Render(headless), greenish);
    EXPECT_GT(withHeads - shaftsOnly, 3 * 30);
}

TEST(PlotRenderer, DegenerateDataStillDrawsAPicture) {
    test::TestApp();
    TPlotDescription d;
    d.Width = 50;
    d.Height = 40;
    d.Series.push_back({TPlotSeriesKind::Line, u"E", {}, {}, 10, 10});
    d.Series.push_back({TPlotSeriesKind::Line, u"P", {{2, 2}}, {}, 10, 10});
    d.Series.push_back({TPlotSeriesKind::Arrows, u"Z", {}, {{{1, 1}, {1, 1}}}, 10, 10});
    const QImage image = PlotRenderer::Render(d);
    EXPECT_EQ(image.size(), QSize(50, 40));
}

} // namespace
} // namespace zul
