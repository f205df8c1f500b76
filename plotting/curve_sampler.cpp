// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/curve_sampler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formula/compiled_formula.h"
#include "formula/notation.h"
#include "formula/reporter.h"
#include "formula/standard.h"

namespace plotting {

namespace {

using formula::standard::Undefined;
using formula::standard::Value;

// A column is cut into eighths at most: three halvings of its width.
constexpr int kEighths = 8;
constexpr int kDeepest = 3;
// Two neighbouring segments that turn by more than this (about 11 degrees) are sampled more
// finely: at a spacing of one pixel the chord then keeps within a few hundredths of a pixel
// of the curve. Compared as the cosine of the angle.
constexpr double kSharpTurnCosine = 0.98;
// A step between neighbouring eighths taller than this many device pixels is either a steep
// piece of the curve or a jump; halving towards it tells which.
constexpr double kJumpPixels = 2.0;
// Once the step that is halved is no taller than this, the curve is continuous there.
constexpr double kJoinPixels = 1.0;
// A step that stays tall across an x interval this narrow is a jump (a pole, a step of the
// whole part): a steep but continuous curve would have shrunk it long before.
constexpr double kJumpWidth = 1e-9;
// No halving goes on longer than this. The edge of a domain is found to the last bit of x
// long before, except at 0, where the doubles go on far below any pixel.
constexpr int kMostHalvings = 64;
// A line is cut at a point of the curve this close to the margin's edge, in area pixels.
constexpr double kCutTolerance = 1e-3;
// Rows farther off than this are kept at it: still far beyond any edge, and the
// differences between them stay finite.
constexpr double kFarOff = 1e15;

// Takes the first version's boxes and forgets them: they were shown when the curve was drawn.
class DroppedBoxes : public formula::ErrorReporter {
public:
    void showErrorBox(const std::string&) override {}
};

GraphFrame frameOf(const SampleView& view) {
    GraphFrame frame;
    frame.AreaWidth = view.areaWidth;
    frame.AreaHeight = view.areaHeight;
    frame.OriginX = view.originX;
    frame.OriginY = view.originY;
    frame.UnitX = view.unitX;
    frame.UnitY = view.unitY;
    return frame;
}

double rowOf(const SampleView& view, double shown) {
    return std::clamp(areaY(view, shown), -kFarOff, kFarOff);
}

// The values of evenly spaced places of the view (eighths of a column, or whole columns),
// keyed by their distance from OriginX in those steps, in a ring as long as the view: after
// a pan by whole pixels the values still in view stay in their slots, and the places that
// came into view take the slots of those that left it.
class ValueRing {
public:
    struct Slot {
        std::int64_t key = kNone;
        Value value;
    };
    static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min();

    // Ready for the keys first .. first + count - 1 (count > 0).
    void aim(std::int64_t first, std::size_t count) {
        if (count == slots_.size()) {
            place(first);
            return;
        }
        // Another width: the values that stay in view move to their new slots.
        std::vector<Slot> old(count);
        old.swap(slots_);
        place(first);
        for (const Slot& s : old) {
            if (s.key != kNone && s.key >= first &&
                s.key - first < static_cast<std::int64_t>(count)) {
                slot(s.key) = s;
            }
        }
    }
    void clear() { std::fill(slots_.begin(), slots_.end(), Slot{}); }

    // The slot of a key of the view aimed at; it holds the key's value when its key is set.
    Slot& slot(std::int64_t key) {
        std::size_t i = start_ + static_cast<std::size_t>(key - first_);
        if (i >= slots_.size()) i -= slots_.size();
        return slots_[i];
    }

private:
    void place(std::int64_t first) {
        const auto n = static_cast<std::int64_t>(slots_.size());
        std::int64_t start = first % n;
        if (start < 0) start += n;
        first_ = first;
        start_ = static_cast<std::size_t>(start);
    }

    std::vector<Slot> slots_;
    std::int64_t first_ = 0;
    std::size_t start_ = 0;  // the slot of first_
};

// A place of the curve as it is drawn.
struct Point {
    double x = 0.0;      // the plane's x
    double X = 0.0;      // the area's coordinates
    double Y = 0.0;      // (kept within kFarOff)
    double value = 0.0;  // the value drawn: times the pass's sign, or its whole part
    bool defined = false;
    Undefined undefined = Undefined::None;
};

// The lines of a curve as they are made, left to right.
class Lines {
public:
    explicit Lines(std::vector<QPolygonF>& out) : out_(out) {}
    ~Lines() { end(); }

