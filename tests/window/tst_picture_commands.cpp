// SPDX-License-Identifier: GPL-3.0-or-later

// The picture commands of the file menu: open, save (and save as), print.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include "form_fixture.h"
#include "plotting/drawing_area.h"
#include "plotting/drawing_session.h"
#include "plotting/frame_lines.h"
#include "tests/support/error_texts.h"
#include "tests/support/file_contents.h"
#include "tests/support/file_faults.h"
#include "toolkit/application.h"
#include "toolkit/canvas.h"
#include "toolkit/color_grid.h"
#include "toolkit/error.h"
#include "toolkit/file_access.h"
#include "toolkit/picture_print.h"
#include "toolkit/picture_view.h"
#include "toolkit/simple_combo.h"

using toolkit::DialogResult;
using toolkit::MessageButtons;
using toolkit::MessageIcon;
using toolkit::MessageRequest;
using window::TFuncForm;

using file_contents::contentOf;
using file_contents::writeFile;

namespace {

const QString kRetry = QStringLiteral("خطأ أثناء التخزين! هل أعيد المحاولة؟");
const QString kNotValid = QStringLiteral("ملف الصورة تالف أو ناقص");

// The box for a file name whose extension no reader knows.
QString unknownExtension(const char* extension) {
    return QStringLiteral("نوع ملف الصورة غير معروف (") +
           toolkit::isolatedPath(QString::fromLatin1(extension)) + QLatin1Char(')');
}

QString missingText(const QString& name) {
    return QStringLiteral("ـ  ") + toolkit::isolatedPath(name) + QStringLiteral(" ملف غير موجود");
}

// The window past its about panel.
TFuncForm& workingWindow(FormFixture& f) {
    TFuncForm& form = f.createAndShow();
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    return form;
}

void runCommand(FormFixture& f, const char* action) {
    QAction* command = f.find<QAction>(action);
    QVERIFY2(command, action);
    command->trigger();
}

toolkit::PictureView& view(FormFixture& f) {
    return *f.find<toolkit::PictureView>("funcimg1");
}

// The image's pixels as 32-bit RGB, without the colour space a file may name (images
// compare equal only in the same colour space).
QImage rgb32(const QImage& image) {
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    pixels.setColorSpace(QColorSpace());
    return pixels;
}

// What funcimg1 holds, and what the window canvas over it shows.
QImage pictureOf(FormFixture& f) {
    return rgb32(view(f).picture());
}
QImage windowCanvasOf(FormFixture& f) {
    // The images the area would paint now (without painting: this may run in a child
    // process, where Qt's painting threads are gone).
    if (view(f).beforePaint) view(f).beforePaint();
    return view(f).overlay() ? rgb32(*view(f).overlay()) : QImage();
}

// The sine of the start, traced with clearing: the frame is on both surfaces afterwards
// and the brush is in the background colour.
void drawStartCurve(FormFixture& f) {
    f.form->DrawBtnClick();
    QVERIFY(f.dialogs.messages.isEmpty());
}

enum class Surface { Window, Picture };

// The image with the frame painted over it once more, in the not-XOR mode, as it is painted
// on the given surface (the origin marker is larger on the window's): this takes off a frame
// the image shows, or paints one on an image without. The marker is filled with the
// background colour, the brush a clearing draw leaves.
QImage withFrameToggled(const QImage& image, const plotting::GraphFrame& frame,
                        Surface surface = Surface::Picture) {
    QImage target = rgb32(image);
    QImage other(target.size(), QImage::Format_RGB32);
    toolkit::Canvas onTarget(&target);
    toolkit::Canvas onOther(&other);
    onTarget.setBrushColor(frame.BackColor);
    onOther.setBrushColor(frame.BackColor);
    if (surface == Surface::Picture) {
        plotting::DrawLines(frame, plotting::Surfaces(onOther, onTarget));
    } else {
        plotting::DrawLines(frame, plotting::Surfaces(onTarget, onOther));
    }
    return target;
}

// A picture of stripes and a gradient, so that any pixel out of place shows.
QImage testPicture(QSize size, QImage::Format format = QImage::Format_RGB32) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            picture.setPixel(x, y, qRgb((x * 7) & 0xff, (y * 5) & 0xff, ((x + y) % 3) * 120));
        }
    }
    return format == QImage::Format_RGB32 ? picture : picture.convertToFormat(format);
}

QByteArray encoded(const QImage& picture, const char* format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(picture) ? buffer.data() : QByteArray();
}

void patch32(QByteArray& bytes, int at, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// Every file (not folder) below the current folder, by its relative path, but for the
// formula history and the colour settings that the window keeps there.
QStringList filesBelow() {
    const QDir folder = QDir::current();
    QStringList files;
    QDirIterator it(folder.path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = folder.relativeFilePath(it.next());
        if (file != QLatin1String("func.yyy") && file != QLatin1String("colors.yyy")) {
            files << file;
        }
    }
    files.sort();
    return files;
}

QString describe(const MessageRequest& m) {
    return QStringLiteral("%1 | %2 | icon %3 | buttons %4")
        .arg(m.title, m.text)
        .arg(static_cast<int>(m.icon))
        .arg(static_cast<int>(m.buttons));
}

QString standardBox(const QString& text) {
    return describe({QString::fromUtf8(toolkit::ErrorCaption), text, MessageIcon::Error,
                     MessageButtons::Ok});
}

QString errorDialog(const QString& text, MessageButtons buttons = MessageButtons::Ok) {
    return describe({QString::fromUtf8(toolkit::ErrorCaption), text, MessageIcon::Error, buttons});
}

QStringList described(const QList<MessageRequest>& messages) {
    QStringList out;
    for (const MessageRequest& m : messages) out << describe(m);
    return out;
}

// Runs the work in a child process whose files may grow to `limit` bytes at most, and
// returns what it reported.
QString inChildWithFileLimit(qint64 limit, const std::function<QString()>& work) {
    int channel[2];
    if (pipe(channel) != 0) return QStringLiteral("<no pipe>");
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit bound{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        const QByteArray report =
            setrlimit(RLIMIT_FSIZE, &bound) == 0 ? work().toUtf8() : QByteArray("<no limit>");
        const ssize_t written = write(channel[1], report.constData(), report.size());
        _exit(written == report.size() ? 0 : 1);
    }
    close(channel[1]);
    QByteArray report;
    char chunk[4096];
    ssize_t got;
    while ((got = read(channel[0], chunk, sizeof chunk)) > 0) report.append(chunk, got);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return QStringLiteral("<child ended with status %1>").arg(status);
    }
    return QString::fromUtf8(report);
}

