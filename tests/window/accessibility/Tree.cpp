// Accessibility tree walking and event recording for the tests.
#include "Tree.h"

#include "window/LayerPanelAccessible.h"

#include <gtest/gtest.h>

namespace brinova::testing {

// EXPECT_NE rather than ASSERT_NE, so a missing interface fails the test but still returns null to
// the caller, which must not use it. The message names the object by its objectName, or says it is
// null.
QAccessibleInterface* accessibleOf(QObject* object)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(node, nullptr) << (object ? object->objectName().toStdString() : std::string("null object"));
    return node;
}

namespace {

// Recursive pre-order walk: each child goes into `out` before its own children. A null child, or
// one whose state is invisible, is skipped together with its whole subtree.
void collect(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& out)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child == nullptr || child->state().invisible)
            continue;
        out.push_back(child);
        collect(child, out);
    }
}

}  // namespace

// `root` itself is never in the result, only its descendants.
std::vector<QAccessibleInterface*> visibleNodes(QAccessibleInterface* root)
{
    std::vector<QAccessibleInterface*> nodes;
    collect(root, nodes);
    return nodes;
}

bool isRussian(const QString& text)
{
    // Returns at the first Cyrillic character, so empty text gives false.
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    }
    return false;
}

std::string describe(QAccessibleInterface* node)
{
    // Nodes with no QObject are named "(item)". The role is printed as its enum number.
    const QString object = node->object() ? node->object()->objectName() : QStringLiteral("(item)");
    return QStringLiteral("%1 role %2 '%3'")
        .arg(object)
        .arg(static_cast<int>(node->role()))
        .arg(node->text(QAccessible::Name))
        .toStdString();
}

EventRecorder::EventRecorder()
{
    // The name and description are read at the moment the event arrives. An event whose interface
    // is null is still recorded, with empty strings.
    setAccessibleEventHook([this](QAccessibleEvent& event) {
        QAccessibleInterface* node = event.accessibleInterface();
        EXPECT_NE(node, nullptr) << "an event names no node";
        events.push_back({event.object(), event.type(), event.child(),
                          node ? node->text(QAccessible::Name) : QString(),
                          node ? node->text(QAccessible::Description) : QString()});
    });
}

// The lambda captures `this`, so the hook is handed an empty function before the recorder goes
// away.
EventRecorder::~EventRecorder() { setAccessibleEventHook({}); }

// A copy of the matching events, in the order they arrived.
std::vector<RecordedEvent> EventRecorder::ofType(QAccessible::Event type) const
{
    std::vector<RecordedEvent> found;
    for (const RecordedEvent& e : events) {
        if (e.type == type)
            found.push_back(e);
    }
    return found;
}

}  // namespace brinova::testing