    // Continues the line to a point, or starts one there.
    void to(double X, double Y) {
        const QPointF p(X, Y);
        if (!line_.isEmpty() && line_.constLast() == p) return;
        line_ << p;
    }
    void to(const Point& p) { to(p.X, p.Y); }
    // Lifts the pen: the next point starts a new line.
    void end() {
        if (line_.size() > 1) {
            out_.push_back(std::move(line_));
            line_ = QPolygonF();
        } else {
            line_.clear();
        }
    }

private:
    std::vector<QPolygonF>& out_;
    QPolygonF line_;
};

// The formula's values in the standard arithmetic at the places a view samples, kept for
// the next view: at the eighths of the columns in a ring, elsewhere (the halvings that look
// for an edge, a jump or a cut) by x for as long as the next view uses them too.
class StandardValues {
public:
    explicit StandardValues(std::string_view coded) : program_(coded) {}

    // Ready for a view. The values at an x hold whatever the view; the eighths' keys hold
    // while the x unit does.
    void aim(const SampleView& view, bool afresh) {
        unitX_ = view.unitX;
        const auto count = static_cast<std::size_t>(kEighths) * (view.areaWidth + 1) + 1;
        eighths_.aim(std::int64_t(kEighths) * (-1 - std::int64_t(view.originX)), count);
        if (afresh) {
            eighths_.clear();
            elsewhere_.clear();
            elsewhereBefore_.clear();
        }
        // What the last view used is kept for this one; the rest goes.
        elsewhereBefore_.swap(elsewhere_);
        elsewhere_.clear();
    }

    // The value at an eighth of a column, by its distance from OriginX in eighths. Its x
    // is exactly the tracer's at whole columns.
    Value atEighth(std::int64_t key) {
        ValueRing::Slot& s = eighths_.slot(key);
        if (s.key != key) {
            s.key = key;
            s.value = program_.evaluate(xOfEighth(key));
            ++evaluations;
        }
        return s.value;
    }
    double xOfEighth(std::int64_t key) const {
        return static_cast<double>(key) / (kEighths * static_cast<double>(unitX_));
    }

    // The value at any x.
    Value at(double x) {
        const auto bits = std::bit_cast<std::uint64_t>(x);
        if (const auto it = elsewhere_.find(bits); it != elsewhere_.end()) return it->second;
        Value value;
        if (const auto it = elsewhereBefore_.find(bits); it != elsewhereBefore_.end()) {
            value = it->second;
        } else {
            value = program_.evaluate(x);
            ++evaluations;
        }
        elsewhere_.emplace(bits, value);
        return value;
    }

    int evaluations = 0;
    // Room for one pass's columns, kept from one view to the next.
    std::vector<Point> columns;
    std::vector<char> turns;

private:
    formula::standard::Program program_;
    int unitX_ = 1;
    ValueRing eighths_;
    std::unordered_map<std::uint64_t, Value> elsewhere_, elsewhereBefore_;
};

// One pass of a curve in the standard arithmetic over the whole width of the view.
class StandardPass {
public:
    StandardPass(StandardValues& values, const SampleView& view, int sign, bool integerPart,
                 std::vector<QPolygonF>& lines)
        : values_(values),
          view_(view),
          sign_(sign),
          integerPart_(integerPart),
          bottom_(view.areaHeight + kSampleMargin),
          lines_(lines) {}

    void run(TraceSummary& summary);

private:
    struct Leaf {
        int from, to, depth;
    };
    struct Jump {
        bool found = false;
        Point left, right;  // the last point before it and the first after it
    };

    Point shown(double x, double X, Value f) const {
        Point p;
        p.x = x;
        p.X = X;
        p.undefined = f.undefined;
        p.defined = f.defined();
        if (!p.defined) return p;
        p.value = f.value * sign_;
        if (integerPart_) p.value = std::floor(p.value);
        p.Y = rowOf(view_, p.value);
        return p;
    }
    Point eighth(std::int64_t key) {
        return shown(values_.xOfEighth(key), view_.originX + 0.5 + key / double(kEighths),
                     values_.atEighth(key));
    }
    Point at(double x) { return shown(x, areaX(view_, x), values_.at(x)); }