// The bits-per-pixel field of a BMP file's info header.
int bmpBitsPerPixel(const QByteArray& file) {
    return file.size() < 30 ? -1 : qFromLittleEndian<quint16>(file.constData() + 28);
}

// The size of an uncompressed BMP file with a 40-byte info header: the headers, 4 bytes
// for each colour of its table, and the rows, each padded to a multiple of 4 bytes.
qint64 bmpFileSize(QSize size, int bits, int colours) {
    const qint64 rowBytes = (static_cast<qint64>(size.width()) * bits + 31) / 32 * 4;
    return 14 + 40 + 4LL * colours + rowBytes * size.height();
}

// The 16 colours of the colour grid, the title picture's table.
QList<QRgb> gridColours() {
    QList<QRgb> colours;
    for (int i = 0; i < 16; ++i) colours << toolkit::ColorGrid::cellColor(i).rgb();
    return colours;
}

// A BMP file of a picture in stripes of every colour of the table, written by Qt's writer
// (4 bits a pixel for up to 16 colours, 8 for more).
QByteArray indexedBmp(QSize size, const QList<QRgb>& table) {
    QImage picture(size, QImage::Format_Indexed8);
    picture.setColorTable(table);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            picture.setPixel(x, y, static_cast<uint>((x / 7 + y / 5) % table.size()));
        }
    }
    return encoded(picture, "bmp");
}

// Files that are written as the real ones are, but whose every write raises what the
// given function throws instead, as a write can when memory runs out.
class RaisingFileAccess final : public toolkit::FileAccess {
public:
    explicit RaisingFileAccess(std::function<void()> raise) : raise_(std::move(raise)) {}

    std::unique_ptr<toolkit::SaveFile> saveFile(const QString& path) override {
        return std::make_unique<RaisingSaveFile>(toolkit::qtFileAccess().saveFile(path), raise_);
    }
    std::unique_ptr<toolkit::ReadFile> readFile(const QString& path) override {
        return toolkit::qtFileAccess().readFile(path);
    }
    std::unique_ptr<toolkit::SaveFile> saveOwnFile(const QString& path) override {
        return std::make_unique<RaisingSaveFile>(toolkit::qtFileAccess().saveOwnFile(path), raise_);
    }
    std::unique_ptr<toolkit::ReadFile> readOwnFile(const QString& path) override {
        return toolkit::qtFileAccess().readOwnFile(path);
    }
    toolkit::PathKind pathKind(const QString& path) override {
        return toolkit::qtFileAccess().pathKind(path);
    }

private:
    class RaisingSaveFile final : public toolkit::SaveFile {
    public:
        RaisingSaveFile(std::unique_ptr<toolkit::SaveFile> real, const std::function<void()>& raise)
            : real_(std::move(real)), raise_(raise) {}
        bool open() override { return real_->open(); }
        qint64 write(const char* data, qint64 size) override {
            raise_();
            return real_->write(data, size);
        }
        bool flush() override { return real_->flush(); }
        bool commit() override { return real_->commit(); }
        void cancelWriting() override { real_->cancelWriting(); }
        bool isOpen() const override { return real_->isOpen(); }
        int systemError() const override { return real_->systemError(); }
        QString errorString() const override { return real_->errorString(); }

    private:
        std::unique_ptr<toolkit::SaveFile> real_;
        const std::function<void()>& raise_;
    };

    std::function<void()> raise_;
};

}  // namespace

class TestPictureCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplicationForTests(); }

    void dialogSettings_data();
    void dialogSettings();
    void dialogsProposeTheLastName_data();
    void dialogsProposeTheLastName();

    void openReplacesThePicture_data();
    void openReplacesThePicture();
    void openMissingFile_data();
    void openMissingFile();
    void openUnreadableFile_data();
    void openUnreadableFile();

    void saveWritesThePictureWithoutFrame_data();
    void saveWritesThePictureWithoutFrame();
    void saveAsIsTheSaveCommand();
    void saveRightAfterStart();
    void saveAfterADragBeforeTheFirstDraw();
    void savedPictureOpensWithOneFrame();
    void openedPictureSavesBackUnchanged_data();
    void openedPictureSavesBackUnchanged();
    void saveRetry_data();
    void saveRetry();
    void saveOntoAFolder();
    void failedSaveKeepsTheEarlierFile_data();
    void failedSaveKeepsTheEarlierFile();
    void saveWithEachFileOperationFailing_data();
    void saveWithEachFileOperationFailing();
    void saveKeepsTheColourDepth_data();
    void saveKeepsTheColourDepth();
    void saveRetriesOnlyFileErrors_data();
    void saveRetriesOnlyFileErrors();

    void print_data();
    void print();
    void printTurnsThePageForEachPicture();
    void actualSizeSetting_data();
    void actualSizeSetting();
};

// ---- The dialogs ----

void TestPictureCommands::dialogSettings_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("open") << "OpenM"
                          << "ملفات رسم *.bmp|*.BMP|كل الملفات *.*|*.*"
                          << "*.bmp";
    QTest::newRow("save") << "SaveM"
                          << "ملفات رسم *.bmp|*.BMP|صور PNG *.png|*.PNG"
                          << "functry";
    QTest::newRow("save as") << "SaveAsM"
                             << "ملفات رسم *.bmp|*.BMP|صور PNG *.png|*.PNG"
                             << "functry";
}

// Each dialog's settings; cancelling it ends the command with nothing changed.
void TestPictureCommands::dialogSettings() {
    QFETCH(QString, command);
    QFETCH(QString, filter);
    QFETCH(QString, fileName);
    FormFixture f;
    workingWindow(f);
    drawStartCurve(f);
    const QImage picture = pictureOf(f);
    const QImage window = windowCanvasOf(f);

    runCommand(f, qPrintable(command));

    const bool open = command == QLatin1String("OpenM");
    const QList<toolkit::FileRequest>& asked = open ? f.dialogs.openRequests : f.dialogs.saveRequests;
    QCOMPARE(asked.size(), 1);
    QCOMPARE((open ? f.dialogs.saveRequests : f.dialogs.openRequests).size(), 0);
    QCOMPARE(asked[0].filter, filter);
    QCOMPARE(asked[0].defaultExtension, QStringLiteral("BMP"));
    QCOMPARE(asked[0].fileName, fileName);
    QCOMPARE(asked[0].initialFolder, f.form->flags().FilePrefix);
    QCOMPARE(asked[0].initialFolder, QString());

    QCOMPARE(described(f.dialogs.messages), QStringList());
    QCOMPARE(pictureOf(f), picture);
    QCOMPARE(windowCanvasOf(f), window);
    QCOMPARE(filesBelow(), QStringList());
}

