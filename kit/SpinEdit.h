// The whole-number field with up and down buttons and bounds (SpinEdit).
#pragma once

#include <QAbstractSpinBox>

namespace brinova {

// Any signed whole number may be typed; the field is brought into its bounds
// only when it loses the focus, and text that is not a whole number reads as
// the lower bound (it is left as typed).
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    SpinEdit(int minValue, int maxValue, int value, QWidget* parent = nullptr);

    // The text as a whole number (saturated to int), or the lower bound.
    int value() const;
    // Shows `value` brought into the bounds.
    void setValue(int value);
    int minValue() const { return m_min; }
    int maxValue() const { return m_max; }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_min;
    int m_max;
};

}  // namespace brinova
