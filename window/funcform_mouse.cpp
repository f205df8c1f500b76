// SPDX-License-Identifier: GPL-3.0-or-later

// The mouse on the drawing area: dragging the origin and the unit ticks. Which button is
// pressed and the modifier keys do not matter, except on the legend of the curves.
#include "window/funcform_drawing.h"

namespace window {

void TFuncForm::imgMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pos) {
    // The legend takes the presses on its rows; the frame all the others.
    if (legendPressed(button, pos)) return;
    session_->mousePressed(pos.x(), pos.y());
}

void TFuncForm::imgMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPoint pos) {
    session_->mouseMoved(pos.x(), pos.y());
    // The trace point follows the mouse again.
    traceColumn_.reset();
    aidsMouseAt(pos);
}

void TFuncForm::imgMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
    session_->mouseReleased();
}

// The menus are held during a trace; the key may still arrive meanwhile, and the session
// refuses it then.
void TFuncForm::ResetAxesMClick() {
    session_->resetAxes();
}

}  // namespace window