void TestPictureCommands::dialogsProposeTheLastName_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("open") << "OpenM";
    QTest::newRow("save") << "SaveM";
}

void TestPictureCommands::dialogsProposeTheLastName() {
    QFETCH(QString, command);
    FormFixture f;
    workingWindow(f);
    drawStartCurve(f);
    const bool open = command == QLatin1String("OpenM");
    const QString first = f.path(QStringLiteral("first.bmp"));
    if (open) QVERIFY(writeFile(first, encoded(testPicture(QSize(30, 20)), "bmp")));
    auto& answers = open ? f.dialogs.openAnswers : f.dialogs.saveAnswers;
    answers.push_back(first);

    runCommand(f, qPrintable(command));
    runCommand(f, qPrintable(command));

    const auto& asked = open ? f.dialogs.openRequests : f.dialogs.saveRequests;
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[1].fileName, first);
    QCOMPARE(asked[1].filter, asked[0].filter);
    QCOMPARE(asked[1].defaultExtension, asked[0].defaultExtension);
    QCOMPARE(described(f.dialogs.messages), QStringList());
}

// ---- Opening ----

void TestPictureCommands::openReplacesThePicture_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("indexed");
    QTest::addColumn<QSizeF>("scale");  // the picture's size in drawing areas

    const QSizeF smaller(0.8, 0.7);
    QTest::newRow("24-bit BMP") << "drawn.bmp"
                                << "drawn.bmp" << QByteArray("bmp") << false << smaller;
    QTest::newRow("name without extension opens name.BMP")
        << "drawn.BMP"
        << "drawn" << QByteArray("bmp") << false << smaller;
    QTest::newRow("256-colour BMP") << "indexed.bmp"
                                    << "indexed.bmp" << QByteArray("bmp") << true
                                    << QSizeF(0.6, 0.9);
    QTest::newRow("PNG") << "drawn.png"
                         << "drawn.png" << QByteArray("png") << false << smaller;
    QTest::newRow("PNG, extension in capitals")
        << "DRAWN.PNG"
        << "DRAWN.PNG" << QByteArray("png") << false << smaller;
    QTest::newRow("larger than the area") << "large.bmp"
                                          << "large.bmp" << QByteArray("bmp") << false
                                          << QSizeF(1.5, 1.3);
    // The frame lies beyond it: only the window canvas shows the frame.
    QTest::newRow("too small to reach the axes") << "small.bmp"
                                                 << "small.bmp" << QByteArray("bmp") << false
                                                 << QSizeF(0.3, 0.3);
}

// The file's picture replaces the picture, as a 32-bit picture of the file's own size, and
// the frame is painted over it on both surfaces; the window canvas shows the new picture
// and the area's background beyond it.
void TestPictureCommands::openReplacesThePicture() {
    QFETCH(QString, file);
    QFETCH(QString, chosen);
    QFETCH(QByteArray, format);
    QFETCH(bool, indexed);
    QFETCH(QSizeF, scale);
    FormFixture f;
    workingWindow(f);
    drawStartCurve(f);
    const plotting::GraphFrame& frame = f.form->frame();
    const QSize size(qRound(frame.AreaWidth * scale.width()),
                     qRound(frame.AreaHeight * scale.height()));
    const QImage written =
        testPicture(size, indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    QVERIFY(writeFile(f.path(file), encoded(written, format.constData())));
    const QImage shown = rgb32(written);
    f.dialogs.openAnswers.push_back(chosen);

    runCommand(f, "OpenM");

    QCOMPARE(described(f.dialogs.messages), QStringList());
    const QImage& held = view(f).picture();
    QCOMPARE(held.format(), QImage::Format_RGB32);
    QCOMPARE(held.size(), size);
    // Exactly one frame on the file's picture.
    if (held.rect().contains(frame.OriginX, frame.OriginY)) QVERIFY(held != shown);
    QCOMPARE(withFrameToggled(held, frame), shown);

    const QImage window = windowCanvasOf(f);
    QCOMPARE(window.size(), view(f).size());
    const QImage expectedWindow = plotting::ResizedWindowImage(
        QImage(), view(f).size(), shown, view(f).palette().color(view(f).backgroundRole()));
    QVERIFY(window != rgb32(expectedWindow));
    QCOMPARE(withFrameToggled(window, frame, Surface::Window), rgb32(expectedWindow));
}

void TestPictureCommands::openMissingFile_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("decoy");
    QTest::addColumn<QString>("used");
    // An extensionless file of that name is not what is looked for.
    QTest::newRow("name without extension") << "picture"
                                            << "picture"
                                            << "picture.BMP";
    QTest::newRow("name with extension") << "gone.bmp"
                                         << ""
                                         << "gone.bmp";
    // A "." anywhere in the path keeps the name as chosen.
    QTest::newRow("folder with a dot") << "pics.d/picture"
                                       << "pics.d/picture.BMP"
                                       << "pics.d/picture";
    QTest::newRow("a folder, not a file") << "pics.d"
                                          << ""
                                          << "pics.d";
}

// A file that is not there: the error dialog names it as looked for, and nothing changes.
void TestPictureCommands::openMissingFile() {
    QFETCH(QString, chosen);
    QFETCH(QString, decoy);
    QFETCH(QString, used);
    FormFixture f;
    workingWindow(f);
    drawStartCurve(f);
    QVERIFY(QDir().mkpath(QStringLiteral("pics.d")));
    if (!decoy.isEmpty()) QVERIFY(writeFile(decoy, encoded(testPicture(QSize(40, 30)), "bmp")));
    const QImage picture = pictureOf(f);
    const QImage window = windowCanvasOf(f);
    f.dialogs.openAnswers.push_back(chosen);

    runCommand(f, "OpenM");

    QCOMPARE(described(f.dialogs.messages), QStringList{errorDialog(missingText(used))});
    QCOMPARE(pictureOf(f), picture);
    QCOMPARE(windowCanvasOf(f), window);
}

void TestPictureCommands::openUnreadableFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("box");

    const QByteArray bmp = encoded(testPicture(QSize(64, 48)), "bmp");
    QByteArray corrupt = bmp;
    for (int i = 2; i < 54; ++i) corrupt[i] = static_cast<char>(0xA5);
    QTest::newRow("corrupt BMP") << "corrupt.bmp" << corrupt << kNotValid;
    QTest::newRow("truncated BMP") << "cut.bmp" << bmp.left(bmp.size() / 2) << kNotValid;
    QByteArray huge = bmp;
    patch32(huge, 18, 100000);
    patch32(huge, 22, 100000);
    QTest::newRow("BMP claiming 100000 x 100000 pixels") << "huge.bmp" << huge << kNotValid;
    QTest::newRow("BMP named .png") << "wrong.png" << bmp << kNotValid;
    QTest::newRow("unknown extension")
        << "notes.xyz" << bmp << unknownExtension(".xyz");
    // Used as chosen, since the folder's name holds a ".": it has no extension at all.
    QTest::newRow("extensionless file in a folder with a dot")
        << "pics.d/picture" << bmp << unknownExtension(".");
}

