// SPDX-License-Identifier: GPL-3.0-or-later

// What a long formula history costs the window, on Qt's offscreen platform.
//
// BM_Draw: one draw command in the shown window, from the click to the event loop having
// handled what the command left for it (the list's layout, the paint), with a history file of
// 0, 100,000 or 1,000,000 lines. `new:0` draws a formula the history already holds, `new:1` a
// formula it does not hold yet, which is appended and written. The figure that matters is the
// difference to the empty history.
// BM_DrawLongLine: the same with a history of two formulas and, between them, one line of
// `mb` megabytes, longer than any formula: the line stays in the file and out of the list.
// BM_StartUp: the window's construction (which loads the history), show and first paint.
// BM_PeakMemory: a child process starts the window with the history, draws a formula the
// history holds and a new one, and reports its peak resident memory (VmHWM).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "formula/notation.h"
#include "toolkit/application.h"
#include "toolkit/simple_combo.h"
#include "bench/first_paint.h"
#include "window/funcform.h"

namespace {

constexpr char kMemoryChild[] = "--history-memory-child";
constexpr char kPeakLine[] = "peak_rss_kb ";
constexpr int kDrawIterations = 3;

QString selfPath;

// A history file of `lines` different formulas, in code page 1256 with CR LF line ends as the
// program writes them; each line about as long as a formula a pupil types.
bool writeHistory(const QString& folder, int lines) {
    if (lines == 0) return true;
    const std::string head = formula::cp1256FromUtf8("س^2+");
    const std::string tail = formula::cp1256FromUtf8("*جا(س)ـ\r\n");
    std::string text;
    text.reserve(static_cast<size_t>(lines) * (head.size() + tail.size() + 7));
    for (int i = 0; i < lines; ++i) {
        text += head;
        text += std::to_string(i);
        text += tail;
    }
    QFile file(QDir(folder).filePath(QStringLiteral("func.yyy")));
    return file.open(QIODevice::WriteOnly) &&
           file.write(text.data(), qint64(text.size())) == qint64(text.size());
}

// A history file of two formulas with one line of `megabytes` between them, as a file from
// elsewhere may hold.
bool writeLongLineHistory(const QString& folder, int megabytes) {
    const std::string formula = formula::cp1256FromUtf8("س^2ـ\r\n");
    std::string text = formula;
    text.append(static_cast<size_t>(megabytes) << 20, '1');
    text += "\r\n";
    text += formula::cp1256FromUtf8("جتا(س)ـ\r\n");
    QFile file(QDir(folder).filePath(QStringLiteral("func.yyy")));
    return file.open(QIODevice::WriteOnly) &&
           file.write(text.data(), qint64(text.size())) == qint64(text.size());
}

// Hands the window's events to the event loop until nothing more is due: the list's delayed
// layout and the paint that a command asked for.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// The window in a folder of its own (its history and colours), with the user's settings kept
// in another, past its about panel.
class OpenWindow {
public:
    explicit OpenWindow(const QString& folder) : previous_(QDir::currentPath()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        QDir::setCurrent(folder);
        form_ = std::make_unique<window::TFuncForm>();
        form_->show();
        form_->resize(700, 560);
        settle();
        form_->OkBtnClick();
        settle();
        list_ = form_->findChild<toolkit::SimpleComboBox*>(QStringLiteral("FuncList1"));
    }
    ~OpenWindow() {
        form_.reset();
        QCoreApplication::processEvents();
        QDir::setCurrent(previous_);
    }

    void draw(const QString& formula) {
        list_->setText(formula);
        form_->DrawBtnClick();
        settle();
    }
    int shownItems() const { return list_->count(); }

private:
    QString previous_;
    QTemporaryDir settings_;
    std::unique_ptr<window::TFuncForm> form_;
    toolkit::SimpleComboBox* list_ = nullptr;
};

const QString kInHistory = QStringLiteral("جا(س)");

void BM_Draw(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const bool newFormula = state.range(1) != 0;
    QTemporaryDir folder;
    if (!writeHistory(folder.path(), lines)) {
        state.SkipWithError("the history file could not be written");
        return;
    }
    OpenWindow window(folder.path());
    // One draw before timing, as a pupil's first: afterwards the formula is in the history.
    window.draw(kInHistory);
    int next = 0;
    for (auto _ : state) {
        window.draw(newFormula ? QStringLiteral("س+%1").arg(++next) : kInHistory);
    }
    const int expected = lines + 1 + next;
    if (window.shownItems() != expected) {
        state.SkipWithError("the list does not show the history");
    }
}

void BM_DrawLongLine(benchmark::State& state) {
    QTemporaryDir folder;
    if (!writeLongLineHistory(folder.path(), static_cast<int>(state.range(0)))) {
        state.SkipWithError("the history file could not be written");
        return;
    }
    OpenWindow window(folder.path());
    window.draw(kInHistory);
    int next = 0;
    for (auto _ : state) window.draw(QStringLiteral("س+%1").arg(++next));
    // The two formulas, the first draw's and the timed ones; never the long line.
    if (window.shownItems() != 3 + next) state.SkipWithError("the list shows the long line");
}

void BM_StartUp(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    QTemporaryDir settings;
    if (!writeHistory(folder.path(), lines)) {
        state.SkipWithError("the history file could not be written");
        return;
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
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

// The child's peak resident memory in kilobytes, from its status; -1 when it is not there.
long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// The child of BM_PeakMemory: the window on the history in `folder`, two draws, its peak.
int runMemoryChild(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    toolkit::setUpArabicApplication(app);
    {
        OpenWindow window(QString::fromLocal8Bit(argv[2]));
        window.draw(kInHistory);
        window.draw(QStringLiteral("س+1"));
        window.draw(kInHistory);
    }
    std::printf("%s%ld\n", kPeakLine, peakResidentKb());
    std::fflush(stdout);
    std::_Exit(0);  // the measurement is done
}

void BM_PeakMemory(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    if (!writeHistory(folder.path(), lines)) {
        state.SkipWithError("the history file could not be written");
        return;
    }
    double peakMb = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(selfPath, {QLatin1String(kMemoryChild), folder.path()});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0) {
            state.SkipWithError("the memory child failed");
            break;
        }
        const QByteArray out = child.readAllStandardOutput();
        const qsizetype at = out.indexOf(kPeakLine);
        if (at < 0) {
            state.SkipWithError("the memory child said nothing of its peak");
            break;
        }
        peakMb += out.mid(at + qsizetype(std::strlen(kPeakLine))).trimmed().toDouble() / 1024.0;
    }
    state.counters["peak_rss_mb"] = benchmark::Counter(peakMb, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_Draw)
    ->ArgNames({"lines", "new"})
    ->ArgsProduct({{0, 100000, 1000000}, {0, 1}})
    ->Iterations(kDrawIterations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLongLine)
    ->ArgName("mb")
    ->Arg(50)
    ->Iterations(kDrawIterations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp)
    ->ArgName("lines")
    ->Arg(0)
    ->Arg(1000000)
    ->Iterations(kDrawIterations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)
    ->ArgName("lines")
    ->Arg(0)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kMemoryChild) == 0) return runMemoryChild(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    selfPath = QCoreApplication::applicationFilePath();
    toolkit::setUpArabicApplication(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
