// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up of the window to its first paint, on Qt's offscreen platform.
//
// BM_StartupPair is what a user waits for, against its floor. Each iteration starts three
// programs, one after the other: the plotter itself (`zulvano --self-test`, which opens its
// window and, the moment the window's first paint has been done, prints one line and ends),
// the bare window (bare_window.cpp: an empty Qt widget of the same size, which does the
// same) and, as a second yardstick, the bare window showing one Arabic word (--text), the
// least a window with text pays. The time runs from the start of a program, loading of the
// libraries included, to its line reaching this process; the program is stopped there and
// its processor time (all its threads, which a busy machine does not inflate) read, so that
// what it does after the paint, ending, is counted for none. Which starts first turns from
// one iteration to the next, so that a slow spell of a shared machine falls on all alike,
// and the ratio of the plotter to the bare window is taken per iteration. Run it with
// --benchmark_repetitions=N and one iteration per repetition: each repetition is one pair
// (tools/bench does so and prints the median and the spread of the pairs).
//
// BM_WindowToFirstPaint is the window's own part, in this process: construction, show and
// first paint, the libraries being loaded already.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "toolkit/application.h"
#include "bench/first_paint.h"
#include "window/funcform.h"

extern char** environ;

namespace {

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// One start of a program to its first paint.
struct StartUp {
    double wallMs = 0;
    double cpuMs = 0;
    // The window's size as the program printed it ("W x H").
    QString size;
};

// Starts one of the two programs in an empty folder of its own, with an empty settings
// folder and the offscreen platform, and waits for its end. Nothing when it failed; what it
// printed then goes to standard error.
class Starter {
public:
    Starter(std::string program, std::vector<std::string> arguments)
        : program_(std::move(program)), arguments_(std::move(arguments)) {
        QDir(folder_.path()).mkdir(QStringLiteral("run"));
        QDir(folder_.path()).mkdir(QStringLiteral("config"));
        QDir(folder_.path()).mkdir(QStringLiteral("runtime"));
        QFile::setPermissions(folder_.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name != "QT_QPA_PLATFORM" && name != "XDG_CONFIG_HOME" &&
                name != "XDG_RUNTIME_DIR") {
                environment_.push_back(entry);
            }
        }
        environment_.push_back("QT_QPA_PLATFORM=offscreen");
        environment_.push_back("XDG_CONFIG_HOME=" + path("config"));
        environment_.push_back("XDG_RUNTIME_DIR=" + path("runtime"));
    }

    std::optional<StartUp> run() const {
        std::vector<char*> argv{const_cast<char*>(program_.c_str())};
        for (const std::string& a : arguments_) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : environment_) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        // The program's standard output comes through a pipe: its one line says the window
        // has been painted.
        int output[2];
        if (pipe2(output, O_CLOEXEC) != 0) return std::nullopt;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, path("run").c_str());
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, path("errors.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        const int spawned =
            posix_spawn(&child, program_.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        if (spawned != 0) {
            close(output[0]);
            return std::nullopt;
        }
        clockid_t childClock{};
        const bool clocked = clock_getcpuclockid(child, &childClock) == 0;

        // Up to the end of the first line: the paint is done. The program is stopped there
        // and its processor time read, so that neither its teardown nor its exit is counted.
        std::string printed;
        std::optional<std::chrono::steady_clock::time_point> painted;
        std::optional<double> cpuMs;
        int status = 0;
        rusage usage{};
        bool ended = false;
        char buffer[256];
        ssize_t got = 0;
        while ((got = read(output[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
            if (got < 0) continue;
            printed.append(buffer, std::size_t(got));
            if (painted || printed.find('\n') == std::string::npos) continue;
            painted = std::chrono::steady_clock::now();
            int stopped = 0;
            if (clocked && kill(child, SIGSTOP) == 0 &&
                wait4(child, &stopped, WUNTRACED, &usage) == child) {
                timespec cpu{};
                if (!WIFSTOPPED(stopped)) {
                    ended = true;  // it ended before the signal came
                    status = stopped;
                } else if (clock_gettime(childClock, &cpu) == 0) {
                    cpuMs = double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) * 1e-6;
                }
            }
            if (!ended) kill(child, SIGCONT);
        }
        close(output[0]);
        if (!ended) {
            while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
            }
        }
        // Not stopped in time: its whole processor time, a little more.
        if (painted && !cpuMs) cpuMs = (seconds(usage.ru_utime) + seconds(usage.ru_stime)) * 1e3;

        const QString text = QString::fromStdString(printed);
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("the window is shown, (\\d+ x \\d+)")).match(text);
        if (!painted || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !size.hasMatch()) {
            QFile errors(QString::fromStdString(path("errors.txt")));
            errors.open(QIODevice::ReadOnly);
            std::fprintf(stderr, "%s failed:\n%s%s", program_.c_str(), qPrintable(text),
                         errors.readAll().constData());
            return std::nullopt;
        }
        return StartUp{std::chrono::duration<double, std::milli>(*painted - start).count(), *cpuMs,
                       size.captured(1)};
    }

private:
    std::string path(const char* name) const {
        return folder_.filePath(QLatin1String(name)).toStdString();
    }

    std::string program_;
    std::vector<std::string> arguments_;
    QTemporaryDir folder_;
    std::vector<std::string> environment_;
};

