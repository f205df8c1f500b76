// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up of the window to its first paint, on Qt's offscreen platform.
//
// BM_ProcessToFirstPaint is what a user waits for: it starts this program again as a child
// that does what the plotter's main does (application, Arabic set-up, the window, show) and
// ends the moment the window's first paint has been done; the time runs from the start of
// the child to its end, loading of the libraries included. BM_WindowToFirstPaint is the
// window's own part, in this process: construction, show and first paint.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "toolkit/application.h"
#include "window/funcform.h"

namespace {

constexpr char kChildOption[] = "--first-paint-child";

// Waits until `window` has received its first paint event and the paint has been done
// (the event filter sees the event before the window paints; processEvents returns after).
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }

    void wait() {
        while (!painted_) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint) painted_ = true;
        return false;
    }

private:
    QWidget* window_;
    bool painted_ = false;
};

// The child: the plotter's start-up up to its first paint, then an immediate exit.
int runChild(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    toolkit::setUpArabicApplication(app);
    window::TFuncForm form;
    FirstPaint firstPaint(&form);
    form.show();
    firstPaint.wait();
    std::_Exit(0);  // no teardown: the start-up is over
}

std::string selfPath;

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

void BM_ProcessToFirstPaint(benchmark::State& state) {
    // The window reads its settings file from the current folder: an empty one.
    QTemporaryDir folder;
    double childCpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(folder.path().toLocal8Bit().constData()) != 0) std::_Exit(3);
            char* args[] = {selfPath.data(), const_cast<char*>(kChildOption), nullptr};
            execv(selfPath.c_str(), args);
            std::_Exit(4);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        const auto end = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the start-up child failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        childCpu += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    // The child's own processor time, which a busy machine does not inflate.
    state.counters["child_cpu_ms"] =
        benchmark::Counter(childCpu * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_WindowToFirstPaint(benchmark::State& state) {
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    for (auto _ : state) {
        auto form = std::make_unique<window::TFuncForm>();
        FirstPaint firstPaint(form.get());
        form->show();
        firstPaint.wait();
        state.PauseTiming();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    QDir::setCurrent(previous);
}

BENCHMARK(BM_ProcessToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WindowToFirstPaint)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kChildOption) == 0) return runChild(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Absolute, since the child starts in another folder.
    selfPath = QCoreApplication::applicationFilePath().toStdString();
    toolkit::setUpArabicApplication(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
