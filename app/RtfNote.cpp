#include "app/RtfNote.h"

#include "richtext/QtNoteEditor.h"
#include "richtext/RtfFile.h"
#include "richtext/RtfWriter.h"

#include <QApplication>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>

namespace zul::app {

namespace {

// Qt's warnings (a missing runtime folder, fonts) mean nothing to a user of the command
// line; only its critical messages get through.
void QtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "zulmaths: %s\n", message.toLocal8Bit().constData());
}

// Plot pictures are drawn with Qt Charts, which needs the widgets application. It is
// never destroyed: the process ends right after the command, and Qt's own globals may be
// gone before a static application would be.
void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(QtMessages);
    static int argc = 1;
    static char name[] = "zulmaths";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace

struct TRtfNote::TImpl {
    QTextDocument doc;
    QtNoteEditor editor{doc};
};

TRtfNote::TRtfNote() {
    EnsureApplication();
    FImpl = std::make_unique<TImpl>();
    // A file holds no undo history; a calculation from the command line needs none.
    FImpl->doc.setUndoRedoEnabled(false);
}

TRtfNote::~TRtfNote() = default;

bool TRtfNote::Read(const std::string& path, std::string& error) {
    QString message;
    if (RtfFile::load(QString::fromStdString(path), FImpl->doc, &message) != rfOk) {
        error = message.toStdString();
        return false;
    }
    FImpl->doc.setUndoRedoEnabled(false);
    return true;
}

TNoteEditor& TRtfNote::Editor() {
    return FImpl->editor;
}

std::string TRtfNote::Rtf() const {
    return RtfWriter::write(FImpl->doc).toStdString();
}

} // namespace zul::app

// For builds under LeakSanitizer (the sanitizer tests run this program): fontconfig keeps
// its configuration until FcFini, which Qt never calls. Other builds never call this.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
