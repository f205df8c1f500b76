// SPDX-License-Identifier: GPL-3.0-or-later

// The program's own files at the toolkit's level: readOwnFile() and the text writer for an
// own file, with each kind of thing that may stand at the path. A regular file (or
// nothing) is read within the limit and replaced safely; anything else is refused with
// FileRefused and left exactly as it was, and so is a file over the limit when it is read.
// Of a file over the limit no more than the limit and one byte are ever read.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

#include "tests/support/error_texts.h"
#include "tests/support/planted_paths.h"
#include "toolkit/error.h"
#include "toolkit/file_access.h"
#include "toolkit/text_file.h"

using planted::Kind;
using toolkit::FileRefused;

Q_DECLARE_METATYPE(planted::Kind)

namespace {

const QString kName = QStringLiteral("colors.yyy");
constexpr qint64 kLimit = 4096;
const QString kNotRegular =
    QStringLiteral("الملف colors.yyy ليس ملفاً عادياً، فلن يُقرأ ولن يُكتب");
const QString kTooLarge = QStringLiteral("الملف colors.yyy أكبر من 4 كيلوبايت، فلن يُقرأ ولن يُكتب");

// What a call raised: nothing (empty), a FileRefused's text marked "refused: ", or another
// ToolkitError's text.
template <typename Call>
QString outcomeOf(Call call) {
    try {
        call();
    } catch (const FileRefused& refused) {
        return QStringLiteral("refused: ") + refused.text();
    } catch (const toolkit::ToolkitError& error) {
        return error.text();
    }
    return QString();
}

// The program's own files as the real ones, counting the bytes read from them; their
// size can be made to read 0, as for a file that grows after its size was taken.
class CountingFileAccess final : public toolkit::FileAccess {
public:
    qint64 bytesRead = 0;
    bool sizeReadsZero = false;

    std::unique_ptr<toolkit::SaveFile> saveFile(const QString& path) override {
        return real().saveFile(path);
    }
    std::unique_ptr<toolkit::ReadFile> readFile(const QString& path) override {
        return real().readFile(path);
    }
    std::unique_ptr<toolkit::SaveFile> saveOwnFile(const QString& path) override {
        return real().saveOwnFile(path);
    }
    std::unique_ptr<toolkit::ReadFile> readOwnFile(const QString& path) override {
        return std::make_unique<Counting>(*this, real().readOwnFile(path));
    }
    toolkit::PathKind pathKind(const QString& path) override { return real().pathKind(path); }

private:
    static toolkit::FileAccess& real() { return toolkit::qtFileAccess(); }

    class Counting final : public toolkit::ReadFile {
    public:
        Counting(CountingFileAccess& owner, std::unique_ptr<toolkit::ReadFile> file)
            : owner_(owner), file_(std::move(file)) {}
        bool open() override { return file_->open(); }
        qint64 size() const override { return owner_.sizeReadsZero ? 0 : file_->size(); }
        bool seek(qint64 position) override { return file_->seek(position); }
        qint64 read(char* data, qint64 maxSize) override {
            const qint64 got = file_->read(data, maxSize);
            if (got > 0) owner_.bytesRead += got;
            return got;
        }
        int systemError() const override { return file_->systemError(); }
        QString errorString() const override { return file_->errorString(); }

    private:
        CountingFileAccess& owner_;
        std::unique_ptr<toolkit::ReadFile> file_;
    };
};

}  // namespace

class TestOwnFiles : public QObject {
    Q_OBJECT

private slots:
    void whateverStandsAtThePath_data();
    void whateverStandsAtThePath();
    void onlyTheLimitIsEverRead_data();
    void onlyTheLimitIsEverRead();
};

