// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/app_icon.h"

#include <QColor>
#include <QIconEngine>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QTextStream>
#include <cmath>
#include <numbers>

namespace desktop {

namespace {

// The icon in a square of 256 units. The origin of the graph sits left of the middle, so
// that more than a whole period of the sine shows to its right.
constexpr double kSide = 256;
const QRectF kPlate(8, 8, 240, 240);
constexpr double kPlateRadius = 36;
const QPointF kOrigin(72, 140);
constexpr double kUnit = 28;        // a tick every quarter period
constexpr double kPeriod = 4 * kUnit;
constexpr double kAmplitude = 60;
constexpr double kCurveLeft = 32;
constexpr double kCurveRight = 220;
constexpr double kCurveStep = 4;
constexpr double kArrowLength = 18;
constexpr double kArrowHalfWidth = 10;
constexpr double kTickHalf = 8;

// Stroke widths in units at full size.
constexpr double kAxisWidth = 6;
constexpr double kTickWidth = 5;
constexpr double kCurveWidth = 14;

const QColor kPlateColour(0x1c, 0x3f, 0xb8);
const QColor kAxisColour(0xee, 0xf2, 0xff);
const QColor kCurveColour(0xff, 0xd6, 0x0a);

// Where the axes end: the tips of their arrow heads.
const QPointF kXTip(228, kOrigin.y());
const QPointF kYTip(kOrigin.x(), 28);
const QPointF kXStart(32, kOrigin.y());
const QPointF kYStart(kOrigin.x(), 224);

// The axes stop at the base of their arrow heads.
QLineF xAxis() {
    return QLineF(kXStart, kXTip - QPointF(kArrowLength, 0));
}
QLineF yAxis() {
    return QLineF(kYStart, kYTip + QPointF(0, kArrowLength));
}

QPolygonF xArrow() {
    const double base = kXTip.x() - kArrowLength;
    return QPolygonF({kXTip, QPointF(base, kXTip.y() - kArrowHalfWidth),
                      QPointF(base, kXTip.y() + kArrowHalfWidth)});
}
QPolygonF yArrow() {
    const double base = kYTip.y() + kArrowLength;
    return QPolygonF({kYTip, QPointF(kYTip.x() - kArrowHalfWidth, base),
                      QPointF(kYTip.x() + kArrowHalfWidth, base)});
}

// A tick at every whole unit on both axes, the origin and the arrow heads left free.
std::vector<QLineF> ticks() {
    std::vector<QLineF> result;
    for (int k = -1; k <= 4; ++k) {
        if (k == 0) continue;
        const double x = kOrigin.x() + k * kUnit;
        if (x <= kXStart.x() || x >= kXTip.x() - kArrowLength - kTickHalf) continue;
        result.emplace_back(x, kOrigin.y() - kTickHalf, x, kOrigin.y() + kTickHalf);
    }
    for (int k = -3; k <= 3; ++k) {
        if (k == 0) continue;
        const double y = kOrigin.y() - k * kUnit;
        if (y >= kYStart.y() || y <= kYTip.y() + kArrowLength + kTickHalf) continue;
        result.emplace_back(kOrigin.x() - kTickHalf, y, kOrigin.x() + kTickHalf, y);
    }
    return result;
}

QPolygonF curve() {
    QPolygonF points;
    for (double x = kCurveLeft; x <= kCurveRight + 1e-9; x += kCurveStep) {
        const double t = (x - kOrigin.x()) / kPeriod * 2 * std::numbers::pi;
        points << QPointF(x, kOrigin.y() - kAmplitude * std::sin(t));
    }
    return points;
}

QString number(double value) {
    return QString::number(std::round(value * 10) / 10, 'g', 6);
}

QString point(QPointF p) {
    return number(p.x()) + QLatin1Char(' ') + number(p.y());
}

QString linePath(const QLineF& line) {
    return QStringLiteral("M%1L%2").arg(point(line.p1()), point(line.p2()));
}

QString polygonPath(const QPolygonF& polygon, bool closed) {
    QString path;
    for (int i = 0; i < polygon.size(); ++i) {
        path += (i == 0 ? QLatin1Char('M') : QLatin1Char('L')) + point(polygon[i]);
    }
    if (closed) path += QLatin1Char('Z');
    return path;
}

}  // namespace

const std::vector<int>& iconSizes() {
    static const std::vector<int> sizes{16, 22, 24, 32, 48, 64, 128, 256};
    return sizes;
}

QString iconSvg() {
    QString ticksPath;
    for (const QLineF& tick : ticks()) ticksPath += linePath(tick);

    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kSide << "\" height=\""
        << kSide << "\" viewBox=\"0 0 " << kSide << ' ' << kSide << "\">\n"
        << "  <title>Zulvano</title>\n"
        << "  <rect x=\"" << number(kPlate.x()) << "\" y=\"" << number(kPlate.y())
        << "\" width=\"" << number(kPlate.width()) << "\" height=\"" << number(kPlate.height())
        << "\" rx=\"" << number(kPlateRadius) << "\" fill=\"" << kPlateColour.name() << "\"/>\n"
        << "  <g fill=\"none\" stroke=\"" << kAxisColour.name() << "\" stroke-linecap=\"round\">\n"
        << "    <path stroke-width=\"" << number(kAxisWidth) << "\" d=\"" << linePath(xAxis())
        << linePath(yAxis()) << "\"/>\n"
        << "    <path stroke-width=\"" << number(kTickWidth) << "\" d=\"" << ticksPath << "\"/>\n"
        << "  </g>\n"
        << "  <path fill=\"" << kAxisColour.name() << "\" d=\"" << polygonPath(xArrow(), true)
        << polygonPath(yArrow(), true) << "\"/>\n"
        << "  <path fill=\"none\" stroke=\"" << kCurveColour.name() << "\" stroke-width=\""
        << number(kCurveWidth)
        << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" d=\""
        << polygonPath(curve(), false) << "\"/>\n"
        << "</svg>\n";
    return svg;
}

QImage paintIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const double scale = size / kSide;
    // A stroke of `units` at full size, but never thinner than `minimum` pixels.
    const auto stroke = [scale](double units, double minimum) {
        return std::max(units * scale, minimum) / scale;
    };

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);

    painter.setPen(Qt::NoPen);
    painter.setBrush(kPlateColour);
    painter.drawRoundedRect(kPlate, kPlateRadius, kPlateRadius);

    const bool arrows = size >= 32;
    painter.setPen(QPen(kAxisColour, stroke(kAxisWidth, 1), Qt::SolidLine,
                        arrows ? Qt::RoundCap : Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    if (arrows) {
        painter.drawLine(xAxis());
        painter.drawLine(yAxis());
    } else {
        // One-pixel axes on the middle of a pixel row and column, so that they stay sharp.
        const auto onPixel = [scale](double units) {
            return (std::floor(units * scale) + 0.5) / scale;
        };
        const double x = onPixel(kOrigin.x());
        const double y = onPixel(kOrigin.y());
        painter.drawLine(QLineF(kXStart.x(), y, kXTip.x(), y));
        painter.drawLine(QLineF(x, kYStart.y(), x, kYTip.y()));
    }
    if (size >= 48) {
        painter.setPen(QPen(kAxisColour, stroke(kTickWidth, 1), Qt::SolidLine, Qt::RoundCap));
        for (const QLineF& tick : ticks()) painter.drawLine(tick);
    }
    if (arrows) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kAxisColour);
        painter.drawPolygon(xArrow());
        painter.drawPolygon(yArrow());
    }

    painter.setPen(QPen(kCurveColour, stroke(kCurveWidth, 2), Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(curve());
    painter.end();
    return image;
}

QIcon paintedWindowIcon() {
    QIcon icon;
    for (int size : iconSizes()) icon.addPixmap(QPixmap::fromImage(paintIcon(size)));
    return icon;
}

namespace {

// The window icon as it is set at the start, painted only once something asks for it: a
// platform that shows no window icons (offscreen, Wayland before 6.5) never does, X11 does
// when the window is made. Every question goes to the icon of all the sizes, as it would if
// that had been set itself; the sizes are passed on unchanged (a caller on a dense screen
// has multiplied them already), and the pixmaps asked for at one pixel per pixel.
class IconPaintedOnDemand : public QIconEngine {
public:
    IconPaintedOnDemand() = default;
    IconPaintedOnDemand(const IconPaintedOnDemand&) = default;

    QIconEngine* clone() const override { return new IconPaintedOnDemand(*this); }
    QString key() const override { return QStringLiteral("IconPaintedOnDemand"); }
    // Not null, without painting to find out.
    bool isNull() override { return false; }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return painted().availableSizes(mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return painted().pixmap(size, 1.0, mode, state);
    }
    // The size of the pixmap given for `size`, which is the best match shrunk to fit.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    // `rect` was fitted to actualSize() by QIcon::paint already.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painted().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    const QIcon& painted() {
        if (icon_.isNull()) icon_ = paintedWindowIcon();
        return icon_;
    }

    QIcon icon_;
};

}  // namespace

QIcon windowIcon() {
    return QIcon(new IconPaintedOnDemand);
}

}  // namespace desktop
