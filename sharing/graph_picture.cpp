// SPDX-License-Identifier: GPL-3.0-or-later

#include "sharing/graph_picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "plotting/curve_samples.h"
#include "toolkit/codepage.h"
#include "toolkit/error.h"
#include "toolkit/formula_display.h"
#include "toolkit/text_file.h"

namespace sharing {

namespace {

// Cuts the segment a-b to the rectangle (Liang and Barsky's clipping); false when none of
// it lies inside.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& area) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - area.left(), area.right() - a.x(), a.y() - area.top(),
                         area.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    const QPointF start = a;
    if (t1 < 1.0) b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    if (t0 > 0.0) a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    return true;
}

QFont exportFont(double pixelSize) {
    QFont font(QString::fromLatin1(kExportFont));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    return font;
}

// Keeps a box of `size` whose preferred top left is `at` inside the area.
QPointF inside(QPointF at, QSizeF size, QSizeF area) {
    return {std::clamp(at.x(), 2.0, std::max(2.0, area.width() - size.width() - 2)),
            std::clamp(at.y(), 2.0, std::max(2.0, area.height() - size.height() - 2))};
}

void paintBackground(QPainter& painter, const GraphScene& scene, const QRectF& area) {
    painter.fillRect(area, scene.frame.BackColor);
    if (scene.background && !scene.background->isNull()) {
        const QImage& picture = *scene.background;
        const QRectF shown = QRectF(QPointF(0, 0), QSizeF(picture.width(), picture.height()))
                                 .intersected(area);
        painter.drawImage(shown, picture, shown);
    }
}

// The axes through the origin's pixel, a tick at every numbered place and the numbers:
// under the x axis and right of the y axis, or along the area's edge when an axis is off it.
void paintAxes(QPainter& painter, const GraphScene& scene, const QRectF& area) {
    const plotting::GraphFrame& frame = scene.frame;
    const double ox = frame.OriginX + 0.5, oy = frame.OriginY + 0.5;
    painter.setPen(QPen(frame.LineColor, 1.0, Qt::SolidLine, Qt::FlatCap));
    if (oy > 0 && oy < area.height()) painter.drawLine(QPointF(0, oy), QPointF(area.width(), oy));
    if (ox > 0 && ox < area.width()) painter.drawLine(QPointF(ox, 0), QPointF(ox, area.height()));

    const std::vector<plotting::AxisLabel> xs = plotting::xAxisLabels(frame, scene.digits);
    const std::vector<plotting::AxisLabel> ys = plotting::yAxisLabels(frame, scene.digits);
    constexpr double tick = 4.0;
    for (const plotting::AxisLabel& x : xs) {
        painter.drawLine(QPointF(x.pixel + 0.5, oy - tick), QPointF(x.pixel + 0.5, oy + tick));
    }
    for (const plotting::AxisLabel& y : ys) {
        painter.drawLine(QPointF(ox - tick, y.pixel + 0.5), QPointF(ox + tick, y.pixel + 0.5));
    }

    const QFont font = exportFont(12);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const auto label = [&](const plotting::AxisLabel& l, QPointF preferred) {
        const QSizeF size(metrics.horizontalAdvance(l.text), metrics.height());
        const QPointF at = inside(preferred - QPointF(size.width() / 2, 0), size, area.size());
        painter.drawText(QRectF(at, size), Qt::AlignCenter | Qt::TextForceLeftToRight, l.text);
    };
    for (const plotting::AxisLabel& x : xs) label(x, {x.pixel + 0.5, oy + tick + 1});
    for (const plotting::AxisLabel& y : ys) {
        const double width = metrics.horizontalAdvance(y.text);
        label(y, {ox + tick + 2 + width / 2, y.pixel + 0.5 - metrics.height() / 2});
    }
}

void paintCurves(QPainter& painter, const GraphScene& scene) {
    for (const plotting::Curve& curve : scene.curves) {
        if (!curve.visible) continue;
        painter.setPen(QPen(curve.line, std::clamp(curve.width, 1, 3), Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        for (const QPolygonF& line : curveLines(curve, scene.frame)) painter.drawPolyline(line);
    }
}

// A box in the top right corner: each visible curve's colour and its formula, right to left.
void paintLegend(QPainter& painter, const GraphScene& scene, const QRectF& area) {
    std::vector<std::pair<QColor, QString>> rows;
    for (const plotting::Curve& curve : scene.curves) {
        if (!curve.visible) continue;
        rows.emplace_back(curve.line,
                          toolkit::displayFormula(toolkit::fromCodePage(curve.typed)));
    }
    if (rows.empty()) return;
    const QFont font = exportFont(14);
    const QFontMetricsF metrics(font);
    constexpr double pad = 5.0, sample = 18.0, gap = 6.0;
    double textWidth = 0;
    for (const auto& row : rows) textWidth = std::max(textWidth, metrics.horizontalAdvance(row.second));
    const double rowHeight = metrics.height();
    const QRectF box(area.width() - 4 - (pad + sample + gap + textWidth + pad), 4,
                     pad + sample + gap + textWidth + pad, pad + rows.size() * rowHeight + pad);
    painter.setPen(QPen(QColor(80, 80, 80), 1.0));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(font);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double top = box.top() + pad + i * rowHeight;
        const QRectF swatch(box.right() - pad - sample, top + rowHeight / 2 - 2, sample, 4);
        painter.fillRect(swatch, rows[i].first);
        const QRectF text(box.left() + pad, top, textWidth, rowHeight);
        painter.setPen(Qt::black);
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, rows[i].second);
    }
}

}  // namespace

