// The object tab on the fixture object: the events under GameMaker's names, the actions indented
// under questions and blocks, and an action and its GML selecting each other. With
// TESSAVO_SCREENSHOT set, the tab is also saved there as a picture.

#include "ui/editor/codeeditor.h"
#include "ui/object/objecttab.h"

#include <QListWidget>
#include <QTest>

#include <cstdlib>

using namespace tessavo;

namespace {

QString fixture()
{
    const char *dir = std::getenv("TESSAVO_SOURCE_DIR");
    return QString::fromUtf8(dir ? dir : TESSAVO_SOURCE_FALLBACK) +
           QStringLiteral("/tests/data/objects/obj_everything.object.gmx");
}

} // namespace

class ObjectTabTest : public QObject
{
    Q_OBJECT
private slots:
    void lists_and_gml()
    {
        ui::ObjectTab tab(fixture());
        QVERIFY2(tab.error().isEmpty(), qPrintable(tab.error()));
        tab.resize(1200, 640);
        tab.show();
        QCOMPARE(tab.events_list()->item(0)->text(), QStringLiteral("Create"));
        QCOMPARE(tab.events_list()->item(4)->text(), QStringLiteral("Step"));
        tab.select_event(4);
        QListWidget *actions = tab.actions_list();
        QCOMPARE(actions->count(), 15);
        // The question governs the Bounce; the Start Block's contents sit one further in.
        QCOMPARE(actions->item(0)->text(),
                 QStringLiteral("Test Variable: variable hp, value 0, operation Larger than"));
        QCOMPARE(actions->item(1)->text(),
                 QStringLiteral("    Bounce: precise precisely, against solid object"));
        QCOMPARE(actions->item(3)->text(), QStringLiteral("    Execute Code: hp -= 1;"));
        QCOMPARE(actions->item(6)->text().left(17), QStringLiteral("        Step Towa"));

        // An action selects its GML ...
        tab.select_action(3);
        QCOMPARE(tab.gml_view()->selectedText(),
                 QStringLiteral("{\nhp -= 1;\r\nif (hp < 0) hp = 0;\r\n}"));
        // ... and the caret in the GML its action.
        tab.gml_view()->setCursorPosition(10, 2);
        QTest::qWait(20);
        QCOMPARE(actions->currentRow(), 7);
        QVERIFY(tab.gml_view()->isReadOnly());

        if (const char *shot = std::getenv("TESSAVO_SCREENSHOT")) {
            tab.select_action(6);
            QTest::qWait(50);
            tab.grab().save(QString::fromUtf8(shot));
        }
    }

    void unreadable_file()
    {
        ui::ObjectTab tab(QStringLiteral("/nonexistent/obj.object.gmx"));
        QVERIFY(!tab.error().isEmpty());
        QVERIFY(!tab.events_list());
    }
};

QTEST_MAIN(ObjectTabTest)
#include "objecttab_test.moc"
