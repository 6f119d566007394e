// The print-file export window with a batch of 1,000 invoices (5,000 grid
// rows, 1,000 payer pictures): building the batch grid, and exporting the
// batch into a copy of the template workbook. No database takes part. The
// peak resident memory of the run is printed at the end.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <QApplication>
#include <QTemporaryDir>

#include "bills/frm打印文件导出.h"
#include "platform/Xlsx.h"
#include "testsupport/ServiceDoubles.h"
#include "testsupport/TestEnvironment.h"

using namespace corvane;
using namespace corvane::receipts;

namespace {

// One thousand invoices in the batch; the grid and sheet checks below derive their expected row
// counts from it.
constexpr int kInvoices = 1000;

// Exits the process with status 1 after printing the reason, so a broken setup stops the run
// rather than timing a failed path.
[[noreturn]] void fail(const QString& what)
{
    fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

struct Batch {
    QTemporaryDir dir;
    发票打印数据 records;
    QString templatePath;

    Batch()
    {
        // Records are filled from index 1 to kInvoices, so slot 0 stays default-constructed and
        // the vector holds 1,001 entries.
        records.resize(kInvoices + 1);
        for (int i = 1; i <= kInvoices; ++i) {
            发票打印记录& r = records[size_t(i)];
            r.开票项目 = QStringLiteral("0706 租赁业");
            r.付款方类型 = QStringLiteral("0 个人");
            r.付款方名称 = QStringLiteral("翠湖花园%1栋业主").arg(i);
            // The suffix 10000000 + i keeps each phone number at eleven digits, e.g. i = 1 gives
            // 13810000001.
            r.付款方手机号码 = QStringLiteral("138%1").arg(10000000 + i);
            r.付款方证件类型 = QStringLiteral("6 身份证");
            r.付款方证件号码 = QStringLiteral("44010619800101%1").arg(1000 + i % 9000);
            r.合计金额 = QStringLiteral("1650.00");
            r.明细 = QStringLiteral("房租,1000.00,一月|物业费,500.00,一月|水费,100.00,|电费,50.00,|");
        }
        // The template holds only a header row of 13 column titles, written into the batch's own
        // temporary folder.
        xlsx::SheetContent sheet(kPrintSheet);
        const QStringList heads{"序号",     "发票种类", "开票项目", "付款方类型",   "手机", "付款方名称", "证件类型",
                                "证件号码", "合计金额", "附注",     "开票项目说明", "金额", "备注"};
        for (int c = 0; c < heads.size(); ++c) sheet.setText(0, c, heads[c]);
        templatePath = dir.filePath(QStringLiteral("模板.xlsx"));
        if (!xlsx::writeWorkbook(templatePath, {sheet})) fail(QStringLiteral("template"));
    }
};

Batch& batch()
{
    // Built on first call and shared by both benchmarks, so the batch and template are made once
    // per process.
    static Batch b;
    return b;
}

// The window opened on the batch, its paths saved in its settings so that
// 生成导出文件 can be pressed.
frm打印文件导出* window()
{
    auto* w = Forms::get<frm打印文件导出>();
    w->beginExport(frm打印文件导出::Mode::Other, &batch().records, QStringLiteral("01"),
                   QStringLiteral("地税通用发票"));
    w->Command8->click();
    w->Text1[0]->setText(batch().templatePath);
    w->Text1[1]->setText(batch().dir.path() + u'/');
    w->Text3->setText(QStringLiteral("0706 租赁业"));
    w->Text4->setText(QStringLiteral("10000004 广东省地方税收通用发票（电子-单联平推式）"));
    w->Command7->click();
    // The export button must be enabled once the settings are entered; otherwise the timed export
    // could not run.
    if (!w->Command4->isEnabled()) fail(QStringLiteral("settings"));
    return w;
}

// Activating the window builds the batch grid.
void BM_BuildBatchGrid(benchmark::State& state)
{
    auto* w = window();
    for (auto _ : state) {
        w->activate();
        // Five grid rows per invoice plus one more: 1,000 × 5 + 1 = 5,001.
        if (w->MSFlexGrid1->Rows() != kInvoices * 5 + 1) fail(QStringLiteral("rows"));
    }
}

void BM_BatchExport(benchmark::State& state)
{
    auto* w = window();
    w->activate();
    auto& boxes = test::doubles().boxes->shown;
    for (auto _ : state) {
        // Cleared each round so that exactly one message box, the saved-file notice, marks a
        // successful export.
        boxes.clear();
        w->Command4->click();
        if (boxes.size() != 1 || !boxes[0].text.startsWith(QStringLiteral("打印文件已保存为：")))
            fail(QStringLiteral("export"));
    }
    // 浏览导出文件 opens what was exported.
    w->Command5->click();
    xlsx::WorkbookReader r;
    if (!r.open(test::doubles().shell->opened.value(0))) fail(QStringLiteral("read back"));
    const auto sheet = r.sheet(kPrintSheet);
    // Each invoice takes four sheet rows starting at row 1, so the last (the 1,000th) starts at 4
    // × 999 + 1 = 3,997, whose first cell must read 1000.
    if (!sheet || sheet->text(4 * (kInvoices - 1) + 1, 0) != QString::number(kInvoices))
        fail(QStringLiteral("last invoice"));
}

}  // namespace

BENCHMARK(BM_BuildBatchGrid)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BatchExport)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::installTestEnvironment();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in KiB, so dividing by 1,024 gives MiB.
    printf("peak resident memory: %ld MiB\n", usage.ru_maxrss / 1024);
    Forms::unload<frm打印文件导出>();
    return 0;
}
