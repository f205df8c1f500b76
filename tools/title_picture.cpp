// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the title picture the window shows at start: a 616 x 492 plate in the 16 colours of
// the colour grid, written as a 4-bit BMP.
//
//   title-picture OUTPUT.bmp
//
// The lettering is set in Amiri (Debian's fonts-hosny-amiri). The program itself carries the
// finished picture, so it needs no font at run time; run this only to change the picture.
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <array>
#include <cstdio>

namespace {

constexpr int kWidth = 616;
constexpr int kHeight = 492;

// The colour grid's 16 colours, in grid order.
const std::array<QRgb, 16> kPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};
enum Cell {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Aqua,
    White
};

QColor cell(Cell c) {
    return QColor::fromRgb(kPalette[c]);
}

// An eight-pointed star: two squares, one turned by 45 degrees.
void drawStar(QPainter& p, QPointF centre, qreal radius, Cell fill, Cell heart) {
    QPainterPath star;
    for (int k = 0; k < 2; ++k) {
        QPolygonF square;
        for (int i = 0; i < 4; ++i) {
            const qreal a = qDegreesToRadians(45.0 * k + 90.0 * i);
            square << centre + QPointF(radius * std::cos(a), radius * std::sin(a));
        }
        square << square.first();
        star.addPolygon(square);
    }
    star.setFillRule(Qt::WindingFill);
    p.setPen(QPen(cell(Maroon), 1));
    p.setBrush(cell(fill));
    p.drawPath(star.simplified());
    p.setBrush(cell(heart));
    p.drawEllipse(centre, radius * 0.32, radius * 0.32);
}

// A frame of a double line with stars at its corners and a row of small lozenges along its
// long sides.
void drawOrnamentedFrame(QPainter& p, const QRectF& r, Cell fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(cell(fill));
    p.drawRoundedRect(r, 14, 14);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(cell(Yellow), 3));
    p.drawRoundedRect(r, 14, 14);
    p.setPen(QPen(cell(Yellow), 1));
    p.drawRoundedRect(r.adjusted(8, 8, -8, -8), 9, 9);

    p.setPen(Qt::NoPen);
    for (qreal x = r.left() + 44; x < r.right() - 36; x += 22) {
        for (const qreal y : {r.top() + 4, r.bottom() - 4}) {
            QPolygonF lozenge{{x, y - 4}, {x + 5, y}, {x, y + 4}, {x - 5, y}};
            p.setBrush(cell(Aqua));
            p.drawPolygon(lozenge);
        }
    }
    for (const QPointF corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        drawStar(p, corner, 13, Yellow, Red);
    }
}

void drawText(QPainter& p, const QRectF& r, const QString& text, int pixelSize, Cell colour) {
    QFont font(QStringLiteral("Amiri"));
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(cell(colour));
    p.drawText(r, Qt::AlignCenter, text);
}

