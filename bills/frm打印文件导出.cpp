/*
 * Fills a copy of an outside bill-printing program's template workbook with one invoice, typed on
 * the form, or with a batch the opener hands over, shown in a grid where each invoice takes a
 * block of rows. beginExport sets the mode and batch. Form_Load reads the saved paths, and each
 * Form_Activate in batch mode rebuilds the grid. Command4 validates the data, copies the template
 * into the export folder and fills it. Command10, Command12 and Command13 then record the bills
 * used and the numbers printed, or void a spoiled bill. The shared state is 导出文件路径, the batch
 * (element 0 skipped), m_gridRows (grid row to invoice) and m_billsAssigned, which switches grid
 * clicks from payer editing to bill editing.
 */
#include "bills/frm打印文件导出.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include "app/LoginContext.h"
#include "bills/PrintFileExportStore.h"
#include "db/Session.h"
#include "platform/Dates.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "receipts/BillStore.h"

namespace corvane {

using namespace receipts;

namespace {

// singleInvoice stores one of these two payer-type texts: the unit text when Option1[0] is
// checked, otherwise the person text.
const QString kPayerTypeUnit = QStringLiteral("1 单位");
const QString kPayerTypePerson = QStringLiteral("0 个人");

// Header texts of the batch grid padded with blanks: a heading's blanks widen
// its column.
QString padded(const QString& text, int characters)
{
    // Pads to the given count, for example padded("序", 3) gives "序" and two blanks. std::max keeps
    // a longer text whole instead of giving QString a negative count.
    return text + QString(std::max(0, characters - int(text.size())), u' ');
}

// Shows a hidden widget or hides a shown one. It raises the widget either way, so a dropped list
// lies over the panels around it.
void toggle(QWidget* w)
{
    w->setVisible(w->isHidden());
    w->raise();
}

}  // namespace

frm打印文件导出::frm打印文件导出()
{
    buildLayout();
    // MSFlexGrid1 exists only after buildLayout, so the row map can be tied to the grid only after
    // that call.
    m_gridRows.emplace(*MSFlexGrid1);
}

void frm打印文件导出::beginExport(Mode mode, receipts::发票打印数据* batch, const QString& typeCode,
                                  const QString& typeName)
{
    m_mode = mode;
    this->发票打印数据 = batch;
    m_batch = batch != nullptr;
    // Each new export starts with unassigned bills, so grid clicks first open the payer editor.
    m_billsAssigned = false;
    导出票据类型编号 = typeCode;
    导出票据类型 = typeName;
}

bool frm打印文件导出::batchMode() const { return m_batch; }

int frm打印文件导出::records() const
{
    // Element 0 is skipped, so a batch of size 4 holds 3 invoices (1..3). A missing or empty batch
    // counts as 0.
    return 发票打印数据 && !发票打印数据->empty() ? int(发票打印数据->size()) - 1 : 0;
}

void frm打印文件导出::Form_Load()
{
    Label1[3]->setText(dateText(Today()));
    读取设置();
    // Leaves only the header row. A batch's rows are added by 建立批处理表格 on activation.
    MSFlexGrid1->setRows(1);
}

void frm打印文件导出::Form_Activate()
{
    // Each activation rebuilds the grid from the batch, which resets 批处理起始行 and the row map.
    if (batchMode()) 建立批处理表格();
}

// ------------------------------------------------------------------ settings file

void frm打印文件导出::读取设置()
{
    const auto path = ProgramFilePath(kExportSettingsFile);
    if (path && QFileInfo::exists(*path)) {
        QString error;
        const auto values = readExportSettings(*path, &error);
        if (!values) {
            ShowStandardError(0, error);
        } else {
            // The same order Command7 writes the values in, so each value returns to its own box.
            QLineEdit* boxes[] = {Text1[0], Text1[1], Text3, Text4, Text9, Text10, Text11, Text7};
            // A file with fewer values leaves the remaining boxes as they were.
            for (int i = 0; i < kExportSettingsValues && i < values->size(); ++i) boxes[i]->setText(values->at(i));
        }
    }
    // Export needs both the template path and the export folder. Without them the settings panel
    // opens so the user can fill them in.
    if (!Text1[0]->text().isEmpty() && !Text1[1]->text().isEmpty()) {
        Command4->setEnabled(true);
    } else {
        Picture2->show();
        Picture2->raise();
    }
}

void frm打印文件导出::Command7_Click()
{
    const auto path = ProgramFilePath(kExportSettingsFile);
    // Reported when ProgramFilePath gives no path. writeExportSettings may replace it with its own
    // text.
    QString error = QStringLiteral("程序文件夹无法写入");
    if (!path || !writeExportSettings(*path,
                                      {Text1[0]->text(), Text1[1]->text(), Text3->text(), Text4->text(), Text9->text(),
                                       Text10->text(), Text11->text(), Text7->text()},
                                      &error)) {
        ShowStandardError(0, error);
        return;
    }
    // Saving can enable export once both paths are set, but it does not disable it here.
    if (!Text1[0]->text().isEmpty() && !Text1[1]->text().isEmpty()) Command4->setEnabled(true);
}

void frm打印文件导出::Command6_Click()
{
    Text1[0]->setText(Services::dialogs().openFileName(QString(), excelFileFilter(), QString()));
}

void frm打印文件导出::Command3_Click()
{
    const QString file = Services::dialogs().openFileName(QString(), excelFileFilter(), QString());
    // The folder is chosen by picking any file inside it. An empty pick leaves the box unchanged.
    if (!file.isEmpty()) Text1[1]->setText(folderOfPickedFile(file));
}

void frm打印文件导出::Command2_Click() { Picture2->setVisible(Picture2->isHidden()); }

void frm打印文件导出::Command8_Click()
{
    Picture2->show();
    Picture2->raise();
    List1->hide();
    List2->hide();
    List3->hide();
}

// ------------------------------------------------------------------ drop-down lists

void frm打印文件导出::Form_Click()
{
    // A click on the form closes the three drop-down lists of the invoice form.
    List1->hide();
    List2->hide();
    List3->hide();
}

void frm打印文件导出::Picture3_Click() { toggle(List1); }
void frm打印文件导出::Picture4_Click() { toggle(List2); }

void frm打印文件导出::Picture5_Click()
{
    // List3 is shared by the form's Text7 and the payer editor's Text15[3]. Clearing the flag
    // makes List3_Click write to Text7.
    List3->move(Text7->x(), Text7->y() + Text7->height() + px(30));
    m_documentTypeToPayer = false;
    toggle(List3);
}

void frm打印文件导出::List1_Click()
{
    if (auto* item = List1->currentItem()) Text4->setText(item->text());
    List1->hide();
}

void frm打印文件导出::List2_Click()
{
    if (auto* item = List2->currentItem()) Text3->setText(item->text());
    List2->hide();
}

void frm打印文件导出::List3_Click()
{
    if (auto* item = List3->currentItem()) (m_documentTypeToPayer ? Text15[3] : Text7)->setText(item->text());
    List3->hide();
}

void frm打印文件导出::Command11_Click()
{
    // List4 sits outside Picture6, so its position adds the panel's offset to Text16's own.
    List4->move(Picture6->x() + Text16->x(), Picture6->y() + Text16->y() + Text16->height() + px(15));
    toggle(List4);
}

void frm打印文件导出::List4_Click()
{
    if (auto* item = List4->currentItem()) Text16->setText(item->text());
    List4->hide();
    // Once a bill is chosen it can be voided with Command12.
    Command12->setEnabled(true);
}

// ------------------------------------------------------------------ checks and panels

SingleInvoice frm打印文件导出::singleInvoice() const
{
    // The check and To_Excel both read the form through this, so the validated values are exactly
    // the ones exported.
    SingleInvoice f;
    f.开票项目 = Text3->text();
    f.发票种类 = Text4->text();
    f.付款方类型 = Option1[0]->isChecked() ? kPayerTypeUnit : kPayerTypePerson;
    f.手机 = Text5->text();
    f.名称 = Text6->text();
    f.证件类型 = Text7->text();
    f.证件号码 = Text8->text();
    f.合计金额 = Text14->text();
    f.附注 = Text13->text();
    // The size of 明细 decides how many of Text12's 15 boxes are read, in Text12's order.
    for (size_t i = 0; i < f.明细.size(); ++i) f.明细[i] = Text12[i]->text();
    return f;
}

std::vector<BatchGridRow> frm打印文件导出::gridRows() const
{
    std::vector<BatchGridRow> rows;
    // One header row is excluded. std::max keeps the reserve from going negative on an empty grid.
    rows.reserve(size_t(std::max(0, MSFlexGrid1->Rows() - 1)));
    for (int j = 1; j < MSFlexGrid1->Rows(); ++j)
        if (const BatchGridRow* row = m_gridRows->find(j)) rows.push_back(*row);
    return rows;
}

bool frm打印文件导出::数据合法性检查()
{
    // checkSingleInvoice returns a message only when something is wrong. The first message found
    // is shown.
    if (const auto message = checkSingleInvoice(singleInvoice())) {
        MsgBox(*message);
        return false;
    }
    return true;
}

bool frm打印文件导出::P数据合法性检查()
{
    // Gives checkBatch an empty batch when none was handed over, so it always receives a
    // reference.
    static const receipts::发票打印数据 none;
    if (const auto message =
            checkBatch(Text3->text(), Text4->text(), 发票打印数据 ? *发票打印数据 : none, gridRows())) {
        MsgBox(*message);
        return false;
    }
    return true;
}

void frm打印文件导出::DataToPicture8(int n)
{
    // Callers keep n within 1..records(). The index is not checked here.
    const 发票打印记录& r = (*发票打印数据)[size_t(n)];
    Text15[0]->setText(r.付款方类型);
    Text15[1]->setText(r.付款方手机号码);
    Text15[2]->setText(r.付款方名称);
    Text15[3]->setText(r.付款方证件类型);
    Text15[4]->setText(r.付款方证件号码);
}

void frm打印文件导出::DataToPicture11(int n)
{
    const 发票打印记录& r = (*发票打印数据)[size_t(n)];
    Text17[0]->setText(r.票据编号);
    Text17[1]->setText(r.实际票据编号);
    // The bill editor starts from the invoice's current bill. OK then writes this id back unless
    // List6 picks another bill.
    m_editedBillId = r.票据ID;
}

namespace {

void drawAt(QPainter& p, int x, int y, const QString& text)
{
    // Text is laid out from the top-left of a 4000 by 200 box and is cut off beyond it.
    p.drawText(QRect(x, y, 4000, 200), int(Qt::AlignLeft | Qt::AlignTop), text);
}

}  // namespace

void frm打印文件导出::PrintTopicture10()
{
    // Repaints the whole pixmap, so nothing from the previous invoice is left.
    Picture10.fill(palette().color(QPalette::Window));
    QPainter p(&Picture10);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    for (QLabel* l : Label2) drawAt(p, l->x(), l->y() + px(225), l->text());
    p.setPen(QColor(0, 128, 128));
    for (int k = 0; k < 5; ++k) {
        // There are five payer texts but four labels. Texts 3 and 4 (证件 kind and number) share
        // label 3's row: k = 4 gives min(4, 3) = 3. Each is drawn at its own box's x.
        QLabel* row = Label2[size_t(std::min(k, 3))];
        drawAt(p, Text15[size_t(k)]->x(), row->y() + px(225), Text15[size_t(k)]->text());
    }
}

void frm打印文件导出::PrintTopicture12()
{
    Picture12.fill(palette().color(QPalette::Window));
    QPainter p(&Picture12);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    for (QLabel* l : Label3) drawAt(p, l->x(), l->y() + px(225), l->text());
    p.setPen(QColor(0, 128, 128));
    // Both bill boxes are drawn at their own positions, each shifted down like its label.
    for (QLineEdit* t : Text17) drawAt(p, t->x(), t->y() + px(225), t->text());
}

// ------------------------------------------------------------------ export

QString frm打印文件导出::templateSuffix() const
{
    // The export copy keeps the template's suffix, so "a.xlsm" gives "xlsm". A template with no
    // suffix gives "xlsx".
    const QString suffix = QFileInfo(Text1[0]->text()).suffix();
    return suffix.isEmpty() ? QStringLiteral("xlsx") : suffix;
}

bool frm打印文件导出::导出文件()
{
    // A batch is checked against the grid rows; a single invoice is checked against the form.
    if (batchMode() ? !P数据合法性检查() : !数据合法性检查()) return false;
    const QString templatePath = pathInAnyCase(Text1[0]->text());
    // Only an Office Open XML package can be filled. Older workbooks are refused before any file
    // is written.
    if (!xlsx::isOpenXmlPackage(templatePath)) {
        MsgBox(QStringLiteral("模板文件不是Excel 2007及以上格式，无法导出：") + templatePath);
        return false;
    }
    // A batch file is named from the current time; a single invoice's file is named from the
    // payer's name in Text6.
    const QString name = batchMode() ? batchExportFileName(Now(), templateSuffix())
                                     : singleExportFileName(Text6->text(), templateSuffix());
    // Named as found on disk: the outside programs ignore letter case.
    const QString target = pathInAnyCase(Text1[1]->text() + name);
    // The path is kept only for a file this window may replace and later delete.
    if (const QString refused = exportTargetRefusal(target, templatePath); !refused.isEmpty()) {
        MsgBox(refused);
        return false;
    }
    // The path is stored only after exportTargetRefusal accepted it.
    导出文件路径 = target;
    // QFile::copy does not overwrite an existing file, so an older export is removed first.
    if (QFileInfo::exists(导出文件路径) && !QFile::remove(导出文件路径)) {
        ShowStandardError(0, QStringLiteral("文件无法删除：") + 导出文件路径);
        return false;
    }
    if (!QFile::copy(templatePath, 导出文件路径)) {
        ShowStandardError(0, QStringLiteral("模板文件无法复制到：") + 导出文件路径);
        return false;
    }
    rememberExportFile(导出文件路径);
    // The copy takes the template's permissions; the fill must be able to write it.
    QFile::setPermissions(导出文件路径, QFile::permissions(导出文件路径) | QFileDevice::WriteOwner);
    // ToExcel fills the batch's rows; To_Excel fills the single invoice's rows.
    return batchMode() ? ToExcel() : To_Excel();
}

namespace {

bool fillExport(const QString& path, std::vector<std::vector<xlsx::Cell>> rows)
{
    QString error;
    // Only Failed deletes the copy. NotTemplate shows its own message and leaves the file in
    // place.
    switch (fillPrintFile(path, std::move(rows), &error)) {
    case PrintFileOutcome::Done: return true;
    case PrintFileOutcome::NotTemplate: MsgBox(QStringLiteral("模板文件不是票据打印模板文件，请核对")); return false;
    case PrintFileOutcome::Failed: break;
    }
    // An unfilled copy would be printed as an empty invoice.
    QFile::remove(path);
    MsgBox(QStringLiteral("打印文件生成失败：") + error);
    return false;
}

}  // namespace

bool frm打印文件导出::To_Excel() { return fillExport(导出文件路径, singleSheetRows(singleInvoice())); }

bool frm打印文件导出::ToExcel()
{
    static const receipts::发票打印数据 none;
    // Uses the same empty batch as P数据合法性检查 when none was handed over.
    return fillExport(导出文件路径, batchSheetRows(Text4->text(), 发票打印数据 ? *发票打印数据 : none, gridRows()));
}

void frm打印文件导出::Command4_Click()
{
    // Closes every list and the settings panel before exporting, so no stale drop-down stays over
    // the form.
    List1->hide();
    List2->hide();
    List3->hide();
    Picture2->hide();
    const QString templatePath = pathInAnyCase(Text1[0]->text());
    if (!QFileInfo(templatePath).isFile()) {
        MsgBox(QStringLiteral("未找到 ") + templatePath + QStringLiteral(" 模板文件，请核对"));
        return;
    }
    const QString folder = pathInAnyCase(Text1[1]->text());
    // QDir::mkdir creates only the last folder level, so a missing parent folder makes it fail.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        ShowStandardError(0, QStringLiteral("无法创建文件夹：") + folder);
        return;
    }
    if (!导出文件()) return;
    MsgBox(QStringLiteral("打印文件已保存为：") + 导出文件路径 + QStringLiteral("\r\n\r\n") +
           QStringLiteral("您可以在票据打印软件中用该文件打印票据了"));
    // Only after a successful export can the file be browsed and the completion panel opened, and
    // only then is the box for the printed number shown.
    Command5->setEnabled(true);
    Command1->setEnabled(true);
    Label1[2]->show();
    Text2->show();
}

