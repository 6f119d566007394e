#pragma once
// The invoicing item settings window: for each 管理处 of the user's
// departments, the tax-control code, name, rate and taxable subject of every
// fee item in use, which the receipt window reads when it computes VAT; and
// the panels that set the numbering of the VAT interface files and the
// exchange folders of the 管理处.
// (No Q_OBJECT: moc cannot read this class's name.)

#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <array>
#include <optional>

#include "bills/VatStore.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/GridRows.h"

namespace corvane {

class frm开票项目设置 : public Form {
public:
    frm开票项目设置();

    static inline const QString kCaption = QStringLiteral("开票项目设置");
    // The item grid's columns; ID is hidden.
    enum Col : int { 序 = 0, 收费项目, 显示名称, 应税科目, SKDH, SKXM, 税率, ID };

    std::array<QLabel*, 14> Label1{};
    QComboBox* Combo1 = nullptr;  // the user's 管理处
    FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* Text1 = nullptr;       // cell editor
    QPushButton* Command3 = nullptr;  // "…" subject button
    QPushButton* Command1 = nullptr;  // 保存
    QPushButton* Command2 = nullptr;  // 退出
    std::array<QLabel*, 3> Label2{};  // 应用到其他项目, 接口文件目录设置, 接口文件编号设置
    std::array<QFrame*, 3> Shape1{};  // the links' frames
    QStatusBar* StatusBar1 = nullptr;

    // apply panel
    QFrame* Picture1 = nullptr;
    QListWidget* List1 = nullptr;     // 请选择应用到的项目
    QPushButton* Command4 = nullptr;  // 应用
    QToolButton* Image1 = nullptr;
    // subject panel
    QFrame* Picture5 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QLineEdit* Text6 = nullptr;        // the 应税科目 chosen in TreeView1
    QPushButton* Command11 = nullptr;  // 确定
    QToolButton* Image5 = nullptr;
    // folder panel
    QFrame* Picture2 = nullptr;
    std::array<QLineEdit*, 4> Text2{};  // 导出文件目录, 回写文件目录, 备份文件目录, 手动导出目录
    std::array<QPushButton*, 4> Command6{};  // "…" beside each Text2
    QPushButton* Command5 = nullptr;         // 保存
    QToolButton* Image2 = nullptr;
    // folder chooser
    QFrame* Picture3 = nullptr;
    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;      // item data: the folder's path
    QLineEdit* Text3 = nullptr;       // the folder chosen in Dir1
    QPushButton* Command9 = nullptr;  // 新建文件夹
    QPushButton* Command7 = nullptr;  // 确定
    QPushButton* Command8 = nullptr;  // 取消
    QLineEdit* Text4 = nullptr;       // naming box of a new folder
    QToolButton* Image3 = nullptr;
    // numbering panel
    QFrame* Picture4 = nullptr;
    std::array<QLineEdit*, 2> Text5{};  // 编号字, 起始编号
    QPushButton* Command10 = nullptr;   // 确定
    QToolButton* Image4 = nullptr;

    void Form_Load() override;
    // Chooses the 管理处 of `code` (the receipt's), as a click in Combo1
    // would; nothing when the user has no such 管理处.
    void chooseOffice(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a grid row stands for: its fee item and the settings typed or
    // loaded for it, which the save and the apply store.
    struct ItemRow {
        QString item, itemName;  // the fee item's code and name
        QString subjectCode;     // of the 应税科目 shown
        QString skdh, skxm, rate;
        qint64 id = 0;  // the stored setting shown; 0 when none
    };

    // ---- procedures
    void 科目列表();
    void 获取编号();

    // ---- handlers
    void Combo1_Click();
    void MSFlexGrid1_Click();
    void MSFlexGrid1_Scroll();
    void Text1_KeyPress(int keyAscii);
    void Command3_Click();
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void Command11_Click();
    void Command1_Click();
    void Command2_Click();
    void Label2_Click(int index);
    void Label2_MouseDown(int index);
    void Label2_MouseUp(int index);
    void Command4_Click();
    void Image1_Click();
    void Command10_Click();
    void Text5_Change();
    void Command6_Click(int index);
    void Drive1_Change();
    void Dir1_Change();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Text4_KeyPress(int keyAscii);
    void Command5_Click();

    void buildLayout();
    void buildLinks();
    void buildItemGrid();
    void buildFooter();
    void buildApplyPanel();
    void buildSubjectPanel();
    void buildFolderPanel();
    void buildFolderChooser();
    void buildNumberingPanel();
    void limitInput();
    void connectControls();
    QString officeCode() const;
    QString configFileName() const;  // the 管理处's interface folder file
    void hidePanels();
    void openEditor(int row, int col);
    void loadSettings();
    QString editedText(int row, int column) const;
    // The folder shown by the folder list.
    void setDirPath(const QString& path);
    void refreshDir(const QString& select);
    // The row's settings to store, or to apply to another 管理处.
    static receipts::SettingRow settingOf(const ItemRow& row);

    std::optional<GridRows<ItemRow>> m_rows;  // tied to MSFlexGrid1 once it is built
    QString m_dirPath;
    QString m_newFolder;    // the folder the naming box renames
    int m_folderIndex = 0;  // the Text2 box the folder chooser fills
    bool m_filling = false;
    bool m_unsaved = false;  // a cell changed through the editor since the last load
    int m_shownOffice = -1;  // the Combo1 entry whose settings the grid shows
    // The stored rows as the grid was loaded, by ID: the save is held to them.
    QHash<qint64, receipts::LoadedSetting> m_loaded;
};

}  // namespace corvane
