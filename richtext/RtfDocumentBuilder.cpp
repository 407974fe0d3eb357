#include "richtext/RtfDocumentBuilder.h"

#include "richtext/RtfFormat.h"

#include <QImage>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <atomic>

namespace zul {

namespace {

constexpr double kTwipsPerPixel = 15.0; // 1440 twips per inch at 96 pixels per inch

// Resource names must be unique within a document; a process-wide counter also keeps them
// apart when the content of one document is pasted into another.
QString nextImageName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("zulpict:%1").arg(++counter);
}

} // namespace

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument& doc) : FDoc(doc), FCursor(&doc) {
    FCursor.movePosition(QTextCursor::Start);
    // One edit block for the whole load: the document reports one change at the end instead
    // of one per insertion, and the cursor does not lay out every block it passes.
    FCursor.beginEditBlock();
}

RtfDocumentBuilder::~RtfDocumentBuilder() {
    FCursor.endEditBlock();
}

void RtfDocumentBuilder::insertText(const QString& text, const QTextCharFormat& format,
                                    bool inTable) {
    if (text.isEmpty())
        return;
    enter(inTable);
    FCursor.insertText(text, format);
    FBlockHasContent = true;
}

void RtfDocumentBuilder::insertImage(const QImage& image, QSizeF displaySize,
                                     const QTextCharFormat& format, const QString& tag,
                                     bool inTable) {
    if (image.isNull())
        return;
    enter(inTable);
    const QString name = nextImageName();
    FDoc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat imageFormat;
    imageFormat.merge(format);
    imageFormat.setName(name);
    imageFormat.setWidth(displaySize.width());
    imageFormat.setHeight(displaySize.height());
    if (!tag.isEmpty())
        imageFormat.setProperty(rpPictureTag, tag);
    FCursor.insertImage(imageFormat);
    FBlockHasContent = true;
}

void RtfDocumentBuilder::endParagraph(const QTextBlockFormat& format, const RtfListSpec& list,
                                      bool inTable) {
    enter(inTable);
    applyParagraph(format, list);
    FNeedBlock = true;
}

void RtfDocumentBuilder::endCell(const QTextBlockFormat& format, const RtfListSpec& list) {
    enter(true);
    applyParagraph(format, list);
    if (!FTable) { // no table could be made: the cell is a paragraph
        FNeedBlock = true;
        return;
    }
    ++FCol;
    FCellEntered = false;
}

void RtfDocumentBuilder::endRow() {
    if (!FTable)
        return;
    FRowPending = true;
    FCellEntered = false;
}

void RtfDocumentBuilder::finish(const QTextBlockFormat& format, const RtfListSpec& list,
                                bool inTable) {
    // A table that is the last thing in the file ends at its \row; what follows the table
    // is Qt's own empty paragraph. A \par at the very end ends the last paragraph and opens
    // none (as in RichEdit); text after the last \par is a paragraph of its own.
    if (FTable && (FRowPending || !inTable))
        leaveTable();
    else if (FTable) // the file ends inside a row
        trimTable();
    if (!FNeedBlock && FBlockHasContent)
        applyParagraph(format, list);
}

bool RtfDocumentBuilder::spendCells(qint64 cells) {
    if (cells > FCellBudget) {
        FTablesFull = true;
        return false;
    }
    FCellBudget -= cells;
    return true;
}

void RtfDocumentBuilder::enter(bool inTable) {
    if (FTablesFull)
        inTable = false;
    if (inTable && !FTable && !spendCells(std::clamp(int(FRowCells.size()), 1, kMaxColumns)))
        inTable = false;
    if (inTable && FTable && FRowPending && FRow + 1 >= FTable->rows() && !growRows()) {
        leaveTable();
        inTable = false;
    }
    if (!inTable) {
        if (FTable)
            leaveTable();
        openPendingBlock();
        return;
    }
    if (!FTable) {
        // Qt puts a table after the block the cursor stands in; placed at the end of the
        // paragraph that the last \par closed, the table follows it without an empty
        // paragraph in between.
        QTextTableFormat tableFormat;
        tableFormat.setBorder(1);
        tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tableFormat.setBorderCollapse(true);
        tableFormat.setCellSpacing(0);
        tableFormat.setCellPadding(4);
        const int columns = std::clamp(int(FRowCells.size()), 1, kMaxColumns);
        FTable = FCursor.insertTable(1, columns, tableFormat);
        setColumnWidths();
        FRow = 0;
        FCol = 0;
        FRowPending = false;
        FCellEntered = false;
        FNeedBlock = false;
    }
    if (FRowPending) {
        ++FRow;
        FCol = 0;
        FRowPending = false;
        FCellEntered = false;
    }
    if (!FCellEntered)
        enterCell();
    openPendingBlock();
}