    // -1 above the area widened by the margin, 1 below it, 0 within it.
    int side(const Point& p) const {
        if (p.Y < -kSampleMargin) return -1;
        if (p.Y > bottom_) return 1;
        return 0;
    }
    bool offSameSide(const Point& a, const Point& b) const {
        const int s = side(a);
        return s != 0 && s == side(b);
    }
    // Off the area itself on opposite sides, as the tracer's rule for poles has it.
    bool offOppositeSides(const Point& a, const Point& b) const {
        const double h = view_.areaHeight;
        return (a.Y < 0 && b.Y > h) || (a.Y > h && b.Y < 0);
    }
    // Farther apart than one device pixel across or down.
    bool farApart(const Point& a, const Point& b) const {
        return view_.density * std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y)) > 1.0;
    }
    bool turnsSharply(const Point& a, const Point& m, const Point& b) const {
        if (side(a) != 0 || side(m) != 0 || side(b) != 0) return false;
        const double ux = m.X - a.X, uy = m.Y - a.Y, vx = b.X - m.X, vy = b.Y - m.Y;
        // The cosine of the turn is dot / (|u| |v|), compared without a square root.
        const double dot = ux * vx + uy * vy;
        const double lengths = (ux * ux + uy * uy) * (vx * vx + vy * vy);
        if (dot < 0) return true;
        return dot * dot < kSharpTurnCosine * kSharpTurnCosine * lengths;
    }
    static double midX(const Point& a, const Point& b) { return 0.5 * (a.x + b.x); }
    static bool strictlyBetween(double x, const Point& a, const Point& b) {
        return std::min(a.x, b.x) < x && x < std::max(a.x, b.x);
    }

    void refine(int from, int to, int depth, bool turn);
    bool oscillates() const;
    void drawExtent();
    void drawLeaf(const Leaf& leaf);
    void drawSegment(const Point& a, const Point& b, bool examineJump);
    void drawPiece(const Point& a, const Point& b);
    Point domainEdge(Point defined, Point undefined);
    Jump findJump(Point left, Point right);
    Point cut(Point in, Point out, int edge);
    std::optional<Point> pointWithin(Point a, Point b);

    StandardValues& values_;
    const SampleView& view_;
    const int sign_;
    const bool integerPart_;
    const double bottom_;  // the lower edge of the margin
    Lines lines_;

    // The column being refined: its samples by eighth, and the pieces they cut it into.
    std::int64_t base_ = 0;  // the key of its first eighth
    std::array<Point, kEighths + 1> points_;
    std::array<Leaf, kEighths> leaves_;
    int leafCount_ = 0;
};

void StandardPass::run(TraceSummary& summary) {
    const int width = view_.areaWidth;
    const auto eighthOfColumn = [&](int column) {
        return std::int64_t(kEighths) * (std::int64_t(column) - view_.originX);
    };
    // The columns -1 .. width: their samples at c + 0.5 span the area from 0 to its width.
    std::vector<Point>& columns = values_.columns;
    columns.resize(static_cast<std::size_t>(width) + 2);
    for (int c = -1; c <= width; ++c) columns[c + 1] = eighth(eighthOfColumn(c));
    for (int c = 0; c <= width; ++c) {
        const Undefined undefined = columns[c + 1].undefined;
        ++summary.samples;
        if (undefined != Undefined::None) {
            ++summary.undefinedSamples;
            if (undefined == Undefined::DivisionByZero) ++summary.divisionByZeroSamples;
        }
    }
    std::vector<char>& turns = values_.turns;
    turns.assign(columns.size(), 0);
    for (std::size_t i = 1; i + 1 < columns.size(); ++i) {
        const Point& a = columns[i - 1];
        const Point& m = columns[i];
        const Point& b = columns[i + 1];
        turns[i] = a.defined && m.defined && b.defined && turnsSharply(a, m, b);
    }

    for (int c = -1; c < width; ++c) {
        const auto i = static_cast<std::size_t>(c + 1);
        base_ = eighthOfColumn(c);
        points_[0] = columns[i];
        points_[kEighths] = columns[i + 1];
        leafCount_ = 0;
        refine(0, kEighths, 0, turns[i] || turns[i + 1]);
        if (oscillates()) {
            drawExtent();
            continue;
        }
        for (int l = 0; l < leafCount_; ++l) drawLeaf(leaves_[l]);
    }
    lines_.end();
}

