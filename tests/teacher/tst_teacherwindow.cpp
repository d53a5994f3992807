#include "store/reportimport.h"
#include "store/schoolstore.h"
#include "support/storefixture.h"
#include "teacher/classchart.h"
#include "teacher/classtablemodel.h"
#include "teacher/teachersystem.h"
#include "teacher/teacherwindow.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

using StoreFixture::reportBlock;

namespace {

QStringList messages;
QString nextFile;

// A run as the pupils' program stores it at school.
void storeRun(const QString& surname, const QString& className, int right, int wrong, QDate day)
{
    RunState run;
    run.profileSurname = surname, run.profileClass = className, run.examplesRight = right, run.examplesWrong = wrong;
    qint32 totals[2];
    QVERIFY(
        !SchoolStore::storeResultsAndReadTotals(run, QDateTime(day, QTime(9, 0)), "zak", totals[0], totals[1]).failed);
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    QFile f(dir.filePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return f.fileName();
}

// The visible table, a row per pupil, in the plain values of its cells.
QList<QVariantList> tableRows(TeacherWindow& w)
{
    const QAbstractItemModel* m = w.findChild<QTableView*>("tabulka")->model();
    QList<QVariantList> rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < m->columnCount(); ++c)
            row << m->index(r, c).data(ClassTableModel::SortRole);
        rows << row;
    }
    return rows;
}

void click(TeacherWindow& w, const char* button)
{
    w.findChild<QPushButton*>(button)->click();
}

} // namespace

class TestTeacherWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        messages.clear();
        TeacherSystem::openFileName = [](QWidget*, const QString&, const QString&) { return nextFile; };
        TeacherSystem::saveFileName = [](QWidget*, const QString&, const QString&, const QString&, const QString&) {
            return nextFile;
        };
        TeacherSystem::message = [](QWidget*, QMessageBox::Icon, const QString&, const QString& text) {
            messages << text;
        };
    }

    void tableChartAndExport_data() { StoreFixture::addEngineRows(); }
    void tableChartAndExport()
    {
        STORE_DATABASE(db);
        QTemporaryDir dir;
        TeacherWindow w;
        w.show();
        w.openConfigured();
        // Pupils from CSV: a file with a bad line is refused whole, with the line's number.
        nextFile = writeFile(dir, "bad.csv", "Příjmení;Třída\nNovák;2B\nBez středníku\n");
        click(w, "zaciCsv");
        QVERIFY(messages.value(0).contains("řádek 3: chybí středník"));
        QCOMPARE(db.first("SELECT COUNT(*) FROM \"Zaci\"").value(0).toInt(), 0);
        nextFile = writeFile(dir, "zaci.csv", "Novák;2B\nDvořák;2B\nČech;2B\nAdam;3A\n");
        click(w, "zaciCsv");
        QVERIFY(messages.value(1).contains("Zapsáno žáků: 4"));

        storeRun("Novák", "2B", 5, 1, QDate(2024, 5, 2));
        storeRun("Novák", "2B", 3, 3, QDate(2024, 5, 3));
        storeRun("Dvořák", "2B", 4, 0, QDate(2024, 5, 3));
        storeRun("Adam", "3A", 0, 2, QDate(2024, 4, 30));
        QVERIFY(db.exec({"INSERT INTO \"Prehled\" (\"Prijmeni\", \"Trida\", \"Spravne\", \"Chybne\", \"TypZkous\") "
                         "VALUES ('Novák', '2B', 50, 50, 1)"}));
        QVERIFY(w.reload());
        // Czech order of surnames (Č after C, before D); figures summed by the database.
        const QList<QVariantList> all = {
            {"3A", "Adam", 1, 0, 2, 0.0, QDate(2024, 4, 30).toJulianDay()},
            {"2B", "Čech", 0, 0, 0, -1.0, -1},
            {"2B", "Dvořák", 1, 4, 0, 100.0, QDate(2024, 5, 3).toJulianDay()},
            {"2B", "Novák", 2, 8, 4, 8.0 / 12.0 * 100.0, QDate(2024, 5, 3).toJulianDay()},
        };
        QCOMPARE(tableRows(w), all);

        auto* classBox = w.findChild<QComboBox*>("trida");
        classBox->setCurrentIndex(classBox->findData("2B"));
        QCOMPARE(tableRows(w).size(), 3);
        QTest::keyClicks(w.findChild<QLineEdit*>("hledat"), "dvor");
        QCOMPARE(tableRows(w), QList<QVariantList>{all[2]});
        w.findChild<QLineEdit*>("hledat")->clear();
        w.findChild<QTableView*>("tabulka")->sortByColumn(ClassTableModel::SuccessColumn, Qt::DescendingOrder);
        QCOMPARE(tableRows(w), (QList<QVariantList>{all[2], all[3], all[1]}));

        // The chart of the class: one bar per pupil in the class's order.
        auto* bars = qobject_cast<QBarSeries*>(w.findChild<QChartView*>("grafUspesnosti")->chart()->series().value(0));
        QVERIFY(bars);
        const QBarSet* set = bars->barSets().value(0);
        QCOMPARE((QList<qreal>{set->at(0), set->at(1), set->at(2)}), (QList<qreal>{0.0, 100.0, 8.0 / 12.0 * 100.0}));
        nextFile = dir.filePath("graf.png");
        click(w, "ulozitGraf");
        QVERIFY(!QImage(nextFile).isNull());

        // The export read back field by field, as a Czech spreadsheet would.
        nextFile = dir.filePath("vysledky.csv");
        click(w, "exportCsv");
        QFile csv(nextFile);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray content = csv.readAll();
        QVERIFY(content.startsWith("\xEF\xBB\xBF"));
        QList<QStringList> fields;
        for (const QString& line : QString::fromUtf8(content.mid(3)).split("\r\n", Qt::SkipEmptyParts))
            fields << line.split(';');
        QCOMPARE(fields, (QList<QStringList>{
                             {"Třída", "Příjmení", "Běhů", "Příklady dobře", "Příklady špatně", "Úspěšnost (%)",
                              "Poslední běh"},
                             {"2B", "Dvořák", "1", "4", "0", "100,00", "03.05.2024"},
                             {"2B", "Novák", "2", "8", "4", "66,67", "03.05.2024"},
                             {"2B", "Čech", "0", "0", "0", "", ""},
                         }));
        nextFile = dir.filePath("chybi/vysledky.csv");
        click(w, "exportCsv");
        QVERIFY(messages.last().startsWith("Tabulku nelze uložit"));
    }

    // Dropped files: a line for each block and each refused file, in the order read.
    void droppedReports_data() { StoreFixture::addEngineRows(); }
    void droppedReports()
    {
        STORE_DATABASE(db);
        QTemporaryDir dir;
        const QByteArray novak = reportBlock("Novák", "2B", 3, 1);
        QByteArray damaged = novak;
        damaged.chop(40);
        const QStringList files = {
            writeFile(dir, "blok.txt", "Dobrý den,\n\n" + novak + "\n\nJan\n"),
            writeFile(dir, "posta.mbox",
                      "From a Mon May  6 12:00:00 2024\nSubject: 1\n\n" + reportBlock("Dvořák", "2B", 5, 0) +
                          "\n\nFrom b Mon May  6 13:00:00 2024\nSubject: 2\n\n" + novak +
                          "\n\nFrom c Mon May  6 14:00:00 2024\nSubject: 3\n\n" + damaged + "\n"),
            writeFile(dir, "obrazek.png", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)),
        };
        TeacherWindow w;
        w.show();
        w.openConfigured();
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& f : files)
            urls << QUrl::fromLocalFile(f);
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        QTRY_VERIFY(!w.importing());

        using K = ImportOutcome::Kind;
        QList<int> kinds;
        QTreeWidget* log = w.importLog();
        for (int i = 0; i < log->topLevelItemCount(); ++i)
            kinds << log->topLevelItem(i)->data(2, Qt::UserRole).toInt();
        QCOMPARE(kinds, (QList<int>{int(K::Imported), int(K::Imported), int(K::AlreadyImported), int(K::Refused), -1}));
        QCOMPARE(log->topLevelItem(0)->text(2), "importováno: Novák, třída 2B, dobře 3, špatně 1");
        QCOMPARE(log->topLevelItem(3)->text(1), "zpráva 3, předmět „3“");
        QVERIFY(log->topLevelItem(3)->text(2).startsWith("odmítnuto: Blok nelze dekódovat"));
        QVERIFY(log->topLevelItem(4)->text(2).contains("binární"));
        QCOMPARE(db.count(), 2);
        QCOMPARE(w.pupils().size(), 2);
    }

    // The database fails while the window is open: a message, the last table kept, nothing claimed.
    void databaseFails_data() { StoreFixture::addEngineRows(); }
    void databaseFails()
    {
        STORE_DATABASE(db);
        storeRun("Novák", "2B", 1, 1, QDate(2024, 5, 2));
        TeacherWindow w;
        w.show();
        w.openConfigured();
        QCOMPARE(w.pupils().size(), 1);
        if (db.kind == StoreFixture::Database::Kind::Sqlite) {
            for (const char* suffix : {"-wal", "-shm"})
                QFile::remove(db.url + suffix);
            QFile broken(db.url);
            QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
            broken.write(QByteArray(4096, 'x'));
        } else {
            QVERIFY(StoreFixture::run(StoreConfig::fromUrl(StoreFixture::pgUrl()),
                                      {QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(db.name)}));
        }
        QVERIFY(!w.reload());
        QVERIFY2(w.status().startsWith("Výsledky nelze načíst: ") && w.status().endsWith("dříve načtený stav."),
                 qPrintable(w.status()));
        QCOMPARE(w.findChild<QTableView*>("tabulka")->model()->rowCount(), 1);
        QTemporaryDir dir;
        w.importFiles({writeFile(dir, "blok.txt", reportBlock("Novák", "2B", 3, 1))});
        QTRY_VERIFY(!w.importing());
        QVERIFY(w.importLog()->topLevelItem(0)->text(2).startsWith("nezapsáno: "));

        // A typed address that cannot be reached: a Czech message without the password.
        TeacherSystem::textInput = [](QWidget*, const QString&, const QString&) {
            return QStringLiteral("postgresql://ucitel:tajneHeslo@127.0.0.1:1/skola");
        };
        click(w, "adresaServeru");
        QVERIFY2(w.status().contains("127.0.0.1:1") && !w.status().contains("tajneHeslo"), qPrintable(w.status()));
    }
};

QTEST_MAIN(TestTeacherWindow)
#include "tst_teacherwindow.moc"
