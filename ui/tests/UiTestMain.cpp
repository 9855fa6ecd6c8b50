// The front end's test program: one application, French texts and fonts as in the game, then
// every suite. With --high-dpi first, it runs at a scale factor of 2 and only the suite of the
// board on a high-DPI screen.
#include <cstring>

#include "ui/Application.h"
#include "ui/tests/UiTests.h"

int main(int argc, char** argv) {
    const bool highDpi = argc > 1 && std::strcmp(argv[1], "--high-dpi") == 0;
    if (highDpi) {
        // Before the application exists, so that every window gets the factor.
        qputenv("QT_SCALE_FACTOR", "2");
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    morcel::Application app(argc, argv);
    // Tests open and close many main windows; the last one closing must not end anything.
    app.setQuitOnLastWindowClosed(false);
    if (highDpi) return morcel::RunHighDpiTests(argc, argv) == 0 ? 0 : 1;
    int failures = 0;
    failures += morcel::RunViewTests(argc, argv);
    failures += morcel::RunMainWindowTests(argc, argv);
    failures += morcel::RunDialogTests(argc, argv);
    failures += morcel::RunSequenceTests(argc, argv);
    failures += morcel::RunLanguageTests(argc, argv);
    failures += morcel::RunAccessibilityTests(argc, argv);
    failures += morcel::RunStartTests(argc, argv);
    return failures == 0 ? 0 : 1;
}
