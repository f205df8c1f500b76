// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

#include "plotting/curve.h"

namespace sharing {

// A typed formula (as a person writes it) made into a curve the way the draw command makes
// one: corrected, its trailing tatweel dropped, checked. When the checker refuses it, the
// curve is empty and `boxes` holds the checker's boxes ("خطأ: " and the message), a character
// outside code page 1256 named as itself, and one that acts unseen by its code ("U+202E").
struct CheckedCurve {
    std::optional<plotting::Curve> curve;
    QStringList boxes;
};
CheckedCurve checkCurve(const QString& typed, formula::Arithmetic arithmetic, const QColor& line,
                        bool mirror, bool integerPart, bool visible = true);

}  // namespace sharing
