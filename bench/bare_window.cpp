// SPDX-License-Identifier: GPL-3.0-or-later

// The floor the start-up benchmark measures the plotter against: the least a Qt widgets
// program does to put a window on the screen. An empty QWidget opens maximised, as the
// plotter's window does, so that both are of the same size; the program ends as soon as the
// window's first paint has been done, printing its size on standard output in the words of
// `zulvano --self-test` ("the window is shown, W x H"). It links Qt Widgets and nothing more.
//
// With --text the window shows one Arabic word in a label, right to left: what any window
// with text pays before its first paint (the font database, a font, shaping and glyphs) and
// the empty window does not.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

// The same watch as the plotter's self-test: the filter sees the paint event before the
// window paints, so the exit is queued behind it and comes once the paint has been done.
class FirstPaintExit : public QObject {
public:
    explicit FirstPaintExit(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(this, &FirstPaintExit::exitPainted, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void exitPainted() {
        std::printf("bare window: the window is shown, %d x %d\n", window_.width(),
                    window_.height());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    QWidget& window_;
    bool seen_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowState(Qt::WindowMaximized);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        auto* label = new QLabel(QString::fromUtf8("\u062d\u0633\u0646\u0627\u064b"), &window);
        label->move(10, 10);
    }
    new FirstPaintExit(window);
    window.show();
    return QApplication::exec();
}