void frm打印文件导出::Command5_Click()
{
    QString error;
    Services::shell().open(导出文件路径, &error);
}

void frm打印文件导出::Command9_Click() { Unload(); }

// ------------------------------------------------------------------ books and bills

QString frm打印文件导出::chosenBook() const
{
    // Combo items read "book typeName", so "B12 收据" gives "B12". Text without a blank is returned
    // whole.
    const QString text = Combo1->currentText();
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.left(blank);
}

void frm打印文件导出::获取票据簿()
{
    Combo1->clear();
    // Lists the books lent to the current department for the export's bill type.
    const auto books = lentBooks(Login().当前部门编号, 导出票据类型编号, true);
    if (!books) {
        ShowNumberedError(books.error().number, books.error().description);
    } else {
        // Each item's data holds the book's free-bill count, which Combo1_Click shows in
        // Label1[7].
        for (const LentBook& b : *books) Combo1->addItem(b.book + u' ' + 导出票据类型, b.freeBills);
    }
    // Nothing is selected, so Combo1_Click acts only after the user picks a book.
    Combo1->setCurrentIndex(-1);
}

void frm打印文件导出::获取可用票据()
{
    WaitCursor wait;
    const auto bills = freeBills(chosenBook());
    List4->clear();
    if (!bills) {
        MsgBox(bills.error().description);
        return;
    }
    for (const FreeBill& b : *bills) {
        // Each item carries the bill's id, which Command10 and Command12 read from the current
        // item.
        auto* item = new QListWidgetItem(b.number, List4);
        item->setData(Qt::UserRole, b.id);
    }
    if (List4->count() > 0) {
        List4->setCurrentRow(0);
        // The first bill is chosen at once, which fills Text16 and enables voiding.
        List4_Click();
    }
}

