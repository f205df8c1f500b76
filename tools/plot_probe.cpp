// SPDX-License-Identifier: GPL-3.0-or-later

// plot-probe: runs one trace without a window and saves both drawing surfaces.
//
//   plot-probe --area WxH --origin X,Y --units UX,UY [--mirror] [--integer]
//              [--line RRGGBB] [--back RRGGBB] [--arithmetic standard|legacy]
//              FORMULA OUT-PREFIX
//
// Clears both surfaces (each the size of the area) with the background colour, paints the
// frame, checks FORMULA (UTF-8, corrected and checked as the draw command does) and, when
// the check found nothing, traces it at the fastest speed, once or with --mirror twice.
// Writes OUT-PREFIX.window.bmp and OUT-PREFIX.picture.bmp (24-bit) and prints every error
// box, one per line in UTF-8: the checker's first, then the trace's (the legacy arithmetic's
// division-by-zero boxes), then the line the window shows under a curve with gaps (standard
// arithmetic, the default), if any. Exits 0 when it ran,
// whether or not the formula was refused; 2 for bad arguments, 1 when a file could not be
// written.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "formula/checker.h"
#include "formula/notation.h"
#include "formula/reporter.h"
#include "plotting/frame.h"
#include "plotting/frame_lines.h"
#include "plotting/surfaces.h"
#include "plotting/tracer.h"
#include "toolkit/canvas.h"
#include "toolkit/codepage.h"
#include "toolkit/spin_model.h"

namespace {

constexpr int kLargestArea = 10000;
constexpr int kLargestCoordinate = 1000000;
constexpr int kLargestUnit = 100000;

struct Arguments {
    int width = 0, height = 0;
    int originX = 0, originY = 0;
    int unitX = 0, unitY = 0;
    bool mirror = false;
    bool integer = false;
    formula::Arithmetic arithmetic = formula::Arithmetic::Standard;
    QColor line = QColor(255, 255, 0);
    QColor back = QColor(0, 0, 255);
    std::string formula;
    std::string prefix;
};

// A plain decimal integer in [low, high], and nothing else.
std::optional<int> parseInt(const std::string& text, int low, int high) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || text[0] == ' ' || v < low || v > high) return std::nullopt;
    return static_cast<int>(v);
}

// "A<sep>B" as two integers in [low, high].
bool parsePair(const std::string& text, char separator, int low, int high, int& a, int& b) {
    const std::size_t at = text.find(separator);
    if (at == std::string::npos) return false;
    const auto first = parseInt(text.substr(0, at), low, high);
    const auto second = parseInt(text.substr(at + 1), low, high);
    if (!first || !second) return false;
    a = *first;
    b = *second;
    return true;
}

std::optional<QColor> parseColor(const std::string& text) {
    if (text.size() != 6) return std::nullopt;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    const unsigned long v = std::strtoul(text.c_str(), nullptr, 16);
    return QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
}

std::optional<Arguments> parseArguments(int argc, char** argv) {
    Arguments args;
    bool area = false, origin = false, units = false;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg.rfind("--", 0) != 0) {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--mirror") {
            args.mirror = true;
        } else if (arg == "--integer") {
            args.integer = true;
        } else {
            if (i + 1 >= argc) return std::nullopt;
            const std::string value = argv[++i];
            if (arg == "--area") {
                area = parsePair(value, 'x', 1, kLargestArea, args.width, args.height);
                if (!area) return std::nullopt;
            } else if (arg == "--origin") {
                origin = parsePair(value, ',', -kLargestCoordinate, kLargestCoordinate,
                                   args.originX, args.originY);
                if (!origin) return std::nullopt;
            } else if (arg == "--units") {
                units = parsePair(value, ',', 2, kLargestUnit, args.unitX, args.unitY);
                if (!units) return std::nullopt;
            } else if (arg == "--arithmetic") {
                if (value == "standard") {
                    args.arithmetic = formula::Arithmetic::Standard;
                } else if (value == "legacy") {
                    args.arithmetic = formula::Arithmetic::Legacy;
                } else {
                    return std::nullopt;
                }
            } else if (arg == "--line" || arg == "--back") {
                const auto color = parseColor(value);
                if (!color) return std::nullopt;
                (arg == "--line" ? args.line : args.back) = *color;
            } else {
                return std::nullopt;
            }
        }
    }
    if (!area || !origin || !units || positional.size() != 2 || positional[1].empty()) {
        return std::nullopt;
    }
    args.formula = positional[0];
    args.prefix = positional[1];
    return args;
}

