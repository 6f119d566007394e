#pragma once
// A small organisation of staff, posts and departments, shared by the login
// and main window tests and the tests of their stores; without windows, so
// the store tests build without widgets.

#include "testsupport/TestDatabase.h"

namespace corvane::test {

class ShellData : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure()) return;
        addDepartment(QStringLiteral("D01"), QStringLiteral("财务部"), QStringLiteral("C1"));
        addDepartment(QStringLiteral("D02"), QStringLiteral("工程部"), QStringLiteral("C2"));
        addPost(QStringLiteral("P01"), QStringLiteral("会计"), QStringLiteral("D01"), QStringLiteral("K1"));
        addPost(QStringLiteral("P02"), QStringLiteral("主管"), QStringLiteral("D02"), QStringLiteral("K2"));
        addPost(QStringLiteral("P03"), QStringLiteral("出纳"), QStringLiteral("D01"), QStringLiteral("K1"));
        // One current post.
        addStaff(QStringLiteral("E001"), QStringLiteral("张三"), QStringLiteral("secret"));
        assignPost(QStringLiteral("E001"), QStringLiteral("P01"));
        // Two current posts, stored in the reverse of the listing order, and an ended one.
        addStaff(QStringLiteral("E002"), QStringLiteral("李四"), QStringLiteral("pw2"));
        assignPost(QStringLiteral("E002"), QStringLiteral("P02"), true);
        assignPost(QStringLiteral("E002"), QStringLiteral("P03"), false);
        assignPost(QStringLiteral("E002"), QStringLiteral("P01"), true, true);
        // Only an ended assignment.
        addStaff(QStringLiteral("E003"), QStringLiteral("王五"), QStringLiteral("pw3"));
        assignPost(QStringLiteral("E003"), QStringLiteral("P01"), true, true);
        // Left the company, assignment never ended.
        addStaff(QStringLiteral("E004"), QStringLiteral("赵六"), QStringLiteral("pw4"), true);
        assignPost(QStringLiteral("E004"), QStringLiteral("P03"));
    }
};

}  // namespace corvane::test
