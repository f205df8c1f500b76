// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace toolkit {

// The drawing area's image control: shows a picture unstretched from its top left corner
// and reports the mouse in the area's own pixels. x always grows to the right here, as on
// paper, whatever the layout direction of the window around it.
//
// The view shows images it does not own: the picture, and over it a second image (the
// window's own surface), both from the top left. Whoever paints on them calls update().
//
// The picture is shown one pixel per logical pixel whatever its own or the screen's density
// (what is saved and printed does not depend on the screen): on a high-density screen the
// view scales it up without smoothing, each pixel a sharp block. So is an overlay of one
// pixel a logical pixel; an overlay made for a denser screen (its device pixel ratio above 1)
// is shown at its logical size, so that it stays sharp.
class PictureView : public QWidget {
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent = nullptr);

    // The picture shown (a null image when there is none); nullptr shows none.
    const QImage& picture() const;
    void setPicture(const QImage* picture);

    // Shown over the picture; nullptr shows the picture alone.
    void setOverlay(const QImage* overlay);
    const QImage* overlay() const { return overlay_; }

    // Called before each paint, before the images are read: a chance to make them current
    // or to show others.
    std::function<void()> beforePaint;
    // Painted over both images, on the screen only: aids that are no part of the picture.
    std::function<void(QPainter&)> paintAids;
    // The wheel turned over the view (the window zooms with it).
    std::function<void(QWheelEvent*)> wheelTurned;
    // A key pressed while the view has the focus: the hook returns true when it took it.
    std::function<bool(QKeyEvent*)> keyPressed;

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const QImage* picture_ = nullptr;
    const QImage* overlay_ = nullptr;
};

}  // namespace toolkit
