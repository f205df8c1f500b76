// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/axis_labels.h"

#include <cmath>

namespace plotting {

double labelStep(int unitPixels, int minimumSpacing) {
    if (unitPixels <= 0) return 1.0;
    // Start from the power of ten below the smallest step that fits, then try 1, 2, 5 there
    // and at the next powers until one fits.
    const double smallest = double(minimumSpacing) / unitPixels;
    double power = std::pow(10.0, std::floor(std::log10(smallest)));
    for (;;) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double step = factor * power;
            // A small tolerance, so that 0.1 × 400 pixels counts as 40.
            if (step * unitPixels >= minimumSpacing * (1 - 1e-9)) return step;
        }
        power *= 10;
    }
}

int decimalsForStep(double step) {
    if (step >= 1) return 0;
    return int(std::ceil(-std::log10(step) - 1e-9));
}

QString numberText(double value, int decimals, Digits digits) {
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = 0;  // no "-0"
    QString text = QString::number(rounded, 'f', decimals);
    if (digits == Digits::ArabicIndic) {
        for (QChar& c : text) {
            if (c >= u'0' && c <= u'9') c = QChar(0x0660 + (c.unicode() - u'0'));
            if (c == u'.') c = QChar(0x066B);  // the Arabic decimal separator
        }
    }
    return text;
}

double xAt(const GraphFrame& frame, int pixelX) {
    return double(pixelX - frame.OriginX) / frame.UnitX;
}

double yAt(const GraphFrame& frame, int pixelY) {
    return double(frame.OriginY - pixelY) / frame.UnitY;
}

namespace {

// Labels at multiples of the step for pixels 0 .. extent - 1; `toPixel` maps a value.
template <typename ToPixel>
std::vector<AxisLabel> labels(double first, double last, int unit, int extent, Digits digits,
                              int minimumSpacing, ToPixel toPixel) {
    std::vector<AxisLabel> result;
    const double step = labelStep(unit, minimumSpacing);
    const int decimals = decimalsForStep(step);
    const double low = std::min(first, last);
    const double high = std::max(first, last);
    for (long long k = static_cast<long long>(std::ceil(low / step));
         k * step <= high + 1e-9 && result.size() < 1000; ++k) {
        if (k == 0) continue;
        const double value = k * step;
        const int pixel = toPixel(value);
        if (pixel < 0 || pixel >= extent) continue;
        result.push_back({pixel, value, numberText(value, decimals, digits)});
    }
    return result;
}

}  // namespace

std::vector<AxisLabel> xAxisLabels(const GraphFrame& frame, Digits digits, int minimumSpacing) {
    if (frame.UnitX <= 0 || frame.AreaWidth <= 0) return {};
    return labels(xAt(frame, 0), xAt(frame, frame.AreaWidth - 1), frame.UnitX, frame.AreaWidth,
                  digits, minimumSpacing,
                  [&](double v) { return frame.OriginX + int(std::lround(v * frame.UnitX)); });
}

std::vector<AxisLabel> yAxisLabels(const GraphFrame& frame, Digits digits, int minimumSpacing) {
    if (frame.UnitY <= 0 || frame.AreaHeight <= 0) return {};
    return labels(yAt(frame, frame.AreaHeight - 1), yAt(frame, 0), frame.UnitY, frame.AreaHeight,
                  digits, minimumSpacing,
                  [&](double v) { return frame.OriginY - int(std::lround(v * frame.UnitY)); });
}

namespace {

// One pixel is 1/unit of a unit: enough decimals to tell neighbouring pixels apart.
int pixelDecimals(int unit) {
    return unit <= 1 ? 0 : int(std::ceil(std::log10(double(unit))));
}

// Each number is isolated left to right, so that its minus sign stays before it inside the
// Arabic text.
QString isolated(const QString& number) {
    return QChar(0x2066) + number + QChar(0x2069);
}

}  // namespace

QString coordinatesText(const GraphFrame& frame, QPoint pixel, Digits digits) {
    return pointText(frame, xAt(frame, pixel.x()), yAt(frame, pixel.y()), digits);
}

QString pointText(const GraphFrame& frame, double x, std::optional<double> y, Digits digits) {
    const QString xText =
        QStringLiteral("س = ") + isolated(numberText(x, pixelDecimals(frame.UnitX), digits));
    if (!y) return xText + QStringLiteral("  ع غير معرّفة");
    return xText + QStringLiteral("  ع = ") +
           isolated(numberText(*y, pixelDecimals(frame.UnitY), digits));
}

}  // namespace plotting
