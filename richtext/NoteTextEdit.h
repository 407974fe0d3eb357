#pragma once
// NoteTextEdit: the rich-text editor of a note. A QTextEdit over its own QTextDocument,
// with the calculation's editor interface (NoteEditor()) over the same document, so Calc
// writes into what the user sees and one Ctrl+Z takes a whole Calc back.
//
// Pasted or dropped images become embedded pictures of the note (the user's own: a
// calculation never replaces them); everything else is pasted as Qt does.

#include "richtext/QtNoteEditor.h"

#include <QTextEdit>

namespace zul {

class NoteTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit NoteTextEdit(QWidget* parent = nullptr);

    QtNoteEditor& NoteEditor() { return FNoteEditor; }

    // Embeds image at the cursor as a picture of the user's.
    void InsertUserImage(const QImage& image);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QtNoteEditor FNoteEditor;
};

} // namespace zul
