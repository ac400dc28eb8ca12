#pragma once

#include <QLabel>
#include <optional>

namespace toolkit {

// A label that, when auto-sized, takes the size of its text whenever the caption changes.
class Label : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool shrinkToFit READ shrinkToFit WRITE setShrinkToFit)
public:
    explicit Label(QWidget* parent = nullptr);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    // A fixed-size label whose caption may be wider than the label (a long regional
    // time format) draws it in a smaller font rather than cutting it.
    bool shrinkToFit() const { return shrinkToFit_; }
    void setShrinkToFit(bool shrink) { shrinkToFit_ = shrink; }
    void setCaption(const QString& caption);
    QString caption() const { return text(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitFont();

    bool autoSize_ = false;
    bool shrinkToFit_ = false;
    std::optional<QFont> designFont_;  // the font before any shrinking
};

}  // namespace toolkit
