// SPDX-License-Identifier: GPL-3.0-or-later

// The writer of the files the user names (exports, pictures, lessons, tables): only a
// regular file or a new one is written, through symbolic links to the file at their end;
// a pipe, a device, a socket or a folder, named directly or through links, is refused
// without being opened and stays as it was; every error names the file and says why.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

#include "tests/support/error_texts.h"
#include "tests/support/file_contents.h"
#include "tests/support/output_targets.h"
#include "toolkit/error.h"
#include "toolkit/text_file.h"

using output_targets::Kind;
using toolkit::FileRefused;
using toolkit::TextWriter;
using toolkit::ToolkitError;

using file_contents::contentOf;
using file_contents::writeFile;

namespace {

const QByteArray kNewContent("the new content\r\n");

// What the call raised: nothing (empty), a FileRefused's text marked "refused: ", or any
// other ToolkitError's text.
std::optional<QString> raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const FileRefused& refused) {
        return QStringLiteral("refused: ") + refused.text();
    } catch (const ToolkitError& error) {
        return error.text();
    }
    return std::nullopt;
}

void writeChosen(const QString& path, const QByteArray& content = kNewContent) {
    TextWriter writer(path);
    writer.writeBytes(std::string_view(content.constData(), static_cast<size_t>(content.size())));
    writer.close();
}

mode_t modeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

}  // namespace

class TestChosenFiles : public QObject {
    Q_OBJECT

private slots:
    void outputTargets_data();
    void outputTargets();
    void nodeArrivingBeforeCommitIsRefused();
    void linksInACircle();
    void permissionsKept();
    void hardLinkGetsANewFile();
    void readOnlyFileRefused();
};

void TestChosenFiles::outputTargets_data() {
    QTest::addColumn<Kind>("kind");
    output_targets::addRows();
}

// Each target of the table through the writer: a node is refused with a text that names
// the file and says what it is, and the folder is exactly as it was (the node still a node,
// the links as they were, no temporary file); a link to a file is written through; a link
// to nothing makes the file; a missing folder is said as such.
void TestChosenFiles::outputTargets() {
    QFETCH(Kind, kind);
    QTemporaryDir dir;
    const output_targets::Made made =
        output_targets::make(kind, dir.path(), QStringLiteral("out.svg"));
    if (!made.skipped.isEmpty()) QSKIP(qPrintable(made.skipped));
    const QStringList before = output_targets::snapshot(dir.path());

    const std::optional<QString> error = raised([&] { writeChosen(made.path); });

    if (output_targets::refused(kind)) {
        QCOMPARE(error,
                 std::optional<QString>(QStringLiteral("refused: ") +
                                        error_texts::refusedToWrite(
                                            made.path, output_targets::whatStandsThere(kind))));
        QCOMPARE(output_targets::snapshot(dir.path()), before);
    } else if (kind == Kind::MissingFolder) {
        QCOMPARE(error, std::optional<QString>(
                            error_texts::cannotWrite(made.path, error_texts::kNoSuchFile)));
        QCOMPARE(output_targets::snapshot(dir.path()), before);
    } else {
        QCOMPARE(error, std::nullopt);
        const QString end =
            kind == Kind::LinkToFile ? output_targets::kLinkedFile : output_targets::kMissingFile;
        QCOMPARE(output_targets::snapshot(dir.path()),
                 output_targets::writtenThrough(before, end, kNewContent));
        QCOMPARE(contentOf(made.path), kNewContent);
    }
}

// A pipe made at the name after the writer has looked (and before it renames its
// temporary file over the name) is refused all the same, and left as it is.
void TestChosenFiles::nodeArrivingBeforeCommitIsRefused() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("late.csv"));
    const std::optional<QString> error = raised([&] {
        TextWriter writer(path);
        writer.writeBytes("1,2\r\n");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        writer.close();
    });
    QCOMPARE(error,
             std::optional<QString>(QStringLiteral("refused: ") +
                                    error_texts::refusedToWrite(path, error_texts::kIsPipe)));
    QCOMPARE(output_targets::snapshot(dir.path()), QStringList{"late.csv: pipe"});
}

void TestChosenFiles::linksInACircle() {
    QTemporaryDir dir;
    QVERIFY(QFile::link(QStringLiteral("b.svg"), dir.filePath(QStringLiteral("a.svg"))));
    QVERIFY(QFile::link(QStringLiteral("a.svg"), dir.filePath(QStringLiteral("b.svg"))));
    const QStringList before = output_targets::snapshot(dir.path());
    const QString path = dir.filePath(QStringLiteral("a.svg"));
    QCOMPARE(raised([&] { writeChosen(path); }),
             std::optional<QString>(error_texts::cannotWrite(path, error_texts::kLinkLoop)));
    QCOMPARE(output_targets::snapshot(dir.path()), before);
}

// The new file takes the place of the old one with the old one's permissions, also when
// it is reached through a link.
void TestChosenFiles::permissionsKept() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("table.csv"));
    QVERIFY(writeFile(file, "old"));
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0604), 0);
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    QVERIFY(QFile::link(QStringLiteral("table.csv"), link));

    writeChosen(link);
    QCOMPARE(contentOf(file), kNewContent);
    QCOMPARE(modeOf(file), mode_t(0604));
    QVERIFY(QFileInfo(link).isSymLink());
}

// rename() gives the name a new file: another hard link of the old file keeps the old
// content.
void TestChosenFiles::hardLinkGetsANewFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lesson.zulvano"));
    const QString other = dir.filePath(QStringLiteral("other-name.zulvano"));
    QVERIFY(writeFile(file, "old"));
    QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);

    writeChosen(file);
    QCOMPARE(contentOf(file), kNewContent);
    QCOMPARE(contentOf(other), QByteArray("old"));
}

// A file its owner made read-only is not replaced, although the folder would allow it. As
// root every file may be written, so the writer runs in a child process that has given up
// root (the test is skipped when that is not possible).
void TestChosenFiles::readOnlyFileRefused() {
    QTemporaryDir dir;
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString path = dir.filePath(QStringLiteral("kept.svg"));
    QVERIFY(writeFile(path, "old"));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    const uid_t nobody = 65534;
    if (::geteuid() == 0 && ::chown(QFile::encodeName(path).constData(), nobody, nobody) != 0) {
        QSKIP("cannot give the file to an ordinary user");
    }

    const QString expected = error_texts::cannotWrite(path, error_texts::kReadOnlyFile);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) _exit(10);
        if (raised([&] { writeChosen(path); }) != expected) _exit(11);
        _exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    if (WEXITSTATUS(status) == 10) QSKIP("could not give up root");
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(contentOf(path), QByteArray("old"));
    QCOMPARE(output_targets::snapshot(dir.path()).size(), 1);
}

QTEST_GUILESS_MAIN(TestChosenFiles)
#include "tst_chosen_files.moc"
