// The mouse on the drawing area: dragging the origin and the unit ticks. Which button is
// pressed and the modifier keys do not matter.
#include "plotting/frame_lines.h"
#include "toolkit/spin_box.h"
#include "window/funcform_drawing.h"

namespace window {

void TFuncForm::imgMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint pos) {
    drawing_->mouse.pressed(pos.x(), pos.y());
}

void TFuncForm::imgMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPoint pos) {
    drawing_->mouse.moved(pos.x(), pos.y());
}

void TFuncForm::ResetAxesMClick() {
    // The menus are held during a trace; the key may still arrive meanwhile.
    if (drawCommandRunning()) return;
    // The unit boxes repaint the frame for their new lengths; then the origin moves the way a
    // drag moves it: frame off, origin moved, frame on.
    Countx->model().setValue(plotting::UnitBoxes::kInitialValue);
    CountY->model().setValue(plotting::UnitBoxes::kInitialValue);
    plotting::DrawLines(frame_, drawing_->surfaces);
    frame_.OriginX = frame_.AreaWidth / 2;
    frame_.OriginY = frame_.AreaHeight / 2;
    plotting::DrawLines(frame_, drawing_->surfaces);
}

void TFuncForm::imgMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
    drawing_->mouse.released();
}

}  // namespace window
