/*
 * Reads the argument list of a plot call from the scanner into a TPlotDescription, then places the
 * plot in the note as a calculated picture. Read walks the arguments. ReadX takes the first name,
 * GoodArgument checks what follows and may read a y name through ReadY, and AddSeries turns the
 * shared FX, FY, FHasY and FLast into one series. NextLineStart and InsertPlotPicture edit the
 * note and add to grown the net number of positions it gained.
 */
#include "calc/PlotCall.h"

#include "calc/ParseObj.h"
#include "calc/SeqScanner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace zul {

namespace {

// The real part of an element, or NaN for an element that holds no number.
double RealOf(const Variant& v) {
    // An element that cannot be read as a real becomes NaN, which the Finite checks in AddSeries
    // then drop.
    try {
        return v.ToReal();
    } catch (...) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

std::vector<double> RealParts(const TComplexArray& a) {
    std::vector<double> out;
    out.reserve(a.size());
    for (const Variant& v : a)
        out.push_back(RealOf(v));
    return out;
}

bool Finite(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

} // namespace

TPlotCall::TPlotCall(TSeqScanner& scanner, const TObjectList& objects, int editorWidth,
                     int editorHeight)
    : FScanner(scanner), FObjects(objects) {
    // A 600 x 400 editor gives a 540 x 200 plot; max keeps a tiny editor from producing a zero
    // size.
    FPlot.Width = std::max(editorWidth * 9 / 10, 1);
    FPlot.Height = std::max(editorHeight / 2, 1);
}

std::vector<double> TPlotCall::RangeValues(const TRangeData& r) {
    // Values come from repeated addition, not from rgEnd. Start 0, by 0.25 and Count 5 give 0,
    // 0.25, 0.5, 0.75, 1; a negative Count gives none.
    std::vector<double> values(std::size_t(std::max(r.Count, 0)));
    double x = r.rgStart;
    for (double& v : values) {
        v = x;
        x += r.rgBy;
    }
    return values;
}

// The name at the scanner and its object; consumes the name. False for a symbol that is no
// name and for a name that names nothing.
bool TPlotCall::ReadName(std::u16string& name, const TParseObj*& obj) {
    if (FScanner.sym != Ident)
        return false;
    name = std::u16string(FScanner.IdentView(FScanner.idPos));
    obj = FObjects.Find(name);
    // FLast is set even by a failed lookup. GoodArgument and AddSeries run only after a name was
    // found, so they always see an object.
    FLast = obj;
    if (obj == nullptr)
        return false;
    FScanner.GetSym();
    return true;
}

bool TPlotCall::ReadX() {
    const TParseObj* obj = nullptr;
    if (!ReadName(FXName, obj))
        return false;
    switch (obj->obClass) {
    case ocRange:
        FX = RangeValues(obj->Range());
        return true;
    case ocVector:
        FX = RealParts(obj->vecAr);
        return true;
    // A matrix leaves FX untouched; AddSeries reads its rows from FLast.
    case ocMatrix:
        return true;
    default:
        return false;
    }
}

bool TPlotCall::ReadY() {
    const TParseObj* obj = nullptr;
    if (!ReadName(FYName, obj))
        return false;
    switch (obj->obClass) {
    case ocRange:
        FY = RangeValues(obj->Range());
        break;
    case ocVector:
        FY = RealParts(obj->vecAr);
        break;
    case ocMatrix:
        break;
    default:
        return false;
    }
    // A y matrix clears FHasY, so AddSeries draws arrows from it instead of pairing values.
    FHasY = obj->obClass != ocMatrix;
    return true;
}

// An arrow matrix needs at least one row and 4 columns in its first.
static bool IsArrowMatrix(const TParseObj* obj) {
    return obj != nullptr && obj->obClass == ocMatrix && obj->m.Rows() > 0 && obj->m[0].size() == 4;
}

// A matrix x must be an arrow matrix and stands alone. A comma starts the y name of an [x, y]
// pair, which must close with "]". Any other argument must be the last, before ")".
bool TPlotCall::GoodArgument() {
    if (FLast->obClass == ocMatrix)
        return IsArrowMatrix(FLast);
    if (FScanner.sym == Comma) {
        FScanner.GetSym();
        if (!ReadY())
            return false;
        if (FLast->obClass == ocMatrix && !IsArrowMatrix(FLast))
            return false;
        if (FScanner.sym != RBrackets)
            return false;
        FScanner.GetSym();
        return true;
    }
    return FScanner.sym == RParen;
}

void TPlotCall::AddSeries() {
    TPlotSeries s;
    if (FLast->obClass == ocMatrix) {
        s.Kind = TPlotSeriesKind::Arrows;
        s.Title = FYName;
        // Rows shorter than 4 are skipped. Longer rows use their first four values as from x, from
        // y, to x, to y.
        for (const TComplexArray& row : FLast->m) {
            if (row.size() < 4)
                continue;
            const TPlotArrow a{{RealOf(row[0]), RealOf(row[1])}, {RealOf(row[2]), RealOf(row[3])}};
            if (Finite(a.From.x, a.From.y) && Finite(a.To.x, a.To.y))
                s.Arrows.push_back(a);
        }
        FPlot.LeftAxisTitle = FYName;
        FPlot.BottomAxisTitle = FXName;
    } else if (FHasY) {
        s.Title = FYName;
        // Pairs run to the shorter of the two lists, and pairs with a non-finite part are dropped,
        // so an x of 5 values and a y of 3 give at most 3 points.
        const std::size_t n = std::min(FX.size(), FY.size());
        for (std::size_t i = 0; i < n; ++i)
            if (Finite(FX[i], FY[i]))
                s.Points.push_back({FX[i], FY[i]});
        FPlot.LeftAxisTitle = FYName;
        FPlot.BottomAxisTitle = FXName;
    } else {
        // A single name is plotted against its index: FX = {2, NaN, 5} gives the points (0, 2) and
        // (2, 5).
        s.Title = FXName;
        for (std::size_t i = 0; i < FX.size(); ++i)
            if (Finite(double(i), FX[i]))
                s.Points.push_back({double(i), FX[i]});
        FPlot.LeftAxisTitle = FXName;
    }
    FPlot.Series.push_back(std::move(s));
}

std::optional<TPlotDescription> TPlotCall::Read() {
    if (FScanner.sym != LParen)
        return std::nullopt;
    FScanner.GetSym();
    // Each pass reads one argument, either a name or a bracketed pair. An argument that begins
    // with anything else ends the loop with no plot.
    while (FScanner.sym == LBrackets || FScanner.sym == Ident) {
        if (FScanner.sym == LBrackets) {
            FScanner.GetSym();
            if (FScanner.sym != Ident)
                continue;
        }
        FHasY = false;
        FY.clear();
        // A first name that names nothing, or has no plottable kind, fails without a scanner
        // error. Only a bad continuation reports kErrBadPlotArgument.
        if (!ReadX())
            return std::nullopt;
        const bool good = GoodArgument();
        if (!good || (FScanner.sym != Comma && FScanner.sym != RParen)) {
            FScanner.Error(kErrBadPlotArgument);
            return std::nullopt;
        }
        AddSeries();
        if (FScanner.sym == RParen) {
            // A legend appears only for two or more series. FPlot is moved out, so each TPlotCall
            // yields one plot.
            FPlot.Legend = FPlot.Series.size() > 1;
            return std::move(FPlot);
        }
        FScanner.GetSym();
    }
    return std::nullopt;
}

int NextLineStart(TNoteEditor& note, int pos, int& grown) {
    const int length = note.Length();
    for (int i = std::max(pos, 0); i < length; ++i)
        if (note.CharAt(i) == u'\n')
            return i + 1;
    // The call stands on the last line: the picture needs a line of its own.
    const TCharFormat format = length > 0 ? note.CharFormatAt(length - 1) : TCharFormat{};
    // The new paragraph end copies the format of the last position, or uses the default in an
    // empty note. In a note "ab" with no LF, CR LF becomes one position, grown rises by 1 and 3 is
    // returned.
    grown += note.InsertText(length, u"\r\n", format);
    return note.Length();
}

int InsertPlotPicture(TNoteEditor& note, int pos, const TPlotDescription& plot) {
    int grown = 0;
    // The paragraph end after the picture takes the format of the line end before it, which
    // is the user's text: never a result that Clear Results would take away.
    const TCharFormat lineFormat = pos > 0 ? note.CharFormatAt(pos - 1) : TCharFormat{};
    // lineFormat is read before any deletion. An earlier calculated picture at pos is removed
    // together with the paragraph end that followed it, so a rerun replaces the plot; a picture
    // the user inserted stays.
    if (note.IsCalculatedPictureAt(pos)) {
        note.DeleteRange(pos, 1);
        --grown;
        if (pos < note.Length() && note.CharAt(pos) == u'\n') {
            note.DeleteRange(pos, 1);
            --grown;
        }
    }
    TNotePicture picture;
    picture.Width = plot.Width;
    picture.Height = plot.Height;
    picture.Kind = TPlotDescription::kPictureKind;
    picture.Data = std::make_shared<const TPlotDescription>(plot);
    picture.Calculated = true;
    note.InsertPicture(pos, picture);
    ++grown;
    // A new plot adds 2 to grown; a replaced plot with its paragraph end adds 0.
    grown += note.InsertText(pos + 1, u"\r\n", lineFormat);
    return grown;
}

} // namespace zul
