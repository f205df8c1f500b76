// SPDX-License-Identifier: GPL-3.0-or-later

// The cost of a whole trace: DrawFunction with its drawing on both surfaces (window and
// picture), at the program's default units (40 pixels) with the origin in the middle of
// the area, one pass and two (the mirror image), at three area sizes. There is no window:
// the host neither pauses nor has input to handle, as at the fastest speed.
//
// Then the longest formulas a pupil can type, in both arithmetics, one pass at 1920 x 1080:
// many powers of a long exponent, which the first version's arithmetic raises by up to
// 46340 rounded multiplications each, powers whose exponent changes with the column, and
// powers of bases that change with it.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <array>
#include <string>
#include <utility>

#include "bench/formula_set.h"
#include "formula/checker.h"
#include "formula/notation.h"
#include "formula/reporter.h"
#include "plotting/drawing_session.h"
#include "plotting/frame.h"
#include "plotting/surfaces.h"
#include "plotting/tracer.h"
#include "scene/screen_scene.h"
#include "toolkit/canvas.h"
#include "toolkit/spin_model.h"

namespace {

struct TracedFormula {
    const char* arabic;  // typed, UTF-8
    const char* label;
};

constexpr std::array<TracedFormula, 3> kFormulas{{
    {"جـا(س)", "sin(x)"},
    {"2*س^2+3*س-1", "2*x^2+3*x-1"},
    {"جـا(2*س+1)*جتا(س\\3-(س-1)^2)+لـغ(جذر(س^2+(2*س-1)^2)+1)-3.75*س", "60-char"},
}};

std::string coded(const char* arabic) {
    formula::Text text = formula::cp1256FromUtf8(arabic);
    formula::correct(text);
    formula::CollectingReporter reporter;
    formula::Text out;
    formula::FindError(text, out, reporter);
    return out;
}

class NoWindowHost : public plotting::TraceHost {
public:
    void pause(std::chrono::microseconds) override {}
    void handleInput() override {}
};

// The same trace set-up for every benchmark: the area, its two surfaces and the tracer.
struct TraceSetUp {
    TraceSetUp(int width, int height, formula::Arithmetic arithmetic, unsigned passes)
        : windowImage(width, height, QImage::Format_RGB32),
          pictureImage(width, height, QImage::Format_RGB32),
          windowCanvas(&windowImage),
          pictureCanvas(&pictureImage),
          surfaces(windowCanvas, pictureCanvas),
          Countx(2, 1000, 5, frame.UnitX),
          CountY(2, 1000, 5, frame.UnitY),
          tracer(frame, options, surfaces, Countx, CountY, reporter, host) {
        frame.AreaWidth = width;
        frame.AreaHeight = height;
        frame.OriginX = width / 2;
        frame.OriginY = height / 2;
        windowImage.fill(frame.BackColor);
        pictureImage.fill(frame.BackColor);
        options.DrawSpeed = plotting::kFastestDrawSpeed;
        options.DrawCounterpart = passes == 2;
        options.arithmetic = arithmetic;
    }

