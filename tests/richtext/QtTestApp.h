#pragma once
// One QApplication for a test program (Qt Charts needs the widgets application); the tests
// run with the offscreen platform.

#include <QApplication>

namespace zul::test {

inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "zul-test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

} // namespace zul::test
