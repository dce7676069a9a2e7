// The about window "Автор программы": picture, OK and the contact link.
#pragma once

#include "kit/DialogWindow.h"

namespace brinova {

class TAboutBox : public DialogWindow {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    // N10Click shows it with exec(); SpeedButton1Click closes it.
    void SpeedButton1Click();

protected:
    void buildContents() override;
};

}  // namespace brinova
