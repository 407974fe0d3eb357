#pragma once
// An RTF note on the command line: read with the RTF reader into a QTextDocument,
// calculated through the Qt editor exactly as the Calc command of a note window does,
// written back as RTF. No window is opened: without a display (DISPLAY and
// WAYLAND_DISPLAY unset) Qt runs on its offscreen platform. The Qt application is made
// when the first RTF note is met, so plain-text notes never start Qt.

#include "calc/NoteEditor.h"

#include <memory>
#include <string>

namespace zul::app {

class TRtfNote {
public:
    TRtfNote();
    ~TRtfNote();
    TRtfNote(const TRtfNote&) = delete;
    TRtfNote& operator=(const TRtfNote&) = delete;

    // On failure returns false with a message naming the file in error.
    bool Read(const std::string& path, std::string& error);
    TNoteEditor& Editor();
    // The note as an RTF file holds it.
    std::string Rtf() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace zul::app
