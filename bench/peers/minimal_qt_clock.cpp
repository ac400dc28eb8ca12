// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The smallest honest Qt 6 widget clock: a dial and three hands, repainted whole once a
// second by a one-second QTimer. The bench measures the program against it.
#include <QApplication>
#include <QPainter>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace {

class MinimalClock : public QWidget {
public:
    MinimalClock() {
        setWindowTitle(QStringLiteral("MinimalQtClock"));
        resize(200, 200);
        connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        timer_.start(1000);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.setPen(Qt::white);
        const QPointF centre(width() / 2.0, height() / 2.0);
        const double radius = std::min(width(), height()) / 2.0 - 4;
        painter.drawEllipse(centre, radius, radius);
        const QTime now = QTime::currentTime();
        drawHand(painter, centre, radius * 0.5, (now.hour() % 12 + now.minute() / 60.0) / 12);
        drawHand(painter, centre, radius * 0.8, now.minute() / 60.0);
        drawHand(painter, centre, radius * 0.9, now.second() / 60.0);
    }

private:
    static void drawHand(QPainter& painter, QPointF centre, double length, double turn) {
        const double angle = turn * 2 * M_PI;
        painter.drawLine(centre,
                         centre + QPointF(length * std::sin(angle), -length * std::cos(angle)));
    }

    QTimer timer_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    MinimalClock clock;
    clock.show();
    return application.exec();
}
