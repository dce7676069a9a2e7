// A raised push button with a caption and no image that never takes the keyboard focus.
#pragma once

#include <QAbstractButton>

namespace brinova {

// The dialogs' "OK" buttons: the classic raised face of every button of the game,
// and no focus, so neither Enter nor a focus frame ever lands on them.
class CaptionButton : public QAbstractButton {
    Q_OBJECT
public:
    CaptionButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brinova
