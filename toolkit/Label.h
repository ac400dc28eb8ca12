// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

namespace horatell::toolkit {

// A label that, when auto-sized, takes the size of its text whenever the caption changes.
class Label : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
public:
    explicit Label(QWidget* parent = nullptr);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    void setCaption(const QString& caption);
    QString caption() const { return text(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    bool autoSize_ = false;
};

}  // namespace horatell::toolkit
