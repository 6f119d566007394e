// The printer dialogs the program shows: each offers the system's printers
// only. A file chosen there would be taken for a printer that then is not
// there, and the bill or voucher never printed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QTimer>
#include <functional>

#include "platform/PrintSurface.h"
#include "platform/WidgetServices.h"

namespace corvane {
namespace {

// What the first print dialog shown by `open` offers in its lists; the
// dialog is then cancelled.
QStringList offeredThenCancelled(const std::function<void()>& open)
{
    QStringList offered;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll.stop();
        for (const QComboBox* box : dialog->findChildren<QComboBox*>())
            for (int i = 0; i < box->count(); ++i) offered << box->itemText(i);
        dialog->reject();
    });
    poll.start();
    open();
    return offered;
}

TEST(PrinterDialogs, OfferNoFileInThePlaceOfAPrinter)
{
    useWidgetServices();
    Printing::setDevices(nullptr);
    const QStringList chosen = offeredThenCancelled([] { Printing::choosePrinter(QStringLiteral("打印设置")); });
    EXPECT_FALSE(chosen.isEmpty());
    EXPECT_EQ(chosen.filter(QStringLiteral("PDF")), QStringList());
    const QStringList setUp = offeredThenCancelled([] { Printing::setup(); });
    EXPECT_FALSE(setUp.isEmpty());
    EXPECT_EQ(setUp.filter(QStringLiteral("PDF")), QStringList());
}

}  // namespace
}  // namespace corvane
