#pragma once
// The about box: program name and version, the product family it belongs to,
// and the platform's system information tool.

#include <QLabel>
#include <QPushButton>

#include "platform/Forms.h"

namespace corvane {

class frmAbout : public Form {
    Q_OBJECT
public:
    frmAbout();

    QLabel* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

    void Form_Load() override;
    void Form_Activate() override;

private:
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();
    // Reads a text value of the machine's registry (root "HKEY_LOCAL_MACHINE").
    // Only Windows has one; elsewhere there is no value.
    bool GetKeyValue(const QString& root, const QString& keyName, const QString& valueName, QString& value);
    bool m_centred = false;
};

}  // namespace corvane
