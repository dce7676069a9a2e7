// The rules window "Правила игры".
#pragma once

#include "kit/DialogWindow.h"

namespace brinova {

class RulesWindow : public DialogWindow {
    Q_OBJECT
public:
    explicit RulesWindow(QWidget* parent = nullptr);
    // Opened by the About menu's rules entry: modeless; brought to the front when already open.
    void showRules();

protected:
    void buildContents() override;
};

}  // namespace brinova