void frm打印文件导出::获取批处理可用票据()
{
    WaitCursor wait;
    const auto bills = freeBills(chosenBook());
    List6->clear();
    if (!bills) {
        MsgBox(bills.error().description);
        return;
    }
    for (const FreeBill& b : *bills) {
        auto* item = new QListWidgetItem(b.number, List6);
        item->setData(Qt::UserRole, b.id);
    }
    // The batch list preselects its first bill but does not click it. Command10 hands the bills
    // out in list order itself.
    if (List6->count() > 0) List6->setCurrentRow(0);
}

void frm打印文件导出::Command1_Click()
{
    获取票据簿();
    Label1[7]->setText(QStringLiteral("票据张数："));
    Picture6->show();
    Picture6->raise();
}

void frm打印文件导出::Combo1_Click()
{
    if (Combo1->currentIndex() < 0) return;
    Label1[7]->setText(QStringLiteral("票据剩余张数：") + QString::number(Combo1->currentData().toInt()));
    获取可用票据();
}

void frm打印文件导出::handBack(const QString& book, const QString& number, qint64 billId)
{
    // Front desk gets a callback if one was set. Renovation gets the text "book,number,id", for
    // example "B1,0007,42". Other modes get nothing.
    if (m_mode == Mode::FrontDesk) {
        if (m_frontDeskHandBack) m_frontDeskHandBack(BillHandBack{book, number, billId});
    } else if (m_mode == Mode::Renovation) {
        装修登记结果 = book + u',' + number + u',' + QString::number(billId);
    }
}

