// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/special_points.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace plotting {

namespace {

using formula::standard::Program;

// |f| at a touching root: below this it is taken as 0.
constexpr double kTouchingTolerance = 1e-12;

std::optional<double> valueAt(const Program& program, double x) {
    const formula::standard::Value value = program.evaluate(x);
    if (!value.defined() || !std::isfinite(value.value)) return std::nullopt;
    return value.value;
}

// Bisection of a sign change between a and b (f(a), f(b) of opposite signs, neither 0)
// down to neighbouring doubles. Empty when the function is undefined somewhere on the way
// or its value grows instead of shrinking: a pole, not a root.
std::optional<double> bisect(const Program& program, double a, double fa, double b, double fb) {
    const double start = std::min(std::abs(fa), std::abs(fb));
    for (int i = 0; i < 200; ++i) {
        const double m = a + (b - a) / 2;
        if (!(m > a && m < b)) break;
        const std::optional<double> fm = valueAt(program, m);
        if (!fm) return std::nullopt;
        if (*fm == 0) return m;
        if ((*fm < 0) == (fa < 0)) {
            a = m;
            fa = *fm;
        } else {
            b = m;
            fb = *fm;
        }
    }
    const double end = std::min(std::abs(fa), std::abs(fb));
    if (end > start) return std::nullopt;
    return std::abs(fa) <= std::abs(fb) ? a : b;
}

// The x in [a, b] where score is largest, by golden-section search, down to where the
// interval no longer shrinks. Empty when the function is undefined at a point it tries.
template <typename Score>
std::optional<double> goldenMax(const Program& program, double a, double b, Score score) {
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double c = b - ratio * (b - a);
    double d = a + ratio * (b - a);
    std::optional<double> fc = valueAt(program, c);
    std::optional<double> fd = valueAt(program, d);
    for (int i = 0; i < 200; ++i) {
        if (!fc || !fd) return std::nullopt;
        if (!(c > a && d > c && b > d)) break;
        if (score(*fc) >= score(*fd)) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = valueAt(program, c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = valueAt(program, d);
        }
    }
    if (!fc || !fd) return std::nullopt;
    return score(*fc) >= score(*fd) ? c : d;
}

int kindOrder(SpecialPoint::Kind kind) { return static_cast<int>(kind); }

}  // namespace

std::vector<SpecialPoint> specialPoints(const Program& program, const SearchRange& range) {
    std::vector<SpecialPoint> points;
    if (!(range.to > range.from) || range.samples < 2) return points;
    if (program.alwaysUndefined() != formula::standard::Undefined::None) return points;

    const int n = range.samples;
    const double step = (range.to - range.from) / n;
    std::vector<double> xs(n + 1);
    std::vector<std::optional<double>> ys(n + 1);
    for (int i = 0; i <= n; ++i) {
        xs[i] = i == n ? range.to : range.from + i * step;
        ys[i] = valueAt(program, xs[i]);
    }
    // Neighbouring samples on one unbroken piece of the curve.
    auto joined = [&](int i, int j) {
        return ys[i] && ys[j] && std::abs(*ys[j] - *ys[i]) <= range.visibleHeight;
    };

    for (int i = 0; i <= n; ++i) {
        if (!ys[i]) continue;
        const double y = *ys[i];
        if (y == 0) points.push_back({SpecialPoint::Kind::Root, xs[i], 0.0});

        if (i < n && joined(i, i + 1) && y != 0 && *ys[i + 1] != 0 && (y < 0) != (*ys[i + 1] < 0)) {
            if (const auto root = bisect(program, xs[i], y, xs[i + 1], *ys[i + 1]))
                points.push_back({SpecialPoint::Kind::Root, *root, *valueAt(program, *root)});
        }

        if (i == 0 || i == n || !joined(i - 1, i) || !joined(i, i + 1)) continue;
        const double before = *ys[i - 1];
        const double after = *ys[i + 1];
        // A local maximum or minimum of the samples, a plateau counted at its first sample.
        const bool maximum = before < y && y >= after;
        const bool minimum = before > y && y <= after;
        if (maximum || minimum) {
            const auto x = maximum
                ? goldenMax(program, xs[i - 1], xs[i + 1], [](double v) { return v; })
                : goldenMax(program, xs[i - 1], xs[i + 1], [](double v) { return -v; });
            if (x) {
                const double value = *valueAt(program, *x);
                if (std::abs(value - y) <= range.visibleHeight) {
                    points.push_back({maximum ? SpecialPoint::Kind::Maximum : SpecialPoint::Kind::Minimum,
                                      *x, value});
                }
            }
        }
        // A touching root: |f| comes down to 0 without a change of sign.
        const bool sameSign = y != 0 && before != 0 && after != 0 && (before < 0) == (y < 0) &&
                              (after < 0) == (y < 0);
        if (sameSign && std::abs(y) <= std::abs(before) && std::abs(y) <= std::abs(after) &&
            !(std::abs(y) == std::abs(before) && std::abs(y) == std::abs(after))) {
            const auto x = goldenMax(program, xs[i - 1], xs[i + 1], [](double v) { return -std::abs(v); });
            if (x) {
                const double value = *valueAt(program, *x);
                if (std::abs(value) <= kTouchingTolerance)
                    points.push_back({SpecialPoint::Kind::Root, *x, value});
            }
        }
    }

    if (range.from <= 0 && range.to >= 0) {
        if (const auto y = valueAt(program, 0.0)) points.push_back({SpecialPoint::Kind::YIntercept, 0.0, *y});
    }

    // By x to a millionth, then by kind: a root at 0 found a few doubles off it still comes
    // before the y intercept, and a minimum refined near it after.
    std::sort(points.begin(), points.end(), [](const SpecialPoint& a, const SpecialPoint& b) {
        const double ka = std::round(a.x * 1e6);
        const double kb = std::round(b.x * 1e6);
        if (ka != kb) return ka < kb;
        if (a.kind != b.kind) return kindOrder(a.kind) < kindOrder(b.kind);
        return a.x < b.x;
    });
    // The same root found twice (a touching root next to a sample that is exactly 0).
    std::vector<SpecialPoint> unique;
    for (const SpecialPoint& point : points) {
        const bool repeated = std::any_of(unique.begin(), unique.end(), [&](const SpecialPoint& seen) {
            return seen.kind == point.kind && std::abs(seen.x - point.x) < step / 2;
        });
        if (!repeated) unique.push_back(point);
    }
    return unique;
}

SearchRange visibleRange(const GraphFrame& frame) {
    SearchRange range;
    if (frame.UnitX <= 0 || frame.UnitY <= 0 || frame.AreaWidth <= 1) return {0, 0, 0, 0};
    range.from = double(0 - frame.OriginX) / frame.UnitX;
    range.to = double(frame.AreaWidth - 1 - frame.OriginX) / frame.UnitX;
    range.visibleHeight = double(frame.AreaHeight) / frame.UnitY;
    range.samples = std::max(2 * frame.AreaWidth, 1000);
    return range;
}

std::vector<SpecialPoint> specialPoints(const Curve& curve, const GraphFrame& frame) {
    const Program program(curve.coded);
    return specialPoints(program, visibleRange(frame));
}

}  // namespace plotting
