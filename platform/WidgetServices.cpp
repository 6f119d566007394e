/*
 * Supplies the Qt-widget implementations of the message box, the file, folder and printer dialogs,
 * and the wait cursor. useWidgetServices installs them in Services. Each dialog method creates a
 * FocusReturn for the length of the call and parents its dialog to that object's window().
 */
#include "platform/WidgetServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <vector>

#include "platform/FocusReturn.h"
#include "platform/PrintSurface.h"
#include "platform/Services.h"

namespace corvane {

namespace {

class QtMessageBox final : public MessageBoxService {
public:
    // Returns the vb result of the button clicked. The icon comes from iconOf(style) and the
    // button set from buttonsOf(style).
    int show(const QString& text, int style, const QString& title) override
    {
        const FocusReturn focusReturn;
        QMessageBox box(focusReturn.window());
        box.setWindowTitle(title);
        box.setText(text);
        switch (iconOf(style)) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        struct Choice {
            const char* caption;
            int result;
        };
        std::vector<Choice> choices;
        switch (buttonsOf(style)) {
        case vbOKCancel: choices = {{"确定", vbOK}, {"取消", vbCancel}}; break;
        case vbAbortRetryIgnore: choices = {{"中止", vbAbort}, {"重试", vbRetry}, {"忽略", vbIgnore}}; break;
        case vbYesNoCancel: choices = {{"是", vbYes}, {"否", vbNo}, {"取消", vbCancel}}; break;
        case vbYesNo: choices = {{"是", vbYes}, {"否", vbNo}}; break;
        case vbRetryCancel: choices = {{"重试", vbRetry}, {"取消", vbCancel}}; break;
        default: choices = {{"确定", vbOK}}; break;
        }
        std::vector<QPushButton*> buttons;
        for (const auto& c : choices)
            buttons.push_back(box.addButton(QString::fromUtf8(c.caption), QMessageBox::AcceptRole));
        // vbDefaultButton2 makes the second button the default when there are at least two. For
        // example, vbYesNo with that flag defaults to No.
        const size_t def = (style & vbDefaultButton2) && buttons.size() > 1 ? 1 : 0;
        box.setDefaultButton(buttons[def]);
        // Escape gives the answer that changes nothing: Cancel or No where
        // there is one.
        box.setEscapeButton(buttons.back());
        box.exec();
        for (size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i]) return choices[i].result;
        // A close without a clicked button gives the last choice's result, the same answer Escape
        // gives.
        return choices.back().result;
    }
};

class QtDialogs final : public DialogService {
public:
    QString openFileName(const QString& title, const QString& filter, const QString& initialDir, OpenMode mode) override
    {
        const FocusReturn focusReturn;
        // ExistingFile uses the standard open dialog. The other mode accepts any name, including a
        // file not yet made.
        if (mode == ExistingFile) return QFileDialog::getOpenFileName(focusReturn.window(), title, initialDir, filter);
        QFileDialog dialog(focusReturn.window(), title, initialDir, filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Cancelling gives an empty string, the same as the static dialogs give.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().constFirst();
    }
    QString saveFileName(const QString& title, const QString& filter, const QString& initialName) override
    {
        const FocusReturn focusReturn;
        return QFileDialog::getSaveFileName(focusReturn.window(), title, initialName, filter);
    }
    QString folder(const QString& title, const QString& initialDir) override
    {
        const FocusReturn focusReturn;
        return QFileDialog::getExistingDirectory(focusReturn.window(), title, initialDir);
    }
    QString printer(const QString& title) override
    {
        const FocusReturn focusReturn;
        QPrinter printer;
        QPrintDialog dialog(&printer, focusReturn.window());
        dialog.setWindowTitle(title);
        Printing::offerPrintersOnly(dialog);
        if (dialog.exec() != QDialog::Accepted) return QString();
        // Gives the chosen printer's name, or an empty string when the dialog is cancelled.
        return printer.printerName();
    }
};

class AppCursor final : public CursorService {
public:
    void setWait(bool wait) override
    {
        // Does nothing without a QApplication, for example under a plain QCoreApplication.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        // Qt keeps override cursors on a stack, so each setWait(true) needs a matching
        // setWait(false).
        if (wait) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    }
};

}  // namespace

void useWidgetServices()
{
    // Hands Services three factories, each making a new service object when it is called.
    Services::setScreenServices({[] { return std::unique_ptr<MessageBoxService>(std::make_unique<QtMessageBox>()); },
                                 [] { return std::unique_ptr<DialogService>(std::make_unique<QtDialogs>()); },
                                 [] { return std::unique_ptr<CursorService>(std::make_unique<AppCursor>()); }});
}

}  // namespace corvane