void frm打印文件导出::Command10_Click()
{
    if (Combo1->currentIndex() < 0) {
        refuseAt(*Combo1, QStringLiteral("请选择票据簿"));
        return;
    }
    // In a batch, bills are assigned instead of recorded. After this, grid clicks open the bill
    // editor.
    if (batchMode()) {
        获取批处理可用票据();
        m_billsAssigned = true;
        Picture6->hide();
        const QString book = chosenBook();
        int j = 0;
        // r steps from block start to block start. The first row of invoice i is kDetailRows*i-4,
        // so with five rows per invoice that is rows 1, 6, 11. Each block gets the next free bill
        // j.
        for (int r = 批处理起始行; r < MSFlexGrid1->Rows(); r += kDetailRows) {
            const BatchGridRow* row = m_gridRows->find(r);
            const int n = row ? row->invoice : 0;
            // When the book runs out, 批处理起始行 remembers the first unfilled block and the next book
            // is selected. The next Command10 resumes there, with j back at 0.
            if (j > List6->count() - 1) {
                批处理起始行 = r;
                MsgBox(Combo1->currentText() + QStringLiteral(" 的票据已经用完，请选择另外的票据簿"));
                Picture6->show();
                Picture6->raise();
                if (Combo1->currentIndex() < Combo1->count() - 1) {
                    Combo1->setCurrentIndex(Combo1->currentIndex() + 1);
                    Combo1_Click();
                }
                return;
            }
            QListWidgetItem* bill = List6->item(j);
            Text17[0]->setText(bill->text());
            // The actual printed number starts empty and is typed in later through the bill
            // editor.
            Text17[1]->setText(QString());
            PrintTopicture12();
            setBlockPicture(r, 票据信息, Picture12);
            // Only a row tied to a real invoice writes the bill into the batch.
            if (n >= 1 && n <= records()) {
                发票打印记录& rec = (*发票打印数据)[size_t(n)];
                rec.票据编号 = Text17[0]->text();
                rec.实际票据编号 = Text17[1]->text();
                rec.票据ID = bill->data(Qt::UserRole).toLongLong();
                rec.入库单编号 = book;
            }
            ++j;
        }
        return;
    }
    if (!List4->currentItem()) {
        refuseAt(*Command11, QStringLiteral("请选择票据"));
        return;
    }
    // The export file must still exist and be deletable, that is closed by the printing program,
    // before the bill is recorded.
    if (!QFileInfo::exists(导出文件路径)) {
        ShowDescriptionError(QStringLiteral("未找到导出的打印文件：") + 导出文件路径);
        return;
    }
    if (!QFile::remove(导出文件路径)) {
        ShowDescriptionError(QStringLiteral("导出的打印文件打开之中，无法删除，请先关闭") + 导出文件路径);
        return;
    }
    // A valid result from ReopenInPlace carries an error and stops the recording.
    if (ReopenInPlace().isValid()) {
        ShowDescriptionError(QStringLiteral("无法重新连接数据库"));
        return;
    }
    const QString book = chosenBook();
    const qint64 id = List4->currentItem()->data(Qt::UserRole).toLongLong();
    const BillWriteOutcome out = recordPrintedNumber(id, Text2->text());
    // NoRow means the bill was used or voided since the list was read.
    if (out.kind == BillWriteOutcome::NoRow) {
        ShowDescriptionError(QStringLiteral("该票据已被使用或作废"));
        return;
    }
    if (!out.done()) {
        ShowDescriptionError(out.error.description);
        return;
    }
    // Hands back the number the store returned, with the book and the bill id.
    handBack(book, out.number, id);
    MsgBox(QStringLiteral("打印处理完成！"));
    Unload();
}

