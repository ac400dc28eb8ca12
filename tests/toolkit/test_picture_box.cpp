// A picture box shows its background and picture, with a drawing above them: what it paints
// is what surface() says, with or without a drawing, and clear() or a new background colour
// takes the drawing away and leaves the picture.
#include <QPainter>
#include <QtTest>

#include "PictureBox.h"

namespace {

// 6x4: an opaque red left half, a half-transparent blue right half.
QPixmap testPicture() {
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, 3, 4, QColor(255, 0, 0));
    painter.fillRect(3, 0, 3, 4, QColor(0, 0, 255, 128));
    return QPixmap::fromImage(image);
}

QImage painted(toolkit::PictureBox& box) {
    return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TestPictureBox : public QObject {
    Q_OBJECT

private slots:
    void paintsWhatItHolds() {
        toolkit::PictureBox box;
        box.setBackColor(QColor(0, 255, 0));
        box.setPicture(testPicture());
        QCOMPARE(box.size(), QSize(6, 4));
        const QImage plain = box.surface();
        QCOMPARE(plain.pixel(1, 1), qRgb(255, 0, 0));
        // The half-transparent half lies over the background colour.
        QVERIFY(qGreen(plain.pixel(4, 1)) > 100 && qBlue(plain.pixel(4, 1)) > 100);
        QCOMPARE(painted(box), plain);

        box.line(0, 0, 5, 0, 0xFFFFFF);
        const QImage drawn = box.surface();
        QCOMPARE(drawn.pixel(2, 0), qRgb(255, 255, 255));
        QCOMPARE(drawn.pixel(2, 1), qRgb(255, 0, 0));
        QCOMPARE(painted(box), drawn);

        box.clear();
        QCOMPARE(box.surface(), plain);
        QCOMPARE(painted(box), plain);
    }

    void newBackgroundTakesTheDrawingAway() {
        toolkit::PictureBox box;
        box.resize(5, 5);
        box.setBackColor(Qt::black);
        box.circle(2, 2, 1.0, 0xFF0000);
        QCOMPARE(box.surface().pixel(3, 2), qRgb(255, 0, 0));
        box.setBackColor(Qt::white);
        QCOMPARE(box.surface().pixel(3, 2), qRgb(255, 255, 255));
        QCOMPARE(painted(box), box.surface());
    }
};

QTEST_MAIN(TestPictureBox)
#include "test_picture_box.moc"