// Saves through a temporary file, so a failed write leaves nothing half written.
bool saveBmp(const QImage& image, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "bmp").write(image)) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The trace runs at the fastest speed and there is no window to hand input to.
class NoWindowHost : public plotting::TraceHost {
public:
    void pause(std::chrono::microseconds) override {}
    void handleInput() override {}
};

int usage() {
    std::cerr << "usage: plot-probe --area WxH --origin X,Y --units UX,UY [--mirror] [--integer]\n"
                 "                  [--line RRGGBB] [--back RRGGBB] [--arithmetic standard|legacy]\n"
                 "                  FORMULA OUT-PREFIX\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> parsed = parseArguments(argc, argv);
    if (!parsed) return usage();
    const Arguments& args = *parsed;

    plotting::GraphFrame frame;
    frame.AreaWidth = args.width;
    frame.AreaHeight = args.height;
    frame.OriginX = args.originX;
    frame.OriginY = args.originY;
    frame.UnitX = args.unitX;
    frame.UnitY = args.unitY;
    frame.EqualUnits = args.unitX == args.unitY;
    frame.LineColor = args.line;
    frame.BackColor = args.back;

    QImage windowImage(args.width, args.height, QImage::Format_RGB32);
    QImage pictureImage(args.width, args.height, QImage::Format_RGB32);
    if (windowImage.isNull() || pictureImage.isNull()) {
        std::cerr << "plot-probe: the area is too large\n";
        return 2;
    }
    toolkit::Canvas windowCanvas(&windowImage);
    toolkit::Canvas pictureCanvas(&pictureImage);
    const plotting::Surfaces surfaces(windowCanvas, pictureCanvas);

    // Clear as the draw command does; the brush keeps the background colour afterwards.
    surfaces.both([&](toolkit::Canvas& c) {
        c.setBrushColor(frame.BackColor);
        c.fillRect(0, 0, frame.AreaWidth, frame.AreaHeight);
    });
    plotting::DrawLines(frame, surfaces);

    toolkit::CodePageBoundary boundary;
    formula::Text corrected = boundary.encode(QString::fromUtf8(args.formula));
    formula::correct(corrected);
    if (!corrected.empty() && corrected.back() == formula::ch::Tatweel) corrected.pop_back();
    formula::CollectingReporter checkReporter;
    formula::Text coded;
    formula::FindError(corrected, coded, checkReporter);

    formula::CollectingReporter traceReporter;
    QString note;
    if (!checkReporter.FormulaError) {
        toolkit::SpinModel Countx(2, kLargestUnit, 5, args.unitX);
        toolkit::SpinModel CountY(2, kLargestUnit, 5, args.unitY);
        plotting::TraceOptions options;
        options.IntegerPartOnly = args.integer;
        options.DrawCounterpart = args.mirror;
        options.DrawSpeed = plotting::kFastestDrawSpeed;
        options.arithmetic = args.arithmetic;
        NoWindowHost host;
        plotting::CurveTracer tracer(frame, options, surfaces, Countx, CountY, traceReporter, host);
        tracer.DrawFunction(coded, args.mirror ? 2 : 1);
        note = plotting::UndefinedNote(tracer.summary());
    }

    for (const auto* reporter : {&checkReporter, &traceReporter}) {
        for (const std::string& box : reporter->boxes) {
            std::cout << boundary.decode(box).toStdString() << '\n';
        }
    }
    if (!note.isEmpty()) std::cout << note.toStdString() << '\n';
    std::cout.flush();

    const QString prefix = QString::fromLocal8Bit(args.prefix.c_str());
    bool written = true;
    for (const auto& [image, suffix] :
         {std::pair{&windowImage, ".window.bmp"}, std::pair{&pictureImage, ".picture.bmp"}}) {
        if (!saveBmp(*image, prefix + QLatin1String(suffix))) {
            std::cerr << "plot-probe: cannot write " << args.prefix << suffix << '\n';
            written = false;
        }
    }
    return written && std::cout ? 0 : 1;
}