void frm打印文件导出::Command12_Click()
{
    if (!List4->currentItem()) return;
    if (MsgBox(QStringLiteral("确定要作废 ") + Text16->text() + QStringLiteral(" 这张票据？"), vbYesNo) != vbYes)
        return;
    const qint64 id = List4->currentItem()->data(Qt::UserRole).toLongLong();
    const BillWriteOutcome out = voidSpoiledBill(id, Now(), Login().当前工号);
    // Only Failed stops here. NoRow is reported, and the list is still refreshed, because the bill
    // is no longer free.
    if (out.kind == BillWriteOutcome::Failed) {
        ShowStandardError(out.error.number, out.error.description);
        return;
    }
    if (out.kind == BillWriteOutcome::NoRow) MsgBox(QStringLiteral("该票据已被使用或作废"));
    获取可用票据();
    // Stores the new free count in the book's item data, so a later Combo1_Click shows the same
    // count as the label.
    Combo1->setItemData(Combo1->currentIndex(), List4->count());
    Label1[7]->setText(QStringLiteral("票据剩余张数：") + QString::number(List4->count()));
    Text16->clear();
    // Voiding stays disabled until another bill is picked in List4.
    Command12->setEnabled(false);
}

// ------------------------------------------------------------------ batch

void frm打印文件导出::setBlockPicture(int row, int col, const QPixmap& picture)
{
    // Centred in its column: the grid draws a cell's picture at the left.
    const int width = std::max(picture.width(), px(MSFlexGrid1->ColWidth(col)) - FlexGrid::kTextMargins);
    // Width is the usable cell width or the picture's, whichever is larger. For example, a 100-px
    // picture in a 160-px cell is drawn at x = 30.
    QPixmap centred(width, picture.height());
    centred.fill(Qt::transparent);
    {
        QPainter p(&centred);
        p.drawPixmap((width - picture.width()) / 2, 0, picture);
    }
    // The grid's current cell moves to (row, col), because a cell picture is set through the
    // current cell.
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(col);
    MSFlexGrid1->setCellPicture(centred);
}

