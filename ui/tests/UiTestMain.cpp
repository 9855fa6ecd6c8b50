// The front end's test program: one application, French texts and fonts as in the game, then
// every suite.
#include "ui/Application.h"
#include "ui/tests/UiTests.h"

int main(int argc, char** argv) {
    morcel::Application app(argc, argv);
    morcel::InstallFrench(app);
    morcel::SetUpFonts(app);
    // Tests open and close many main windows; the last one closing must not end anything.
    app.setQuitOnLastWindowClosed(false);
    int failures = 0;
    failures += morcel::RunMainWindowTests(argc, argv);
    failures += morcel::RunDialogTests(argc, argv);
    failures += morcel::RunSequenceTests(argc, argv);
    return failures == 0 ? 0 : 1;
}
