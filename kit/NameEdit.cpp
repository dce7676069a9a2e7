// The storable-name field: each change keeps what the levels file can hold, and a tooltip says what it lost.
#include "kit/NameEdit.h"

#include "levelsfile/Cp1251.h"

#include <QToolTip>

#include <algorithm>
#include <string>
#include <utility>

namespace brinova {

namespace {

// Where a change put its characters: text = kept prefix + inserted + kept suffix.
struct Insertion {
    int start;
    int length;
};

Insertion findInsertion(const QString& before, const QString& text, int cursor)
{
    // The cursor stands right after what was inserted, and what follows it is the
    // untouched end of the old text; if it does not, take the longest common end.
    int suffix = text.size() - cursor;
    if (cursor < 0 || suffix < 0 || suffix > before.size() ||
        QStringView(text).mid(cursor) != QStringView(before).right(suffix)) {
        suffix = 0;
        while (suffix < text.size() && suffix < before.size() &&
               text[text.size() - 1 - suffix] == before[before.size() - 1 - suffix])
            ++suffix;
    }
    const int end = text.size() - suffix;
    int prefix = 0;
    while (prefix < std::min<int>(end, before.size() - suffix) && text[prefix] == before[prefix])
        ++prefix;
    return {prefix, end - prefix};
}

struct Fit {
    int inserted = 0;  // characters the change inserted
    int kept = 0;      // of those, the ones kept
    QString reason;    // why the others were dropped
};

// Fits `text` and `cursor` in place; `before` is the text before the change.
Fit fitChange(const QString& before, QString& text, int& cursor)
{
    const Insertion insertion = findInsertion(before, text, cursor);
    const int room = std::max<int>(0, NameWidth - (text.size() - insertion.length));

    QString kept;
    QString reason;
    const QStringView inserted = QStringView(text).mid(insertion.start, insertion.length);
    for (const char32_t character : inserted.toUcs4()) {
        const QString one = QString::fromUcs4(&character, 1);
        std::string why;
        if (!CanStoreName(one.toStdString(), &why)) {
            if (reason.isEmpty())
                reason = QString::fromStdString(why);
            continue;
        }
        if (kept.size() == room) {
            if (reason.isEmpty())
                reason = QString::fromStdString(NoRoomReason(one.toStdString()));
            break;
        }
        kept += one;
    }
    text = text.left(insertion.start) + kept + text.mid(insertion.start + insertion.length);
    cursor = insertion.start + kept.size();
    return {insertion.length, static_cast<int>(kept.size()), reason};
}

}  // namespace

QValidator::State NameValidator::validate(QString& input, int& pos) const
{
    const Fit fit = fitChange(m_accepted, input, pos);
    if (!fit.reason.isEmpty())
        emit refused(fit.reason);
    // Refused whole, a change brings back any selection it replaced, and the field
    // tells that it refused the input.
    return fit.inserted > 0 && fit.kept == 0 ? Invalid : Acceptable;
}

NameEdit::NameEdit(QWidget* parent) : QLineEdit(parent), m_validator(new NameValidator(this))
{
    setValidator(m_validator);
    connect(m_validator, &NameValidator::refused, this, [this](const QString& reason) { m_pending = reason; });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_validator->setAccepted(text);
        settle();
    });
    connect(this, &QLineEdit::inputRejected, this, &NameEdit::settle);
}

void NameEdit::showRefusal(const QString& reason)
{
    m_pending = reason;
    settle();
}

void NameEdit::settle()
{
    m_refusal = std::exchange(m_pending, QString());
    if (m_refusal.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(mapToGlobal(QPoint(0, height())), m_refusal, this);
}

}  // namespace brinova
