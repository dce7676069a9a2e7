// The name field of the level editor and the record entry: only what the levels file can hold.
#pragma once

#include <QLineEdit>
#include <QValidator>

namespace brinova {

// Accepts a text only when the levels file can store it (Windows-1251, no control
// characters, at most 12 characters); says why when it refuses one.
class NameValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;

signals:
    void refused(const QString& reason) const;
};

// A one-line field of at most NameWidth characters. A typed character or a pasted
// text that cannot be stored is refused whole, and the reason shows under the field.
class NameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NameEdit(QWidget* parent = nullptr);

    // The reason of the last refusal, empty when nothing was refused since the
    // field last changed.
    QString refusal() const { return m_refusal; }

private:
    void showRefusal(const QString& reason);

    QString m_refusal;
};

}  // namespace brinova
