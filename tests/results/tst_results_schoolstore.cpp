#include "results/schoolstore.h"
#include "storefixture.h"

using StoreFixture::Database;

namespace {

struct Totals {
    SchoolStore::Failure failure;
    qint32 right = -1;
    qint32 wrong = -1;
};

// A school run signed in at 12:15 and ended on 12 March 2024 at 12:40:05.
Totals store(const QString& surname, const QString& className, int right, int wrong)
{
    RunState run;
    run.profileSurname = surname;
    run.profileClass = className;
    run.examplesRight = right;
    run.examplesWrong = wrong;
    run.signInTime = 0.5 + 15.0 / 1440;
    Totals t;
    t.failure = SchoolStore::storeResultsAndReadTotals(run, QDateTime(QDate(2024, 3, 12), QTime(12, 40, 5)), "ucebna7",
                                                       t.right, t.wrong);
    return t;
}

} // namespace

class TestSchoolStore : public QObject {
    Q_OBJECT
private slots:
    void configuration()
    {
        Database db(Database::Kind::Sqlite);
        QString problem = "x";
        QVERIFY(SchoolStore::databaseAvailable(&problem) && problem.isEmpty());
        QVERIFY(QFile::remove(db.config.sqlitePath));
        QVERIFY(!SchoolStore::databaseAvailable(&problem) && problem.isEmpty());
        // The user's file goes before the system-wide one; without both the built-in default.
        const QString system = db.dir.filePath("system/kvizmat/kvizmat.conf");
        db.writeConfig("[database]\npath=/srv/skola.db\n", system);
        QCOMPARE(StoreConfig::load().sqlitePath, db.config.sqlitePath);
        QVERIFY(QFile::remove(db.configFile()));
        QCOMPARE(StoreConfig::load().sqlitePath, "/srv/skola.db");
        QCOMPARE(StoreConfig::load().sourceFile, system);
        QVERIFY(QFile::remove(system));
        QCOMPARE(StoreConfig::load().sqlitePath, "/var/lib/kvizmat/skola.db");
        QVERIFY(StoreConfig::load().sourceFile.isEmpty());
        // A server is taken as there; whether it answers shows at sign-in.
        db.writeConfig("[database]\nurl = postgresql://ucitel:p%40ss,word@server.skola:6543/vysledky\n");
        QVERIFY(SchoolStore::databaseAvailable(&problem));
        const StoreConfig c = StoreConfig::load();
        QVERIFY2(c.isValid() && c.isPostgres(), qPrintable(c.problem));
        QCOMPARE(QStringList({c.host, QString::number(c.port), c.user, c.password, c.databaseName}),
                 QStringList({"server.skola", "6543", "ucitel", "p@ss,word", "vysledky"}));
    }

