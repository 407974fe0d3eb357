#include "richtext/PlotRenderer.h"

#include "calc/PlotDescription.h"

#include <QChart>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace zul {

namespace {

QString ToQString(const std::u16string& s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

struct TArrowToDraw {
    QLineSeries* series = nullptr; // the arrow's own segment
    QPointF from;
    QPointF to;
    int headWidth = 10;
    int headHeight = 10;
};

// A filled head with its tip at `to`, headHeight long along the shaft and headWidth across.
void DrawArrowHead(QPainter& painter, QPointF from, QPointF to, int headWidth, int headHeight,
                   const QColor& color) {
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (length < 1e-9)
        return;
    const QPointF along = d / length;
    const QPointF across(-along.y(), along.x());
    const QPointF base = to - along * headHeight;
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(base + across * (headWidth / 2.0));
    head.lineTo(base - across * (headWidth / 2.0));
    head.closeSubpath();
    painter.fillPath(head, color);
}

struct TBounds {
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
    void Add(const TPlotPoint& p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    bool Empty() const { return minX > maxX; }
};

// An axis range that shows its values even when they are all equal.
std::pair<double, double> AxisRange(double lo, double hi) {
    if (!(lo <= hi))
        return {0, 1};
    if (hi - lo < 1e-12 * std::max(1.0, std::abs(lo))) {
        const double pad = std::abs(lo) > 0 ? std::abs(lo) * 0.1 : 1;
        return {lo - pad, hi + pad};
    }
    return {lo, hi};
}

} // namespace

QImage PlotRenderer::Render(const TPlotDescription& d) {
    const int width = std::max(d.Width, 1);
    const int height = std::max(d.Height, 1);

    QGraphicsScene scene;
    auto* chart = new QChart; // owned by the scene
    scene.addItem(chart);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTheme(QChart::ChartThemeLight);
    chart->setBackgroundRoundness(0);
    chart->setGeometry(0, 0, width, height);

    auto* axisX = new QValueAxis;
    auto* axisY = new QValueAxis;
    axisX->setTitleText(ToQString(d.BottomAxisTitle));
    axisY->setTitleText(ToQString(d.LeftAxisTitle));
    // An empty title would still take its line of space.
    axisX->setTitleVisible(!d.BottomAxisTitle.empty());
    axisY->setTitleVisible(!d.LeftAxisTitle.empty());
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);

    TBounds bounds;
    std::vector<TArrowToDraw> arrows;
    for (const TPlotSeries& s : d.Series) {
        if (s.Kind == TPlotSeriesKind::Line) {
            auto* series = new QLineSeries;
            series->setName(ToQString(s.Title));
            for (const TPlotPoint& p : s.Points) {
                series->append(p.x, p.y);
                bounds.Add(p);
            }
            series->setPointsVisible(s.Points.size() == 1);
            chart->addSeries(series);
            series->attachAxis(axisX);
            series->attachAxis(axisY);
            continue;
        }
        // One segment per arrow, all in the colour of the first; the legend names the
        // series once.
        QLineSeries* first = nullptr;
        for (const TPlotArrow& a : s.Arrows) {
            auto* segment = new QLineSeries;
            segment->setName(ToQString(s.Title));
            segment->append(a.From.x, a.From.y);
            segment->append(a.To.x, a.To.y);
            bounds.Add(a.From);
            bounds.Add(a.To);
            chart->addSeries(segment);
            segment->attachAxis(axisX);
            segment->attachAxis(axisY);
            if (first == nullptr) {
                first = segment;
            } else {
                segment->setPen(first->pen());
                for (QLegendMarker* m : chart->legend()->markers(segment))
                    m->setVisible(false);
            }
            arrows.push_back({segment, QPointF(a.From.x, a.From.y), QPointF(a.To.x, a.To.y),
                              s.ArrowHeadWidth, s.ArrowHeadHeight});
        }
    }

    const auto [x0, x1] = AxisRange(bounds.minX, bounds.maxX);
    const auto [y0, y1] = AxisRange(bounds.minY, bounds.maxY);
    axisX->setRange(x0, x1);
    axisY->setRange(y0, y1);
    axisX->applyNiceNumbers();
    axisY->applyNiceNumbers();
    chart->legend()->setVisible(d.Legend);
    chart->legend()->setAlignment(Qt::AlignRight);
    // Qt Charts lays its items out on posted events; a chart that is never shown must be
    // given them now, or it is drawn without axes and with the legend where it started.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(chart, 0);
        chart->layout()->activate();
    }

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(0, 0, width, height), QRectF(0, 0, width, height));
    // The plot area is known only now that the chart has been laid out.
    painter.setClipRect(chart->plotArea());
    for (const TArrowToDraw& a : arrows) {
        const QPointF from = chart->mapToPosition(a.from, a.series);
        const QPointF to = chart->mapToPosition(a.to, a.series);
        DrawArrowHead(painter, from, to, a.headWidth, a.headHeight, a.series->pen().color());
    }
    painter.end();
    return image;
}

} // namespace zul