// Halves the piece of the column between two of its eighths while its ends lie more than a
// device pixel apart or the curve turns sharply there, down to eighths; a piece with one end
// where the formula has a value and one where it has none is halved down to an eighth, where
// the edge of the domain is looked for.
void StandardPass::refine(int from, int to, int depth, bool turn) {
    const Point& a = points_[from];
    const Point& b = points_[to];
    bool halve = false;
    if (depth < kDeepest) {
        if (a.defined != b.defined) {
            halve = true;
        } else if (a.defined) {
            halve = !offSameSide(a, b) && (turn || farApart(a, b));
        }
    }
    if (!halve) {
        leaves_[leafCount_++] = {from, to, depth};
        return;
    }
    const int mid = (from + to) / 2;
    points_[mid] = eighth(base_ + mid);
    const Point& m = points_[mid];
    const bool sharp = a.defined && m.defined && b.defined && turnsSharply(a, m, b);
    refine(from, mid, depth + 1, sharp);
    refine(mid, to, depth + 1, sharp);
}

// Whether the curve goes up and down faster than the eighths can follow: after the
// deepest halving its samples still lie more than a pixel apart, and it turns back at least
// three times at samples within the area. A pole in the column makes the samples turn back
// twice (at the jump from one side to the other), which is why two are not enough; most often
// those samples lie off the area anyway.
bool StandardPass::oscillates() const {
    bool tall = false;
    for (int l = 0; l < leafCount_ && !tall; ++l) {
        const Point& a = points_[leaves_[l].from];
        const Point& b = points_[leaves_[l].to];
        tall = leaves_[l].depth == kDeepest && a.defined && b.defined &&
               view_.density * std::abs(b.Y - a.Y) > kJoinPixels;
    }
    if (!tall) return false;
    int turnsBack = 0;
    int direction = 0;
    const Point* previous = nullptr;
    for (int l = 0; l <= leafCount_; ++l) {
        const Point& p = points_[l < leafCount_ ? leaves_[l].from : leaves_[l - 1].to];
        if (!p.defined) continue;
        if (previous != nullptr) {
            const int now = p.Y > previous->Y ? 1 : p.Y < previous->Y ? -1 : 0;
            if (now != 0) {
                if (direction != 0 && now != direction && previous->Y >= 0 &&
                    previous->Y <= view_.areaHeight) {
                    ++turnsBack;
                }
                direction = now;
            }
        }
        previous = &p;
    }
    return turnsBack >= 3;
}

