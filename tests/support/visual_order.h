// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QString>
#include <QTextLayout>
#include <algorithm>
#include <utility>
#include <vector>

namespace test {

// The characters of `text` from left to right as a paragraph of the given direction lays
// them out in `font`, without the invisible marks (they have no glyph). Each character is
// placed by the glyph the layout gives it.
inline QString visualOrder(const QString& text, const QFont& font,
                           Qt::LayoutDirection direction = Qt::RightToLeft) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();

    std::vector<std::pair<qreal, QChar>> placed;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.category() == QChar::Other_Format) continue;
        const QList<QGlyphRun> runs = layout.glyphRuns(i, 1);
        if (runs.isEmpty() || runs.front().positions().isEmpty()) continue;
        placed.emplace_back(runs.front().positions().front().x(), c);
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QString visual;
    for (const auto& [x, c] : placed) visual += c;
    return visual;
}

}  // namespace test