void BM_StartupPair(benchmark::State& state) {
    static const Starter plotter(ZULVANO_PROGRAM, {"--self-test"});
    static const Starter bare(ZULVANO_BARE_WINDOW, {});
    // Not the floor, a second yardstick: the bare window with one Arabic word in it.
    static const Starter text(ZULVANO_BARE_WINDOW, {"--text"});
    // Once, unmeasured, so that the first pair does not pay for reading the files from disk.
    static const bool warm = plotter.run() && bare.run() && text.run();
    if (!warm) {
        state.SkipWithError("a start-up program failed");
        return;
    }
    static int pairs = 0;
    StartUp ours;
    StartUp floor;
    StartUp worded;
    for (auto _ : state) {
        // The three start in turn, each first in one of three pairs, so that a slow spell of
        // a shared machine falls on all alike.
        const Starter* order[] = {&plotter, &bare, &text};
        std::rotate(order, order + pairs++ % 3, order + 3);
        std::optional<StartUp> got[3];
        for (int i = 0; i < 3; ++i) {
            got[i] = order[i]->run();
            if (!got[i]) {
                state.SkipWithError("a start-up program failed");
                return;
            }
        }
        for (int i = 0; i < 3; ++i) {
            (order[i] == &plotter ? ours : order[i] == &bare ? floor : worded) = *got[i];
        }
        if (ours.size != floor.size || worded.size != floor.size) {
            state.SkipWithError(("the windows differ in size: " + ours.size + " against " +
                                 floor.size + " and " + worded.size).toStdString().c_str());
            return;
        }
        state.SetIterationTime(ours.wallMs / 1e3);
    }
    // With one iteration, the figures of one run of each.
    state.counters["plotter_wall_ms"] = ours.wallMs;
    state.counters["plotter_cpu_ms"] = ours.cpuMs;
    state.counters["bare_wall_ms"] = floor.wallMs;
    state.counters["bare_cpu_ms"] = floor.cpuMs;
    state.counters["text_wall_ms"] = worded.wallMs;
    state.counters["text_cpu_ms"] = worded.cpuMs;
    state.counters["wall_ratio"] = ours.wallMs / floor.wallMs;
    state.counters["cpu_ratio"] = ours.cpuMs / floor.cpuMs;
    state.counters["text_wall_ratio"] = ours.wallMs / worded.wallMs;
    state.counters["text_cpu_ratio"] = ours.cpuMs / worded.cpuMs;
    state.SetLabel(ours.size.toStdString());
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

BENCHMARK(BM_StartupPair)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WindowToFirstPaint)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    toolkit::setUpArabicApplication(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
