// A short question of the Qt back end ("Are you sure?") opens as wide as its
// title needs in the window manager's bar, beside that bar's buttons: the
// narrow box had its title cut ("Vello... Vado").
#include "core/promptbackend.h"
#include "ui/windows/qtpromptbackend.h"
#include "support/waitfor.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(AlertTitle, AShortQuestionIsAsWideAsItsTitleAndTheTitleBarsButtons)
{
    // The program's own name, which its boxes take as their title.
    const QString testName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Vellomar Vado"));
    QtPromptBackend backend;
    for (const QString &message : {QStringLiteral("Are you sure?"), QStringLiteral("OK?")}) {
        SCOPED_TRACE(message.toStdString());
        int width = 0;
        QString title;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no question shown";
                return;
            }
            (void)QTest::qWaitFor([box] { return box->isVisible(); }, vl::test::kWaitMs);
            width = box->width();
            title = box->windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : box->windowTitle();
            box->reject();
        });
        PromptBackend::Alert alert;
        alert.message = message;
        alert.actionCaption = QStringLiteral("OK");
        alert.cancelShown = true;
        backend.showAlert(alert);
        ASSERT_FALSE(title.isEmpty());
        QFont bold = QApplication::font();
        bold.setBold(true);
        EXPECT_EQ(title, QStringLiteral("Vellomar Vado"));
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 150) << "the box is " << width << " wide";
    }
    QCoreApplication::setApplicationName(testName);
}