    void brokenConfiguration_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("key");
        const auto row = [](const char* name, const QString& content, const QString& key) {
            QTest::newRow(name) << content << key;
        };
        row("unknown key", "[database]\npth=/x.db\n", "database/pth");
        row("key outside section", "path=/x.db\n", "path");
        row("both keys", "[database]\npath=/x.db\nurl=postgresql://u:Heslo42@h/d\n", "database/url");
        row("other scheme", "[database]\nurl=mysql://u:Heslo42@h/d\n", "database/url");
        row("no host", "[database]\nurl=postgresql://u:Heslo42@/d\n", "database/url");
        row("bad port", "[database]\nurl=postgresql://u:Heslo42@h:99999/d\n", "database/url");
        row("no user", "[database]\nurl=postgresql://:Heslo42@h/d\n", "database/url");
        row("unknown parameter", "[database]\nurl=postgresql://u:Heslo42@h/d?x=1\n", "database/url");
    }
    void brokenConfiguration()
    {
        QFETCH(QString, content);
        QFETCH(QString, key);
        Database db(Database::Kind::Sqlite);
        db.writeConfig(content);
        QString problem;
        QVERIFY(!SchoolStore::databaseAvailable(&problem));
        QVERIFY2(problem.contains(db.configFile()) && problem.contains(key) && !problem.contains("Heslo42"),
                 qPrintable(problem));
        QStringList items;
        const SchoolStore::Failure f = SchoolStore::loadProfiles(items);
        QVERIFY(f.failed && !f.message.contains("Heslo42"));
    }

    void profilesInTableOrder_data() { StoreFixture::addEngineRows(); }
    void profilesInTableOrder()
    {
        STORE_DATABASE(db);
        const QString longName(200, QChar(u'ž'));
        QVERIFY(db.exec({"INSERT INTO \"Zaci\" VALUES ('Novák', '2B'), ('Adam', '1A'), ('O''Brien; st.', '  3C'), "
                         "('x''); DROP TABLE \"Zaci\"; --', NULL), (NULL, '4D'), ('" +
                         longName + "', '1A')"}));
        QStringList items;
        const SchoolStore::Failure f = SchoolStore::loadProfiles(items);
        QVERIFY2(!f.failed, qPrintable(f.message));
        QCOMPARE(items, QStringList({"Novák; 2B", "Adam; 1A", "O'Brien; st.;   3C", "x'); DROP TABLE \"Zaci\"; --; ",
                                     "; 4D", longName + "; 1A"}));
    }

    void totals_data() { StoreFixture::addEngineRows(); }
    void totals()
    {
        STORE_DATABASE(db);
        const Totals first = store("Novák", "2B", 3, 2);
        QVERIFY2(!first.failure.failed, qPrintable(first.failure.message));
        QCOMPARE(QList<int>({first.right, first.wrong}), QList<int>({3, 2}));
        // Other programs of the family, other surnames and null counts do not count.
        QVERIFY(db.exec({"INSERT INTO \"Prehled\" (\"Prijmeni\", \"Spravne\", \"Chybne\", \"TypZkous\") VALUES "
                         "('Novák', 100, 100, 2), ('Nováková', 100, 100, 3), ('novák', 100, 100, 3), "
                         "('Novák', NULL, 1, 3)"}));
        // The same surname in another class shares the totals.
        const Totals second = store("Novák", "3A", 1, 0);
        QVERIFY2(!second.failure.failed, qPrintable(second.failure.message));
        QCOMPARE(QList<int>({second.right, second.wrong}), QList<int>({4, 3}));
        const Totals nothing = store("Dvořák", "2B", 0, 0);
        QVERIFY(!nothing.failure.failed);
        QCOMPARE(QList<int>({nothing.right, nothing.wrong}), QList<int>({0, 0}));
        QCOMPARE(db.count("\"Prijmeni\" = 'Dvořák' AND \"Spravne\" = 0 AND \"Chybne\" = 0"), 1);
    }

    void rowAsWritten_data() { StoreFixture::addEngineRows(); }
    void rowAsWritten()
    {
        STORE_DATABASE(db);
        const QString surname = "O'Hara\"; DROP TABLE \"Prehled\"; --" + QString(167, QChar(u'é'));
        QCOMPARE(store(surname, "2B; '", 7, 1).right, 7);
        const QList<QVariant> r =
            db.first("SELECT \"Prijmeni\", \"Trida\", \"Spravne\", \"Chybne\", \"Prihlasenjako\", "
                     "\"TypZkous\", \"CasStrt\", \"CasEnd\", \"Datum\" FROM \"Prehled\"");
        QCOMPARE(r.size(), 9);
        QCOMPARE(QStringList({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                              r[5].toString()}),
                 QStringList({surname, "2B; '", "7", "1", "ucebna7", "3"}));
        QCOMPARE(r[6].toTime(), QTime(12, 15));
        QCOMPARE(r[7].toTime(), QTime(12, 40, 5));
        QCOMPARE(r[8].toDate(), QDate(2024, 3, 12));
        if (db.kind == Database::Kind::Sqlite) {
            QCOMPARE(r[6].toString() + ' ' + r[8].toString(), "12:15:00 2024-03-12");
            QCOMPARE(db.first("PRAGMA journal_mode").value(0).toString(), "wal");
        }
    }
};

QTEST_GUILESS_MAIN(TestSchoolStore)
#include "tst_results_schoolstore.moc"
