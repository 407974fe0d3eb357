#pragma once
// The last stage of the RTF reader: builds the QTextDocument from the text, formats,
// paragraphs, table cells and pictures that the parser hands it, in document order.
//
// Paragraphs: a \par applies the paragraph's format and ends it; the next paragraph is
// opened only when content follows, so a final \par adds no empty paragraph and a table
// after a \par follows its paragraph directly.
//
// Tables: the parser says for every piece of content whether it belongs to a table row
// (\intbl); the builder opens a QTextTable on the first such piece, moves from cell to cell
// on \cell, opens a new row on the next content after \row, and leaves the table when
// content without \intbl arrives. Columns are bounded by kMaxColumns; cells beyond it add
// paragraphs to the last cell, so no input can make the table grow sideways without end.

#include <QHash>
#include <QList>
#include <QString>
#include <QTextCursor>
#include <QTextListFormat>

class QTextDocument;
class QTextTable;
class QTextList;
class QImage;

namespace zul {

// The list a paragraph belongs to: paragraphs with the same key share one QTextList.
struct RtfListSpec {
    QString FKey; // empty: not in a list
    QTextListFormat::Style FStyle = QTextListFormat::ListDisc;
    int FLevel = 0; // 0-based nesting level
};

class RtfDocumentBuilder {
public:
    static constexpr int kMaxColumns = 63;

    explicit RtfDocumentBuilder(QTextDocument& doc);
    ~RtfDocumentBuilder();
    RtfDocumentBuilder(const RtfDocumentBuilder&) = delete;
    RtfDocumentBuilder& operator=(const RtfDocumentBuilder&) = delete;

    // Table cells this document may have in all (at most kMaxCells). Rows and columns beyond
    // it are not made; their content follows as plain paragraphs.
    void setCellBudget(qint64 cells) { FCellBudget = std::min(cells, kMaxCells); }
    static constexpr qint64 kMaxCells = 50000;

    // The right cell boundaries (twips) of the row being defined (\cellx).
    void setRowCells(const QList<int>& cellRight) { FRowCells = cellRight; }

    void insertText(const QString& text, const QTextCharFormat& format, bool inTable);
    void insertImage(const QImage& image, QSizeF displaySize, const QTextCharFormat& format,
                     const QString& tag, bool inTable);
    // Ends the current paragraph with the given formats; the next one starts empty.
    void endParagraph(const QTextBlockFormat& format, const RtfListSpec& list, bool inTable);
    // \cell: the current paragraph ends the cell.
    void endCell(const QTextBlockFormat& format, const RtfListSpec& list);
    void endRow();
    // The last paragraph of the document (which has no \par of its own).
    void finish(const QTextBlockFormat& format, const RtfListSpec& list, bool inTable);

private:
    void enter(bool inTable);
    void enterCell();
    void leaveTable();
    void openPendingBlock();
    void applyParagraph(const QTextBlockFormat& format, const RtfListSpec& list);
    void setColumnWidths();
    bool spendCells(qint64 cells);
    bool growRows();
    void trimTable();

    QTextDocument& FDoc;
    QTextCursor FCursor;
    QHash<QString, QTextList*> FLists;
    QList<int> FRowCells;
    QTextTable* FTable = nullptr;
    int FRow = 0;
    int FCol = 0;
    bool FRowPending = false;  // \row seen; the next table content opens a new row
    bool FCellEntered = false; // the cursor stands in cell (FRow, FCol)
    bool FBlockHasContent = false;
    bool FNeedBlock = false; // a \par ended the last paragraph; the next content opens one
    qint64 FCellBudget = kMaxCells;
    bool FTablesFull = false; // the budget ran out: no more tables
};

} // namespace zul
