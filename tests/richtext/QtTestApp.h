#pragma once
// One QApplication for a test program (Qt Charts needs the widgets application); the tests
// run with the offscreen platform. It is never destroyed: at exit Qt's own globals may
// already be gone, and destroying the application after them crashes.

#include <QApplication>

namespace zul::test {

inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "zul-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace zul::test
