// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

// Waits until `window` has received its first paint event and the paint has been done
// (the event filter sees the event before the window paints; processEvents returns after).
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }

    void wait() {
        while (!painted_) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint) painted_ = true;
        return false;
    }

private:
    QWidget* window_;
    bool painted_ = false;
};