void frm打印文件导出::建立批处理表格()
{
    Picture7->show();
    Picture7->raise();
    // A new grid starts bill assignment again from the first block.
    批处理起始行 = 1;
    FlexGrid& g = *MSFlexGrid1;
    g.setRedraw(false);
    g.setRows(1);
    m_gridRows->clear();
    g.setCols(6);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setFormatString(QStringLiteral("^%1|^%2|<%3|>%4|<%5|^%6")
                          .arg(padded(QStringLiteral("序"), 3), padded(QStringLiteral("开票信息"), 51),
                               padded(QStringLiteral("项目"), 31), padded(QStringLiteral("金额"), 23),
                               padded(QStringLiteral("备注"), 36), padded(QStringLiteral("票据信息"), 19)));
    // The cells' pictures show whole, whatever the face makes of the blanks.
    g.setColWidth(开票信息, std::max(g.ColWidth(开票信息), kPayerPictureWidth + 150));
    // Column widths are at least the editor pictures' widths plus 150 twips, whatever the padded
    // headings give.
    g.setColWidth(票据信息, std::max(g.ColWidth(票据信息), kBillPictureWidth + 150));
    const int n = records();
    std::vector<BatchGridRow> values;
    {
        // The fill keeps one copy of a text repeated down a block, so the
        // runs of blanks cost one string per invoice, not five.
        FlexGridFill fill(g);
        for (int i = 1; i <= n; ++i) {
            const 发票打印记录& r = (*发票打印数据)[size_t(i)];
            // Invoice i's block starts at this row. The blanks are as many as that row number, so
            // neighbouring invoices get different texts and the merged 开票信息 and 票据信息 cells stay
            // one block per invoice: invoice 1 gets 1 blank, invoice 2 gets 6.
            const int first = kDetailRows * i - 4;
            const QStringList lines = detailLines(r.明细);
            const QString blanks(first, u' ');
            const QString number = QString::number(i);
            for (int k = 0; k < kDetailRows; ++k) {
                std::array<QString, 3> parts;
                // Rows beyond the invoice's detail lines keep three empty parts.
                if (k < lines.size()) parts = detailParts(lines[k]);
                fill.row();
                fill.text(序, number);
                fill.text(开票信息, blanks);
                for (int c = 0; c < 3; ++c) fill.text(项目 + c, parts[size_t(c)]);
                fill.text(票据信息, blanks);
                // One value per grid row, in fill order, so value r-1 belongs to grid row r.
                values.push_back({i, parts[0], parts[1], parts[2]});
            }
        }
    }
    for (int r = 1; r < g.Rows() && r - 1 < int(values.size()); ++r) m_gridRows->tie(r, values[size_t(r - 1)]);
    // With integer division, a block of rows is about as tall as an editor picture, for example
    // 1515 / 5 = 303 twips per row.
    const int rowHeight = kPictureHeight / kDetailRows;
    for (int r = 1; r < g.Rows(); ++r) g.setRowHeight(r, rowHeight);
    g.setMergeCells(flexMergeRestrictColumns);
    g.setMergeCol(序, true);
    g.setMergeCol(开票信息, true);
    g.setMergeCol(票据信息, true);
    for (int i = 1; i <= n; ++i) {
        // DataToPicture8 also overwrites the payer editor's boxes, which are refilled when the
        // editor is next opened.
        DataToPicture8(i);
        PrintTopicture10();
        setBlockPicture(kDetailRows * i - 4, 开票信息, Picture10);
    }
    g.setRedraw(true);
    if (g.Rows() > 1) {
        g.setRow(1);
        g.setCol(开票信息);
    }
}