// A column the curve fills rather than crosses: its vertical extent, in the middle of the
// column, within the margin.
void StandardPass::drawExtent() {
    double top = std::numeric_limits<double>::infinity();
    double bottom = -top;
    for (int l = 0; l <= leafCount_; ++l) {
        const Point& p = points_[l < leafCount_ ? leaves_[l].from : leaves_[l - 1].to];
        if (!p.defined) continue;
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    top = std::max(top, -kSampleMargin);
    bottom = std::min(bottom, bottom_);
    lines_.end();
    if (!(top < bottom)) return;
    const double X = points_[0].X + 0.5;
    lines_.to(X, bottom);
    lines_.to(X, top);
    lines_.end();
}

void StandardPass::drawLeaf(const Leaf& leaf) {
    const Point& a = points_[leaf.from];
    const Point& b = points_[leaf.to];
    if (!a.defined && !b.defined) {
        lines_.end();
    } else if (!b.defined) {
        drawSegment(a, domainEdge(a, b), false);
        lines_.end();
    } else if (!a.defined) {
        lines_.end();
        drawSegment(domainEdge(b, a), b, false);
    } else {
        drawSegment(a, b, leaf.depth == kDeepest);
    }
}

// Joins two points of the curve unless there is a pole or a jump between them; the pieces
// on either side of one run up to it.
void StandardPass::drawSegment(const Point& a, const Point& b, bool examineJump) {
    if (offSameSide(a, b)) {
        lines_.end();
        return;
    }
    bool joined = true;
    // Two points off the area on opposite sides: the curve crosses it only if it has a
    // value halfway and that value lies between theirs.
    if (offOppositeSides(a, b)) {
        const Point m = at(midX(a, b));
        joined = m.defined && std::min(a.value, b.value) <= m.value &&
                 m.value <= std::max(a.value, b.value);
    }
    Jump jump;
    if (!joined || (examineJump && view_.density * std::abs(b.Y - a.Y) > kJumpPixels)) {
        jump = findJump(a, b);
        if (jump.found) joined = false;
    }
    if (joined) {
        drawPiece(a, b);
        return;
    }
    drawPiece(a, jump.left);
    lines_.end();
    drawPiece(jump.right, b);
}

// A piece of the curve known to be continuous, cut where it leaves the margin.
void StandardPass::drawPiece(const Point& a, const Point& b) {
    const int sa = side(a);
    const int sb = side(b);
    if (sa == 0 && sb == 0) {
        lines_.to(a);
        lines_.to(b);
    } else if (sa == 0) {
        lines_.to(a);
        lines_.to(cut(a, b, sb));
        lines_.end();
    } else if (sb == 0) {
        lines_.end();
        lines_.to(cut(b, a, sa));
        lines_.to(b);
    } else {
        lines_.end();
        if (sa == sb) return;
        // Beyond one edge and beyond the other: the curve crosses the area in between. A
        // point of it within the margin splits the piece into two that each cross one edge;
        // where none is found (the piece was not continuous after all) nothing is drawn.
        const std::optional<Point> within = pointWithin(a, b);
        if (!within) return;
        drawPiece(a, *within);
        drawPiece(*within, b);
    }
}

// The last point with a value between a point with one and a point without, to the last
// bit of x (or kMostHalvings halvings).
Point StandardPass::domainEdge(Point defined, Point undefined) {
    for (int n = 0; n < kMostHalvings; ++n) {
        const double x = midX(defined, undefined);
        if (!strictlyBetween(x, defined, undefined)) break;
        const Point m = at(x);
        (m.defined ? defined : undefined) = m;
    }
    return defined;
}

// Halves towards the taller step between two points until it is no taller than a pixel
// (the curve is continuous, only steep) or the interval is narrower than kJumpWidth with the
// step still tall (a jump). A place without a value found on the way is a gap, whose edges
// are found on both sides.
StandardPass::Jump StandardPass::findJump(Point left, Point right) {
    for (int n = 0; n < kMostHalvings; ++n) {
        if (view_.density * std::abs(right.Y - left.Y) <= kJoinPixels) return {false, left, right};
        if (right.x - left.x <= kJumpWidth) break;
        const double x = midX(left, right);
        if (!strictlyBetween(x, left, right)) break;
        const Point m = at(x);
        if (!m.defined) return {true, domainEdge(left, m), domainEdge(right, m)};
        if (std::abs(m.Y - left.Y) >= std::abs(right.Y - m.Y)) {
            right = m;
        } else {
            left = m;
        }
    }
    return {true, left, right};
}

// Where a continuous piece of the curve crosses an edge of the margin (edge -1 the upper,
// 1 the lower), from a point within the margin to one beyond that edge: a point of the curve
// within the margin and kCutTolerance of the edge, found by halving the x interval. It stays
// within the margin whatever the curve does in between.
Point StandardPass::cut(Point in, Point out, int edge) {
    const double edgeY = edge < 0 ? -kSampleMargin : bottom_;
    for (int n = 0; n < kMostHalvings && std::abs(in.Y - edgeY) > kCutTolerance; ++n) {
        const double x = midX(in, out);
        if (!strictlyBetween(x, in, out)) break;
        const Point m = at(x);
        (m.defined && side(m) == 0 ? in : out) = m;
    }
    return in;
}

// A point of the curve within the margin between two points beyond opposite edges of it,
// found by halving towards the crossing; nothing when there is none to be found.
std::optional<Point> StandardPass::pointWithin(Point a, Point b) {
    for (int n = 0; n < kMostHalvings; ++n) {
        const double x = midX(a, b);
        if (!strictlyBetween(x, a, b)) break;
        const Point m = at(x);
        if (!m.defined) break;
        const int s = side(m);
        if (s == 0) return m;
        (s == side(a) ? a : b) = m;
    }
    return std::nullopt;
}

// The first version's values of a curve at the columns of a view, kept for the next view.
class LegacyValues {
public:
    explicit LegacyValues(std::string_view coded)
        : formula_(coded), readsRows_(coded.find(formula::ch::Ln) != std::string_view::npos) {}

    void aim(const SampleView& view, bool afresh) {
        frame_ = frameOf(view);
        // Its logarithm of 0 is drawn at the area's lower edge, whose value depends on the
        // origin's row and the area's height.
        if (readsRows_ && (view.originY != originY_ || view.areaHeight != areaHeight_)) {
            afresh = true;
        }
        originY_ = view.originY;
        areaHeight_ = view.areaHeight;
        columns_.aim(-1 - std::int64_t(view.originX), static_cast<std::size_t>(view.areaWidth) + 2);
        if (afresh) columns_.clear();
    }

    // The value at a column of the view aimed at, or nothing where the evaluation fails.
    std::optional<double> at(int column) {
        const std::int64_t key = std::int64_t(column) - frame_.OriginX;
        ValueRing::Slot& s = columns_.slot(key);
        if (s.key != key) {
            const std::optional<formula::StoredReal> v =
                LegacyValue(formula_, column, frame_, boxes_);
            s.key = key;
            s.value = v ? Value{static_cast<double>(v->extended()), Undefined::None}
                        : Value{0.0, Undefined::Domain};
            ++evaluations;
        }
        if (!s.value.defined()) return std::nullopt;
        return s.value.value;
    }

    int evaluations = 0;

private:
    formula::CompiledFormula formula_;
    bool readsRows_;
    GraphFrame frame_;
    int originY_ = 0;
    int areaHeight_ = 0;
    ValueRing columns_;
    DroppedBoxes boxes_;
};

// One pass of a curve in the first version's arithmetic: a point a column, joined except
// across columns without a value, and in whole-number mode each step left open with its run
// starting a column back, as the tracer draws it. Its lines are cut at the margin where the
// joining segments cross it.
void legacyPass(LegacyValues& values, const SampleView& view, int sign, bool integerPart,
                std::vector<QPolygonF>& out, TraceSummary& summary) {
    Lines lines(out);
    const double bottom = view.areaHeight + kSampleMargin;
    const auto side = [&](double Y) { return Y < -kSampleMargin ? -1 : Y > bottom ? 1 : 0; };
    const auto segment = [&](double X0, double Y0, double X1, double Y1) {
        const int s0 = side(Y0);
        const int s1 = side(Y1);
        if (s0 != 0 && s0 == s1) {
            lines.end();
            return;
        }
        const auto along = [&](int edge) {
            const double t = ((edge < 0 ? -kSampleMargin : bottom) - Y0) / (Y1 - Y0);
            return QPointF(X0 + t * (X1 - X0), Y0 + t * (Y1 - Y0));
        };
        if (s0 != 0) {
            lines.end();
            const QPointF p = along(s0);
            lines.to(p.x(), std::clamp(p.y(), -kSampleMargin, bottom));
        } else {
            lines.to(X0, Y0);
        }
        if (s1 != 0) {
            const QPointF p = along(s1);
            lines.to(p.x(), std::clamp(p.y(), -kSampleMargin, bottom));
            lines.end();
        } else {
            lines.to(X1, Y1);
        }
    };
    bool havePrevious = false;
    double previousX = 0.0, previousY = 0.0, previousValue = 0.0;
    for (int c = -1; c <= view.areaWidth; ++c) {
        if (c >= 0) ++summary.samples;
        const std::optional<double> v = values.at(c);
        if (!v || !std::isfinite(*v)) {
            lines.end();
            havePrevious = false;
            continue;
        }
        double value = *v * sign;
        if (integerPart) value = std::floor(value);
        const double X = c + 0.5;
        const double Y = rowOf(view, value);
        if (havePrevious) {
            if (integerPart && value != previousValue) {
                lines.end();
                segment(previousX, Y, X, Y);
            } else {
                segment(previousX, previousY, X, Y);
            }
        }
        havePrevious = true;
        previousX = X;
        previousY = Y;
        previousValue = value;
    }
}

}  // namespace

