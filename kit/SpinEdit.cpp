// SpinEdit on top of QAbstractSpinBox: free typing, bounds applied on leaving the field.
#include "kit/SpinEdit.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>

namespace brinova {

namespace {

// Signs and digits only, as a player can type them while the value is unfinished.
bool isNumberText(const QString& text)
{
    // Accepts empty text and any mix of signs and digits, such as "+-3-", so unfinished input is
    // never refused; value() decides later what it means.
    static const QRegularExpression chars(QStringLiteral("^[-+0-9]*$"));
    return chars.match(text).hasMatch();
}

// A whole number of any length, saturated to the int range; nothing for other text.
std::optional<int> parseWholeNumber(const QString& text)
{
    // The sign and the digits after leading zeros are captured apart: "-007" gives "-" and "7",
    // and "000" keeps one "0".
    static const QRegularExpression whole(QStringLiteral("^([-+]?)0*([0-9]+)$"));
    const QRegularExpressionMatch match = whole.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const bool negative = match.capturedView(1) == QLatin1String("-");
    const QStringView digits = match.capturedView(2);
    long long magnitude = 0;
    // More than twelve digits are beyond the int range, so they are not parsed; the magnitude is
    // set above it and the clamp below saturates, e.g. "9999999999999" reads as the int maximum.
    if (digits.size() > 12) {
        magnitude = std::numeric_limits<long long>::max() / 2;
    } else {
        magnitude = digits.toLongLong();
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<long long>(signedValue, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

SpinEdit::SpinEdit(int minValue, int maxValue, int value, QWidget* parent)
    : QAbstractSpinBox(parent), m_min(minValue), m_max(maxValue)
{
    setValue(value);
}

// Text that does not parse, such as "", "-" or "+-3", reads as m_min.
int SpinEdit::value() const { return parseWholeNumber(lineEdit()->text()).value_or(m_min); }

void SpinEdit::setValue(int value) { lineEdit()->setText(QString::number(std::clamp(value, m_min, m_max))); }

void SpinEdit::stepBy(int steps)
{
    // Widened to long long so that a value at the int maximum plus a step cannot overflow.
    const long long next = static_cast<long long>(value()) + steps;
    setValue(static_cast<int>(std::clamp<long long>(next, m_min, m_max)));
    lineEdit()->selectAll();
}

QValidator::State SpinEdit::validate(QString& input, int&) const
{
    // Every such text is Acceptable, so a number out of bounds stays as typed until the field
    // loses the focus.
    return isNumberText(input) ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    if (isReadOnly()) {
        return StepNone;
    }
    // A typed 150 with a maximum of 100 enables only the down step.
    const int current = value();
    StepEnabled enabled = StepNone;
    if (current < m_max) {
        enabled |= StepUpEnabled;
    }
    if (current > m_min) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}

void SpinEdit::focusOutEvent(QFocusEvent* event)
{
    const int current = value();
    // setValue clamps, so 150 with bounds 1 to 100 becomes "100".
    if (current < m_min || current > m_max) {
        setValue(current);
    }
    QAbstractSpinBox::focusOutEvent(event);
}

}  // namespace brinova