void frm打印文件导出::MSFlexGrid1_Click()
{
    List3->hide();
    List5->hide();
    List6->hide();
    const int row = MSFlexGrid1->Row(), col = MSFlexGrid1->Col();
    if (row < 1) return;
    const BatchGridRow* value = m_gridRows->find(row);
    const int n = value ? value->invoice : 0;
    if (n < 1 || n > records()) return;
    const bool assigned = m_billsAssigned;
    QFrame* editor = nullptr;
    // Before bills are assigned only the payer column opens an editor; afterwards only the bill
    // column does.
    if (col == 开票信息 && !assigned) {
        // Jumps to the block's first row, so the editor is placed at the top of the merged cell.
        MSFlexGrid1->setRow(kDetailRows * n - 4);
        DataToPicture8(n);
        editor = Picture8;
    } else if (col == 票据信息 && assigned) {
        MSFlexGrid1->setRow(kDetailRows * n - 4);
        MSFlexGrid1->setCol(票据信息);
        DataToPicture11(n);
        editor = Picture11;
    } else {
        return;
    }
    editor->move(Picture7->x() + MSFlexGrid1->x() + px(MSFlexGrid1->CellLeft()),
                 Picture7->y() + MSFlexGrid1->y() + px(MSFlexGrid1->CellTop()));
    (editor == Picture8 ? m_payerEditing : m_billEditing) = n;
    editor->show();
    editor->raise();
}

void frm打印文件导出::MSFlexGrid1_Scroll()
{
    // The editors and lists are placed at cell coordinates, so they are closed when the grid
    // scrolls.
    Picture8->hide();
    Picture11->hide();
    List3->hide();
    List5->hide();
    List6->hide();
}

bool frm打印文件导出::票据冲突(const QString& number) const
{
    if (!发票打印数据) return false;
    const int editing = m_billEditing;
    const QString book = chosenBook();
    for (int n = 1; n <= records(); ++n) {
        // The invoice being edited may keep its own number. Only the same number in the same book
        // conflicts, and an empty number never does.
        if (n == editing) continue;
        const 发票打印记录& r = (*发票打印数据)[size_t(n)];
        if (r.票据编号 == number && r.入库单编号 == book && !number.isEmpty()) return true;
    }
    return false;
}

