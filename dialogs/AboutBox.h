// The about window "Автор программы": picture, OK and the contact link.
#pragma once

#include "kit/DialogWindow.h"

namespace brinova {

class AboutBox : public DialogWindow {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
    // The About menu's author entry shows it with exec(); the OK button closes it here.
    void closeOnOk();

protected:
    void buildContents() override;
};

}  // namespace brinova
