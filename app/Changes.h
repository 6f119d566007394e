#pragma once
// Notices of committed changes to the data that windows show. The window that
// wrote announces what it changed, after the commit; a window that shows those
// data subscribes and reads them again. No window writes another window's
// controls, so a window's layout (a list column, a button) is its own.
//
// Notices go out on the GUI thread and are delivered at once, before the
// announcing call returns: a subscriber shows the change before the writing
// window's handler goes on, as if that window had shown it itself.

#include <QObject>
#include <vector>

namespace corvane {

class Changes : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Contracts created, edited or deleted (the record window, the list's
    // delete, the expiry window's renewal): a list selects them again, so a
    // contract may enter it, in its place, or leave it.
    void contractsEdited(const std::vector<qint64>& ids);
    // A contract moved on in its course (submitted for countersign, approved,
    // ended at expiry): whoever shows it shows its stored values again,
    // and a list selects it again as contractsEdited does.
    void contractProgressed(qint64 id);
};

// The program's one notice board.
Changes& changes();

}  // namespace corvane