// A file that is there but does not read as a picture: the standard error box, the picture
// and the window as they were, no frame painted.
void TestPictureCommands::openUnreadableFile() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, box);
    FormFixture f;
    workingWindow(f);
    drawStartCurve(f);
    QVERIFY(QDir().mkpath(QStringLiteral("pics.d")));
    QVERIFY(writeFile(file, content));
    const QImage picture = pictureOf(f);
    const QImage window = windowCanvasOf(f);
    f.dialogs.openAnswers.push_back(file);

    runCommand(f, "OpenM");

    QCOMPARE(described(f.dialogs.messages), QStringList{standardBox(box)});
    QCOMPARE(pictureOf(f), picture);
    QCOMPARE(windowCanvasOf(f), window);
}

// ---- Saving ----

void TestPictureCommands::saveWritesThePictureWithoutFrame_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("signature");
    const QByteArray bmp("BM");
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QTest::newRow("BMP") << "curve.bmp"
                         << "curve.bmp" << bmp;
    QTest::newRow("BMP, extension in capitals") << "CURVE.BMP"
                                                << "CURVE.BMP" << bmp;
    QTest::newRow("PNG") << "curve.png"
                         << "curve.png" << png;
    QTest::newRow("name without extension") << "functry"
                                            << "functry.BMP" << bmp;
    // The default extension goes to the file's own name, whatever its folder is called.
    QTest::newRow("folder with a dot") << "pics.d/drawing"
                                       << "pics.d/drawing.BMP" << bmp;
}

// The file holds the curves and the background without the frame; the frame is back on
// both surfaces afterwards.
void TestPictureCommands::saveWritesThePictureWithoutFrame() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QByteArray, signature);
    FormFixture f;
    workingWindow(f);
    drawStartCurve(f);
    QVERIFY(QDir().mkpath(QStringLiteral("pics.d")));
    const QImage picture = pictureOf(f);
    const QImage window = windowCanvasOf(f);
    f.dialogs.saveAnswers.push_back(chosen);

    runCommand(f, "SaveM");

    QCOMPARE(described(f.dialogs.messages), QStringList());
    QCOMPARE(filesBelow(), QStringList{written});
    QVERIFY(contentOf(written).startsWith(signature));
    const QImage saved(written);
    QCOMPARE(saved.size(), picture.size());
    const QImage frameless = withFrameToggled(picture, f.form->frame());
    QVERIFY(frameless != picture);
    QCOMPARE(rgb32(saved), frameless);
    // Where the axes cross the background, the file shows the background.
    const plotting::GraphFrame& frame = f.form->frame();
    QCOMPARE(QColor(saved.pixel(frame.OriginX, frame.UnitY / 2)), frame.BackColor);
    QVERIFY(QColor(picture.pixel(frame.OriginX, frame.UnitY / 2)) != frame.BackColor);

    QCOMPARE(pictureOf(f), picture);
    QCOMPARE(windowCanvasOf(f), window);
}

void TestPictureCommands::saveAsIsTheSaveCommand() {
    FormFixture f;
    workingWindow(f);
    drawStartCurve(f);
    const QImage picture = pictureOf(f);
    f.dialogs.saveAnswers.push_back(QStringLiteral("first.bmp"));
    f.dialogs.saveAnswers.push_back(QStringLiteral("second.bmp"));

    runCommand(f, "SaveM");
    runCommand(f, "SaveAsM");

    QCOMPARE(f.dialogs.saveRequests.size(), 2);
    QCOMPARE(described(f.dialogs.messages), QStringList());
    QCOMPARE(filesBelow(), (QStringList{"first.bmp", "second.bmp"}));
    QCOMPARE(contentOf("second.bmp"), contentOf("first.bmp"));
    QCOMPARE(rgb32(QImage("second.bmp")), withFrameToggled(picture, f.form->frame()));
    QCOMPARE(pictureOf(f), picture);
}

// Before the first drawing the picture is the title picture, with no frame on it: that is
// what the file gets, and the window is left as it was.
void TestPictureCommands::saveRightAfterStart() {
    FormFixture f;
    workingWindow(f);
    const QImage title(QStringLiteral(":/window/title_picture.bmp"));
    QVERIFY(!title.isNull());
    QCOMPARE(pictureOf(f), rgb32(title));
    const QImage window = windowCanvasOf(f);
    f.dialogs.saveAnswers.push_back(QStringLiteral("title.bmp"));

    runCommand(f, "SaveM");

    QCOMPARE(described(f.dialogs.messages), QStringList());
    QCOMPARE(rgb32(QImage(QStringLiteral("title.bmp"))), rgb32(title));
    QCOMPARE(pictureOf(f), rgb32(title));
    QCOMPARE(windowCanvasOf(f), window);
}

// Before the first draw the title picture has no frame; dragging the origin shows one (one
// only), and the saved picture is the title picture alone.
void TestPictureCommands::saveAfterADragBeforeTheFirstDraw() {
    FormFixture f;
    workingWindow(f);
    const QImage title(QStringLiteral(":/window/title_picture.bmp"));
    const plotting::GraphFrame& frame = f.form->frame();
    f.form->imgMouseDown(Qt::LeftButton, {}, QPoint(frame.OriginX, frame.OriginY));
    f.form->imgMouseMove(Qt::LeftButton, {}, QPoint(frame.OriginX - 50, frame.OriginY - 30));
    f.form->imgMouseUp(Qt::LeftButton, {}, QPoint(frame.OriginX, frame.OriginY));
    QVERIFY(pictureOf(f) != rgb32(title));  // the frame shows
    f.dialogs.saveAnswers.push_back(QStringLiteral("title.bmp"));

    runCommand(f, "SaveM");

    QCOMPARE(described(f.dialogs.messages), QStringList());
    QCOMPARE(rgb32(QImage(QStringLiteral("title.bmp"))), rgb32(title));
}

