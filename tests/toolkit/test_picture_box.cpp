// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A picture box shows its background and picture, with a drawing above them: what it paints
// is what surface() says, with or without a drawing, and clear() or a new background colour
// takes the drawing away and leaves the picture. Once a second only what changed is
// repainted: the pixels a drawing changed, the digits of the readout that changed.
#include <QPainter>
#include <QtTest>
#include <utility>

#include "PictureBox.h"
#include "ReadoutLabel.h"

using namespace horatell;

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

// The areas a widget repaints, from the moment it is shown.
class RepaintLog : public QObject {
public:
    explicit RepaintLog(QWidget& widget) : widget_(widget) {
        widget_.installEventFilter(this);
        widget_.show();
        if (!QTest::qWaitForWindowExposed(&widget_)) {
            qWarning("the widget was never shown");
        }
        settle();
    }
    // Lets pending repaints happen and forgets them.
    void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        areas_ = QRegion();
    }
    // What was repainted since the last look.
    QRegion repaintedSince() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return std::exchange(areas_, QRegion());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && event->type() == QEvent::Paint) {
            areas_ += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

private:
    QWidget& widget_;
    QRegion areas_;
};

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

    // The clock draws its hands again every second where most of them stood.
    void repaintsOnlyWhatADrawingChanged() {
        toolkit::PictureBox box;
        box.resize(60, 40);
        box.setBackColor(Qt::black);
        box.line(5, 5, 50, 30, 0x00FF00);
        RepaintLog log(box);
        box.line(5, 5, 50, 30, 0x00FF00);
        QVERIFY(log.repaintedSince().isEmpty());
        box.line(10, 20, 14, 22, 0xFF0000);
        QCOMPARE(log.repaintedSince(), QRegion(10, 20, 5, 3));
    }

    void readoutRepaintsTheDigitsThatChanged() {
        toolkit::ReadoutLabel readout;
        readout.resize(160, 30);
        readout.setCaption(QStringLiteral("10:05:30"));
        RepaintLog log(readout);
        readout.setCaption(QStringLiteral("10:05:31"));
        const QRect lastDigit = log.repaintedSince().boundingRect();
        QVERIFY2(lastDigit.width() > 0 && lastDigit.width() < 30,
                 qPrintable(QString::number(lastDigit.width())));
        QVERIFY(lastDigit.left() > 80);
        readout.setCaption(QStringLiteral("10:06:00"));
        const QRect lastThree = log.repaintedSince().boundingRect();
        QVERIFY(lastThree.width() > 2 * lastDigit.width() &&
                lastThree.right() == lastDigit.right());
        // A caption of another shape is laid out anew, whole.
        readout.setCaption(QStringLiteral("9:59:59 PM"));
        QCOMPARE(log.repaintedSince().boundingRect(), readout.rect());
        QCOMPARE(readout.caption(), QStringLiteral("9:59:59 PM"));
    }

    // Only a pointer that really moved counts: Qt also sends moves where it stayed put.
    // Leaving and coming back to the very same spot is a move.
    void aMoveIsAPointerThatMoved() {
        toolkit::PictureBox box;
        box.resize(20, 20);
        QSignalSpy moved(&box, &toolkit::PictureBox::mouseMoved);
        const auto moveTo = [&box](QPoint at) {
            QMouseEvent move(QEvent::MouseMove, at, box.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(&box, &move);
        };
        moveTo({5, 5});
        moveTo({5, 5});
        QCOMPARE(moved.count(), 1);
        moveTo({6, 5});
        QCOMPARE(moved.count(), 2);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&box, &leave);
        moveTo({6, 5});
        QCOMPARE(moved.count(), 3);
    }
};

QTEST_MAIN(TestPictureBox)
#include "test_picture_box.moc"
