// The error box and the information box, and the one guard every failing event handler goes through.
#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace brinova {

// The error box: the error's text with a full stop added, an error icon, the
// title "Brinova", one OK.
void showErrorBox(QWidget* parent, const QString& text);
// The information box: caption "Information", information icon, one OK.
void showInformationBox(QWidget* parent, const QString& text);

// Tests replace the modal boxes with recorders; pass {} to restore them.
using BoxHook = std::function<void(const QString& title, const QString& text)>;
void setMessageBoxHook(BoxHook hook);

// Runs `work`; an exception it throws is shown in the error box and goes no further,
// so none ever crosses the event loop. Returns false when `work` failed.
bool guarded(QWidget* parent, const std::function<void()>& work) noexcept;

}  // namespace brinova