// A saved picture opened again shows the same curves with exactly one frame: the picture
// is as it was before saving, and the window canvas shows the file with the frame.
void TestPictureCommands::savedPictureOpensWithOneFrame() {
    FormFixture f;
    workingWindow(f);
    drawStartCurve(f);
    const QImage picture = pictureOf(f);
    f.dialogs.saveAnswers.push_back(QStringLiteral("curve.bmp"));
    f.dialogs.openAnswers.push_back(QStringLiteral("curve.bmp"));

    runCommand(f, "SaveM");
    runCommand(f, "OpenM");

    QCOMPARE(described(f.dialogs.messages), QStringList());
    QCOMPARE(pictureOf(f), picture);
    const QImage saved = rgb32(QImage(QStringLiteral("curve.bmp")));
    QVERIFY(saved != picture);
    // The picture is at least the drawing area's size after a clearing draw, so the window
    // canvas shows nothing but the file and the frame.
    const QImage window = windowCanvasOf(f);
    QVERIFY(saved.width() >= window.width() && saved.height() >= window.height());
    QCOMPARE(withFrameToggled(window, f.form->frame(), Surface::Window),
             saved.copy(window.rect()));
}

void TestPictureCommands::openedPictureSavesBackUnchanged_data() {
    QTest::addColumn<bool>("drawFirst");
    QTest::newRow("right after start") << false;
    QTest::newRow("after a drawing") << true;
}

// An opened picture carries the frame, which saving takes off exactly: the file saved is
// the file opened, pixel for pixel.
void TestPictureCommands::openedPictureSavesBackUnchanged() {
    QFETCH(bool, drawFirst);
    FormFixture f;
    workingWindow(f);
    if (drawFirst) drawStartCurve(f);
    const QImage original = testPicture(QSize(700, 650));
    QVERIFY(writeFile("original.bmp", encoded(original, "bmp")));
    f.dialogs.openAnswers.push_back(QStringLiteral("original.bmp"));
    f.dialogs.saveAnswers.push_back(QStringLiteral("copy.bmp"));

    runCommand(f, "OpenM");
    const QImage shown = pictureOf(f);
    QVERIFY(shown != original);
    runCommand(f, "SaveM");

    QCOMPARE(described(f.dialogs.messages), QStringList());
    QCOMPARE(rgb32(QImage(QStringLiteral("copy.bmp"))), original);
    QCOMPARE(pictureOf(f), shown);
}

void TestPictureCommands::saveRetry_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QList<int>>("answers");  // 1 OK, 0 Cancel
    QTest::addColumn<int>("freedAt");         // the question during which the way is freed
    QTest::addColumn<bool>("saved");

    // A folder standing at the name is no file that could not be written but one that is
    // not written at all: saveOntoAFolder.
    const QString missing = QStringLiteral("absent/curve.bmp");
    QTest::newRow("missing folder, Cancel") << missing << "none" << QList<int>{0} << 0 << false;
    QTest::newRow("missing folder, OK, OK, Cancel")
        << missing << "none" << QList<int>{1, 1, 0} << 0 << false;
    QTest::newRow("missing folder made, OK") << missing << "none" << QList<int>{1} << 1 << true;
    QTest::newRow("missing folder made at the second question, OK")
        << missing << "none" << QList<int>{1, 1} << 2 << true;
}

// A failed write asks whether to try again: OK tries again, Cancel gives up. Either way the
// frame is back on both surfaces, and nothing is left of a failed write.
void TestPictureCommands::saveRetry() {
    QFETCH(QString, chosen);
    QFETCH(QString, obstacle);
    QFETCH(QList<int>, answers);
    QFETCH(int, freedAt);
    QFETCH(bool, saved);
    FormFixture f;
    workingWindow(f);
    drawStartCurve(f);
    const QImage picture = pictureOf(f);
    const QImage window = windowCanvasOf(f);
    if (obstacle == QLatin1String("directory")) QVERIFY(QDir().mkpath(chosen + "/inside"));
    f.dialogs.saveAnswers.push_back(chosen);
    for (int answer : answers) {
        f.dialogs.messageAnswers.push_back(answer ? DialogResult::Ok : DialogResult::Cancel);
    }
    f.dialogs.onMessage = [&](const MessageRequest&) {
        if (f.dialogs.messages.size() != freedAt) return;
        if (obstacle == QLatin1String("directory")) {
            QDir(chosen).removeRecursively();
        } else {
            QDir().mkpath(QFileInfo(chosen).path());
        }
    };

    runCommand(f, "SaveM");

    QStringList expected;
    for (int i = 0; i < answers.size(); ++i) {
        expected << errorDialog(kRetry, MessageButtons::OkCancel);
    }
    QCOMPARE(described(f.dialogs.messages), expected);
    QCOMPARE(f.dialogs.messageAnswers.size(), size_t(0));
    if (saved) {
        QCOMPARE(filesBelow(), QStringList{chosen});
        QCOMPARE(rgb32(QImage(chosen)), withFrameToggled(picture, f.form->frame()));
    } else {
        QCOMPARE(filesBelow(), QStringList());
        QCOMPARE(QFileInfo(chosen).isDir(), obstacle == QLatin1String("directory"));
    }
    QCOMPARE(pictureOf(f), picture);
    QCOMPARE(windowCanvasOf(f), window);
}

// A folder standing at the chosen name is not replaced, and trying again cannot help: one
// box names the file and says it is a folder, and the frame is back on both surfaces.
void TestPictureCommands::saveOntoAFolder() {
    FormFixture f;
    workingWindow(f);
    drawStartCurve(f);
    const QImage picture = pictureOf(f);
    const QImage window = windowCanvasOf(f);
    const QString chosen = QDir::current().filePath(QStringLiteral("curve.bmp"));
    QVERIFY(QDir().mkpath(QStringLiteral("curve.bmp/inside")));
    f.dialogs.saveAnswers.push_back(chosen);

    runCommand(f, "SaveM");

    const QString refused = error_texts::refusedToWrite(chosen, error_texts::kIsFolder);
    QCOMPARE(described(f.dialogs.messages), QStringList{standardBox(refused)});
    QVERIFY(QFileInfo(QStringLiteral("curve.bmp/inside")).isDir());
    QCOMPARE(filesBelow(), QStringList());
    QCOMPARE(pictureOf(f), picture);
    QCOMPARE(windowCanvasOf(f), window);
}

void TestPictureCommands::failedSaveKeepsTheEarlierFile_data() {
    QTest::addColumn<QList<int>>("answers");
    QTest::newRow("Cancel") << QList<int>{0};
    QTest::newRow("OK, OK, Cancel") << QList<int>{1, 1, 0};
}

