// SPDX-License-Identifier: GPL-3.0-or-later

#include "sharing/graph_picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "scene/renderer.h"
#include "toolkit/codepage.h"
#include "toolkit/error.h"
#include "toolkit/formula_display.h"
#include "toolkit/text_file.h"

namespace sharing {

namespace {

// The scene as a picture made once shows it: only the visible curves (a hidden one is not
// in the picture, so not in its legend either), no highlighted row, and lines sampled for
// `density` device pixels an area pixel when the scene brings none.
scene::Scene pictureScene(const scene::Scene& shown, double density) {
    scene::Scene picture = shown;
    picture.curves.clear();
    picture.paths.clear();
    picture.chosenCurve.reset();
    picture.highlightChosen = false;
    const bool sampled = !shown.paths.empty();
    for (std::size_t i = 0; i < shown.curves.size(); ++i) {
        if (!shown.curves[i].visible) continue;
        if (shown.chosenCurve == i) picture.chosenCurve = picture.curves.size();
        picture.curves.push_back(shown.curves[i]);
        if (sampled) picture.paths.push_back(i < shown.paths.size() ? shown.paths[i] : nullptr);
    }
    // Special points belong to the chosen curve; with that curve hidden they go too.
    if (shown.chosenCurve && !picture.chosenCurve) picture.specialPoints.clear();
    if (!sampled) scene::sampleCurves(picture, density);
    return picture;
}

// The visible curves' formulas as typed, one a line: what a search of the file should find.
// Characters that would act rather than show are written as their codes, and the text is
// escaped for XML, which QSvgGenerator leaves to its caller.
QString formulasText(const scene::Scene& picture) {
    QStringList formulas;
    for (const plotting::Curve& curve : picture.curves) {
        formulas << toolkit::visibleText(toolkit::fromCodePage(curve.typed));
    }
    return formulas.join(QLatin1Char('\n')).toHtmlEscaped();
}

}  // namespace

std::optional<ExportFormat> exportFormatOf(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("svg")) return ExportFormat::Svg;
    if (suffix == QLatin1String("pdf")) return ExportFormat::Pdf;
    if (suffix == QLatin1String("png")) return ExportFormat::Png;
    return std::nullopt;
}

QByteArray svgOf(const scene::Scene& shown) {
    // An SVG is drawn at the area's size, one user unit a pixel.
    const scene::Scene scene = pictureScene(shown, 1.0);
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
    svg.setDescription(formulasText(scene));
    QPainter painter(&svg);
    scene::paintScene(painter, scene);
    painter.end();
    return bytes;
}

QByteArray pdfOf(const scene::Scene& shown, std::optional<double> paperWidthCm) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const double width = shown.frame.AreaWidth, height = shown.frame.AreaHeight;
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
    scene::paintScene(painter, pictureScene(shown, scale));
    painter.end();
    return bytes;
}

QImage pngImageOf(const scene::Scene& shown, std::optional<int> pixelWidth) {
    const double width = shown.frame.AreaWidth, height = shown.frame.AreaHeight;
    const double scale = pixelWidth ? *pixelWidth / width : 1.0;
    QImage image(static_cast<int>(std::lround(width * scale)),
                 std::max(1, static_cast<int>(std::lround(height * scale))), QImage::Format_RGB32);
    // Qt gives a null image when it cannot have the memory; painting on it would write an
    // empty file.
    if (image.isNull()) {
        throw toolkit::ToolkitError(QStringLiteral("لا تكفي الذاكرة لصورة بهذا الحجم"));
    }
    // The last row or column may be only partly inside the scaled area.
    image.fill(shown.options.blackOnWhite ? QColor(Qt::white) : shown.frame.BackColor);
    QPainter painter(&image);
    painter.scale(scale, scale);
    scene::paintScene(painter, pictureScene(shown, scale));
    painter.end();
    return image;
}

QByteArray exportBytes(const scene::Scene& scene, ExportFormat format, const ExportSize& size) {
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