SampleView sampleViewOf(const GraphFrame& frame, double density) {
    return {frame.AreaWidth, frame.AreaHeight, frame.OriginX, frame.OriginY,
            frame.UnitX,     frame.UnitY,      density};
}

struct CurveSampler::State {
    Curve curve;
    std::optional<StandardValues> standard;
    std::optional<LegacyValues> legacy;
    int evaluations = 0;
    // What the kept values were worked out for.
    bool kept = false;
    int unitX = 0;
    double density = 0.0;
};

CurveSampler::CurveSampler(const Curve& curve) : state_(std::make_unique<State>()) {
    state_->curve = curve;
    if (curve.arithmetic == formula::Arithmetic::Standard) {
        state_->standard.emplace(curve.coded);
    } else {
        state_->legacy.emplace(curve.coded);
    }
}

CurveSampler::~CurveSampler() = default;
CurveSampler::CurveSampler(CurveSampler&&) noexcept = default;
CurveSampler& CurveSampler::operator=(CurveSampler&&) noexcept = default;

bool CurveSampler::samples(const Curve& curve) const {
    const Curve& own = state_->curve;
    return own.coded == curve.coded && own.arithmetic == curve.arithmetic &&
           own.mirror == curve.mirror && own.integerPart == curve.integerPart;
}

