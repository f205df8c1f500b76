// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plotting/drawing_session.h"
#include "plotting/event_loop_host.h"
#include "window/funcform.h"

class QWidget;

namespace window {

// Disables, for as long as it lives, the controls that could start a second trace or change
// the frame while a trace handles input: the draw button, the option and unit boxes, the
// colour grid and the menus. Each gets back the state it had.
class ControlsHeld {
public:
    explicit ControlsHeld(std::vector<QObject*> controls);
    ~ControlsHeld();
    ControlsHeld(const ControlsHeld&) = delete;
    ControlsHeld& operator=(const ControlsHeld&) = delete;

private:
    std::vector<std::pair<QPointer<QObject>, bool>> held_;
    // The focus before the controls were disabled, and where disabling them put it.
    QPointer<QWidget> focus_;
    QPointer<QWidget> passedTo_;
};

// The window's side of the drawing session: what the session asks for, done to the widgets.
// A pause sleeps and input is handled by Qt's event loop of this thread; meanwhile the
// controls that could start another command are held.
class TFuncForm::Host : public plotting::SessionHost {
public:
    explicit Host(TFuncForm& form) : form_(form), watcher_(form) {}

    void pause(std::chrono::microseconds duration) override;
    void handleInput() override;
    void showStopButton(bool shown) override;
    void showCountY(bool shown) override;
    void setCursor(plotting::FrameCursor cursor) override;
    void showFormula(const std::string& formulaText) override;
    void showHistory(const std::vector<std::string>& items, const plotting::ItemsChange& change,
                     const std::optional<std::string>& editLine) override;
    void holdControls(bool held) override;
    void areaPainted(const QRect& rect) override;
    void sceneChanged(bool moving) override;
    void curveRevealed(std::size_t curve, int column) override;

    // Watches funcimg1 (its size decides the window image's; the mouse leaving it brings
    // back the arrow) and the window (closing it stops a trace).
    class Watcher : public QObject {
    public:
        explicit Watcher(TFuncForm& form) : form_(form) {}
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        TFuncForm& form_;
    };
    Watcher& watcher() { return watcher_; }

private:
    TFuncForm& form_;
    plotting::EventLoopTraceHost loop_;
    Watcher watcher_;
    std::optional<ControlsHeld> held_;
};

}  // namespace window
