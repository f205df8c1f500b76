#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plotting/curve.h"
#include "plotting/event_loop_host.h"
#include "plotting/formula_history.h"
#include "plotting/frame_mouse.h"
#include "plotting/surfaces.h"
#include "plotting/trace_controls.h"
#include "plotting/tracer.h"
#include "plotting/unit_boxes.h"
#include "toolkit/canvas.h"
#include "window/funcform.h"

class QWidget;

namespace window {

// What the window draws with, and the state of the draw command. The window canvas is an
// image of funcimg1's size shown over the picture; the picture canvas paints on the picture
// funcimg1 holds. Both are painted by every primitive, the window canvas first.
struct TFuncForm::Drawing {
    explicit Drawing(TFuncForm& form);
    ~Drawing();

    // The draw command's steps after a successful check, and the trace itself.
    void mergeIntoHistory();
    void traceCurve(unsigned Passes);

    TFuncForm& form;
    QImage windowImage;
    toolkit::Canvas windowCanvas;
    toolkit::Canvas pictureCanvas;
    plotting::Surfaces surfaces;
    plotting::UnitBoxes unitBoxes;
    plotting::TraceControls traceControls;
    plotting::EventLoopTraceHost traceHost;
    plotting::CurveTracer tracer;
    plotting::FrameMouse mouse;
    plotting::FormulaHistory history;
    std::string CodedFormula;

    // True from the start of a draw command or a redraw to its end.
    bool commandRunning = false;
    // The window was resized while a draw command ran: its trace was stopped, and the
    // window redraws once the command has ended, once for the last size.
    bool redrawAfterCommand = false;

    // What the drawing area shows, to be shown again at another size: a background (the
    // picture opened, or the start picture, or else a fill of backgroundColor), and on it
    // the curves drawn since.
    std::vector<plotting::Curve> curves;
    std::optional<QImage> backgroundPicture;
    QColor backgroundColor;

    // Watches funcimg1 (its size decides the window canvas's; the mouse leaving it brings
    // back the arrow) and the window (closing it stops a trace).
    class Watcher : public QObject {
    public:
        explicit Watcher(TFuncForm& form) : form_(form) {}
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        TFuncForm& form_;
    };
    Watcher watcher;
};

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

}  // namespace window