void frm打印文件导出::Picture9_Click(int index)
{
    // Buttons 0-3 belong to the payer editor and use m_payerEditing; buttons 4-6 belong to the
    // bill editor and use m_billEditing.
    const int n = index <= 3 ? m_payerEditing : m_billEditing;
    const bool valid = 发票打印数据 && n >= 1 && n <= records();
    switch (index) {
    case 0:
        if (valid) {
            发票打印记录& r = (*发票打印数据)[size_t(n)];
            r.付款方类型 = Text15[0]->text();
            r.付款方手机号码 = Text15[1]->text();
            r.付款方名称 = Text15[2]->text();
            r.付款方证件类型 = Text15[3]->text();
            r.付款方证件号码 = Text15[4]->text();
            PrintTopicture10();
            setBlockPicture(kDetailRows * n - 4, 开票信息, Picture10);
        }
        Picture8->hide();
        break;
    case 1: Picture8->hide(); break;
    case 2:
        List3->hide();
        toggle(List5);
        break;
    case 3:
        List5->hide();
        List3->move(Picture8->x() + Text15[3]->x(), Picture8->y() + Text15[3]->y() + px(255));
        toggle(List3);
        // Set after the toggle, so a pick in List3 goes to the payer editor's 证件 box.
        m_documentTypeToPayer = true;
        break;
    case 4: {
        const int left = Picture11->x() + Text17[0]->x();
        int top = Picture11->y() + Text17[0]->y() + px(255);
        // If the list would pass Picture7's bottom, it drops upward above the box instead.
        if (top + List6->height() > Picture7->y() + Picture7->contentsRect().bottom())
            top = Picture11->y() + Text17[0]->y() - List6->height();
        List6->move(left, top);
        toggle(List6);
        break;
    }
    case 5:
        if (valid) {
            发票打印记录& r = (*发票打印数据)[size_t(n)];
            r.票据编号 = Text17[0]->text();
            r.实际票据编号 = Text17[1]->text();
            r.票据ID = m_editedBillId;
            // The invoice takes the book chosen in Combo1 at the moment OK is clicked.
            r.入库单编号 = chosenBook();
            PrintTopicture12();
            setBlockPicture(kDetailRows * n - 4, 票据信息, Picture12);
        }
        Picture11->hide();
        break;
    case 6:
        Picture11->hide();
        List6->hide();
        break;
    default: break;
    }
}

void frm打印文件导出::List5_Click()
{
    if (auto* item = List5->currentItem()) Text15[0]->setText(item->text());
    List5->hide();
}

void frm打印文件导出::List6_Click()
{
    auto* item = List6->currentItem();
    if (!item) return;
    // A number held by another invoice of the same book is refused, and the list stays open for
    // another pick.
    if (票据冲突(item->text())) {
        MsgBox(item->text() + QStringLiteral("号票据已经被选择，请选择其他编号票据"));
        return;
    }
    Text17[0]->setText(item->text());
    m_editedBillId = item->data(Qt::UserRole).toLongLong();
    List6->hide();
}

void frm打印文件导出::Command13_Click()
{
    if (!batchMode() || records() == 0) {
        MsgBox(QStringLiteral("没有需要处理的批打印票据"));
        return;
    }
    std::vector<BatchPrintedBill> bills;
    for (int n = 1; n <= records(); ++n) {
        const 发票打印记录& r = (*发票打印数据)[size_t(n)];
        // Every invoice needs a confirmed bill. The first one without a bill stops the whole
        // recording.
        if (!r.票据ID) {
            MsgBox(QStringLiteral("第%1份票据没有确认票据编号").arg(n));
            return;
        }
        bills.push_back({n, *r.票据ID, r.实际票据编号});
    }
    if (ReopenInPlace().isValid()) {
        ShowNumberedError(0, QStringLiteral("无法重新连接数据库"));
        return;
    }
    const BillWriteOutcome out = recordPrintedNumbers(bills);
    if (out.kind == BillWriteOutcome::NoRow) {
        // The store names the invoice whose bill was taken, numbered from 1 like the message's
        // other counts.
        MsgBox(QStringLiteral("第%1份发票的票据已被使用或作废，请重新选择票据").arg(out.invoice));
        return;
    }
    if (!out.done()) {
        ShowNumberedError(out.error.number, out.error.description);
        return;
    }
    // The export file is removed after the bills are recorded. If it is still open, the window
    // stays open.
    if (QFileInfo::exists(导出文件路径) && !QFile::remove(导出文件路径)) {
        MsgBox(QStringLiteral("导出的打印文件打开之中，无法删除，请先关闭") + 导出文件路径);
        return;
    }
    // Only a front-desk opener is told the batch is finished, and only if it set a callback.
    if (m_mode == Mode::FrontDesk && m_frontDeskBatchFinished) m_frontDeskBatchFinished();
    MsgBox(QStringLiteral("打印处理完成！"));
    Unload();
}

}  // namespace corvane