// A little sine wave on its axis, the program's subject, between two ornaments.
void drawCurveOrnament(QPainter& p, QPointF centre, qreal halfWidth) {
    p.setPen(QPen(cell(Silver), 1));
    p.drawLine(QPointF(centre.x() - halfWidth, centre.y()),
               QPointF(centre.x() + halfWidth, centre.y()));
    QPainterPath wave;
    for (qreal x = -halfWidth; x <= halfWidth; x += 1) {
        const QPointF point(centre.x() + x, centre.y() - 9 * std::sin(x / halfWidth * 2 * M_PI));
        if (x == -halfWidth) {
            wave.moveTo(point);
        } else {
            wave.lineTo(point);
        }
    }
    p.setPen(QPen(cell(Lime), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    drawStar(p, QPointF(centre.x() - halfWidth - 14, centre.y()), 8, Yellow, Red);
    drawStar(p, QPointF(centre.x() + halfWidth + 14, centre.y()), 8, Yellow, Red);
}

QImage drawPlate() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(cell(Navy));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The plate's border.
    p.setPen(QPen(cell(Yellow), 3));
    p.drawRect(QRectF(6.5, 6.5, kWidth - 13, kHeight - 13));
    p.setPen(QPen(cell(Aqua), 1));
    p.drawRect(QRectF(12.5, 12.5, kWidth - 25, kHeight - 25));
    for (const QPointF corner : {QPointF(12, 12), QPointF(kWidth - 13, 12),
                                 QPointF(12, kHeight - 13), QPointF(kWidth - 13, kHeight - 13)}) {
        drawStar(p, corner, 10, Yellow, Red);
    }

    drawText(p, QRectF(20, 22, kWidth - 40, 52), QStringLiteral("بسم الله الرحمن الرحيم"), 30,
             White);

    const QRectF first(48, 92, kWidth - 96, 104);
    drawOrnamentedFrame(p, first, Maroon);
    drawText(p, first, QStringLiteral("الشَّمْسُ وَالْقَمَرُ بِحُسْبَانٍ"), 46, White);

    const QRectF second(48, 226, kWidth - 96, 104);
    drawOrnamentedFrame(p, second, Teal);
    drawText(p, second, QStringLiteral("لِتَعْلَمُوا عَدَدَ السِّنِينَ وَالْحِسَابَ"), 42, White);

    drawCurveOrnament(p, QPointF(kWidth / 2.0, 362), 120);

    drawText(p, QRectF(20, 380, kWidth - 40, 56), QStringLiteral("رسم دالة رياضي"), 40, Yellow);
    drawText(p, QRectF(20, 432, kWidth - 40, 40), QStringLiteral("إعداد: مدرس الحاسوب"), 26, Aqua);
    return image;
}

// The grid index of the colour nearest to a pixel.
int nearestCell(QRgb pixel) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        const long dr = qRed(pixel) - qRed(kPalette[i]);
        const long dg = qGreen(pixel) - qGreen(kPalette[i]);
        const long db = qBlue(pixel) - qBlue(kPalette[i]);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void putLe(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A 4-bit BMP: file header, info header, the 16 palette entries, then the rows from the
// bottom up, two pixels a byte (the left one in the high half), each row padded to 4 bytes.
QByteArray toBmp4(const QImage& image) {
    const int rowBytes = ((image.width() * 4 + 31) / 32) * 4;
    const quint32 pixelOffset = 14 + 40 + 16 * 4;
    const quint32 pixelBytes = static_cast<quint32>(rowBytes) * image.height();
    QByteArray out;
    out.append("BM");
    putLe(out, pixelOffset + pixelBytes, 4);
    putLe(out, 0, 4);
    putLe(out, pixelOffset, 4);
    putLe(out, 40, 4);
    putLe(out, image.width(), 4);
    putLe(out, image.height(), 4);
    putLe(out, 1, 2);  // planes
    putLe(out, 4, 2);  // bits per pixel
    putLe(out, 0, 4);  // no compression
    putLe(out, pixelBytes, 4);
    putLe(out, 3780, 4);  // 96 dots per inch
    putLe(out, 3780, 4);
    putLe(out, 16, 4);
    putLe(out, 16, 4);
    for (const QRgb colour : kPalette) {
        out.append(static_cast<char>(qBlue(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qRed(colour)));
        out.append('\0');
    }
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < image.width(); ++x) {
            const int index = nearestCell(image.pixel(x, y));
            row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 ? index : index << 4));
        }
        out.append(row);
    }
    return out;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: title-picture OUTPUT.bmp\n");
        return 2;
    }
    // Drawing needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (!QFontDatabase::families().contains(QStringLiteral("Amiri"))) {
        std::fprintf(stderr, "title-picture: the Amiri font is missing (fonts-hosny-amiri)\n");
        return 1;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray bmp = toBmp4(drawPlate());
    if (!file.open(QIODevice::WriteOnly) || file.write(bmp) != bmp.size() || !file.flush()) {
        std::fprintf(stderr, "title-picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
