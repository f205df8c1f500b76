// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "scene/scene.h"

namespace sharing {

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

// The scene painted whole (scene::paintScene) into each format. Its curves are sampled for
// the picture's own density when it brings no lines; hidden curves are left out of the
// picture and of its legend, and no row of the legend is highlighted. An SVG has its text as
// outlines and the visible curves' formulas in its description, so that a search finds
// them; a PDF has real text in the embedded Amiri font.
QByteArray svgOf(const scene::Scene& scene);
QByteArray pdfOf(const scene::Scene& scene, std::optional<double> paperWidthCm = std::nullopt);
QImage pngImageOf(const scene::Scene& scene, std::optional<int> pixelWidth = std::nullopt);
// The file's bytes in a format. A width outside the limits above raises toolkit::ToolkitError.
QByteArray exportBytes(const scene::Scene& scene, ExportFormat format, const ExportSize& size);

// Writes an export through the safe writer: the file is replaced only when every byte is
// written. Raises toolkit::ToolkitError on failure, the old file left as it was.
void writeExport(const QString& path, const QByteArray& bytes);

}  // namespace sharing