void TestOwnFiles::whateverStandsAtThePath_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("content");  // planted; null: nothing at the path
    QTest::addColumn<bool>("folderMissing");  // the path's folder is not there
    QTest::addColumn<QString>("read");        // what reading raises; empty: gives `content`
    QTest::addColumn<QString>("write");       // what writing raises; empty: replaces it

    const QByteArray small("9\r\n0\r\n");
    const QString refusedNotRegular = QStringLiteral("refused: ") + kNotRegular;
    QTest::newRow("nothing") << Kind::RegularFile << QByteArray() << false << error_texts::kNoSuchFile
                             << QString();
    QTest::newRow("no folder") << Kind::RegularFile << QByteArray() << true << error_texts::kNoSuchFile
                               << error_texts::kNoSuchFile;
    QTest::newRow("regular file") << Kind::RegularFile << small << false << QString() << QString();
    QTest::newRow("regular file at the limit")
        << Kind::RegularFile << QByteArray(kLimit, '7') << false << QString() << QString();
    // The limit is for reading: the program does not write a file it refused to read.
    QTest::newRow("regular file one byte over the limit")
        << Kind::RegularFile << QByteArray(kLimit + 1, '7') << false
        << QStringLiteral("refused: ") + kTooLarge << QString();
    QTest::newRow("sparse file of 3 GiB")
        << Kind::SparseOverLimit << small << false << QStringLiteral("refused: ") + kTooLarge
        << QString();
    for (const Kind kind : {Kind::LinkToFile, Kind::LinkToPipe, Kind::Pipe, Kind::Folder,
                            Kind::DanglingLink}) {
        QTest::addRow("%s", planted::kindName(kind))
            << kind << small << false << refusedNotRegular << refusedNotRegular;
    }
}

void TestOwnFiles::whateverStandsAtThePath() {
    QFETCH(Kind, kind);
    QFETCH(QByteArray, content);
    QFETCH(bool, folderMissing);
    QFETCH(QString, read);
    QFETCH(QString, write);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = folderMissing ? dir.filePath(QStringLiteral("missing")) : dir.path();
    const QString path = QDir(folder).filePath(kName);
    if (!content.isNull()) {
        planted::plant(kind, folder, kName, content, qint64{3} << 30);
        if (QTest::currentTestFailed()) return;
        if (kind == Kind::RegularFile) QCOMPARE(::chmod(QFile::encodeName(path), 0640), 0);
    }
    const QStringList planted = planted::describe(dir.path());

    QByteArray got;
    QCOMPARE(outcomeOf([&] { got = toolkit::readOwnFile(path, kLimit); }), read);
    QCOMPARE(got, read.isEmpty() ? content : QByteArray());
    QCOMPARE(planted::describe(dir.path()), planted);

    const QString outcome = outcomeOf([&] {
        toolkit::TextWriter writer(path, toolkit::TextWriter::Target::OwnFile);
        writer.writeBytes("new\r\n");
        writer.close();
    });
    QCOMPARE(outcome, write);
    if (!write.isEmpty()) {
        QCOMPARE(planted::describe(dir.path()), planted);
        return;
    }
    QCOMPARE(toolkit::pathKind(path), toolkit::PathKind::RegularFile);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("new\r\n"));
    // A file replaced keeps its permissions; nothing else is left in the folder.
    if (!content.isNull() && kind == Kind::RegularFile) {
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0640u);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{kName});
}

void TestOwnFiles::onlyTheLimitIsEverRead_data() {
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<bool>("sizeReadsZero");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<qint64>("bytesRead");

    QTest::newRow("within the limit") << kLimit << false << false << kLimit;
    QTest::newRow("over the limit, as its size says") << 10 * kLimit << false << true << qint64{0};
    // Read until the limit is passed by one byte, and no further.
    QTest::newRow("over the limit, its size unknown") << 10 * kLimit << true << true << kLimit + 1;
    QTest::newRow("over the limit by one, its size unknown")
        << kLimit + 1 << true << true << kLimit + 1;
}

void TestOwnFiles::onlyTheLimitIsEverRead() {
    QFETCH(qint64, fileSize);
    QFETCH(bool, sizeReadsZero);
    QFETCH(bool, refused);
    QFETCH(qint64, bytesRead);

    QTemporaryDir dir;
    const QString path = dir.filePath(kName);
    planted::writeBytes(path, QByteArray(fileSize, '1'));

    CountingFileAccess counting;
    counting.sizeReadsZero = sizeReadsZero;
    const toolkit::ScopedFileAccess installed(counting);
    QByteArray got;
    QCOMPARE(outcomeOf([&] { got = toolkit::readOwnFile(path, kLimit); }),
             refused ? QStringLiteral("refused: ") + kTooLarge : QString());
    QCOMPARE(got.size(), refused ? 0 : fileSize);
    QCOMPARE(counting.bytesRead, bytesRead);
}

QTEST_GUILESS_MAIN(TestOwnFiles)
#include "tst_own_files.moc"
