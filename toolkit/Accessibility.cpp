// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Accessibility.h"

#include <QAccessibleWidget>

#include "PictureBox.h"
#include "ReadoutLabel.h"

namespace horatell::toolkit {

namespace {

// Answers for PictureBox widgets, which can act as buttons depending on the window's later choice.
class PictureBoxAccessible : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox* box) : QAccessibleWidget(box) {}

    // Asked afresh each time: the window decides which boxes act after making them.
    QAccessible::Role role() const override {
        if (box()->actsAsButton()) {
            return QAccessible::Button;
        }
        // A box with child objects reads as a pane, since it holds other controls; an empty one
        // reads as a picture.
        return box()->children().isEmpty() ? QAccessible::Graphic : QAccessible::Pane;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (box()->actsAsButton()) {
            // The press action is put first, ahead of any actions the base class lists.
            names.prepend(pressAction());
        }
        return names;
    }

    void doAction(const QString& name) override {
        // The press is only honoured while the box still acts as a button; any other name, or a
        // press on a plain picture, goes to the base class.
        if (name == pressAction() && box()->actsAsButton()) {
            box()->activate();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    // The cast holds because interfaceFor builds this class only for objects that qobject_cast
    // confirmed as PictureBox.
    PictureBox* box() const { return static_cast<PictureBox*>(widget()); }
};

class ReadoutAccessible : public QAccessibleWidget {
public:
    explicit ReadoutAccessible(ReadoutLabel* readout)
        : QAccessibleWidget(readout, QAccessible::StaticText) {}

    // Name and Value both return the caption, so a screen reader announces the shown time either
    // way.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name || kind == QAccessible::Value) {
            return static_cast<ReadoutLabel*>(widget())->caption();
        }
        return QAccessibleWidget::text(kind);
    }
};

// Qt calls this for objects that need an accessible interface; the class name is ignored and
// qobject_cast decides. Returning nullptr leaves the object to Qt's other factories and defaults.
QAccessibleInterface* interfaceFor(const QString&, QObject* object) {
    if (auto* box = qobject_cast<PictureBox*>(object)) {
        return new PictureBoxAccessible(box);
    }
    if (auto* readout = qobject_cast<ReadoutLabel*>(object)) {
        return new ReadoutAccessible(readout);
    }
    return nullptr;
}

}  // namespace

void installAccessibility() {
    // Qt keeps a list of factories; one entry is enough however many windows there are.
    static const bool installed = (QAccessible::installFactory(interfaceFor), true);
    Q_UNUSED(installed);
}

}  // namespace horatell::toolkit
