// The QtTest suites of the front end, run one after the other by the test program's main, and
// helpers they share.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace morcel {

int RunMainWindowTests(int argc, char** argv);
int RunDialogTests(int argc, char** argv);
int RunSequenceTests(int argc, char** argv);
int RunViewTests(int argc, char** argv);
// Run alone, at a scale factor of 2 (the program's --high-dpi run).
int RunHighDpiTests(int argc, char** argv);

// Runs f once on the next modal window to open (a dialog or message box), from inside its own
// loop; gives up when it goes out of scope, so that no script outlives its test.
class ModalScript {
  public:
    explicit ModalScript(std::function<void(QWidget*)> f) : f_(std::move(f)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            timer_.stop();
            ran_ = true;
            f_(modal);
        });
        timer_.start();
    }
    bool Ran() const { return ran_; }

  private:
    std::function<void(QWidget*)> f_;
    QTimer timer_;
    bool ran_ = false;
};

}  // namespace morcel
