// The rules window "Правила игры".
#pragma once

#include "kit/DialogWindow.h"

namespace brinova {

class TPravila : public DialogWindow {
    Q_OBJECT
public:
    explicit TPravila(QWidget* parent = nullptr);
    // N9Click: modeless; brought to the front when already open.
    void showRules();

protected:
    void buildContents() override;
};

}  // namespace brinova