void RtfDocumentBuilder::openPendingBlock() {
    if (!FNeedBlock)
        return;
    FCursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    FNeedBlock = false;
    FBlockHasContent = false;
}

void RtfDocumentBuilder::enterCell() {
    FCellEntered = true;
    FNeedBlock = false;
    const int wanted = std::min(FCol + 1, int(kMaxColumns));
    if (wanted > FTable->columns() &&
        spendCells(qint64(wanted - FTable->columns()) * FTable->rows()))
        FTable->appendColumns(wanted - FTable->columns());
    if (FCol < FTable->columns()) {
        FCursor = FTable->cellAt(FRow, FCol).firstCursorPosition();
        FBlockHasContent = false;
        return;
    }
    // Beyond the last column: the content joins the last cell as paragraphs of its own.
    FCursor = FTable->cellAt(FRow, FTable->columns() - 1).lastCursorPosition();
    FCursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    FBlockHasContent = false;
}

// Rows are added in batches that double the table: Qt rebuilds a table's cell index after
// every change of its shape, so adding one row at a time takes time quadratic in the size
// of the table. The rows left unused are removed when the table ends.
bool RtfDocumentBuilder::growRows() {
    const qint64 columns = FTable->columns();
    const qint64 batch = std::min<qint64>(FTable->rows(), FCellBudget / columns);
    if (batch < 1) {
        FTablesFull = true;
        return false;
    }
    FCellBudget -= batch * columns;
    FTable->appendRows(int(batch));
    return true;
}

void RtfDocumentBuilder::trimTable() {
    const int used = FRow + 1;
    const int spare = FTable->rows() - used;
    if (spare <= 0)
        return;
    FCellBudget += qint64(spare) * FTable->columns();
    FTable->removeRows(used, spare);
}

void RtfDocumentBuilder::leaveTable() {
    trimTable();
    FCursor.setPosition(FTable->lastPosition() + 1);
    FTable = nullptr;
    FRowPending = false;
    FCellEntered = false;
    FNeedBlock = false;
    FBlockHasContent = !FCursor.block().text().isEmpty();
}

void RtfDocumentBuilder::setColumnWidths() {
    if (FRowCells.isEmpty())
        return;
    QList<QTextLength> widths;
    int left = 0;
    for (int i = 0; i < FRowCells.size() && i < kMaxColumns; ++i) {
        const int width = std::max(FRowCells[i] - left, 0);
        widths.append(QTextLength(QTextLength::FixedLength, width / kTwipsPerPixel));
        left = FRowCells[i];
    }
    QTextTableFormat tableFormat = FTable->format();
    tableFormat.setColumnWidthConstraints(widths);
    FTable->setFormat(tableFormat);
}

void RtfDocumentBuilder::applyParagraph(const QTextBlockFormat& format, const RtfListSpec& list) {
    // Most paragraphs keep the default format they were opened with; setting it again would
    // cost an edit of the document per paragraph.
    if (!(FCursor.blockFormat() == format))
        FCursor.setBlockFormat(format);
    if (list.FKey.isEmpty())
        return;
    if (QTextList* existing = FLists.value(list.FKey)) {
        existing->add(FCursor.block());
        return;
    }
    QTextListFormat listFormat;
    listFormat.setStyle(list.FStyle);
    listFormat.setIndent(list.FLevel + 1);
    FLists.insert(list.FKey, FCursor.createList(listFormat));
}

} // namespace zul
