// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/picture_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace toolkit {

namespace {

// The pixel under the pointer: on a scaled screen the position has fractions.
QPoint pixelAt(const QMouseEvent* event) {
    const QPointF pos = event->position();
    return QPoint(static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y())));
}

}  // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    // The area keeps its own left-to-right coordinates in a right-to-left window.
    setLayoutDirection(Qt::LeftToRight);
    // The view paints every pixel itself: the background only where no opaque image lies
    // (paintEvent), instead of Qt filling all of it first and the images covering it again.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button pressed are reported too: the cursor follows what lies under it.
    setMouseTracking(true);
}

const QImage& PictureView::picture() const {
    static const QImage none;
    return picture_ ? *picture_ : none;
}

void PictureView::setPicture(const QImage* picture) {
    picture_ = picture;
    update();
}

void PictureView::setOverlay(const QImage* overlay) {
    overlay_ = overlay;
    update();
}

void PictureView::paintEvent(QPaintEvent* event) {
    if (beforePaint) beforePaint();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // The pictures hold one pixel per logical pixel. On a screen of more than one device
    // pixel per logical pixel each is drawn as a block of device pixels, never blended with
    // its neighbours, so the frame's lines and the curves stay one crisp colour.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The picture is drawn into a rectangle of its size in pixels, whatever density it was
    // made for, as it is saved and printed; the overlay into one of its logical size, so that
    // an overlay made for this screen's density stays sharp. Where an opaque overlay covers
    // all that is painted (the window's surface covers the whole view), the picture under it
    // is not drawn at all.
    const auto logicalRect = [this](const QImage& image) {
        const double ratio =
            &image == overlay_ && image.devicePixelRatio() > 1.0 ? image.devicePixelRatio() : 1.0;
        return QRect(QPoint(0, 0), (QSizeF(image.size()) / ratio).toSize());
    };
    const bool pictureHidden =
        overlay_ && !overlay_->hasAlphaChannel() && logicalRect(*overlay_).contains(event->rect());
    const QImage* shown[] = {pictureHidden ? nullptr : picture_, overlay_};
    // The background goes where the images leave it showing: outside them, and under any
    // image with transparent pixels.
    QRegion background = event->region();
    for (const QImage* image : shown) {
        if (image && !image->isNull() && !image->hasAlphaChannel()) {
            background -= logicalRect(*image);
        }
    }
    for (const QRect& rect : background) painter.fillRect(rect, palette().brush(backgroundRole()));
    for (const QImage* image : shown) {
        if (image) painter.drawImage(logicalRect(*image), *image);
    }
    if (paintAids) paintAids(painter);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), event->modifiers(), pixelAt(event));
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->buttons(), event->modifiers(), pixelAt(event));
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), event->modifiers(), pixelAt(event));
}

void PictureView::wheelEvent(QWheelEvent* event) {
    if (wheelTurned) {
        wheelTurned(event);
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

void PictureView::keyPressEvent(QKeyEvent* event) {
    if (keyPressed && keyPressed(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace toolkit