std::vector<QPolygonF> curveLines(const plotting::Curve& curve,
                                  const plotting::GraphFrame& frame) {
    const QRectF area(0, 0, frame.AreaWidth, frame.AreaHeight);
    std::vector<QPolygonF> lines;
    const std::vector<plotting::PenRun> runs =
        plotting::penRuns(plotting::curveSamples(curve, frame), curve.mirror, curve.integerPart);
    for (const plotting::PenRun& run : runs) {
        QPolygonF line;
        for (std::size_t i = 1; i < run.size(); ++i) {
            const QPointF from = QPointF(run[i - 1]) + QPointF(0.5, 0.5);
            const QPointF to = QPointF(run[i]) + QPointF(0.5, 0.5);
            QPointF a = from, b = to;
            if (!clipSegment(a, b, area)) {
                if (line.size() > 1) lines.push_back(line);
                line.clear();
                continue;
            }
            if (line.isEmpty() || line.back() != a) {
                if (line.size() > 1) lines.push_back(line);
                line = QPolygonF{a};
            }
            line << b;
            if (b != to) {  // the line leaves the area here
                lines.push_back(line);
                line.clear();
            }
        }
        if (line.size() > 1) lines.push_back(line);
    }
    return lines;
}

void paintGraph(QPainter& painter, const GraphScene& scene) {
    const QRectF area(0, 0, scene.frame.AreaWidth, scene.frame.AreaHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setLayoutDirection(Qt::RightToLeft);
    paintBackground(painter, scene, area);
    paintAxes(painter, scene, area);
    paintCurves(painter, scene);
    if (scene.legend) paintLegend(painter, scene, area);
    painter.restore();
}

std::optional<ExportFormat> exportFormatOf(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("svg")) return ExportFormat::Svg;
    if (suffix == QLatin1String("pdf")) return ExportFormat::Pdf;
    if (suffix == QLatin1String("png")) return ExportFormat::Png;
    return std::nullopt;
}

QByteArray svgOf(const GraphScene& scene) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QSize size(scene.frame.AreaWidth, scene.frame.AreaHeight);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    svg.setTitle(QStringLiteral("zulvano"));
    QPainter painter(&svg);
    paintGraph(painter, scene);
    painter.end();
    return bytes;
}

QByteArray pdfOf(const GraphScene& scene, std::optional<double> paperWidthCm) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const double width = scene.frame.AreaWidth, height = scene.frame.AreaHeight;
    // At the area's size a pixel is a 96th of an inch, as on a usual screen.
    const double widthMm = paperWidthCm ? *paperWidthCm * 10.0 : width * 25.4 / 96.0;
    const double heightMm = widthMm * height / width;
    QPdfWriter pdf(&buffer);
    pdf.setCreator(QStringLiteral("zulvano"));
    pdf.setResolution(paperWidthCm ? 300 : 96);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageSize(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter));
    QPainter painter(&pdf);
    if (!painter.isActive()) throw toolkit::ToolkitError(QStringLiteral("تعذّر إنشاء صفحة PDF"));
    const double scale = pdf.width() / width;
    painter.scale(scale, scale);
    paintGraph(painter, scene);
    painter.end();
    return bytes;
}

QImage pngImageOf(const GraphScene& scene, std::optional<int> pixelWidth) {
    const double width = scene.frame.AreaWidth, height = scene.frame.AreaHeight;
    const double scale = pixelWidth ? *pixelWidth / width : 1.0;
    QImage image(static_cast<int>(std::lround(width * scale)),
                 std::max(1, static_cast<int>(std::lround(height * scale))),
                 QImage::Format_RGB32);
    // Qt gives a null image when it cannot have the memory; painting on it would write an
    // empty file.
    if (image.isNull()) {
        throw toolkit::ToolkitError(QStringLiteral("لا تكفي الذاكرة لصورة بهذا الحجم"));
    }
    image.fill(scene.frame.BackColor);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintGraph(painter, scene);
    painter.end();
    return image;
}

QByteArray exportBytes(const GraphScene& scene, ExportFormat format, const ExportSize& size) {
    // Written so that a width that is not a number is refused too.
    if (size.paperWidthCm && !(*size.paperWidthCm >= kMinimumPaperWidthCm &&
                               *size.paperWidthCm <= kMaximumPaperWidthCm)) {
        throw toolkit::ToolkitError(QStringLiteral("عرض الورقة بين %1 و%2 سم")
                                        .arg(kMinimumPaperWidthCm)
                                        .arg(kMaximumPaperWidthCm));
    }
    if (size.pixelWidth &&
        (*size.pixelWidth < kMinimumPixelWidth || *size.pixelWidth > kMaximumPixelWidth)) {
        throw toolkit::ToolkitError(QStringLiteral("عرض الصورة بين %1 و%2 نقطة")
                                        .arg(kMinimumPixelWidth)
                                        .arg(kMaximumPixelWidth));
    }
    switch (format) {
        case ExportFormat::Svg:
            return svgOf(scene);
        case ExportFormat::Pdf:
            return pdfOf(scene, size.paperWidthCm);
        case ExportFormat::Png: {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            pngImageOf(scene, size.pixelWidth).save(&buffer, "PNG");
            return bytes;
        }
    }
    return {};
}

void writeExport(const QString& path, const QByteArray& bytes) {
    toolkit::TextWriter writer(path);
    writer.writeBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    writer.close();
}

}  // namespace sharing
