#pragma once
// TPlotCall: the arguments of a note's plot call and the plot they ask for; and
// InsertPlotPicture, which puts that plot into the note on the line after the call.
//
//   PlotCall = "(" Argument { "," Argument } ")".
//   Argument = [ "[" ] Name [ "," Name "]" ].
//
// A bare range or vector is drawn against its index, a pair [x, y] as the points
// (x[i], Re y[i]), a matrix of rows (x0, y0, x1, y1) as one arrow per row. The left axis
// is titled with the last Y name (the X name for a bare series), the bottom axis with the
// X name; the legend shows only for more than one series. The picture is the editor's
// width x 9/10 by its height / 2.
//
// A bad argument (a name that names nothing or a kind that cannot be drawn, a matrix
// without 4 columns, a Y argument not closed by "]", anything but "," or ")" after an
// argument) ends the call without a picture; the scanner's ErrorCode then is
// kErrBadPlotArgument where the argument itself was read. Such a call is not an error of
// the calculation, which goes on with the current symbol.
//
// Decisions:
// - X and Y data of different lengths: the common prefix is drawn.
// - A range gives exactly its Count values, by repeated addition of the step as the
//   vector definitions make them, so x and y[x] pair up one to one.
// - Y data belong to their argument: a bare name after a pair is drawn against its index,
//   not against the Y data of the pair before it.
// - Values that are not finite, or elements that are no numbers, leave their point out.
// - Matrix rows shorter than 4 elements draw no arrow (they are never read past their end).

#include "calc/NoteEditor.h"
#include "calc/PlotDescription.h"

#include <optional>
#include <string>
#include <vector>

namespace zul {

class TSeqScanner;
class TObjectList;
class TParseObj;
struct TRangeData;

class TPlotCall {
public:
    static constexpr int kErrBadPlotArgument = 37;

    TPlotCall(TSeqScanner& scanner, const TObjectList& objects, int editorWidth, int editorHeight);

    // Reads the call with the scanner on the symbol after "plot". A complete call returns
    // its plot and leaves the scanner on the closing ")"; otherwise the result is none and
    // the scanner stays where the call stopped.
    std::optional<TPlotDescription> Read();

    // The values of a range: Count of them, from rgStart by rgBy.
    static std::vector<double> RangeValues(const TRangeData& r);

private:
    bool ReadName(std::u16string& name, const TParseObj*& obj);
    bool ReadX();
    bool ReadY();
    bool GoodArgument();
    void AddSeries();

    TSeqScanner& FScanner;
    const TObjectList& FObjects;
    TPlotDescription FPlot;
    std::vector<double> FX;
    std::vector<double> FY;
    bool FHasY = false;
    std::u16string FXName;
    std::u16string FYName;
    const TParseObj* FLast = nullptr;
};

// The start of the line after the one that holds pos, where a plot's picture goes. A note
// whose last line holds pos first gets a paragraph end there; grown counts it.
int NextLineStart(TNoteEditor& note, int pos, int& grown);

// Puts the plot's picture at pos, the start of a line, followed by a paragraph end. A
// picture that an earlier calculation put there is replaced (with the paragraph end after
// it); a picture of the user's or text is never removed. Returns the change of the note's
// length in positions.
int InsertPlotPicture(TNoteEditor& note, int pos, const TPlotDescription& plot);

} // namespace zul
