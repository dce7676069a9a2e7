// Helpers of the accessibility tests: walking a window's accessibility tree and recording its events.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>

#include <vector>

namespace brinova::testing {

// The interface Qt gives `object`; fails the test when there is none.
QAccessibleInterface* accessibleOf(QObject* object);

// Every node below `root` that is not invisible, depth first; children of invisible nodes are skipped.
std::vector<QAccessibleInterface*> visibleNodes(QAccessibleInterface* root);

// Holds at least one Cyrillic letter.
bool isRussian(const QString& text);

// "role 'name'" and the object's name, for failure messages.
std::string describe(QAccessibleInterface* node);

struct RecordedEvent {
    QObject* object;
    QAccessible::Event type;
    int child;
    // What the node said when the event arrived.
    QString name;
    QString description;
};

// Receives the layer panels' accessibility events while it lives.
class EventRecorder {
public:
    EventRecorder();
    ~EventRecorder();
    std::vector<RecordedEvent> events;
    std::vector<RecordedEvent> ofType(QAccessible::Event type) const;
};

}  // namespace brinova::testing
