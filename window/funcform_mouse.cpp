// The mouse on the drawing area: dragging the origin and the unit ticks. Which button is
// pressed and the modifier keys do not matter.
#include "window/funcform_drawing.h"

namespace window {

void TFuncForm::imgMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint pos) {
    drawing_->mouse.imgMouseDown(pos.x(), pos.y());
}

void TFuncForm::imgMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPoint pos) {
    drawing_->mouse.imgMouseMove(pos.x(), pos.y());
}

void TFuncForm::imgMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
    drawing_->mouse.imgMouseUp();
}

}  // namespace window