    plotting::GraphFrame frame;
    QImage windowImage, pictureImage;
    toolkit::Canvas windowCanvas, pictureCanvas;
    plotting::Surfaces surfaces;
    toolkit::SpinModel Countx, CountY;
    plotting::TraceOptions options;
    formula::CollectingReporter reporter;
    NoWindowHost host;
    plotting::CurveTracer tracer;
};

// Arguments: formula index, area width, area height, passes.
void BM_Trace(benchmark::State& state) {
    const TracedFormula& f = kFormulas[static_cast<std::size_t>(state.range(0))];
    const int width = static_cast<int>(state.range(1));
    const int height = static_cast<int>(state.range(2));
    const auto passes = static_cast<unsigned>(state.range(3));
    TraceSetUp t(width, height, formula::Arithmetic::Standard, passes);
    const std::string formula = coded(f.arabic);

    for (auto _ : state) {
        t.tracer.DrawFunction(formula, passes);
        benchmark::DoNotOptimize(t.windowImage.constBits());
    }
    if (t.tracer.samples().size() != passes * static_cast<std::size_t>(width + 1)) {
        state.SkipWithError("the trace did not compute every column");
    }
    state.SetLabel(std::string(f.label) + " " + std::to_string(width) + "x" +
                   std::to_string(height) + " passes " + std::to_string(passes));
}

void traceArguments(benchmark::internal::Benchmark* b) {
    for (const auto& [w, h] : {std::pair{615, 473}, {1920, 1080}, {3840, 2160}}) {
        for (int formula = 0; formula < static_cast<int>(kFormulas.size()); ++formula) {
            for (int passes = 1; passes <= 2; ++passes) b->Args({formula, w, h, passes});
        }
    }
}

BENCHMARK(BM_Trace)->Apply(traceArguments)->Unit(benchmark::kMillisecond);

// piece written count times, joined by "+", then "+س".
std::string repeated(const std::string& piece, int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += piece + "+";
    return text + "س";
}

struct HeavyFormula {
    std::string arabic;  // typed, UTF-8
    std::string label;
};

// Nine powers to a constant exponent whose bases change with the column, each written with
// its own divisor so that no two share a base: ((س)\(25000)+(1))^(99999)+... (235
// characters). Near 1, a base takes up to 46340 multiplications.
std::string changingBases() {
    std::string text;
    for (int k = 0; k < 9; ++k) {
        text += "((س)\\(" + std::to_string(25000 + k) + ")+(1))^(99999)+";
    }
    return text + "س";
}

const std::array<HeavyFormula, 4>& heavyFormulas() {
    static const std::array<HeavyFormula, 4> formulas{{
        // 248 characters: every power has the same constant base and exponent.
        {repeated("1.0001^99999", 19), "19 x 1.0001^99999+س"},
        // 242 characters: .999^9^9 is .999^387420489, 46340 steps.
        {repeated(".999^9^9", 27), "27 x .999^9^9+س"},
        // 244 characters: the exponent changes with the column, the base does not; س^9 is
        // 46341 or more, so .999 is raised by 46340 steps, wherever |س| >= 3.3.
        {repeated(".999^س^9", 27), "27 x .999^س^9+س"},
        {changingBases(), "9 x ((س)\\(25000+k)+(1))^(99999)+س"},
    }};
    return formulas;
}

// Arguments: heavy formula index, arithmetic (0 standard, 1 legacy).
void BM_HeavyTrace(benchmark::State& state) {
    const HeavyFormula& f = heavyFormulas()[static_cast<std::size_t>(state.range(0))];
    const bool legacy = state.range(1) == 1;
    TraceSetUp t(1920, 1080, legacy ? formula::Arithmetic::Legacy : formula::Arithmetic::Standard,
                 1);
    formula::Text text = formula::cp1256FromUtf8(f.arabic);
    formula::correct(text);
    formula::CollectingReporter checker;
    std::string formula;
    if (formula::FindError(text, formula, checker)) {
        state.SkipWithError("the checker refused the formula");
        return;
    }
    for (auto _ : state) {
        t.tracer.DrawFunction(formula, 1);
        benchmark::DoNotOptimize(t.windowImage.constBits());
    }
    if (t.tracer.samples().size() != 1921) {
        state.SkipWithError("the trace did not compute every column");
    }
    state.SetLabel(f.label + (legacy ? " legacy" : " standard") + " 1920x1080");
}

BENCHMARK(BM_HeavyTrace)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

// The live graph: ten curves of the engine's formula set on the area, in the scene. A pan
// drags the origin a few pixels (alternately right and left) and lets go; a zoom zooms in
// and out by one wheel notch around the middle, alternately. Either is one redraw of the
// whole scene with all ten curves, into the image the drawing area shows: sampling what
// needs sampling, then painting the background, grid, axes, numbers, curves and legend.
class QuietHost : public plotting::SessionHost {
public:
    void pause(std::chrono::microseconds) override {}
    void handleInput() override {}
    void showStopButton(bool) override {}
    void showCountY(bool) override {}
    void setCursor(plotting::FrameCursor) override {}
    void showFormula(const std::string&) override {}
    void showHistory(const std::vector<std::string>&, const plotting::ItemsChange&,
                     const std::optional<std::string>&) override {}
    void holdControls(bool) override {}
    void areaPainted(const QRect&) override {}
    void sceneChanged(bool moving) override {
        if (screen) screen->changed(moving);
    }
    scene::ScreenScene* screen = nullptr;
};

constexpr int kRedrawCurves = 10;
constexpr int kPanPixels = 3;
constexpr double kWheelNotch = 1.25;

// Arguments: area width, height, 0 for a pan or 1 for a zoom, the curves' line width, and 0
// for the picture painted while the view moves or 1 for the one painted once it rests.
void BM_Redraw(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const bool zoom = state.range(2) == 1;
    const int lineWidth = static_cast<int>(state.range(3));
    const bool resting = state.range(4) == 1;
    // Drawing writes the history file into the current folder.
    QTemporaryDir folder;
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());

