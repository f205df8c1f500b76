// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QPolygonF>
#include <QString>
#include <optional>
#include <vector>

#include "plotting/axis_labels.h"
#include "plotting/curve.h"
#include "plotting/frame.h"

class QPainter;

namespace sharing {

// A graph to be drawn as vectors: the frame (the area, the origin, the units, the two
// colours), the curves of the list with their own colours and options, and what stands
// under them.
struct GraphScene {
    plotting::GraphFrame frame;
    std::vector<plotting::Curve> curves;
    // An opened picture under the graph, shown from the top left at one pixel per unit.
    std::optional<QImage> background;
    plotting::Digits digits = plotting::Digits::European;
    // The legend lists the visible curves with their formulas.
    bool legend = true;
};

// The font of every text of an exported graph.
inline constexpr char kExportFont[] = "Amiri";

// A curve's lines at the frame, in the area's units (one unit a pixel, a pixel's centre at
// its coordinates plus one half): the lines the tracer's pen draws through its samples, cut
// at the area's edge where they leave it.
std::vector<QPolygonF> curveLines(const plotting::Curve& curve,
                                  const plotting::GraphFrame& frame);

// Paints the graph on `painter` in the area's units, (0, 0) to (AreaWidth, AreaHeight):
// the background, the axes with ticks and numbers, each visible curve as polylines and the
// legend. The painter may be scaled; every text is real text in kExportFont.
void paintGraph(QPainter& painter, const GraphScene& scene);

enum class ExportFormat { Svg, Pdf, Png };

// The format a file name asks for by its extension (.svg, .pdf, .png, any case).
std::optional<ExportFormat> exportFormatOf(const QString& fileName);

// How large an exported graph is: the area's own size (SVG: one user unit a pixel of the
// area; PDF: one pixel a 96th of an inch; PNG: one pixel a pixel), a PDF page of a paper
// width in centimetres at 300 dpi, or a PNG of a pixel width, the height in proportion.
struct ExportSize {
    std::optional<double> paperWidthCm;  // PDF only
    std::optional<int> pixelWidth;       // PNG only
};

// The smallest and largest paper width (cm) and PNG width (pixels) an export accepts.
inline constexpr double kMinimumPaperWidthCm = 2.0;
inline constexpr double kMaximumPaperWidthCm = 100.0;
inline constexpr int kMinimumPixelWidth = 16;
inline constexpr int kMaximumPixelWidth = 8000;

QByteArray svgOf(const GraphScene& scene);
QByteArray pdfOf(const GraphScene& scene, std::optional<double> paperWidthCm = std::nullopt);
QImage pngImageOf(const GraphScene& scene, std::optional<int> pixelWidth = std::nullopt);
// The file's bytes in a format. A width outside the limits above raises toolkit::ToolkitError.
QByteArray exportBytes(const GraphScene& scene, ExportFormat format, const ExportSize& size);

// Writes an export through the safe writer: the file is replaced only when every byte is
// written. Raises toolkit::ToolkitError on failure, the old file left as it was.
void writeExport(const QString& path, const QByteArray& bytes);

}  // namespace sharing
