// SPDX-License-Identifier: GPL-3.0-or-later

// The cost of a whole trace: DrawFunction with its drawing on both surfaces (window and
// picture), at the program's default units (40 pixels) with the origin in the middle of
// the area, one pass and two (the mirror image), at three area sizes. There is no window:
// the host neither pauses nor has input to handle, as at the fastest speed.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <array>
#include <string>

#include "formula/checker.h"
#include "formula/notation.h"
#include "formula/reporter.h"
#include "plotting/frame.h"
#include "plotting/surfaces.h"
#include "plotting/tracer.h"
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

// Arguments: formula index, area width, area height, passes.
void BM_Trace(benchmark::State& state) {
    const TracedFormula& f = kFormulas[static_cast<std::size_t>(state.range(0))];
    const int width = static_cast<int>(state.range(1));
    const int height = static_cast<int>(state.range(2));
    const auto passes = static_cast<unsigned>(state.range(3));

    plotting::GraphFrame frame;
    frame.AreaWidth = width;
    frame.AreaHeight = height;
    frame.OriginX = width / 2;
    frame.OriginY = height / 2;
    QImage windowImage(width, height, QImage::Format_RGB32);
    QImage pictureImage(width, height, QImage::Format_RGB32);
    windowImage.fill(frame.BackColor);
    pictureImage.fill(frame.BackColor);
    toolkit::Canvas windowCanvas(&windowImage);
    toolkit::Canvas pictureCanvas(&pictureImage);
    const plotting::Surfaces surfaces(windowCanvas, pictureCanvas);

    toolkit::SpinModel Countx(2, 1000, 5, frame.UnitX);
    toolkit::SpinModel CountY(2, 1000, 5, frame.UnitY);
    plotting::TraceOptions options;
    options.DrawSpeed = plotting::kFastestDrawSpeed;
    options.DrawCounterpart = passes == 2;
    formula::CollectingReporter reporter;
    NoWindowHost host;
    plotting::CurveTracer tracer(frame, options, surfaces, Countx, CountY, reporter, host);
    const std::string formula = coded(f.arabic);

    for (auto _ : state) {
        tracer.DrawFunction(formula, passes);
        benchmark::DoNotOptimize(windowImage.constBits());
    }
    if (tracer.samples().size() != passes * static_cast<std::size_t>(width + 1)) {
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