// A disk that takes no more than 64 KB of any file: the save fails every time, and the
// file saved before under that name stays as it was, with no temporary file beside it.
void TestPictureCommands::failedSaveKeepsTheEarlierFile() {
    QFETCH(QList<int>, answers);
    FormFixture f;
    workingWindow(f);
    drawStartCurve(f);
    const QByteArray earlier = encoded(testPicture(QSize(50, 40)), "bmp");
    QVERIFY(writeFile("curve.bmp", earlier));
    const QImage picture = pictureOf(f);
    const QImage window = windowCanvasOf(f);
    QVERIFY(static_cast<qint64>(picture.width()) * picture.height() * 3 > 64 * 1024);

    const QString report = inChildWithFileLimit(64 * 1024, [&] {
        f.dialogs.saveAnswers.push_back(QStringLiteral("curve.bmp"));
        for (int answer : answers) {
            f.dialogs.messageAnswers.push_back(answer ? DialogResult::Ok : DialogResult::Cancel);
        }
        runCommand(f, "SaveM");
        QStringList seen = described(f.dialogs.messages);
        seen << (pictureOf(f) == picture ? "picture restored" : "picture changed");
        seen << (windowCanvasOf(f) == window ? "window restored" : "window changed");
        return seen.join(u'\n');
    });

    QStringList expected;
    for (int i = 0; i < answers.size(); ++i) {
        expected << errorDialog(kRetry, MessageButtons::OkCancel);
    }
    expected << "picture restored"
             << "window restored";
    QCOMPARE(report, expected.join(u'\n'));
    QCOMPARE(contentOf("curve.bmp"), earlier);
    QCOMPARE(filesBelow(), QStringList{"curve.bmp"});
}

void TestPictureCommands::saveWithEachFileOperationFailing_data() {
    QTest::addColumn<bool>("fromThenOn");
    QTest::addColumn<QList<int>>("answers");  // 1 OK, 0 Cancel
    QTest::addColumn<bool>("saved");
    QTest::newRow("fails once, Cancel") << false << QList<int>{0} << false;
    QTest::newRow("fails once, OK") << false << QList<int>{1} << true;
    QTest::newRow("fails from then on, OK, Cancel") << true << QList<int>{1, 0} << false;
}

// Each file operation of the save failing in turn (opening, writing, flushing, closing,
// renaming): every failure asks the retry question; a retry that gets through writes the
// whole picture, and giving up leaves the earlier file as it was, with no temporary file.
void TestPictureCommands::saveWithEachFileOperationFailing() {
    QFETCH(bool, fromThenOn);
    QFETCH(QList<int>, answers);
    QFETCH(bool, saved);
    FormFixture f;
    workingWindow(f);
    drawStartCurve(f);
    const QImage picture = pictureOf(f);
    const QImage window = windowCanvasOf(f);
    const QImage frameless = withFrameToggled(picture, f.form->frame());
    const QByteArray earlier = encoded(testPicture(QSize(50, 40)), "bmp");
    QStringList expected;
    for (int i = 0; i < answers.size(); ++i) {
        expected << errorDialog(kRetry, MessageButtons::OkCancel);
    }

    toolkit::FaultyFileAccess faults;
    const toolkit::ScopedFileAccess installed(faults);
    int n = 1;
    for (;; ++n) {
        QVERIFY(writeFile("curve.bmp", earlier));
        f.dialogs.messages.clear();
        f.dialogs.saveAnswers.push_back(QStringLiteral("curve.bmp"));
        for (int answer : answers) {
            f.dialogs.messageAnswers.push_back(answer ? DialogResult::Ok : DialogResult::Cancel);
        }
        faults.failAt(n, fromThenOn ? toolkit::FaultyFileAccess::FromThenOn
                                    : toolkit::FaultyFileAccess::Once);

        runCommand(f, "SaveM");

        const QString step = QStringLiteral("operation %1 failing: %2")
                                 .arg(n)
                                 .arg(faults.log().join(QStringLiteral(", ")));
        QVERIFY2(pictureOf(f) == picture, qPrintable(step));
        QVERIFY2(windowCanvasOf(f) == window, qPrintable(step));
        QVERIFY2(filesBelow() == QStringList{"curve.bmp"}, qPrintable(step));
        if (!faults.injected()) {
            // The save made fewer than n operations: it went through at once.
            QCOMPARE(described(f.dialogs.messages), QStringList());
            QCOMPARE(rgb32(QImage(QStringLiteral("curve.bmp"))), frameless);
            f.dialogs.messageAnswers.clear();
            break;
        }
        QCOMPARE(described(f.dialogs.messages), expected);
        QCOMPARE(f.dialogs.messageAnswers.size(), size_t(0));
        if (saved) {
            QVERIFY2(rgb32(QImage(QStringLiteral("curve.bmp"))) == frameless, qPrintable(step));
        } else {
            QVERIFY2(contentOf("curve.bmp") == earlier, qPrintable(step));
        }
    }
    // Opening, writing, flushing and committing the file were each made to fail.
    QVERIFY2(n > 4, qPrintable(QString::number(n)));
    // Every check above passed for each of the n - 1 failures injected.
    qInfo("saving from the window: failure points exercised: %d, found handled: %d", n - 1,
          n - 1);
}

void TestPictureCommands::saveKeepsTheColourDepth_data() {
    QTest::addColumn<QByteArray>("opened");  // the file opened first; empty: the title picture
    QTest::addColumn<bool>("drawFirst");     // the start curve drawn before saving
    QTest::addColumn<int>("savedBits");
    QTest::addColumn<int>("tableColours");  // the colour table the saved file has

    const QSize size(300, 200);
    // 256 colours: the grid's 16 (the curve's yellow and the background's blue among them)
    // and 240 others.
    QList<QRgb> wide = gridColours();
    for (int i = 0; wide.size() < 256; ++i) wide << qRgb(i + 1, i + 1, i + 2);
    // 16 colours without the curve's yellow.
    QList<QRgb> noYellow = gridColours();
    noYellow[11] = qRgb(250, 250, 10);
    QTest::newRow("title picture, right after start") << QByteArray() << false << 4 << 16;
    QTest::newRow("title picture, after a drawing") << QByteArray() << true << 4 << 16;
    QTest::newRow("256-colour BMP") << indexedBmp(size, wide) << false << 8 << 256;
    QTest::newRow("256-colour BMP, after a drawing") << indexedBmp(size, wide) << true << 8 << 256;
    QTest::newRow("16-colour BMP without the curve's colour")
        << indexedBmp(size, noYellow) << false << 4 << 16;
    QTest::newRow("16-colour BMP without the curve's colour, after a drawing")
        << indexedBmp(size, noYellow) << true << 24 << 0;
    QTest::newRow("24-bit BMP") << encoded(testPicture(size), "bmp") << false << 24 << 0;
}