int CurveSampler::evaluations() const {
    return state_->evaluations;
}

SampledCurve CurveSampler::sample(const SampleView& requested) {
    SampledCurve out;
    out.summary.finished = true;
    State& state = *state_;
    state.evaluations = 0;
    if (requested.unitX < 1 || requested.unitY < 1 || requested.areaWidth < 0 ||
        requested.areaHeight < 0) {
        return out;
    }
    SampleView view = requested;
    if (!(view.density > 0.0) || !std::isfinite(view.density)) view.density = 1.0;

    // The values hold for another view with the same x unit; a new x unit or density starts
    // afresh.
    const bool afresh = !state.kept || view.unitX != state.unitX || view.density != state.density;
    state.kept = true;
    state.unitX = view.unitX;
    state.density = view.density;

    const Curve& curve = state.curve;
    const int passes = curve.mirror ? 2 : 1;
    if (state.standard) {
        StandardValues& values = *state.standard;
        values.aim(view, afresh);
        values.evaluations = 0;
        for (int pass = 1; pass <= passes; ++pass) {
            StandardPass(values, view, pass > 1 ? -1 : 1, curve.integerPart, out.lines)
                .run(out.summary);
        }
        state.evaluations = values.evaluations;
    } else {
        LegacyValues& values = *state.legacy;
        values.aim(view, afresh);
        values.evaluations = 0;
        for (int pass = 1; pass <= passes; ++pass) {
            legacyPass(values, view, pass > 1 ? -1 : 1, curve.integerPart, out.lines, out.summary);
        }
        state.evaluations = values.evaluations;
    }
    return out;
}

SampledCurve sampleCurve(const Curve& curve, const SampleView& view) {
    CurveSampler sampler(curve);
    return sampler.sample(view);
}

namespace {

QPolygonF simplifiedLine(const QPolygonF& line, double tolerance) {
    const qsizetype count = line.size();
    if (count < 3) return line;
    std::vector<char> keep(std::size_t(count), 0);
    keep.front() = keep.back() = 1;
    // The pieces still to look at, first and last point, without recursion.
    std::vector<std::pair<qsizetype, qsizetype>> pieces{{0, count - 1}};
    const double limit = tolerance * tolerance;
    while (!pieces.empty()) {
        const auto [first, last] = pieces.back();
        pieces.pop_back();
        const QPointF a = line[first], b = line[last];
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double length = dx * dx + dy * dy;
        double farthest = -1.0;
        qsizetype at = -1;
        for (qsizetype i = first + 1; i < last; ++i) {
            const QPointF p = line[i];
            double distance;
            if (length == 0.0) {
                distance = (p.x() - a.x()) * (p.x() - a.x()) + (p.y() - a.y()) * (p.y() - a.y());
            } else {
                const double cross = (p.x() - a.x()) * dy - (p.y() - a.y()) * dx;
                distance = cross * cross / length;
            }
            if (distance > farthest) {
                farthest = distance;
                at = i;
            }
        }
        if (at >= 0 && farthest > limit) {
            keep[std::size_t(at)] = 1;
            pieces.push_back({first, at});
            pieces.push_back({at, last});
        }
    }
    QPolygonF kept;
    for (qsizetype i = 0; i < count; ++i) {
        if (keep[std::size_t(i)]) kept << line[i];
    }
    return kept;
}

}  // namespace

SampledCurve simplified(const SampledCurve& curve, double tolerance) {
    SampledCurve fewer;
    fewer.summary = curve.summary;
    fewer.lines.reserve(curve.lines.size());
    for (const QPolygonF& line : curve.lines)
        fewer.lines.push_back(simplifiedLine(line, tolerance));
    return fewer;
}

}  // namespace plotting
