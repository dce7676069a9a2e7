// The name field of the level editor and the record entry: only what the levels file can hold.
#pragma once

#include <QLineEdit>
#include <QValidator>

namespace brinova {

// Fits each change of a name field to what the levels file can hold. Of the
// characters the change inserted, those the file cannot store (outside
// Windows-1251, or control characters) are dropped, and the rest are cut to the
// room left under NameWidth, as the classic field keeps the first characters of
// a paste that does not fit. A change that keeps none of what it inserted is
// refused whole.
class NameValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;

    // The field's text before the change being validated.
    void setAccepted(const QString& text) { m_accepted = text; }

signals:
    // Why the change being validated lost characters.
    void refused(const QString& reason) const;

private:
    QString m_accepted;
};

// A one-line field of at most NameWidth characters. A typed character that cannot
// be stored or has no room is refused; a paste keeps what can be stored, up to the
// room left. The reason for what was refused shows under the field.
class NameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NameEdit(QWidget* parent = nullptr);

    // Why the last change of the text, or the last refused one, lost characters;
    // empty when it lost none.
    QString refusal() const { return m_refusal; }
    // Refuses the text as it stands, for `reason`, shown under the field as a refused
    // character's reason is; the next change of the text takes it away.
    void showRefusal(const QString& reason);

private:
    // A change ends when the text has changed or the change was refused: what it
    // lost becomes the refusal, shown or taken away.
    void settle();

    NameValidator* m_validator;
    QString m_pending;  // what the change under way lost
    QString m_refusal;
};

}  // namespace brinova