// A saved BMP keeps the depth of the picture opened last (at the start, the title
// picture's 4 bits) while every pixel has a colour of that picture's table; otherwise it has
// 24 bits. Either way it holds the picture without the frame, pixel for pixel.
void TestPictureCommands::saveKeepsTheColourDepth() {
    QFETCH(QByteArray, opened);
    QFETCH(bool, drawFirst);
    QFETCH(int, savedBits);
    QFETCH(int, tableColours);
    FormFixture f;
    workingWindow(f);
    if (!opened.isEmpty()) {
        QVERIFY(writeFile("opened.bmp", opened));
        f.dialogs.openAnswers.push_back(QStringLiteral("opened.bmp"));
        runCommand(f, "OpenM");
    }
    if (drawFirst) drawStartCurve(f);
    const QImage picture = pictureOf(f);
    const bool framed = drawFirst || !opened.isEmpty();
    const QImage frameless = framed ? withFrameToggled(picture, f.form->frame()) : picture;
    f.dialogs.saveAnswers.push_back(QStringLiteral("saved.bmp"));

    runCommand(f, "SaveM");

    QCOMPARE(described(f.dialogs.messages), QStringList());
    const QByteArray file = contentOf("saved.bmp");
    QCOMPARE(bmpBitsPerPixel(file), savedBits);
    QCOMPARE(file.size(), bmpFileSize(picture.size(), savedBits, tableColours));
    QCOMPARE(rgb32(QImage::fromData(file, "bmp")), frameless);
    QCOMPARE(pictureOf(f), picture);
}

void TestPictureCommands::saveRetriesOnlyFileErrors_data() {
    // What the first write raises: nothing ("", the write fails as on a full disk),
    // std::bad_alloc or std::logic_error.
    QTest::addColumn<QString>("raised");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("the disk is full: the retry question")
        << "" << QStringList{errorDialog(kRetry, MessageButtons::OkCancel)};
    QTest::newRow("no memory left: the handler's error box")
        << "bad_alloc" << QStringList{standardBox(QStringLiteral("std::bad_alloc."))};
    QTest::newRow("a fault of the program: the handler's error box")
        << "logic_error" << QStringList{standardBox(QStringLiteral("no such state."))};
}

// A write that fails is offered again; an exception that is no file error (memory running
// out while writing, a fault of the program) is not: the command ends, and the handler
// guard reports it. Either way the frame is back on both surfaces and the earlier file is
// left as it was, with no temporary file beside it.
void TestPictureCommands::saveRetriesOnlyFileErrors() {
    QFETCH(QString, raised);
    QFETCH(QStringList, boxes);
    FormFixture f;
    workingWindow(f);
    drawStartCurve(f);
    const QImage picture = pictureOf(f);
    const QImage window = windowCanvasOf(f);
    const QByteArray earlier = encoded(testPicture(QSize(50, 40)), "bmp");
    QVERIFY(writeFile("curve.bmp", earlier));
    f.dialogs.saveAnswers.push_back(QStringLiteral("curve.bmp"));
    f.dialogs.messageAnswers.push_back(DialogResult::Cancel);

    toolkit::FaultyFileAccess faults;
    RaisingFileAccess raising([raised] {
        if (raised == QLatin1String("bad_alloc")) throw std::bad_alloc();
        if (raised == QLatin1String("logic_error")) throw std::logic_error("no such state");
    });
    toolkit::FileAccess& access =
        raised.isEmpty() ? static_cast<toolkit::FileAccess&>(faults) : raising;
    // The save's operations are the create, then the writes: its first write fails.
    faults.failAt(2, toolkit::FaultyFileAccess::FromThenOn);
    {
        const toolkit::ScopedFileAccess installed(access);
        runCommand(f, "SaveM");
    }

    if (raised.isEmpty()) QCOMPARE(faults.failedOperation(), QStringLiteral("write"));
    QCOMPARE(described(f.dialogs.messages), boxes);
    QCOMPARE(pictureOf(f), picture);
    QCOMPARE(windowCanvasOf(f), window);
    QCOMPARE(contentOf("curve.bmp"), earlier);
    QCOMPARE(filesBelow(), QStringList{"curve.bmp"});
}

// ---- Printing ----

namespace {

bool popplerPresent() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftocairo")).isEmpty();
}

// What pdfinfo says of a PDF file.
QString pdfFacts(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    return info.waitForFinished() ? QString::fromUtf8(info.readAllStandardOutput()) : QString();
}

// The PDF file has one page of the size given as pdfinfo writes it, in points.
bool onePageOfSize(const QString& facts, const QString& size) {
    return facts.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))) &&
           facts.contains(QRegularExpression(QStringLiteral("Page size:\\s+") + size +
                                             QStringLiteral(" pts")));
}

// The page of a PDF file drawn at a resolution by poppler's Cairo back end.
QImage pageAt(const QString& pdf, int dotsPerInch) {
    const QString root = QFileInfo(pdf).completeBaseName() + QStringLiteral("-raster");
    QProcess raster;
    raster.start(QStringLiteral("pdftocairo"),
                 {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdf, root});
    if (!raster.waitForFinished(120000) || raster.exitCode() != 0) return QImage();
    const QImage page = rgb32(QImage(root + QStringLiteral(".png")));
    QFile::remove(root + QStringLiteral(".png"));
    return page;
}

// What a poppler tool prints of a PDF file.
QString popplerSays(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    return process.waitForFinished(120000) ? QString::fromUtf8(process.readAllStandardOutput())
                                           : QString();
}

// The columns of the page's widest run of pixels of a colour, and its rows' extent.
QRect extentOf(const QImage& page, QRgb colour) {
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixel(x, y) != colour) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

void TestPictureCommands::print_data() {
    QTest::addColumn<bool>("printed");  // the preview's print button, or closed
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("actualSize");  // the options menu's item ticked first
    QTest::addColumn<bool>("blackOnWhite");
    QTest::addColumn<QString>("box");
    QTest::newRow("PDF file, filling the page") << true << "page.pdf" << false << false << "";
    QTest::newRow("PDF file at actual size") << true << "page.pdf" << true << false << "";
    QTest::newRow("black on white") << true << "page.pdf" << false << true << "";
    QTest::newRow("preview closed") << false << "page.pdf" << false << false << "";
    QTest::newRow("PDF file in a missing folder")
        << true << "absent/page.pdf" << false << false
        << standardBox(error_texts::kPrintingCouldNotStart);
}

