#pragma once
// TPlotDescription: what a plot call of a note asks to be drawn, free of any chart
// library. The calculation builds it (PlotCall.h); the rich-text editor renders it into a
// picture, the in-memory note keeps it as the picture's data.
//
// Invariants: every value is finite (non-finite points are left out when the series is
// built); Width and Height are at least 1; a line series holds its points in drawing order.

#include <string>
#include <vector>

namespace zul {

struct TPlotPoint {
    double x = 0;
    double y = 0;
    bool operator==(const TPlotPoint&) const = default;
};

struct TPlotArrow {
    TPlotPoint From;
    TPlotPoint To;
    bool operator==(const TPlotArrow&) const = default;
};

enum class TPlotSeriesKind { Line, Arrows };

struct TPlotSeries {
    TPlotSeriesKind Kind = TPlotSeriesKind::Line;
    std::u16string Title;
    std::vector<TPlotPoint> Points; // Line
    std::vector<TPlotArrow> Arrows; // Arrows
    int ArrowHeadWidth = 10;        // pixels
    int ArrowHeadHeight = 10;
    bool operator==(const TPlotSeries&) const = default;
};

struct TPlotDescription {
    static constexpr const char* kPictureKind = "plot"; // TNotePicture::Kind of a plot

    std::vector<TPlotSeries> Series; // in the order the call named them
    std::u16string LeftAxisTitle;
    std::u16string BottomAxisTitle;
    bool Legend = false; // shown only when more than one series was added
    int Width = 1;       // pixels of the picture
    int Height = 1;
    bool operator==(const TPlotDescription&) const = default;
};

} // namespace zul
