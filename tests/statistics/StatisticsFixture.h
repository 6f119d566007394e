#pragma once
// The statistics fixture with the windows it opens closed after each test.

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "app/MainWindowHooks.h"
#include "tests/statistics/core/StatisticsData.h"
#include "testsupport/TestEnvironment.h"

namespace corvane::test {

// The node of a window's tree that stands for `key` ("$" + department code,
// "T" + type code, or a root's key); nullptr when the tree shows none.
inline QTreeWidgetItem* nodeOf(QTreeWidget* tree, const QString& key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key) return *it;
    return nullptr;
}

class StatisticsTest : public StatisticsDataTest {
protected:
    void TearDown() override
    {
        FormRegistry::instance().unloadAll();
        mainWindowHooks() = MainWindowHooks();
        StatisticsDataTest::TearDown();
    }
};

}  // namespace corvane::test