// The print shows a preview first, then prints the scene as vectors at the printer's
// resolution: the page turned for the area, the area filling it with equal units kept, or
// at the size it has on a 96-dpi screen; its numbers and legend real text in Amiri; black
// on white on request. A closed preview or a failing printer leaves the window as it was.
void TestPictureCommands::print() {
    QFETCH(bool, printed);
    QFETCH(QString, output);
    QFETCH(bool, actualSize);
    QFETCH(bool, blackOnWhite);
    QFETCH(QString, box);
    FormFixture f(formula::Arithmetic::Standard);
    workingWindow(f);
    f.find<toolkit::SimpleComboBox>("FuncList1")->setText(QStringLiteral("جـا(س)"));
    QTest::mouseClick(f.find<QPushButton>("DrawBtn"), Qt::LeftButton);
    QCOMPARE(f.form->session().curves().size(), std::size_t(1));
    if (actualSize) runCommand(f, "PrintActualSizeM");
    if (blackOnWhite) runCommand(f, "PrintBlackOnWhiteM");
    const QImage window = windowCanvasOf(f);
    const plotting::GraphFrame frame = f.form->frame();
    const QSize area(frame.AreaWidth, frame.AreaHeight);
    std::optional<QPageLayout::Orientation> shown;
    f.dialogs.previewAnswers.push_back(printed);
    f.dialogs.setUpPrinter = [&](QPrinter& printer) {
        shown = printer.pageLayout().orientation();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir::current().absoluteFilePath(output));
    };

    runCommand(f, "PrintM");

    QCOMPARE(f.dialogs.previewRequests, 1);
    QCOMPARE(described(f.dialogs.messages), box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(windowCanvasOf(f), window);
    QCOMPARE(f.form->session().curves().size(), std::size_t(1));
    QCOMPARE(f.form->frame().OriginX, frame.OriginX);
    if (!printed || !box.isEmpty()) {
        QVERIFY(!QFileInfo::exists(output));
        return;
    }
    QCOMPARE(shown, toolkit::pageOrientationFor(area));
    QVERIFY(QFileInfo::exists(output));

    if (!popplerPresent()) QSKIP("poppler-utils is needed to look at the printed page");
    const QString facts = pdfFacts(output);
    QVERIFY2(onePageOfSize(facts, area.width() > area.height() ? QStringLiteral("842 x 595")
                                                               : QStringLiteral("595 x 842")),
             qPrintable(facts));
    // Vectors and text, no picture of the screen.
    const QString images =
        popplerSays(QStringLiteral("pdfimages"), {QStringLiteral("-list"), output});
    QVERIFY2(images.count(u'\n') <= 2, qPrintable(images));  // the list's header alone
    QVERIFY2(popplerSays(QStringLiteral("pdffonts"), {output}).contains(QStringLiteral("Amiri")),
             qPrintable(popplerSays(QStringLiteral("pdffonts"), {output})));

    // The area's background on the page, at 96 dots an inch: as wide as the area itself at
    // actual size, else as wide or as high as the page allows, with the same scale both ways.
    const QImage page = pageAt(output, 96);
    QVERIFY(!page.isNull());
    const QRgb blue = qRgb(0, 0, 255);
    const QRect background = extentOf(page, blue);
    if (blackOnWhite) {
        QVERIFY(background.isNull());
        QVERIFY(extentOf(page, qRgb(0, 0, 0)).width() > page.width() / 3);
        return;
    }
    QVERIFY(!background.isNull());
    const double scaleX = double(background.width()) / area.width();
    const double scaleY = double(background.height()) / area.height();
    QVERIFY2(std::abs(scaleX - scaleY) < 0.02,
             qPrintable(QStringLiteral("%1 %2").arg(scaleX).arg(scaleY)));
    if (actualSize) {
        QVERIFY2(std::abs(background.width() - area.width()) <= 2,
                 qPrintable(QString::number(background.width())));
    } else {
        // Fills the page but for its margins, one way or the other.
        QVERIFY2(
            background.width() > page.width() * 0.8 || background.height() > page.height() * 0.8,
            qPrintable(QStringLiteral("%1x%2 on %3x%4")
                           .arg(background.width())
                           .arg(background.height())
                           .arg(page.width())
                           .arg(page.height())));
    }
}

// Each print turns the page for the drawing area of the moment: a wide area on a landscape
// page, a tall one on a portrait page.
void TestPictureCommands::printTurnsThePageForEachPicture() {
    FormFixture f(formula::Arithmetic::Standard);
    workingWindow(f);
    f.form->showNormal();
    for (const QSize size : {QSize(780, 500), QSize(640, 780)}) {
        f.form->resize(size);
        QTRY_COMPARE(f.form->size(), size);
        const plotting::GraphFrame& frame = f.form->frame();
        const QSize area(frame.AreaWidth, frame.AreaHeight);
        const QString step = QStringLiteral("%1×%2").arg(area.width()).arg(area.height());
        const QString output = QStringLiteral("page%1.pdf").arg(size.width());
        std::optional<QPageLayout::Orientation> shown;
        f.dialogs.previewAnswers.push_back(true);
        f.dialogs.setUpPrinter = [&](QPrinter& printer) {
            shown = printer.pageLayout().orientation();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QDir::current().absoluteFilePath(output));
        };
        runCommand(f, "PrintM");
        QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(step));
        QVERIFY2(shown == toolkit::pageOrientationFor(area), qPrintable(step));
        QVERIFY2(shown == (area.width() > area.height() ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait),
                 qPrintable(step));
    }
}

void TestPictureCommands::actualSizeSetting_data() {
    QTest::addColumn<QString>("stored");  // null: nothing stored yet
    QTest::addColumn<bool>("actualSize");
    QTest::newRow("nothing stored yet") << QString() << false;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("false") << "false" << false;
    QTest::newRow("a word it does not know") << "yes" << false;
}

// The option "at actual size" starts as the user's settings hold it, is turned over by its
// menu item and is remembered by the next window.
void TestPictureCommands::actualSizeSetting() {
    QFETCH(QString, stored);
    QFETCH(bool, actualSize);
    FormFixture f;
    const QString key = QStringLiteral("printActualSize");
    if (!stored.isNull()) QSettings().setValue(key, stored);

    f.create();
    QAction* item = f.find<QAction>("PrintActualSizeM");
    QVERIFY(item);
    QVERIFY(item->isCheckable());
    QCOMPARE(item->isChecked(), actualSize);

    item->trigger();
    QCOMPARE(item->isChecked(), !actualSize);
    QCOMPARE(QSettings().value(key).toString(),
             actualSize ? QStringLiteral("false") : QStringLiteral("true"));
    f.form.reset();
    f.create();
    QCOMPARE(f.find<QAction>("PrintActualSizeM")->isChecked(), !actualSize);
}

QTEST_MAIN(TestPictureCommands)
#include "tst_picture_commands.moc"
