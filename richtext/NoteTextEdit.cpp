/*
 * Embeds images pasted or dropped without text as named document resources inserted at the cursor,
 * and passes all other content to QTextEdit; the note editor wraps the widget's own document.
 */
#include "richtext/NoteTextEdit.h"

#include <QImage>
#include <QMimeData>
#include <QTextDocument>
#include <QUrl>
#include <QUuid>

namespace zul {

NoteTextEdit::NoteTextEdit(QWidget* parent) : QTextEdit(parent), FNoteEditor(*document(), this) {
    setAcceptRichText(true);
    setUndoRedoEnabled(true);
}

void NoteTextEdit::InsertUserImage(const QImage& image) {
    if (image.isNull())
        return;
    // Unique per process and document: the RTF writer finds pictures by this name.
    const QString name = QStringLiteral("zulmaths-pasted:") + QUuid::createUuid().toString();
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.setName(name);
    // Sets the size explicitly so the picture shows at its pixel size.
    f.setWidth(image.width());
    f.setHeight(image.height());
    textCursor().insertImage(f);
}

bool NoteTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    // Accepts images even where QTextEdit alone would not.
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void NoteTextEdit::insertFromMimeData(const QMimeData* source) {
    // Data carrying both image and text is pasted as Qt does.
    if (source->hasImage() && !source->hasText()) {
        InsertUserImage(qvariant_cast<QImage>(source->imageData()));
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

} // namespace zul
