// The QtTest suites of the front end, run one after the other by the test program's main, and
// helpers they share.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <functional>

namespace morcel {

int RunViewTests(int argc, char** argv);
int RunMainWindowTests(int argc, char** argv);
int RunDialogTests(int argc, char** argv);
int RunSequenceTests(int argc, char** argv);
int RunLanguageTests(int argc, char** argv);
int RunAccessibilityTests(int argc, char** argv);
int RunStartTests(int argc, char** argv);
// Run alone, at a scale factor of 2 (the program's --high-dpi run).
int RunHighDpiTests(int argc, char** argv);

// The wheel turned by `angle` eighths of a degree (120 a notch) over logical point `at` of w.
inline void SendWheel(QWidget* w, QPoint at, int angle, Qt::KeyboardModifiers modifiers) {
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, angle),
                  Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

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
