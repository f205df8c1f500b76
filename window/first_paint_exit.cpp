// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/first_paint_exit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace window {

namespace {

// Sees the window's first paint event. The filter sees the event before the window paints,
// so the exit is queued behind it: it comes once the paint has been done.
class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(QWidget& window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(this, &FirstPaintWatcher::exitPainted, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void exitPainted() {
        const QWindow* handle = window_.windowHandle();
        if (!window_.isVisible() || !handle || !handle->isExposed()) {
            std::fprintf(stderr, "zulvano: self-test: the window was painted but is not shown\n");
            QCoreApplication::exit(1);
            return;
        }
        std::printf("zulvano: self-test: the window is shown, %d x %d\n", window_.width(),
                    window_.height());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    QWidget& window_;
    bool seen_ = false;
};

}  // namespace

void exitOnceFirstPainted(QWidget& window, std::chrono::milliseconds limit) {
    window.installEventFilter(new FirstPaintWatcher(window));
    QTimer::singleShot(limit, &window, [limit] {
        std::fprintf(stderr, "zulvano: self-test: the window was not painted within %lld ms\n",
                     static_cast<long long>(limit.count()));
        QCoreApplication::exit(1);
    });
}

}  // namespace window
