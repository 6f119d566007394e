// A long read (Statement::longRead) goes past Qt's driver to the engine's
// own client library (SQLite's, libpq): what it reads must be what the
// driver's own read gives, value for value and kind for kind, and its
// failures told as the driver's are. Through ODBC it is the driver's read,
// and the cases hold alike.

#include <gtest/gtest.h>

#include "db/Dialect.h"
#include "db/Sql.h"
#include "testsupport/TestDatabase.h"

namespace corvane {
namespace {

class LongRead : public test::DbTest {};

// Collects one run's result: the positions of the requested columns, every row's values, and the
// first error, whether it came from exec or from stepping.
struct Read {
    QList<int> positions;
    std::vector<QVariantList> rows;
    DbError error;
};

// Every row of the statement; `named` found by its name.
Read readAll(const QString& sql, const QVariantList& values, bool longRead, const QStringList& named = {})
{
    Statement st(sql, values);
    // longRead must be set before exec, because it decides how the statement reads its rows.
    if (longRead) st.longRead();
    Read out;
    // A failed exec returns at once, with no positions and no rows.
    if (!st.exec()) {
        out.error = st.error();
        return out;
    }
    // Positions are looked up after exec and before the first row. The cases ask for "ID" and "N"
    // where the statement says id and n, so both reads must resolve the spelling alike.
    const ColumnPositions at(st);
    for (const QString& column : named) out.positions << at(column);
    while (st.next()) {
        QVariantList row;
        // Each value is read twice, once by column and once through the whole row, and the two
        // must agree.
        const Row whole = st.row();
        for (int i = 0; i < whole.count(); ++i) {
            row << st.value(i);
            EXPECT_EQ(whole.value(i), st.value(i)) << "the whole row holds what the column gives";
        }
        out.rows.push_back(row);
    }
    // Checked after the loop, so an error that happens while stepping is also captured.
    out.error = st.error();
    return out;
}

TEST_F(LongRead, GivesEachValueAsTheDriversOwnReadGivesIt)
{
    // The name mixes a character outside the Basic Multilingual Plane (a surrogate pair in
    // UTF-16), full-width punctuation and a euro sign. Any fault in converting text between the
    // client library and QString would show in it.
    const QString name = QStringLiteral("深圳市𠀀物业管理有限公司（“甲方”）·€");
    exec(
        "INSERT INTO 合同信息 (合同编号, 合同名称, 合同金额, 合同起始日期, 提交日期, 对方单位) VALUES (?, ?, ?, ?, ?, "
        "?)",
        {"L-1", name, "120000.50", QDate(2026, 2, 28), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)), ""});
    // This second row leaves most columns NULL, so NULLs of each column kind are compared too.
    exec("INSERT INTO 合同信息 (合同编号, 合同金额) VALUES (?, ?)", {"L-2", "-0.01"});
    // The dialect formats 提交日期 as text the same way on every engine.
    const Dialect d = DbDialect();
    const struct {
        const char* what;
        QString sql;
        QVariantList values;
        QStringList named;
    } cases[] = {
        {"each kind of column, NULLs among them",
         "SELECT id, 合同编号, 合同名称, 合同金额, 合同起始日期, " + dialect::dateTimeText(d, "提交日期") +
             " AS 提交, 对方单位, 合同状态 FROM 合同信息 WHERE 合同编号 LIKE ? ORDER BY 合同编号",
         {"L-%"},
         {"合同状态", "提交", "ID"}},
        {"sums, counts and a computed flag",
         "SELECT COUNT(*) AS n, 0 - COUNT(*) AS minus, SUM(合同金额) AS total, MIN(合同名称) AS first, "
         "CASE WHEN SUM(合同金额) > ? THEN 1 ELSE 0 END AS over FROM 合同信息",
         {100},
         {"over", "N"}},
        {"each kind of bound value",
         "SELECT 合同编号 FROM 合同信息 WHERE 合同编号 = ? OR 合同名称 = ? OR 合同金额 > ? OR 合同金额 = ? "
         "OR 合同起始日期 = ? OR id = ? OR 对方单位 = ? OR 合同状态 = ? ORDER BY 合同编号",
         {"none", name, 1e6, -0.01, QDate(2026, 2, 28), qint64(-5), "", nullText()},
         {}},
        {"a date-time and a truth as the engine keeps them",
         "SELECT 提交日期, 合同金额 > ? AS positive FROM 合同信息 WHERE 合同编号 LIKE ? ORDER BY 合同编号",
         {0, "L-%"},
         {}},
        {"no row", "SELECT 合同编号, 合同金额 FROM 合同信息 WHERE 合同编号 = ?", {"none"}, {"合同金额"}},
        {"no value to bind", "SELECT 合同编号 FROM 合同信息 ORDER BY 合同编号", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same statement and values run through both paths, and the driver's read is the
        // reference.
        const Read driver = readAll(c.sql, c.values, false, c.named), own = readAll(c.sql, c.values, true, c.named);
        ASSERT_FALSE(driver.error.isValid()) << driver.error.description.toStdString();
        ASSERT_FALSE(own.error.isValid()) << own.error.description.toStdString();
        EXPECT_EQ(own.positions, driver.positions) << "columns are found by the names the statement gives";
        ASSERT_EQ(own.rows.size(), driver.rows.size());
        for (size_t r = 0; r < own.rows.size(); ++r)
            for (int i = 0; i < driver.rows[r].size(); ++i) {
                SCOPED_TRACE(testing::Message() << "row " << r << ", column " << i);
                const QVariant& want = driver.rows[r][i];
                const QVariant& got = own.rows[r][i];
                // The kinds are compared separately because QVariant equality can hold across
                // numeric types. For example, a qlonglong 5 equals an int 5, so only this check
                // catches the wrong kind.
                EXPECT_EQ(got.metaType(), want.metaType()) << got.typeName() << " for " << want.typeName();
                EXPECT_EQ(got.isNull(), want.isNull());
                EXPECT_EQ(got, want) << got.toString().toStdString() << " for " << want.toString().toStdString();
            }
    }
}

TEST_F(LongRead, AFailureIsToldAsTheDriverTellsIt)
{
    const struct {
        const char* what;
        QString sql;
        QVariantList values;
    } cases[] = {
        {"no such table", "SELECT 合同编号 FROM 没有这个表 WHERE 合同编号 = ?", {"x"}},
        {"no such column", "SELECT 没有这列 FROM 合同信息 WHERE 合同编号 = ?", {"x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Read driver = readAll(c.sql, c.values, false), own = readAll(c.sql, c.values, true);
        ASSERT_TRUE(own.error.isValid());
        // The error numbers must match the driver's. A bad statement must also not be taken for a
        // lost connection.
        EXPECT_EQ(own.error.number, driver.error.number);
        EXPECT_FALSE(own.error.connectionLost);
        EXPECT_TRUE(own.rows.empty());
    }
    EXPECT_TRUE(selectFirst("SELECT COUNT(*) FROM 合同信息")) << "the connection goes on";
}

// SQLite: a statement still stepping holds its read of the file, which
// keeps another workstation from committing. A long read ended, or left
// half-read, holds nothing.
TEST_F(LongRead, LetsGoOfTheDatabaseWhenEndedOrLeftHalfRead)
{
    // Three rows, H-0 to H-2, give the long read more than one row to stop partway through.
    for (int i = 0; i < 3; ++i) exec("INSERT INTO 合同信息 (合同编号) VALUES (?)", {QStringLiteral("H-%1").arg(i)});
    // A second connection stands for another workstation, which tries to commit while the first
    // has been reading.
    auto other = openSecondConnection("other-workstation");
    ASSERT_TRUE(other->db().isOpen());
    // One pass steps until next() returns false, and the other stops after the first row. The
    // inner block destroys the statement before the checks run.
    for (const bool toTheEnd : {true, false}) {
        SCOPED_TRACE(toTheEnd ? "read to the end" : "left half-read");
        {
            Statement st("SELECT 合同编号 FROM 合同信息 WHERE 合同编号 LIKE ? ORDER BY 合同编号", {"H-%"});
            st.longRead();
            ASSERT_TRUE(st.exec());
            ASSERT_TRUE(st.next());
            if (toTheEnd) {
                while (st.next()) {
                }
                EXPECT_FALSE(st.error().isValid());
            }
        }
        // This query runs on the main connection, which must accept a new statement once the long
        // read is gone.
        const auto held = selectFirst("SELECT COUNT(*) FROM 合同信息 WHERE 合同编号 LIKE ?", {"H-%"});
        ASSERT_TRUE(held) << "the connection is free for the next statement";
        EXPECT_EQ(held->value(0).toInt(), 3);
        Transaction write(other->db(), Transaction::Write);
        ASSERT_TRUE(write.isActive()) << write.error().description.toStdString();
        // It updates H-0, the row the long read had already returned. Under SQLite the commit
        // below succeeds only if no read is still held.
        ASSERT_TRUE(executeQuiet(other->db(), "UPDATE 合同信息 SET 合同状态 = ? WHERE 合同编号 = ?", {"签订", "H-0"}));
        EXPECT_TRUE(write.commit()) << write.error().description.toStdString();
    }
}

}  // namespace
}  // namespace corvane
