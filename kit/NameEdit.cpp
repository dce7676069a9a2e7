// The storable-name field: a validator on the levels file's own rule, and a tooltip with its reason.
#include "kit/NameEdit.h"

#include "levels/file/Cp1251.h"

#include <QToolTip>

#include <string>

namespace brinova {

QValidator::State NameValidator::validate(QString& input, int&) const
{
    // An empty field is storable (a holder of 12 spaces); the editor's own check asks for a name.
    std::string reason;
    if (input.isEmpty() || CanStoreName(input.toStdString(), &reason)) {
        return Acceptable;
    }
    emit refused(QString::fromStdString(reason));
    return Invalid;
}

NameEdit::NameEdit(QWidget* parent) : QLineEdit(parent)
{
    // The validator holds the length too, so a refusal can name the character that did not fit.
    auto* validator = new NameValidator(this);
    setValidator(validator);
    connect(validator, &NameValidator::refused, this, &NameEdit::showRefusal);
    connect(this, &QLineEdit::textChanged, this, [this] {
        m_refusal.clear();
        QToolTip::hideText();
    });
}

void NameEdit::showRefusal(const QString& reason)
{
    m_refusal = reason;
    QToolTip::showText(mapToGlobal(QPoint(0, height())), reason, this);
}

}  // namespace brinova