    QuietHost host;
    QImage start(width, height, QImage::Format_RGB32);
    start.fill(Qt::white);
    plotting::DrawingSession session(host, start);
    scene::ScreenScene screen(session);
    host.screen = &screen;
    const QSize area(width, height);
    session.start(area, formula::Arithmetic::Standard);
    session.fitWindowImage(area, Qt::white);
    screen.setView(area, 1.0);
    session.setLineWidth(lineWidth);
    for (int i = 0; i < kRedrawCurves; ++i) {
        const auto& f = bench::kFormulas[static_cast<std::size_t>(i) % bench::kFormulas.size()];
        session.draw(formula::cp1256FromUtf8(f.arabic), i == 0);
    }
    if (session.curves().size() != kRedrawCurves) state.SkipWithError("a curve was not drawn");
    benchmark::DoNotOptimize(screen.image().constBits());

    const QPoint middle(width / 2, height / 2);
    int step = 0;
    for (auto _ : state) {
        const bool forth = step++ % 2 == 0;
        if (zoom) {
            session.zoom(middle, forth ? kWheelNotch : 1 / kWheelNotch,
                         forth ? kWheelNotch : 1 / kWheelNotch);
        } else {
            const plotting::GraphFrame& frame = session.frame();
            session.mousePressed(frame.OriginX, frame.OriginY);
            session.mouseMoved(frame.OriginX + (forth ? kPanPixels : -kPanPixels), frame.OriginY);
        }
        // While the view moves; or once it has come to rest (the release of a drag, the
        // settling after a wheel turn).
        if (resting) {
            if (!zoom) session.mouseReleased();
            screen.settle();
        }
        benchmark::DoNotOptimize(screen.image().constBits());
        if (!zoom && !resting) session.mouseReleased();
    }
    QDir::setCurrent(before);
    state.SetLabel(std::string("redraw 10 curves ") + std::to_string(width) + "x" +
                   std::to_string(height) +
                   (lineWidth > 1 ? " width " + std::to_string(lineWidth) : "") +
                   (resting ? " at rest" : "") + (zoom ? " zoom" : " pan"));
}

void redrawArguments(benchmark::internal::Benchmark* b) {
    for (const auto& [w, h] : {std::pair{1920, 1080}, {3840, 2160}}) {
        for (int zoom = 0; zoom <= 1; ++zoom) {
            b->Args({w, h, zoom, 1, 0});
            b->Args({w, h, zoom, 3, 0});
            b->Args({w, h, zoom, 3, 1});
        }
    }
}

BENCHMARK(BM_Redraw)->Apply(redrawArguments)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The canvas paints on plain images; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
